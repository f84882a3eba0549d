#include "engine/platform/Memory.hpp"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

void ShareOneHeap() {
#if defined(__GLIBC__)
  // The workers meet the frame thread's lock rarely: their big blocks are mapped, not heap.
  mallopt(M_ARENA_MAX, 1);
#endif
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace eng
