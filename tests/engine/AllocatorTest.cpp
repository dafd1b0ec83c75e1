#include "engine/Allocator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define TAVLO_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVLO_OWN_ALLOCATOR 1
#endif
#endif

namespace {
// Resident pages of this process, in bytes.
size_t Resident() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int n = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return n == 2 ? resident * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

void* Touched(size_t bytes) {
    auto* p = static_cast<char*>(std::malloc(bytes));
    if (p) std::memset(p, 0x5a, bytes);
    return p;
}

class AllocatorTest : public ::testing::Test {
protected:
    void SetUp() override {
#if !defined(__GLIBC__) || defined(TAVLO_OWN_ALLOCATOR)
        GTEST_SKIP() << "glibc's allocator only (a sanitizer build brings its own)";
#endif
    }
};

#if defined(__GLIBC__)
// Blocks below the threshold (smaller sheets, text) come from the heap. When
// every other one is freed (a scene's pictures between ones that stay), the
// holes cannot merge into the heap's top, so they stay resident until their
// pages are handed back.
TEST_F(AllocatorTest, FreedHolesInTheHeapGoBackToTheSystem) {
    ASSERT_TRUE(engine::Allocator::Tune());
    std::vector<void*> sheets;
    for (int i = 0; i < 48; ++i) sheets.push_back(Touched(1u << 20));
    for (size_t i = 0; i < sheets.size(); i += 2) std::free(sheets[i]);
    const size_t held = Resident();
    EXPECT_TRUE(engine::Allocator::ReturnFreePages());
    const size_t after = Resident();
    for (size_t i = 1; i < sheets.size(); i += 2) std::free(sheets[i]);
    EXPECT_GE(held - after, size_t{16} << 20) << "resident " << held << " -> " << after;
}
#endif
}  // namespace
