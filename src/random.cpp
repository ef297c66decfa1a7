// xoshiro256+ with chained splitmix64 seeding, and the two scaled draws
// (random.h gives their arithmetic).
//
// `rng` is constant-initialised (four zero words), so it exists before any
// code runs, and a prioritised constructor seeds it ahead of the ordinary
// initialisers: whatever their order, none of them sees it unseeded. Nothing
// else in the scene runs before main, so that constructor is the scene's only
// static initialiser.
#include "random.h"

#include <chrono>

RandomGenerator rng;

namespace {

constexpr std::uint64_t SPLITMIX_INCREMENT = 0x9E3779B97F4A7C15ull;

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

[[gnu::constructor(101)]] void SeedBeforeMain() { SeedRandomFromClock(); }

}  // namespace

void SeedRandom(RandomGenerator &generator, std::uint64_t seed) {
    // Chained (random.h): not the mix of seed + n * increment.
    std::uint64_t x = seed;
    for (std::uint64_t &word : generator.s) {
        x += SPLITMIX_INCREMENT;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        x = x ^ (x >> 31);
        word = x;
    }
}

void SeedRandomFromClock() {
    using namespace std::chrono;
    const auto sinceEpoch = system_clock::now().time_since_epoch();
    // Whole microseconds, counted in nanoseconds; the signed count is taken
    // bit for bit as the seed.
    const std::int64_t nanoseconds = duration_cast<microseconds>(sinceEpoch).count() * 1000;
    SeedRandom(rng, static_cast<std::uint64_t>(nanoseconds));
}

std::uint64_t NextRandom(RandomGenerator &generator) {
    std::uint64_t *s = generator.s;
    const std::uint64_t result = s[0] + s[3];
    const std::uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = RotateLeft(s[3], 45);
    return result;
}

double UniformFromOutput(std::uint64_t r) {
    // Unsigned conversion (rounded to nearest), then an exact scaling.
    return static_cast<double>(r) * 0x1p-64;
}

int RandomInt(int max) {
    const double p = UniformFromOutput(NextRandom(rng)) * static_cast<double>(max);
    // Round to float first, then truncate (random.h: why max can come out).
    return static_cast<int>(static_cast<float>(p));
}

float RandomFloat(float max) {
    const double p = static_cast<double>(max) * UniformFromOutput(NextRandom(rng));
    return static_cast<float>(p);
}
