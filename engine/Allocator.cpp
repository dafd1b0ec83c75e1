#include "engine/Allocator.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {
bool Allocator::Tune() {
#if defined(__GLIBC__)
    // Setting a threshold also turns glibc's sliding thresholds off.
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kOwnPagesFrom)) == 1 &&
           mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeepFreeTop)) == 1;
#else
    return false;
#endif
}

bool Allocator::ReturnFreePages() {
#if defined(__GLIBC__)
    return malloc_trim(0) == 1;
#else
    return false;
#endif
}
}  // namespace engine
