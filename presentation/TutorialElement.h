#pragma once
// One step of the first-run tutorial, as the tutorial's layout lists it.
#include "platform/Math.h"

#include <string>

struct TutorialElement {
    std::string tutorialMessage;  // a note kept with the step; nothing reads it
    bool ismessageOnly = false;   // closing the message moves straight on to the next step
    int _messageNumber = 0;       // translation Id of the step's message
    Vector3 _targetTrans{};       // the spot's anchored position, for the steps placed by position (x, y)
    // The screen (scene name) the step's message belongs on; "" for any
    // screen. Elsewhere the message waits until that screen is there.
    std::string screen;
    // The control a step placed by position points at, when the screen has
    // it: the spot follows that control instead of the fixed position.
    std::string targetName;
    // The control the message itself is about (the spot the step before
    // placed), pointed at whenever the message shows.
    std::string messageSpot;
};
