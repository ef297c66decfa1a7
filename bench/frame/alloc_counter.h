// Heap allocation counts of the benchmark's process, by who asked.
//
// Between StartCountingAllocations and StopCountingAllocations every heap
// allocation, on any thread, counts once: as our own (the scene and our
// platform library, both linked into this executable) when the first caller
// outside the C and C++ runtimes lies in the executable, as the system's
// otherwise (the GL driver, Xlib, SDL). Frees are not counted. The executable
// must export its symbols (ENABLE_EXPORTS), so that the counter can tell its
// own interposers from their callers.
#ifndef ZEK_BENCH_ALLOC_COUNTER_H
#define ZEK_BENCH_ALLOC_COUNTER_H

void StartCountingAllocations();
void StopCountingAllocations();
unsigned long long OwnAllocations();     // by the scene or our platform library
unsigned long long SystemAllocations();  // inside the GL driver, Xlib, SDL, ...

#endif
