#pragma once
// A demonstration of posing the character from a slider: the slider's value
// leans the body, bobs it at the ends of the range, turns the ears apart and
// the hands, and moves the eye fill. No game screen uses it except through
// its slider; the parts are plain screen objects set by the layout.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/Slider.h"

class CharaController : public Component {
public:
    // Set by the layout.
    Ref<GameObject> Body;
    Ref<GameObject> Eyes_fil;
    Ref<GameObject> Mimi_R;  // right ear
    Ref<GameObject> Mimi_L;  // left ear
    Ref<GameObject> Hand_L;
    Ref<GameObject> Hand_R;
    Ref<Slider> demoSlider;

    // Working copies of the parts' angles and positions.
    Vector3 rotBodyAngles{};
    Vector3 rotBodyHight{};
    Vector3 rotMini_R{};
    Vector3 rotMini_L{};
    Vector3 rotEyes_fil{};
    Vector3 rotHand_L{};
    Vector3 rotHand_R{};

    float sliderMaxNum = 0;
    float sliderMinNum = 0;
    float timer = 0;
    bool isUserNoAction = true;

    // The slider's value-changed target: poses every part for the value v.
    void DemoMove(float newValue);
    // Copies the slider's bounds.
    void Init();
    // While the pointer is held: the player is acting (and the idle timer
    // restarts at 5 s); on the frame it is released: no action any more.
    void ReceiveUserAction();
};
