// The scene's random generator: xoshiro256+ over one process-wide state.
//
// `rng` is seeded once from the system clock before main runs, ahead of every
// ordinary static initialiser, so every run lays out a different star field;
// the filling of the star field at start-up is the only user of the draws.
// Seeding is splitmix64 in its chained form (each word mixes the previous
// word plus the increment), which can never leave the state all zero.
//
// A draw turns one 64-bit output r into u = r * 2^-64 in double (u can reach
// 1.0), scales it by max in double, and rounds the product to float once;
// RandomInt then truncates that float. Because of that float rounding, max
// itself comes out on a rare draw.
//
// Tests set the state by writing rng.s[] directly, and can reach the raw step
// and the output-to-uniform conversion through NextRandom and UniformFromOutput.
#ifndef ZEK_RANDOM_H
#define ZEK_RANDOM_H

#include <cstdint>

struct RandomGenerator {
    std::uint64_t s[4];
};

extern RandomGenerator rng;

void SeedRandom(RandomGenerator &generator, std::uint64_t seed);
void SeedRandomFromClock();  // rng from nanoseconds since the epoch (run before main)

std::uint64_t NextRandom(RandomGenerator &generator);  // one xoshiro256+ step: its output
double UniformFromOutput(std::uint64_t r);             // r * 2^-64, in [0, 1]

int RandomInt(int max);        // 0 .. max (max itself on a rare draw); advances rng once
float RandomFloat(float max);  // [0, max]; advances rng once

#endif
