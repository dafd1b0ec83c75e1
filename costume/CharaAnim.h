#pragma once
// Triggers of the character's body animation. The value's name is the trigger.
enum class CharaAnim : int {
    IsPlay = 0,     // the playful turning pose while the player drags the character
    IsDressUp = 1,  // the standing pose of the home and dress-up screens
};

inline const char* CharaAnimName(CharaAnim anim) {
    switch (anim) {
        case CharaAnim::IsPlay:
            return "IsPlay";
        case CharaAnim::IsDressUp:
            return "IsDressUp";
    }
    return "";
}
