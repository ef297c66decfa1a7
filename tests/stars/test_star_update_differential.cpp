// The fast star update against its plain form, bit for bit, over many random
// star fields and slot tables: random, duplicated and (0, 0) slots; slots
// exactly 14 from a star along an axis and one float inside; stars and slots
// far outside the picture, huge, infinite and NaN; non-whole and NaN angles;
// flares at every stage of their course. Every star's flare and position must
// carry the same bits after every frame.
#include "random.h"
#include "star_scene.h"
#include "star_update.h"
#include "star_update_literal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

class Scenario {
public:
    explicit Scenario(std::uint64_t seed) : random_(seed) {}

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
    int Index(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    // A filled field, then a share of odd stars and odd flares.
    void MakeField() {
        SeedRandom(rng, random_());
        FillStarField();
        const float flares[] = {0.5f, 0.47f, 0.02f, 0.01f, 0.03f, 1e-30f};
        for (int n = 0; n < 600; ++n) {
            StarOrbit &o = starOrbits[Index(STAR_LAYERS)][Index(STARS_PER_LAYER)];
            switch (Index(9)) {
                case 0: o.angle = Uniform(-720.0f, 720.0f); break;  // not whole
                case 1: o.angle = NaN; break;
                case 2: o.radius = Uniform(800.0f, 2400.0f); break;  // off the grid
                case 3: o.radius = Chance(0.5) ? 1e30f : INF; break;
                case 4: o.radius = Chance(0.5) ? NaN : -Uniform(0.0f, 800.0f); break;
                case 5: o.radius = 0.0f; break;
                case 6: o.angle = -0.0f; break;
                default: o.flare = flares[Index(6)]; break;
            }
        }
    }

    void MakeLayerAngles() {
        for (float &a : layerAngle) {
            switch (Index(4)) {
                case 0: a = 0.0f; break;
                case 1: a = std::nextafter(360.0f, 0.0f); break;
                default: a = Uniform(0.0f, 360.0f); break;
            }
        }
    }

    // A slot table of one of several kinds. Slots aimed at stars use the
    // positions the star update is about to give them.
    void MakeSlots(const StarRecords &placed) {
        const int kind = Index(6);
        for (int k = 0; k < MAX_LOGO_BLOCKS; ++k) {
            Vector2 &b = logoBlocks[k];
            switch (kind) {
                case 0: b = Vector2{0.0f, 0.0f}; break;  // the first frame
                case 1: b = Vector2{Uniform(-900.0f, 2100.0f), Uniform(-900.0f, 1800.0f)}; break;
                case 2:  // a handful of values, each many times
                    b = k < 8 ? Vector2{Uniform(0.0f, 1224.0f), Uniform(0.0f, 672.0f)}
                              : logoBlocks[Index(8)];
                    break;
                case 3:  // logo-like discs, then unwritten slots
                    b = k < 300 ? Vector2{50.0f + 400.0f * float(k / 100) + 24.0f * float(k % 15),
                                          112.0f + 32.0f * float(k % 100 / 15) +
                                              Uniform(-40.0f, 40.0f)}
                                : Vector2{0.0f, 0.0f};
                    break;
                default: b = AimedSlot(placed); break;
            }
            if (Chance(0.03)) b = OddSlot();
        }
        logoBlockCount = Index(MAX_LOGO_BLOCKS + 1);  // never read
    }

private:
    Vector2 OddSlot() {
        const float values[] = {NaN, INF, -INF, 1e30f, -1e30f, 3e9f, -512.0f, 1536.0f};
        Vector2 b{Uniform(-600.0f, 1800.0f), Uniform(-600.0f, 1300.0f)};
        (Chance(0.5) ? b.x : b.y) = values[Index(8)];
        return b;
    }

    // A slot at a star's coming position, off by exactly 14 along one or both
    // axes, one float inside that, or a random amount below 14.
    Vector2 AimedSlot(const StarRecords &placed) {
        const Vector2 p = placed.sprites[std::size_t(Index(STAR_LAYERS * STARS_PER_LAYER))].position;
        auto offset = [this](float v) {
            const float sign = Chance(0.5) ? 1.0f : -1.0f;
            switch (Index(4)) {
                case 0: return float(double(v) + sign * 14.0);
                case 1: return std::nextafter(float(double(v) + sign * 14.0), v);
                case 2: return v + Uniform(-14.0f, 14.0f);
                default: return v;
            }
        };
        return Vector2{offset(p.x), offset(p.y)};
    }

    std::mt19937_64 random_;
};

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(StarUpdateDifferential, FastFormMatchesPlainFormBitForBit) {
    int lit = 0, unlit = 0, far = 0;
    for (std::uint64_t trial = 0; trial < 24; ++trial) {
        Scenario scenario(0x5EED0000 + trial);
        ClearStarScene();
        scenario.MakeField();
        scenario.MakeLayerAngles();

        // Where the stars are about to go (positions do not depend on slots).
        const StarRecords before = StarRecords::Take();
        UpdateStarsLiteral();
        const StarRecords placed = StarRecords::Take();
        before.Restore();

        StarRecords fast = before, plain = before;
        for (int frame = 0; frame < 3; ++frame) {
            scenario.MakeSlots(placed);
            if (frame > 0) scenario.MakeLayerAngles();

            plain.Restore();
            UpdateStarsLiteral();
            plain = StarRecords::Take();

            fast.Restore();
            UpdateStars();
            fast = StarRecords::Take();

            for (std::size_t n = 0; n < fast.orbits.size(); ++n) {
                const Vector2 pf = fast.sprites[n].position, pp = plain.sprites[n].position;
                ASSERT_TRUE(SameBits(fast.orbits[n].flare, plain.orbits[n].flare) &&
                            SameBits(pf.x, pp.x) && SameBits(pf.y, pp.y))
                    << "trial " << trial << " frame " << frame << " star " << n << ": fast ("
                    << pf.x << ", " << pf.y << ") flare " << fast.orbits[n].flare << ", plain ("
                    << pp.x << ", " << pp.y << ") flare " << plain.orbits[n].flare;
                if (plain.orbits[n].flare == 0.5f) ++lit; else ++unlit;
                if (!(std::fabs(pp.x - 612.0f) < 1024.0f && std::fabs(pp.y - 336.0f) < 800.0f))
                    ++far;  // well beyond the picture, off the grid for many
            }
        }
    }
    // The runs must have exercised both outcomes and the off-grid fallback.
    EXPECT_GT(lit, 5000);
    EXPECT_GT(unlit, 5000);
    EXPECT_GT(far, 100);
}

TEST(StarUpdateDifferential, EdgeOfTheBoxAroundEveryKindOfStar) {
    // Each star gets a slot of its own exactly 14 away or one float inside,
    // so about half the field sits on a box edge; both forms must agree.
    for (std::uint64_t trial = 0; trial < 6; ++trial) {
        Scenario scenario(0xED6E0000 + trial);
        ClearStarScene();
        scenario.MakeField();
        scenario.MakeLayerAngles();
        const StarRecords before = StarRecords::Take();
        UpdateStarsLiteral();
        const StarRecords placed = StarRecords::Take();

        int inside = 0;
        for (int k = 0; k < MAX_LOGO_BLOCKS; ++k) {
            const Vector2 p = placed.sprites[std::size_t(k * 21)].position;
            const bool in = k % 2 == 1;
            const float x = float(double(p.x) + (k % 4 < 2 ? 14.0 : -14.0));
            logoBlocks[k] = Vector2{in ? std::nextafter(x, p.x) : x, p.y};
            inside += in;
        }

        before.Restore();
        UpdateStarsLiteral();
        const StarRecords plain = StarRecords::Take();
        before.Restore();
        UpdateStars();
        const StarRecords fast = StarRecords::Take();
        int lit = 0;
        for (std::size_t n = 0; n < fast.orbits.size(); ++n) {
            ASSERT_TRUE(SameBits(fast.orbits[n].flare, plain.orbits[n].flare)) << trial << " " << n;
            lit += plain.orbits[n].flare == 0.5f;
        }
        EXPECT_GE(lit, inside / 2);  // the inside ones (finite positions) lit
    }
}

}  // namespace
