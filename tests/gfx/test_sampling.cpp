// How textures are sampled, read back from a real window: every texture
// (loaded, a render texture's colour texture, the default one shapes use) is
// point-sampled and repeats past its edges, so each pixel drawn holds exactly
// one texel's colour, the one under the pixel's centre.
#include "gfx_test_support.h"

#include <cmath>

namespace {

// Opaque and different in every texel (and by 25 levels from each neighbour),
// so a blend of two texels or a texel from the wrong place shows.
Color TexelColour(int x, int y) { return Rgba(10 + 25 * x, 10 + 25 * y, 128, 255); }

int Wrap(int i, int n) { return ((i % n) + n) % n; }

struct SamplingCase {
    const char *name;
    bool renderTexture;  // drawn into a render texture rather than uploaded
    int width, height;   // of the texture
    Rectangle source;    // a render texture is drawn upright: negative height
    int destWidth, destHeight;
};

void PrintTo(const SamplingCase &c, std::ostream *os) { *os << c.name; }

// The texel (in picture order, top row first) under the centre of dest pixel
// (px, py), repeating past the edges. A render texture holds its picture
// bottom-up, so its negative-height source counts rows from the far end.
void TexelUnder(const SamplingCase &c, int px, int py, int &tx, int &ty) {
    const double sx = double(c.source.width) / c.destWidth;
    const double sy = std::fabs(double(c.source.height)) / c.destHeight;
    tx = Wrap(int(std::floor(c.source.x + (px + 0.5) * sx)), c.width);
    const double rows = c.renderTexture
                            ? c.height - c.source.y - std::fabs(c.source.height) + (py + 0.5) * sy
                            : c.source.y + (py + 0.5) * sy;
    ty = Wrap(int(std::floor(rows)), c.height);
}

const SamplingCase kCases[] = {
    // 20 pixels a texel: hard edges, no grey between the texels.
    {"magnified", false, 2, 2, {0, 0, 2, 2}, 40, 40},
    // 2.5 texels a pixel, centres a quarter texel off: no average.
    {"minified", false, 10, 10, {0, 0, 10, 10}, 4, 4},
    // u from 1.25: reads from u 0.25 again, not the last texel.
    {"past_the_edge_reads_from_the_start", false, 4, 1, {5, 0, 1, 1}, 8, 8},
    {"repeats_past_right_and_bottom", false, 4, 4, {2, 3, 4, 4}, 32, 32},
    {"repeats_before_left_and_top", false, 4, 4, {-3, -1, 4, 4}, 32, 32},
    {"render_texture_magnified", true, 4, 4, {0, 0, 4, -4}, 32, 32},
    {"render_texture_repeats", true, 4, 4, {2, 0, 4, -4}, 32, 32},
};

class TextureSampling : public SharedWindow, public ::testing::WithParamInterface<SamplingCase> {};

TEST_P(TextureSampling, EveryPixelIsTheTexelUnderItsCentre) {
    const SamplingCase c = GetParam();
    Texture2D texture{};
    RenderTexture2D target{};
    if (c.renderTexture) {
        target = LoadRenderTexture(c.width, c.height);
        ASSERT_NE(target.id, 0u);
        RenderInto(target, BLANK, [&] {
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) DrawRectangle(x, y, 1, 1, TexelColour(x, y));
        });
        texture = target.texture;
    } else {
        texture = MakeTexture(c.width, c.height, TexelColour);
        ASSERT_NE(texture.id, 0u);
    }
    const float left = 8.0f, top = 8.0f;
    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        DrawTexturePro(texture, c.source, Rectangle{left, top, float(c.destWidth), float(c.destHeight)},
                       Vector2{0, 0}, 0.0f, WHITE);
    });
    if (c.renderTexture)
        UnloadRenderTexture(target);
    else
        UnloadTexture(texture);
    ASSERT_FALSE(p.Empty());

    int wrong = 0;
    for (int py = 0; py < c.destHeight; ++py)
        for (int px = 0; px < c.destWidth; ++px) {
            int tx = 0, ty = 0;
            TexelUnder(c, px, py, tx, ty);
            const Color got = p.At(int(left) + px, int(top) + py);
            if (got != TexelColour(tx, ty) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << px << ", " << py << ") is "
                              << ::testing::PrintToString(got) << ", texel (" << tx << ", " << ty
                              << ") is " << ::testing::PrintToString(TexelColour(tx, ty));
        }
    EXPECT_EQ(wrong, 0) << "pixels that are not exactly the texel under their centre";
}

INSTANTIATE_TEST_SUITE_P(Cases, TextureSampling, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SamplingCase> &info) {
                             return std::string(info.param.name);
                         });

// Shapes read the default 1x1 texture over texture coordinates 0 to 1, right
// up to the far edge: every covered pixel keeps the shape's own colour.
TEST_F(SharedWindow, ShapesKeepTheirFlatColourToTheirEdges) {
    const Color colour = Rgba(90, 160, 30, 255);
    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        DrawRectangle(10, 10, 30, 20, colour);
        DrawRing(Vector2{100.0f, 60.0f}, 0.0f, 20.0f, 0.0f, 360.0f, 3, colour);
    });
    ASSERT_FALSE(p.Empty());
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 40; ++x) ASSERT_EQ(p.At(x, y), colour) << "rectangle at " << x << ", " << y;
    int disc = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 80; x < 120; ++x) {
            if (p.At(x, y) == BLACK) continue;
            ++disc;
            ASSERT_EQ(p.At(x, y), colour) << "disc at " << x << ", " << y;
        }
    EXPECT_GT(disc, 1000) << "a disc of radius 20 covers about 1250 pixels";
}

}  // namespace
