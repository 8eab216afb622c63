// KeepFreedFramesForReuse: how the process's allocator treats image frames.
//
// A 12-megapixel frame of the image library takes 96 MB (8 bytes a pixel).
// glibc's default hands every block above 128 KB to its own mmap and unmaps it
// on free, so each new frame is faulted in by the kernel page by page: that
// first touch, not the copy itself, costs most of an image operation (reading
// a 12-megapixel JPEG: 330 ms against 60 ms on reused memory; a
// copy-and-change operation 410 ms against 14 ms).
//
// KeepFreedFramesForReuse turns that off for the whole process: no block is
// given its own mapping (M_MMAP_MAX 0; the threshold itself cannot be raised
// past 32 MB on 64-bit glibc), and freed memory at the top of the heap stays
// with the process up to 1 GB (M_TRIM_THRESHOLD), so the next frame reuses
// pages that are already mapped. The resident size then stays near its peak,
// which the undo and cache budgets bound.
//
// REQUIRES: called first thing in main(), before the image library or any
// toolkit allocates (the program, every test binary and every benchmark do).
// Thread: the main thread, before other threads exist.
#ifndef FOUNDATION_MEMORY_SETUP_H
#define FOUNDATION_MEMORY_SETUP_H

// Returns whether the allocator took both settings.
bool KeepFreedFramesForReuse();

#endif  // FOUNDATION_MEMORY_SETUP_H
