// Large blocks freed by a scene left go back to the system, even with smaller blocks that
// outlive them made in between, and after an earlier large block was freed (which makes
// glibc's allocator, left to itself, serve later large blocks from the heap and keep their
// memory).

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <vector>

#include "app/MemoryReturn.h"

namespace plimble {
namespace {

// GCC says so by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedAllocator = true;
#else
constexpr bool kSanitizedAllocator = false;
#endif
#else
constexpr bool kSanitizedAllocator = false;
#endif

long ResidentKb() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(MemoryReturn, PicturesOfASceneLeftLeaveTheProcess) {
    if (kSanitizedAllocator) GTEST_SKIP() << "AddressSanitizer's allocator holds freed blocks back on purpose";
    if (ResidentKb() == 0) GTEST_SKIP() << "no /proc/self/statm to read the resident size";
    ReturnLargeBlocksWhenFreed();
    constexpr size_t kPicture = 8u << 20;  // a scroll layer's decoded picture
    { std::vector<char> first(kPicture, 1); }
    const long before = ResidentKb();
    std::vector<std::vector<char>> scene, kept;
    for (int i = 0; i < 6; ++i) {
        scene.emplace_back(kPicture, 1);
        kept.emplace_back(64 << 10, 1);  // what outlives the scene, made in between
    }
    scene.clear();
    EXPECT_LT(ResidentKb() - before, 8 * 1024) << "kB still resident of the 48 MB freed";
}

}  // namespace
}  // namespace plimble
