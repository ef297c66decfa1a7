// alloc_meter.h - counts the heap allocations a stretch of code makes, for
// the tests and benchmarks that hold code to few or none, and says who asked.
//
// Link the target alloc_meter only into a program of its own: in plain
// builds it replaces the C allocator of the whole program (malloc, calloc,
// realloc, the aligned ones and free; operator new and everything else end
// in these), so it sees every shared library's allocations too; in sanitizer
// builds, which own the allocator, it hooks into theirs instead. One meter
// runs at a time.
//
//     if (!AllocationMeterAvailable()) GTEST_SKIP() << "...";
//     StartAllocationMeter(MeteredThreads::kCaller);
//     Image image = LoadImage(path);
//     const AllocationCounts counts = StopAllocationMeter();
//
// Each allocation counts once, as ours or the system's, by the call stack:
// ours when the first caller outside the C and C++ runtimes (and the
// sanitizer's) lies in the program itself (the test or benchmark, the scene,
// our platform library: all linked statically), the system's otherwise (the
// GL driver, Xlib, SDL, libpng, ...). A realloc counts as an allocation.
#ifndef ZEK_TEST_ALLOC_METER_H
#define ZEK_TEST_ALLOC_METER_H

#include <cstddef>

enum class MeteredThreads {
    kCaller,  // only the thread that starts the meter (frees on it too)
    kAll,     // every thread of the process
};

struct AllocationCounts {
    unsigned long long ours = 0;    // asked for by this program's own code
    unsigned long long system = 0;  // by shared libraries
    std::size_t mostHeld = 0;       // bytes held at once, beyond what was held at the start
    std::size_t largest = 0;        // the largest single request, in bytes
    unsigned long long requests() const { return ours + system; }
};

// False where allocations cannot be seen: a sanitizer that owns malloc and
// refused the hooks. Tests skip then.
bool AllocationMeterAvailable();

void StartAllocationMeter(MeteredThreads threads);
// Ends the metering and says what it saw; all zero if it was unavailable.
AllocationCounts StopAllocationMeter();

#endif
