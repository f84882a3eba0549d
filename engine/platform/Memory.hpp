#pragma once
// How the process asks the system for memory.
namespace eng {

// Every thread allocates from one heap. Left to itself the C library gives each thread that
// allocates at the same time as another a heap of its own; the picture decoders' heaps then
// keep tens of MiB of freed file buffers and rows for a few kB in use. Call once at start,
// before other threads run.
void ShareOneHeap();

// Gives the pages of freed memory back to the system (once a screen has settled after another
// was left); what is in use stays where it is. A few milliseconds.
void ReturnFreedMemory();

}  // namespace eng
