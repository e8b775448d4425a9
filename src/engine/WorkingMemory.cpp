// The allocator settings behind keepFreedMemory.
#include "engine/WorkingMemory.h"

#include <cstdlib>   // defines __GLIBC__ with the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tarnel {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // Arrays up to 32 MB come from the heap rather than from mappings of their own, which are
    // unmapped when freed; and the heap keeps up to 512 MB of freed memory at its end.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
}

} // namespace tarnel
