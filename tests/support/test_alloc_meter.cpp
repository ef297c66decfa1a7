// The shared allocation meter (alloc_meter.h) against allocations whose
// asker, thread and sizes are known: made here directly or through the C and
// C++ runtimes (ours), inside libpng (the system's), on another thread (seen
// only when every thread is metered), and the bytes held at most and the
// largest request. Runs in the plain build and under the sanitizers alike.
#include "alloc_meter.h"

#include <gtest/gtest.h>
#include <png.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Kept where the compiler cannot see that nobody reads them, so that no
// allocation below is optimised away.
void *volatile kept[4];

struct AskerCase {
    const char *name;
    void (*allocate)();  // into kept[0]
    void (*release)();
    unsigned long long ours;
    bool system;  // at least one allocation is the system's
};

void PrintTo(const AskerCase &c, std::ostream *os) { *os << c.name; }

void Free() { std::free(kept[0]); }

const AskerCase kAskers[] = {
    {"malloc_here", [] { kept[0] = std::malloc(24); }, Free, 1, false},
    {"calloc_and_realloc_here",
     [] {
         kept[0] = std::calloc(3, 8);
         kept[0] = std::realloc(kept[0], 4000);
     },
     Free, 2, false},
    {"new_here", [] { kept[0] = new int(3); }, [] { delete static_cast<int *>(kept[0]); }, 1, false},
    {"strdup_in_libc_for_us", [] { kept[0] = strdup("a string of ours"); }, Free, 1, false},
    {"string_in_libstdcxx_for_us", [] { kept[0] = new std::string(100, 'x'); },
     [] { delete static_cast<std::string *>(kept[0]); }, 2, false},
    {"inside_libpng", [] { kept[0] = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr); },
     [] {
         png_structp png = static_cast<png_structp>(kept[0]);
         png_destroy_read_struct(&png, nullptr, nullptr);
     },
     0, true},
};

class MeterAsker : public ::testing::TestWithParam<AskerCase> {
protected:
    void SetUp() override { ASSERT_TRUE(AllocationMeterAvailable()); }
};

TEST_P(MeterAsker, CountsEachAllocationForWhoAskedForIt) {
    const AskerCase c = GetParam();
    StartAllocationMeter(MeteredThreads::kCaller);
    c.allocate();
    const AllocationCounts counts = StopAllocationMeter();
    c.release();

    EXPECT_EQ(counts.ours, c.ours);
    if (c.system) EXPECT_GT(counts.system, 0u);
    else EXPECT_EQ(counts.system, 0u);
    EXPECT_EQ(counts.requests(), counts.ours + counts.system);
}

INSTANTIATE_TEST_SUITE_P(Askers, MeterAsker, ::testing::ValuesIn(kAskers),
                         [](const ::testing::TestParamInfo<AskerCase> &info) {
                             return std::string(info.param.name);
                         });

// A thread waits, allocates once when told, and says so; no allocation of
// the handshake itself falls between start and stop.
unsigned long long OursWithAnotherThreadAllocating(MeteredThreads threads) {
    std::atomic<int> step{0};
    std::thread other([&] {
        while (step.load() != 1) std::this_thread::yield();
        kept[1] = std::malloc(40);
        step = 2;
    });
    StartAllocationMeter(threads);
    step = 1;
    while (step.load() != 2) std::this_thread::yield();
    const AllocationCounts counts = StopAllocationMeter();
    other.join();
    std::free(kept[1]);
    return counts.ours;
}

TEST(Meter, SeesOtherThreadsOnlyWhenAllAreMetered) {
    ASSERT_TRUE(AllocationMeterAvailable());
    EXPECT_EQ(OursWithAnotherThreadAllocating(MeteredThreads::kCaller), 0u);
    EXPECT_EQ(OursWithAnotherThreadAllocating(MeteredThreads::kAll), 1u);
}

// Sizes far above any block's rounding, which is at most a few dozen bytes.
// The realloc comes while little is held: a sanitizer holds the old and the
// new block at once for a moment, and the peak must not depend on it.
TEST(Meter, HeldAtMostIsThePeakOfBlocksLiveAtOnceAndLargestTheBiggestRequest) {
    ASSERT_TRUE(AllocationMeterAvailable());
    StartAllocationMeter(MeteredThreads::kCaller);
    kept[0] = std::malloc(130000);
    std::free(kept[0]);
    kept[2] = std::malloc(20000);
    kept[2] = std::realloc(kept[2], 120000);  // the old block is given back
    kept[0] = std::malloc(60000);
    kept[1] = std::malloc(30000);
    const AllocationCounts counts = StopAllocationMeter();
    for (int i = 0; i < 3; ++i) std::free(kept[i]);

    EXPECT_EQ(counts.largest, 130000u);
    EXPECT_GE(counts.mostHeld, 120000u + 60000u + 30000u);
    EXPECT_LT(counts.mostHeld, 120000u + 60000u + 30000u + 256u);
    EXPECT_EQ(counts.ours, 5u);
}

}  // namespace
