// Textures from real PNG files of each channel layout, drawn and read back
// (grey must read as (g, g, g, 1) and grey+alpha as (g, g, g, a)), the
// fields of what LoadTexture returns, and the safety and log lines of loads
// that fail and of unloading.
#include "gfx_test_support.h"
#include "log_capture.h"
#include "png_files.h"
#include "scratch_dir.h"

namespace {

// One PNG colour type per case. Texel holds that type's samples in PNG channel order (1, 2, 3 or 4
// bytes). The expected colour is compared with its alpha forced to 255.
struct FormatCase {
    const char *name;
    int pngColorType;
    std::vector<unsigned char> texel;  // one texel, repeated over a 4x4 image
    int expectedFormat;
    Color drawnOverBlack;              // alpha-blended over opaque black (colour only)
};

// Parameterised tests print their case by name.
void PrintTo(const FormatCase &c, std::ostream *os) { *os << c.name; }

// Keeps the read-back colour and sets alpha to 255, so the check does not depend on what alpha the
// canvas ends up holding after blending.
Color Opaque(Color c) { return Rgba(c.r, c.g, c.b, 255); }

// For rgba, a = 51 gives 250 * 51/255 = 50 and 100 * 51/255 = 20 over black. Grey and rgb are
// opaque, so they read back unchanged.
const FormatCase kFormats[] = {
    {"grey", PNG_COLOR_TYPE_GRAY, {100}, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE, {100, 100, 100, 255}},
    // a = 128: 200 * 128/255 = 100.4.
    {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {200, 128}, PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
     {100, 100, 100, 255}},
    {"rgb", PNG_COLOR_TYPE_RGB, {10, 120, 230}, PIXELFORMAT_UNCOMPRESSED_R8G8B8, {10, 120, 230, 255}},
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, {250, 0, 100, 51}, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
     {50, 0, 20, 255}},
};

class TextureFormat : public SharedWindow, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormat, DrawsAsTheImageReads) {
    const FormatCase c = GetParam();
    ScratchDir dir("texture");
    const std::string path = dir.File(std::string(c.name) + ".png");
    std::vector<unsigned char> samples;
    // Sixteen copies of one texel fill the 4x4 image, so every drawn pixel should show the same
    // colour whatever texel it samples.
    for (int i = 0; i < 16; ++i) samples.insert(samples.end(), c.texel.begin(), c.texel.end());
    ASSERT_TRUE(WritePng(path.c_str(), c.pngColorType, 4, 4, samples));

