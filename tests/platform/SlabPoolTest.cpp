// The object pool: blocks of one size lie one after another, released blocks are reused,
// and empty slabs are kept as spares up to a limit, then go back to the heap.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/SlabPool.h"

namespace plimble {
namespace {

std::uintptr_t Address(void* p) { return reinterpret_cast<std::uintptr_t>(p); }

TEST(SlabPool, BlocksOfOneSizeLieInOrderAndApartFromOtherSizes) {
    SlabPool pool;
    std::vector<void*> small, large;
    for (int i = 0; i < 20; ++i) {
        small.push_back(pool.Allocate(88));
        large.push_back(pool.Allocate(288));
    }
    for (size_t i = 1; i < small.size(); ++i) {
        EXPECT_EQ(Address(small[i]) - Address(small[i - 1]), 96u);
        EXPECT_EQ(Address(large[i]) - Address(large[i - 1]), 288u);
    }
    for (void* p : small) EXPECT_EQ(Address(p) % alignof(std::max_align_t), 0u);
    for (void* p : small) pool.Release(p, 88);
    for (void* p : large) pool.Release(p, 288);
}

TEST(SlabPool, ReleasedBlocksAreReusedBeforeAnyNewSlab) {
    SlabPool pool;
    // Enough blocks for several slabs, each written over its whole size.
    const size_t count = 3 * SlabPool::kSlabBytes / 64;
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i) {
        blocks.push_back(pool.Allocate(64));
        std::memset(blocks.back(), static_cast<int>(i), 64);
    }
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(*static_cast<unsigned char*>(blocks[i]), i & 0xFF);

    // A block released in an old slab is handed out again once the slab in use is full.
    const size_t slabs = pool.SlabCount();
    void* middle = blocks[count / 2];
    pool.Release(middle, 64);
    while (pool.SlabCount() == slabs) {
        void* p = pool.Allocate(64);
        blocks.push_back(p);
        if (p == middle) break;
    }
    EXPECT_EQ(blocks.back(), middle);
    EXPECT_EQ(pool.SlabCount(), slabs);
    blocks.erase(blocks.begin() + static_cast<long>(count / 2));
    for (void* p : blocks) pool.Release(p, 64);
}

TEST(SlabPool, EmptySlabsAreKeptAsSparesUpToALimit) {
    SlabPool pool;
    const size_t perSlab = SlabPool::kSlabBytes / SlabPool::kLargestPooled - 1;
    const size_t count = (SlabPool::kSpareSlabs + 8) * perSlab;
    std::vector<void*> blocks;
    for (size_t i = 0; i < count; ++i) blocks.push_back(pool.Allocate(SlabPool::kLargestPooled));
    const size_t peak = pool.SlabCount();
    EXPECT_GT(peak, SlabPool::kSpareSlabs + 1);
    for (void* p : blocks) pool.Release(p, SlabPool::kLargestPooled);
    // The slab in use stays, the spares stay, the rest go back to the heap.
    EXPECT_EQ(pool.SlabCount(), SlabPool::kSpareSlabs + 1);

    // The spares serve another size before the heap is asked for more.
    blocks.clear();
    for (size_t i = 0; i < count; ++i) blocks.push_back(pool.Allocate(32));
    EXPECT_EQ(pool.SlabCount(), SlabPool::kSpareSlabs + 1);
    for (void* p : blocks) pool.Release(p, 32);
}

TEST(SlabPool, SizesOutsideThePoolComeFromTheHeap) {
    SlabPool pool;
    void* big = pool.Allocate(SlabPool::kLargestPooled + 1);
    void* empty = pool.Allocate(0);
    std::memset(big, 7, SlabPool::kLargestPooled + 1);
    EXPECT_EQ(pool.SlabCount(), 0u);
    pool.Release(big, SlabPool::kLargestPooled + 1);
    pool.Release(empty, 0);
}

}  // namespace
}  // namespace plimble
