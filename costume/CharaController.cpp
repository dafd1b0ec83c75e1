/*
 * Poses a character from one number: DemoMove reads the parts' current transforms into the member
 * copies, changes single components and writes them back. A part that is not set reads as zero and
 * is not written. Init and ReceiveUserAction do not touch the pose; they keep the slider's bounds
 * and whether the player is acting.
 */
#include "costume/CharaController.h"

#include "platform/Input.h"
#include "platform/Platform.h"

#include <cmath>

void CharaController::DemoMove(float newValue) {
    const float v = newValue;
    auto read = [](const Ref<GameObject>& part, Vector3 Transform::*field) {
        GameObject* obj = part.Get();
        return obj ? obj->transform().*field : Vector3{};
    };
    auto write = [](const Ref<GameObject>& part, Vector3 Transform::*field, Vector3 value) {
        if (GameObject* obj = part.Get()) obj->transform().*field = value;
    };

    // Reading comes first because only one component of each vector changes below; the others must
    // go back as they were.
    rotBodyAngles = read(Body, &Transform::localEulerAngles);
    rotMini_R = read(Mimi_R, &Transform::localEulerAngles);
    rotMini_L = read(Mimi_L, &Transform::localEulerAngles);
    rotHand_L = read(Hand_L, &Transform::localEulerAngles);
    rotHand_R = read(Hand_R, &Transform::localEulerAngles);
    rotBodyHight = read(Body, &Transform::localPosition);
    rotEyes_fil = read(Eyes_fil, &Transform::localPosition);

    // At v = 0.5 the body leans 7.5 degrees and its height keeps the value just read; at v = 1 it
    // leans 15 degrees and the height becomes about -3.3.
    rotBodyAngles.z = 15 * v;
    // Near the ends of the range the body bobs (5.340708 is 1.7 pi).
    if (v < -0.3f || v > 0.8f) rotBodyHight.y = -0.25f * std::sin(5.340708f * v) - 3.5f;
    rotMini_R.z = 17 * v;
    rotMini_L.z = -17 * v;
    rotHand_L.z = 15 * v;
    rotHand_R.z = 15 * v;
    rotEyes_fil.y = v + 3;

    write(Body, &Transform::localEulerAngles, rotBodyAngles);
    write(Body, &Transform::localPosition, rotBodyHight);
    write(Mimi_R, &Transform::localEulerAngles, rotMini_R);
    write(Mimi_L, &Transform::localEulerAngles, rotMini_L);
    write(Hand_L, &Transform::localEulerAngles, rotHand_L);
    write(Hand_R, &Transform::localEulerAngles, rotHand_R);
    write(Eyes_fil, &Transform::localPosition, rotEyes_fil);
}

void CharaController::Init() {
    if (Slider* slider = demoSlider.Get()) {
        sliderMaxNum = slider->maxValue;
        sliderMinNum = slider->minValue;
    }
}

void CharaController::ReceiveUserAction() {
    IInput* input = Platform::Services().input;
    if (!input) return;
    if (input->PointerHeld()) {
        isUserNoAction = false;
        timer = 5;
    } else if (input->PointerUp()) {
        isUserNoAction = true;
    }
}
