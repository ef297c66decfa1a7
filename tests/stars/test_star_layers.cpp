// Drawing the star layers, seen through the recording platform: how many
// stars each layer draws and which of them flare, the sprite sizes (the
// second flare sized from the first with the 0.70000005 step), rotations that
// are never reduced, tints and alpha bytes, the colour of the rare index 4,
// centres truncated toward zero, the blend mode around every flare pass, and
// each layer's share, size factor and opacity (as Fade is asked for it).
#include "phases.h"
#include "record.h"
#include "resources.h"
#include "star_layers.h"
#include "star_scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LayerCalls {
    std::vector<RecordedCall> plain;  // in alpha blending
    std::vector<RecordedCall> flare;  // between BeginBlendMode and EndBlendMode
};

// Splits the recording into layers, each of which must be: plain sprites,
// BeginBlendMode(additive), flare sprites, EndBlendMode. Any other call or
// order is a failure.
std::vector<LayerCalls> Layers() {
    std::vector<LayerCalls> layers;
    LayerCalls current;
    bool additive = false;
    for (const RecordedCall &c : Recorded()) {
        switch (c.kind) {
            case CallKind::BeginBlendMode:
                EXPECT_FALSE(additive) << "additive blending begun twice";
                EXPECT_EQ(c.i[0], BLEND_ADDITIVE);
                additive = true;
                break;
            case CallKind::EndBlendMode:
                EXPECT_TRUE(additive) << "blend mode ended outside a flare pass";
                additive = false;
                layers.push_back(current);
                current = LayerCalls{};
                break;
            case CallKind::DrawTexturePro:
                (additive ? current.flare : current.plain).push_back(c);
                break;
            default: ADD_FAILURE() << "unexpected call " << int(c.kind);
        }
    }
    EXPECT_FALSE(additive) << "left in additive blending";
    EXPECT_TRUE(current.plain.empty() && current.flare.empty()) << "sprites after the last layer";
    // Every test's star records hold full layers, so each layer draws its
    // whole share; anything else fails here and the caller gets no layers.
    const std::size_t drawn[4] = {2000, 1600, 1000, 600};
    for (std::size_t layer = 0; layer < layers.size() && layer < 4; ++layer)
        if (layers[layer].plain.size() != drawn[layer]) {
            ADD_FAILURE() << "layer " << layer << " drew " << layers[layer].plain.size();
            return {};
        }
    return layers;
}

