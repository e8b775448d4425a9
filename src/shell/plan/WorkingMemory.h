// How the process's allocator treats freed memory: the app's policy, set where a program starts.
#pragma once

#include <cstdlib>   // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarnel {

// Keeps memory the process frees for its next use instead of handing it back to the system at
// once. A recalculation of a large project uses tens of MB of working arrays; handed back, they
// are faulted in again, page by page, by the next recalculation. Call once, at start.
inline void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Arrays up to 32 MB come from the heap rather than from mappings of their own, which are
    // unmapped when freed; and the heap keeps up to 512 MB of freed memory at its end.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

// Hands what the heap keeps back to the system: once a large plan has gone, its memory is no
// working array of the next one.
inline void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace tarnel
