// heap_meter.h - how much heap a piece of code takes, for the tests that
// hostile files must not make the loaders allocate much.
//
// Links into its own test program only: in plain builds it replaces the C
// allocator of the whole program (and so sees libpng's and zlib's
// allocations too); in sanitizer builds, which own the allocator, it hooks
// into theirs instead.
//
//     StartHeapMeter();
//     Image image = LoadImage(path);
//     const HeapPeak peak = StopHeapMeter();   // peak.mostHeld, peak.largest
#ifndef ZEK_TEST_HEAP_METER_H
#define ZEK_TEST_HEAP_METER_H

#include <cstddef>

struct HeapPeak {
    std::size_t mostHeld = 0;  // bytes held at once, beyond what was held at the start
    std::size_t largest = 0;   // the largest single request
    std::size_t requests = 0;  // how many allocations were made
};

void StartHeapMeter();
HeapPeak StopHeapMeter();

#endif
