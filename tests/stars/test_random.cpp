// The random generator: chained splitmix64 seeding, the xoshiro256+ step, the
// conversion of an output to [0, 1] and the two draws at the edges of their
// range, and the seeding from the clock before main.
#include "random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t TOP = ~std::uint64_t{0};  // 2^64 - 1

// Taken during static initialisation, after the generator's prioritised
// seeding constructor and before any test touches rng.
const RandomGenerator rngAtLoad = rng;
const std::int64_t clockAtLoad =
    std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();

bool SameState(const RandomGenerator &a, const RandomGenerator &b) {
    return std::memcmp(a.s, b.s, sizeof a.s) == 0;
}

// Steps 2 to 4 of splitmix64: the mix of one word.
std::uint64_t Mix(std::uint64_t x) {
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
constexpr std::uint64_t INCREMENT = 0x9E3779B97F4A7C15ull;

// A state whose next output is r: the output is s0 + s3.
void SetNextOutput(std::uint64_t r) {
    rng.s[0] = r;
    rng.s[1] = 0x0123456789ABCDEFull;
    rng.s[2] = 0x55AA55AA55AA55AAull;
    rng.s[3] = 0;
}

TEST(RandomSeeding, ZeroSeedIsChainedNotCounterForm) {
    RandomGenerator g{};
    SeedRandom(g, 0);
    // s0 is the first splitmix64 output from 0 in either form.
    EXPECT_EQ(g.s[0], 0xE220A8397B1DCDAFull);
    EXPECT_EQ(Mix(INCREMENT), 0xE220A8397B1DCDAFull);
    // Each later word mixes the previous word plus the increment ...
    EXPECT_EQ(g.s[1], 0xA706DD2F4D197E6Full);
    EXPECT_EQ(g.s[2], 0x238275BC38FCBE91ull);
    EXPECT_EQ(g.s[3], 0x2130748AAAC80268ull);
    EXPECT_EQ(Mix(g.s[0] + INCREMENT), g.s[1]);
    EXPECT_EQ(Mix(g.s[1] + INCREMENT), g.s[2]);
    EXPECT_EQ(Mix(g.s[2] + INCREMENT), g.s[3]);
    // ... where the counter form would mix the seed plus n increments: its
    // second output is another value.
    EXPECT_EQ(Mix(2 * INCREMENT), 0x6E789E6AA1B965F4ull);
}

TEST(RandomSeeding, SameSeedSameSequence) {
    RandomGenerator a{}, b{};
    SeedRandom(a, 0x123456789ull);
    SeedRandom(b, 0x123456789ull);
    for (int n = 0; n < 1000; ++n) ASSERT_EQ(NextRandom(a), NextRandom(b)) << n;

    // And through the scene's draws on rng.
    float first[64], second[64];
    SeedRandom(rng, 42);
    for (float &v : first) v = RandomFloat(1224.0f);
    SeedRandom(rng, 42);
    for (float &v : second) v = RandomFloat(1224.0f);
    EXPECT_EQ(std::memcmp(first, second, sizeof first), 0);
}

TEST(RandomStep, OutputAndUpdateOfXoshiro256Plus) {
    RandomGenerator g{{1, 2, 3, 4}};
    EXPECT_EQ(NextRandom(g), 5u);  // s0 + s3 of the words before the update
    EXPECT_EQ(g.s[0], 7u);
    EXPECT_EQ(g.s[1], 0u);
    EXPECT_EQ(g.s[2], 0x40002u);
    EXPECT_EQ(g.s[3], 0xC00000000000u);  // rotated left by 45
    EXPECT_EQ(NextRandom(g), 0xC00000000007u);
    EXPECT_EQ(g.s[0], 0xC00000000007u);
    EXPECT_EQ(g.s[1], 0x40005u);
    EXPECT_EQ(g.s[2], 0x40005u);
    EXPECT_EQ(g.s[3], 0x18000000u);

    // Sums wrap modulo 2^64.
    RandomGenerator w{{TOP, 0, 0, 2}};
    EXPECT_EQ(NextRandom(w), 1u);
}

TEST(RandomUniform, ConversionAtTheEdges) {
    const struct {
        std::uint64_t r;
        double u;
    } cases[] = {
        {TOP, 1.0},
        {TOP - 1023, 1.0},                         // 2^64 - 2^10: the tie goes to 2^64
        {TOP - 1024, 0x1.fffffffffffffp-1},        // one less: 1 - 2^-53
        {std::uint64_t{1} << 63, 0.5},             // unsigned, not negative
        {0, 0.0},
        {1, 0x1p-64},
    };
    for (const auto &c : cases) EXPECT_EQ(UniformFromOutput(c.r), c.u) << std::hex << c.r;
}

TEST(RandomDraws, TopAndBottomOfTheRange) {
    const std::uint64_t edge = TOP - (std::uint64_t{1} << 39) - 1023;  // 2^64 - 2^39 - 2^10
    const struct {
        std::uint64_t r;
        int int4, int360, int75;
        float float1, float1224;
    } cases[] = {
        {TOP, 4, 360, 75, 1.0f, 1224.0f},
        {TOP - 1023, 4, 360, 75, 1.0f, 1224.0f},
        // u < 1, but the float rounding of the product reaches max.
        {edge, 4, 360, 75, 1.0f, 1224.0f},
        {edge - 1, 3, 360, 75, 0x1.fffffep-1f, 1224.0f},
        {std::uint64_t{1} << 63, 2, 180, 37, 0.5f, 612.0f},
        {0, 0, 0, 0, 0.0f, 0.0f},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.r);
        SetNextOutput(c.r);
        EXPECT_EQ(RandomInt(4), c.int4);
        SetNextOutput(c.r);
        EXPECT_EQ(RandomInt(360), c.int360);
        SetNextOutput(c.r);
        EXPECT_EQ(RandomInt(75), c.int75);
        SetNextOutput(c.r);
        EXPECT_EQ(RandomFloat(1.0f), c.float1);
        SetNextOutput(c.r);
        EXPECT_EQ(RandomFloat(1224.0f), c.float1224);
    }
}

