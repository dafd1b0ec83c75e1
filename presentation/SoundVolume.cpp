/*
 * Puts both factors back to full and lifts the mute.
 */
#include "presentation/SoundVolume.h"

void SoundVolume::Reset() {
    bgm = 1.0f;
    se = 1.0f;
    mute = false;
}
