#pragma once
// The mixer setting shared by every sound: a factor for the music, one for the
// effects, and a mute switch for all of them.
class SoundVolume {
public:
    float bgm = 1.0f;
    float se = 1.0f;
    bool mute = false;

    void Reset();
};