class StarLayers : public ::testing::Test {
protected:
    void SetUp() override {
        ClearStarScene();
        starTexture = Texture2D{7, 64, 64, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
        // Star j of layer L sits at (j, 10 L) so its calls can be told apart.
        for (int layer = 0; layer < STAR_LAYERS; ++layer)
            for (int j = 0; j < STARS_PER_LAYER; ++j) {
                starSprites[layer][j].position = Vector2{float(j), float(10 * layer)};
                starSprites[layer][j].scale = 0.5f;
            }
        ResetRecording();
    }
    void TearDown() override {  // leave the records and the texture as at start
        ClearStarScene();
        starTexture = Texture2D{};
    }
    static StarSprite &Sprite(int layer, int j) { return starSprites[layer][j]; }
    static StarOrbit &Orbit(int layer, int j) { return starOrbits[layer][j]; }
};

void ExpectColor(Color c, int r, int g, int b, int a) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

TEST_F(StarLayers, EachLayerDrawsItsShareThenReturnsToAlphaBlending) {
    DrawStarLayers();
    const std::vector<LayerCalls> layers = Layers();
    ASSERT_EQ(layers.size(), 4u);
    const std::size_t drawn[4] = {2000, 1600, 1000, 600};
    for (int layer = 0; layer < 4; ++layer) {
        EXPECT_EQ(layers[layer].plain.size(), drawn[layer]) << layer;
        EXPECT_TRUE(layers[layer].flare.empty()) << layer;  // no star lit, pass still run
        // In index order, from the star texture's top-left 64 x 64 cell.
        for (std::size_t j = 0; j < layers[layer].plain.size(); ++j) {
            const RecordedCall &c = layers[layer].plain[j];
            ASSERT_EQ(c.f[4], float(j));
            ASSERT_EQ(c.f[5], float(10 * layer));
            ASSERT_EQ(c.id, 7u);
            ASSERT_TRUE(c.f[0] == 0 && c.f[1] == 0 && c.f[2] == 64 && c.f[3] == 64);
        }
    }
    ASSERT_FALSE(Recorded().empty());
    EXPECT_EQ(Recorded().back().kind, CallKind::EndBlendMode);
}

// Each layer's row of the table, pinned exactly: the stars it draws, its
// size factor (a sprite scale of 0.5 makes the side 32 times the factor, with
// no rounding) and its opacity as Fade's own argument, since the truncated
// byte alone would let a nearby float through. Star 7 of each layer is lit,
// so the flare pass is seen to use the layer's size too.
TEST_F(StarLayers, EachLayerDrawsItsShareAtItsSizeAndOpacity) {
    const struct {
        std::size_t drawn;
        float size, alpha;
        int alphaByte;
    } table[STAR_LAYERS] = {
        {2000, 1.2f, 0.10f, 25},
        {1600, 1.4f, 0.15f, 38},
        {1000, 1.6f, 0.20f, 51},
        {600, 1.8f, 0.25f, 63},
    };
    constexpr int LIT = 7;
    for (int layer = 0; layer < STAR_LAYERS; ++layer) Orbit(layer, LIT).flare = 0.5f;
    DrawStarLayers();
    const std::vector<LayerCalls> layers = Layers();
    ASSERT_EQ(layers.size(), 4u);
    const std::vector<RecordedFade> &fades = RecordedFades();
    std::size_t next = 0;  // plain sprites' fades, then one per lit star, layer by layer
    for (int layer = 0; layer < STAR_LAYERS; ++layer) {
        SCOPED_TRACE(testing::Message() << "layer " << layer);
        const auto &row = table[layer];
        const LayerCalls &drawn = layers[layer];
        ASSERT_EQ(drawn.plain.size(), row.drawn);
        ASSERT_GE(fades.size(), next + row.drawn + 1);
        for (std::size_t j = 0; j < row.drawn; ++j, ++next) {
            const RecordedCall &c = drawn.plain[j];
            ASSERT_EQ(c.f[6], 32.0f * row.size) << j;
            ASSERT_EQ(c.f[7], 32.0f * row.size) << j;
            ASSERT_EQ(fades[next].alpha, row.alpha) << j;
            ExpectColor(fades[next].color, 255, 255, 255, 255);
            ASSERT_EQ(c.color.a, row.alphaByte) << j;
        }
        // The lit star: flare alpha 0.5 * 0.5, first sprite 1.25 times the plain one.
        ASSERT_EQ(drawn.flare.size(), 2u);
        EXPECT_EQ(fades[next++].alpha, 0.25f);
        EXPECT_EQ(drawn.flare[0].f[6], 64.0f * (1.25f * (0.5f * row.size)));
    }
    EXPECT_EQ(fades.size(), next) << "a Fade call of no sprite";
}

TEST_F(StarLayers, OnlyLitStarsOfTheDrawnShareFlare) {
    const struct {
        int layer, j;
        bool flares;
    } cases[] = {
        {0, 1999, true}, {1, 1599, true}, {1, 1600, false}, {1, 1700, false},
        {2, 0, true},    {2, 1000, false}, {3, 599, true},  {3, 600, false},
    };
    for (const auto &c : cases) Orbit(c.layer, c.j).flare = 0.5f;
    Orbit(2, 1).flare = 0.0f;  // exactly 0: plain sprite only
    DrawStarLayers();
    const std::vector<LayerCalls> layers = Layers();
    ASSERT_EQ(layers.size(), 4u);

    std::vector<int> flaring[4];
    for (int layer = 0; layer < 4; ++layer) {
        const std::vector<RecordedCall> &flare = layers[layer].flare;
        ASSERT_EQ(flare.size() % 2, 0u);
        for (std::size_t n = 0; n < flare.size(); n += 2) {
            EXPECT_EQ(flare[n].f[4], flare[n + 1].f[4]);  // both on the same star
            flaring[layer].push_back(int(flare[n].f[4]));
        }
    }
    EXPECT_EQ(flaring[0], std::vector<int>{1999});
    EXPECT_EQ(flaring[1], std::vector<int>{1599});
    EXPECT_EQ(flaring[2], std::vector<int>{0});
    EXPECT_EQ(flaring[3], std::vector<int>{599});
    EXPECT_EQ(layers[1].plain.size(), 1600u);  // star 1700 is not even drawn plain
}

TEST_F(StarLayers, SpriteSizes) {
    // Layer 2, scale 0.5, flare 0.5: 51.2 pixels plain, 64 and 86.4 flared.
    Orbit(2, 4).flare = 0.5f;
    // Layer 0, scale 0.15, flare 0.41 (three frames after a hit): the second
    // flare uses the step 0.70000005 (not 0.7), the first (a + 1) * s (not
    // a * s + s), and the second is sized from the first.
    Sprite(0, 8).scale = 0.15f;
    Orbit(0, 8).flare = 0.41f;
    DrawStarLayers();
    const std::vector<LayerCalls> layers = Layers();
    ASSERT_EQ(layers.size(), 4u);
    ASSERT_EQ(layers[2].flare.size(), 2u);
    ASSERT_EQ(layers[0].flare.size(), 2u);

    const struct {
        const RecordedCall &call;
        float side;
    } cases[] = {
        {layers[2].plain[4], 0x1.99999ap+5f},  // 51.2
        {layers[2].flare[0], 64.0f},
        {layers[2].flare[1], 0x1.59999ap+6f},  // 86.4
        {layers[0].plain[8], 0x1.70a3d8p+3f},
        {layers[0].flare[0], 0x1.bc3614p+3f},
        {layers[0].flare[1], 0x1.1dd996p+4f},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.call.f[6], c.side);
        EXPECT_EQ(c.call.f[7], c.side);
        EXPECT_EQ(c.call.f[8], c.side / 2);  // the pivot at the centre
        EXPECT_EQ(c.call.f[9], c.side / 2);
    }
}

