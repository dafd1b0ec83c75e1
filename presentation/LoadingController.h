#pragma once
#include "core/BaseSceneController.h"

class Text;

// The start-up screen: reads the records and the game data (as every screen
// controller does), then goes on to the home screen. Reached again when a
// start-up fetch failed and the player chose to retry.
class LoadingController : public BaseSceneController {
public:
    Ref<Text> label;
    void OnLoadData() override;
    void Update() override;

private:
    double _time = 0;
    bool _leaving = false;
};
