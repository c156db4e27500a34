#pragma once
// Memory for scene objects and components, kept by size. The objects of one type come from
// the same slabs, one after another, so the frame's walk over a step list reads its
// components (and their objects' transforms) in address order instead of hopping across
// the heap between blocks of other kinds. An emptied slab is kept as a spare for any size,
// up to a limit, and beyond it goes back to the heap. Single-threaded, like the object tree.

#include <cstddef>
#include <new>

namespace plimble {

class SlabPool {
public:
    static constexpr std::size_t kSlabBytes = 16 * 1024;
    static constexpr std::size_t kGranule = alignof(std::max_align_t);
    // Larger blocks are few and go straight to the heap.
    static constexpr std::size_t kLargestPooled = 1024;
    // Empty slabs kept for reuse, so that unloading a scene and loading the next does not
    // hand every slab back to the heap and ask for it again.
    static constexpr std::size_t kSpareSlabs = 64;

    SlabPool() = default;
    SlabPool(const SlabPool&) = delete;
    SlabPool& operator=(const SlabPool&) = delete;
    // Every block must have been released.
    ~SlabPool();

    [[nodiscard]] void* Allocate(std::size_t size);
    // `size` is the one given to Allocate.
    void Release(void* block, std::size_t size) noexcept;

    // Slabs held now, spare ones included, for the tests.
    [[nodiscard]] std::size_t SlabCount() const { return slabs_; }

    // The pool that scene objects and components are made from (EngineObject's operator new).
    // Under AddressSanitizer they come from the heap instead, so that a use of a destroyed
    // one is still caught.
    static void* AllocateObject(std::size_t size);
    static void ReleaseObject(void* block, std::size_t size) noexcept;

private:
    struct Slab;
    struct SizeClass {
        Slab* current = nullptr;    // where new blocks come from
        Slab* withRoom = nullptr;   // other slabs with free blocks, a doubly linked list
    };
    static constexpr std::size_t kClasses = kLargestPooled / kGranule;

    Slab* NewSlab(std::size_t blockBytes);
    // Keeps an empty slab as a spare, or hands it back to the heap when there are enough.
    void RetireSlab(Slab* slab) noexcept;
    void FreeSlab(Slab* slab) noexcept;
    static void Unlink(SizeClass& sizeClass, Slab* slab) noexcept;

    SizeClass classes_[kClasses];
    Slab* spare_ = nullptr;  // empty slabs, linked through `next`
    std::size_t spareCount_ = 0;
    std::size_t slabs_ = 0;
};

}  // namespace plimble