TEST(RandomDraws, EveryDrawAdvancesOneStep) {
    SeedRandom(rng, 7);
    RandomGenerator expected = rng;
    EXPECT_EQ(RandomInt(0), 0);
    NextRandom(expected);
    EXPECT_TRUE(SameState(rng, expected));

    RandomInt(360);
    NextRandom(expected);
    EXPECT_TRUE(SameState(rng, expected));

    RandomFloat(0.0f);
    NextRandom(expected);
    EXPECT_TRUE(SameState(rng, expected));
}

TEST(RandomSeeding, ClockSeedsBeforeMainInWholeMicroseconds) {
    // The state at load time is the seeding of some clock reading taken just
    // before it: nanoseconds since the epoch, a whole number of microseconds.
    bool found = false;
    const std::int64_t latest = clockAtLoad - clockAtLoad % 1000;
    for (std::int64_t t = latest; t > latest - 2'000'000'000 && !found; t -= 1000) {
        RandomGenerator g{};
        SeedRandom(g, std::uint64_t(t));
        found = SameState(g, rngAtLoad);
    }
    EXPECT_TRUE(found) << "rng at load is not the seeding of a recent clock reading";

    // Calling it again reseeds rng from the clock in the same way.
    const std::int64_t before = std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
    SeedRandomFromClock();
    const std::int64_t after = std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    found = false;
    for (std::int64_t us = before; us <= after && !found; ++us) {
        RandomGenerator g{};
        SeedRandom(g, std::uint64_t(us * 1000));
        found = SameState(g, rng);
    }
    EXPECT_TRUE(found);
}

}  // namespace
