#include "app/MemoryReturn.h"

#include <cstdlib>  // says which C library this is (__GLIBC__)

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace plimble {

void ReturnLargeBlocksWhenFreed() {
#if defined(__GLIBC__)
    // glibc's own starting value; set by hand, it no longer rises.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace plimble
