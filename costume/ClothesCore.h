#pragma once
// A marker component on the dress-up screen's clothes objects; it does nothing.
#include "platform/Component.h"

class ClothesCore : public Component {};