    const Texture2D texture = LoadTexture(path.c_str());
    ASSERT_NE(texture.id, 0u);
    EXPECT_EQ(texture.width, 4);
    EXPECT_EQ(texture.height, 4);
    // One mip level: only the base image is uploaded.
    EXPECT_EQ(texture.mipmaps, 1);
    EXPECT_EQ(texture.format, c.expectedFormat);
    const Pixels p = RenderInto(canvas(), BLACK, [&] {
        // A WHITE tint leaves the texel colour as it is. The 4x4 picture covers canvas pixels 8 to
        // 11 in each direction.
        DrawTextureRec(texture, Rectangle{0, 0, 4, 4}, Vector2{8, 8}, WHITE);
    });
    UnloadTexture(texture);
    ASSERT_FALSE(p.Empty());
    // Pixel (9, 9) lies inside the drawn square. A tolerance of 1 allows for blend rounding, such
    // as 100.4 becoming 100.
    EXPECT_COLOR_NEAR(Opaque(p.At(9, 9)), c.drawnOverBlack, 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TextureFormat, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SharedWindow, FailedTextureLoadWarnsNamingTheFileAndUnloadsSilently) {
    ScratchDir dir("missing");
    const std::string path = dir.File("absent.png");
    LogCapture log;
    const Texture2D t = LoadTexture(path.c_str());
    UnloadTexture(t);
    const std::vector<std::string> lines = log.Stop();
    EXPECT_EQ(t.id, 0u);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.height, 0);
    EXPECT_EQ(t.mipmaps, 0);
    EXPECT_EQ(t.format, 0);
    // The failed load writes one warning from the image loader and one from the texture loader,
    // and unloading the zero texture adds nothing.
    ASSERT_EQ(lines.size(), 2u) << "image warning, texture warning, nothing from the unload";
    EXPECT_EQ(lines[0].rfind("WARNING: IMAGE:", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("WARNING: TEXTURE:", 0), 0u) << lines[1];
    // The texture warning must name the missing file, not just report a failure.
    EXPECT_NE(lines[1].find(path), std::string::npos) << lines[1];
}

TEST_F(SharedWindow, TextureLogsItsLoadAndItsExactUnloadLine) {
    const std::vector<unsigned char> pixels(3 * 4 * 4, 255);
    // The buffer holds 48 bytes: 4 bytes of RGBA for each of the 3 x 4 texels, each 255.
    Image image{const_cast<unsigned char *>(pixels.data()), 3, 4, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    LogCapture log;
    const Texture2D t = LoadTextureFromImage(image);
    UnloadTexture(t);
    const std::vector<std::string> lines = log.Stop();
    ASSERT_NE(t.id, 0u);
    const std::string id = "[ID " + std::to_string(t.id) + "]";
    ASSERT_EQ(lines.size(), 2u);
    // The rfind with position 0 tests that the line starts with this prefix. The text after the
    // size is not checked.
    EXPECT_EQ(lines[0].rfind("INFO: TEXTURE: " + id + " Texture loaded successfully (3x4", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "INFO: TEXTURE: " + id + " Unloaded texture data from VRAM (GPU)");
}

TEST_F(SharedWindow, EmptyValuesUnloadWithoutAWord) {
    LogCapture log;
    UnloadTexture(Texture2D{});
    UnloadImage(Image{});
    UnloadRenderTexture(RenderTexture2D{});
    UnloadShader(Shader{0, nullptr});
    // Of all these calls, only this load of an empty image should log anything.
    const Texture2D fromEmpty = LoadTextureFromImage(Image{});
    const std::vector<std::string> lines = log.Stop();
    EXPECT_EQ(fromEmpty.id, 0u);
    ASSERT_EQ(lines.size(), 1u) << "only the empty image's warning";
    EXPECT_EQ(lines[0].rfind("WARNING: TEXTURE:", 0), 0u) << lines[0];
}

TEST_F(SharedWindow, RenderTextureHasColourAndDepthAndUnloads) {
    LogCapture log;
    const RenderTexture2D rt = LoadRenderTexture(16, 8);
    const std::vector<std::string> loaded = log.Stop();
    ASSERT_NE(rt.id, 0u);
    EXPECT_NE(rt.texture.id, 0u);
    EXPECT_NE(rt.depth.id, 0u);
    EXPECT_EQ(rt.texture.width, 16);
    EXPECT_EQ(rt.texture.height, 8);
    EXPECT_EQ(rt.texture.format, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    ASSERT_FALSE(loaded.empty());
    // Only the last load line is checked: it must start with the framebuffer's own id.
    EXPECT_EQ(loaded.back().rfind("INFO: FBO: [ID " + std::to_string(rt.id) + "]", 0), 0u) << loaded.back();

    // Its own size: a full-size rectangle in it covers exactly 16 x 8.
    const Pixels p = RenderInto(rt, BLACK, [] { DrawRectangle(0, 0, 16, 8, WHITE); });
    // The read-back comes from the render texture itself, so its width is 16, not the canvas
    // width. Pixels (0, 0) and (15, 7) are opposite corners.
    ASSERT_EQ(p.width, 16);
    EXPECT_EQ(p.At(0, 0), (WHITE));
    EXPECT_EQ(p.At(15, 7), (WHITE));
    // The shared canvas is drawn into after this unload, to check that unloading a render texture
    // leaves drawing to the window working.
    UnloadRenderTexture(rt);
    // Drawing goes on in the shared canvas after the unload.
    const Pixels q = RenderInto(canvas(), BLACK, [] { DrawRectangle(0, 0, 2, 2, WHITE); });
    ASSERT_FALSE(q.Empty());
    EXPECT_EQ(q.At(1, 1), (WHITE));
}

}  // namespace
