// Heap allocation counts of the benchmark's process, by who asked.
#ifndef ZEK_BENCH_ALLOC_COUNTER_H
#define ZEK_BENCH_ALLOC_COUNTER_H

void StartCountingAllocations();
void StopCountingAllocations();
unsigned long long OwnAllocations();     // by the scene or our platform library
unsigned long long SystemAllocations();  // inside the GL driver, Xlib, SDL, ...

#endif
