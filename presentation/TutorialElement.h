#pragma once
// One step of the first-run tutorial, as the tutorial's layout lists it.
#include "platform/Math.h"

#include <string>

struct TutorialElement {
    std::string tutorialMessage;  // a note kept with the step; nothing reads it
    bool ismessageOnly = false;   // closing the message moves straight on to the next step
    int _messageNumber = 0;       // translation Id of the step's message
    Vector3 _targetTrans{};       // the spot's anchored position, for the steps placed by position (x, y)
};
