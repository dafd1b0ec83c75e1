#pragma once
// Clips everything drawn below this object to its rect (scroll views clip on
// their own; this is for other panels).
#include "platform/Component.h"

class RectMask2D : public Component {};