TEST_F(StarLayers, RotationsAgainstAndWithTheSpin) {
    const struct {
        float spin, angle;
        int j;
        float rotation;
    } cases[] = {
        {10.0f, 90.0f, 0, 80.0f},
        {10.0f, 90.0f, 1, 100.0f},
        {359.5f, 0.0f, 2, -359.5f},  // not reduced
        {359.5f, 360.0f, 3, 719.5f},
    };
    for (const auto &c : cases) {
        SetUp();
        spinAngle = c.spin;
        Orbit(3, c.j).angle = c.angle;
        Orbit(3, c.j).flare = 0.25f;
        DrawStarLayers();
        const std::vector<LayerCalls> layers = Layers();
        ASSERT_EQ(layers.size(), 4u);
        ASSERT_EQ(layers[3].flare.size(), 2u);
        EXPECT_EQ(layers[3].plain[std::size_t(c.j)].f[10], c.rotation) << c.j;
        EXPECT_EQ(layers[3].flare[0].f[10], c.rotation) << c.j;
        EXPECT_EQ(layers[3].flare[1].f[10], c.rotation) << c.j;
    }
}

TEST_F(StarLayers, TintsAndAlphaBytes) {
    const struct {
        int layer, j;
        float colorIndex;
        int r, g, b, a;
    } cases[] = {
        {0, 0, 0, 255, 255, 255, 25},
        {1, 1, 1, 0, 121, 241, 38},
        {2, 2, 3, 25, 113, 180, 51},
        {3, 3, 2, 22, 230, 255, 63},
        {3, 4, 3.0f, 25, 113, 180, 63},
        // The rare index 4 is drawn in colour 3, not read past the table.
        {3, 5, 4.0f, 25, 113, 180, 63},
        {1, 6, 4.0f, 25, 113, 180, 38},
    };
    for (const auto &c : cases) Sprite(c.layer, c.j).colorIndex = c.colorIndex;
    Orbit(3, 3).flare = 0.5f;
    float last = 0.5f;  // the last lit value of the course, about 0.02
    for (int frame = 0; frame < 16; ++frame) last = last - 0.03f;
    Orbit(3, 5).flare = last;
    DrawStarLayers();
    const std::vector<LayerCalls> layers = Layers();
    ASSERT_EQ(layers.size(), 4u);
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.layer << "/" << c.j);
        ExpectColor(layers[c.layer].plain[std::size_t(c.j)].color, c.r, c.g, c.b, c.a);
    }
    ASSERT_EQ(layers[3].flare.size(), 4u);
    ExpectColor(layers[3].flare[0].color, 22, 230, 255, 63);  // flare 0.5: alpha 0.25
    ExpectColor(layers[3].flare[1].color, 22, 230, 255, 63);
    ExpectColor(layers[3].flare[2].color, 25, 113, 180, 2);  // flare 0.02: alpha 0.01
    ExpectColor(layers[3].flare[3].color, 25, 113, 180, 2);
}

TEST_F(StarLayers, CentresTruncatedTowardZero) {
    const struct {
        float x, y, cx, cy;
    } cases[] = {
        {-2.7f, 5.9f, -2.0f, 5.0f},
        {1223.99f, -0.5f, 1223.0f, 0.0f},
        {-188.0f, 1135.5f, -188.0f, 1135.0f},
    };
    for (int n = 0; n < 3; ++n) {
        Sprite(3, n).position = Vector2{cases[n].x, cases[n].y};
        Orbit(3, n).flare = 0.3f;
    }
    DrawStarLayers();
    const std::vector<LayerCalls> layers = Layers();
    ASSERT_EQ(layers.size(), 4u);
    ASSERT_EQ(layers[3].flare.size(), 6u);
    for (int n = 0; n < 3; ++n) {
        for (const RecordedCall *c : {&layers[3].plain[std::size_t(n)], &layers[3].flare[2 * n],
                                      &layers[3].flare[2 * n + 1]}) {
            EXPECT_EQ(c->f[4], cases[n].cx) << n;
            EXPECT_EQ(c->f[5], cases[n].cy) << n;
        }
    }
}

}  // namespace
