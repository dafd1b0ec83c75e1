#pragma once
// A page popup (information, policy, terms): its layout shows the page, and
// the base buttons close it. Its Init() is the base one, which has already
// run on creation, so the opener's call to it changes nothing.
#include "presentation/PopupBase.h"

class PopupView : public PopupBase {};
