#include "random.h"

RandomGenerator rng;

void SeedRandom(RandomGenerator &generator, std::uint64_t seed) {
    (void)generator;
    (void)seed;
}
void SeedRandomFromClock() {}
int RandomInt(int max) {
    (void)max;
    return 0;
}
float RandomFloat(float max) {
    (void)max;
    return 0.0f;
}
