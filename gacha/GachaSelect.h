#pragma once
// The gacha-select screen's buttons: remembers the gacha the player picked
// for the gacha screen (SVC::Gacha().CurrentGachaId, kept for the process).
#include "platform/Component.h"

class GachaSelect : public Component {
public:
    void SelectGacha(int _num);
};
