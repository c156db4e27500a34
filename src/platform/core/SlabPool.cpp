/*
 * Serves small blocks from fixed-size slabs, with separate slabs for each size rounded up to the
 * granule. Allocate takes from the class's current slab; when that is full it moves on to a listed
 * slab with room, then a spare, then new memory. Release finds the slab from the block's address
 * alone. Apart from the current one, a slab in use is either listed as having room or full and on
 * no list, until a release brings it back.
 */
#include "platform/core/SlabPool.h"

#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define PLIMBLE_OBJECTS_ON_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLIMBLE_OBJECTS_ON_HEAP 1
#endif
#endif

namespace plimble {

// A slab starts with this header; its blocks follow. Slabs are aligned to their size, so a
// block finds its slab by masking its address.
struct SlabPool::Slab {
    std::size_t blockBytes = 0;
    std::size_t used = 0;          // blocks handed out and not released
    void* released = nullptr;      // released blocks, each holding the next one's address
    char* untouched = nullptr;     // the first block never handed out
    char* end = nullptr;
    Slab* prev = nullptr;          // in the size class's list of slabs with room
    Slab* next = nullptr;
    bool listed = false;

    [[nodiscard]] bool HasRoom() const { return released || untouched + blockBytes <= end; }
};

// A full slab is on no list and could not be found here. Once every block is released, each slab
// is current, listed or spare.
SlabPool::~SlabPool() {
    for (SizeClass& sizeClass : classes_) {
        while (Slab* slab = sizeClass.withRoom) {
            Unlink(sizeClass, slab);
            FreeSlab(slab);
        }
        if (sizeClass.current) FreeSlab(sizeClass.current);
    }
    while (Slab* slab = spare_) {
        spare_ = slab->next;
        FreeSlab(slab);
    }
}

SlabPool::Slab* SlabPool::NewSlab(std::size_t blockBytes) {
    // Rounded up so that the blocks keep the granule's alignment. With a granule of 16, a 64-byte
    // header leaves 16320 bytes: 340 blocks of 48, or 15 of 1024 and an unused tail.
    constexpr std::size_t headerBytes = (sizeof(Slab) + kGranule - 1) / kGranule * kGranule;
    void* memory;
    if (Slab* reused = spare_) {
        spare_ = reused->next;
        --spareCount_;
        reused->~Slab();
        memory = reused;
    } else {
        memory = ::operator new(kSlabBytes, std::align_val_t(kSlabBytes));
        ++slabs_;
    }
    auto* slab = new (memory) Slab;
    slab->blockBytes = blockBytes;
    slab->untouched = static_cast<char*>(memory) + headerBytes;
    slab->end = static_cast<char*>(memory) + kSlabBytes;
    return slab;
}

void SlabPool::RetireSlab(Slab* slab) noexcept {
    if (spareCount_ == kSpareSlabs) {
        FreeSlab(slab);
        return;
    }
    slab->~Slab();
    auto* spare = new (static_cast<void*>(slab)) Slab;
    spare->next = spare_;
    spare_ = spare;
    ++spareCount_;
}

void SlabPool::FreeSlab(Slab* slab) noexcept {
    slab->~Slab();
    ::operator delete(static_cast<void*>(slab), std::align_val_t(kSlabBytes));
    --slabs_;
}

// The slab must be listed: one without a predecessor is taken for the head, so an unlisted slab
// would empty the list.
void SlabPool::Unlink(SizeClass& sizeClass, Slab* slab) noexcept {
    if (slab->prev) {
        slab->prev->next = slab->next;
    } else {
        sizeClass.withRoom = slab->next;
    }
    if (slab->next) slab->next->prev = slab->prev;
    slab->prev = slab->next = nullptr;
    slab->listed = false;
}

void* SlabPool::Allocate(std::size_t size) {
    // Zero is kept out because `size - 1` would wrap. Release repeats this test, so both must
    // agree on the limits.
    if (size == 0 || size > kLargestPooled) return ::operator new(size);
    // With a granule of 16, sizes 33 to 48 give index 2 and blocks of 48 bytes.
    std::size_t index = (size - 1) / kGranule;
    SizeClass& sizeClass = classes_[index];
    Slab* slab = sizeClass.current;
    if (!slab || !slab->HasRoom()) {
        // The full slab is listed again when one of its blocks is released.
        if ((slab = sizeClass.withRoom)) {
            Unlink(sizeClass, slab);
        } else {
            slab = NewSlab((index + 1) * kGranule);
        }
        sizeClass.current = slab;
    }
    void* block;
    if (slab->released) {
        block = slab->released;
        slab->released = *static_cast<void**>(block);
    } else {
        block = slab->untouched;
        slab->untouched += slab->blockBytes;
    }
    ++slab->used;
    return block;
}

void SlabPool::Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0 || size > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    // Clears the offset within the slab: for 16 KiB slabs, a block at 0x12340 belongs to the slab
    // at 0x10000.
    auto* slab = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(block) & ~(kSlabBytes - 1));
    SizeClass& sizeClass = classes_[(size - 1) / kGranule];
    *static_cast<void**>(block) = slab->released;
    slab->released = block;
    --slab->used;
    // The current slab stays even when empty, so allocating and releasing one object in turn does
    // not retire a slab each time.
    if (slab == sizeClass.current) return;
    if (slab->used == 0) {
        // Unlinking comes first: RetireSlab rebuilds or frees the header that holds the links to
        // the neighbours.
        if (slab->listed) Unlink(sizeClass, slab);
        RetireSlab(slab);
    } else if (!slab->listed) {
        slab->next = sizeClass.withRoom;
        if (slab->next) slab->next->prev = slab;
        sizeClass.withRoom = slab;
        slab->listed = true;
    }
}

#if defined(PLIMBLE_OBJECTS_ON_HEAP)
void* SlabPool::AllocateObject(std::size_t size) { return ::operator new(size); }
void SlabPool::ReleaseObject(void* block, std::size_t) noexcept { ::operator delete(block); }
#else
namespace {
// Never destroyed: objects may outlive every static destructor's turn.
SlabPool& ObjectPool() {
    static SlabPool& pool = *new SlabPool;
    return pool;
}
}  // namespace

void* SlabPool::AllocateObject(std::size_t size) { return ObjectPool().Allocate(size); }
void SlabPool::ReleaseObject(void* block, std::size_t size) noexcept { ObjectPool().Release(block, size); }
#endif

}  // namespace plimble
