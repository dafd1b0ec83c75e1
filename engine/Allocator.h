#pragma once
#include <cstddef>

namespace engine {
// The process's allocator and the pages it keeps. Pictures (decoded sheets,
// the renderers' copies, full-screen backgrounds) are the big blocks. By
// default glibc raises its threshold for giving a block pages of its own each
// time such a block is freed, so after the first scene change every picture
// comes from the shared heap, whose freed holes stay resident and rarely fit
// the next scene's pictures: the resident size climbs with every scene change.
class Allocator {
public:
    // Blocks from this size on get pages of their own, returned when freed:
    // full-screen pictures and the big sheets. The software renderer's
    // per-frame scratch copies stay below it, so frames cause no page faults.
    static constexpr size_t kOwnPagesFrom = 4 * 1024 * 1024;
    // The heap's free top is kept up to this size between frames (scratch
    // copies come and go every frame); ReturnFreePages hands it back.
    static constexpr size_t kKeepFreeTop = 16 * 1024 * 1024;

    // Call once at start-up, before pictures are loaded. False where the
    // allocator cannot be tuned (its defaults then stay).
    static bool Tune();
    // Hands the pages of freed blocks back to the system (all threads'
    // heaps). For after many big blocks were freed at once (a scene's
    // pictures), not for every frame: it walks the heaps. False where
    // nothing was handed back or the allocator cannot do it.
    static bool ReturnFreePages();
};
}  // namespace engine
