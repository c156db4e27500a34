#pragma once
// Large blocks (decoded pictures, their scaled copies, rendered songs) are made and let go
// scene by scene. glibc's allocator raises its threshold for giving a block a mapping of its
// own each time such a block is freed; from then on blocks of that size come from the heap,
// and their memory stays with the process after they are freed, pinned by whatever small
// block the next scene puts above them (the window's resident size grew by some 40 MB at
// each of the first scene changes). With the threshold fixed, every large block keeps a
// mapping of its own and goes back to the system when it is freed.

namespace plimble {

// Call once, first thing in main(); elsewhere than glibc it does nothing.
void ReturnLargeBlocksWhenFreed();

}  // namespace plimble
