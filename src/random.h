// The scene's random generator: xoshiro256+ over one process-wide state,
// seeded from the system clock before main runs.
#ifndef ZEK_RANDOM_H
#define ZEK_RANDOM_H

#include <cstdint>

struct RandomGenerator {
    std::uint64_t s[4];
};

extern RandomGenerator rng;

void SeedRandom(RandomGenerator &generator, std::uint64_t seed);
void SeedRandomFromClock();
int RandomInt(int max);        // 0 .. max (max itself on a rare draw)
float RandomFloat(float max);  // [0, max]

#endif
