#pragma once
// The heap a benchmark's data take, read before and after they are built.
#include <malloc.h>

#include <cstddef>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's public count (its header does not come with gcc).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes the program holds on the heap now. Under AddressSanitizer malloc's
// own statistics stay empty, so its allocator is asked instead.
inline size_t BenchHeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}
