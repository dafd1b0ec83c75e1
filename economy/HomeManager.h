#pragma once
// The home screen's controller. Pressing the room and dragging sideways turns
// the character: she takes her playful pose, the drag scrubs her 60-frame
// turning animation (a drag of 2 world units reaches either end) and her hair
// follows; letting go puts her back in her standing pose. Presses in the band
// at the bottom of the screen (below world y -4, where the menu lies) and
// presses on the screen's controls never start a drag. The screen also opens
// the options popup and shares a screenshot, and it moves the tutorial on
// when the player arrives home at its two home steps.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

class HomeManager : public Component {
public:
    static inline Ref<HomeManager> main;

    // Touches below this world y belong to the menu.
    static constexpr float MenuBandY = -4.0f;
    // Tutorial steps that wait for the player to come home.
    static constexpr int TutorialBackHome = 13;
    static constexpr int TutorialDressedUp = 17;

    bool isPush = false;  // a drag on the character is in progress
    Vector3 _tapPos{};    // world position where the drag began

    // The menu along the bottom (set by the layout). When the safe area lifts
    // it, the character is lifted with it so her feet stay in sight.
    Ref<GameObject> menuBar;
    float standY = 0;                           // the character's usual world y (her feet), set by the layout
    static constexpr float FeetAboveMenu = 30;  // canvas pixels between her feet and the menu's top

    void Awake() override;
    void Start() override;
    void Update() override;

    // Reads the pointer once a frame and drives the character's turn.
    void GestureAction();
    // Drag offset (start minus now, world units) to the share 0..1 of the
    // turning animation: 0.5 at rest, 1 for 2 units or more to the left, 0
    // for 2 units or more to the right. Only x counts.
    static float TransTargetFlame(Vector3 _pos);
    // The turning animation's frame (0..59) for a drag offset.
    static int FrameFor(Vector3 offset);
    // Puts the character at standY, or higher when the menu reaches up to her feet.
    void KeepCharaAboveMenu();

    // Buttons.
    void OpenOption();
    void Share();

    // What moves the tutorial on when the player arrives home; nullptr means
    // the tutorial's own advance (its next step, then showing it).
    static inline void (*AdvanceTutorial)() = nullptr;

private:
    bool pressBeganInBand_ = false;
};
