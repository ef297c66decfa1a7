// CPU images and colours (platform/core): GetImageColor on every PNG colour
// type as the file states it, on an empty image and outside the image, the
// warnings it gives, and Fade's clamping and truncation. No display needed.
#include "color_compare.h"
#include "log_capture.h"
#include "platform.h"
#include "png_files.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A 2x2 image of each colour type and what its four pixels must read as,
// in reading order.
struct ColourTypeCase {
    // Also becomes the test name's suffix through the name generator, so each case needs its own
    // name that is a valid identifier.
    const char *name;
    int pngColorType;
    // 8-bit samples, rows top to bottom; for the palette types they are indices into `palette`.
    std::vector<unsigned char> samples;
    std::vector<PaletteEntry> palette;
    // Alpha values for the first palette entries; entries beyond its length are expected to read
    // as opaque, as entry 2 does in the palette_trns case.
    std::vector<unsigned char> paletteAlpha;
    int expectedFormat;
    // Pixel i sits at x = i % 2, y = i / 2: top-left, top-right, bottom-left, bottom-right.
    Color expected[4];
};

// Parameterised tests print their case by name.
void PrintTo(const ColourTypeCase &c, std::ostream *os) { *os << c.name; }

// Grey pixels are expected to read with all three colour channels equal to the sample; a palette
// without tRNS is expected as R8G8B8, and with tRNS as R8G8B8A8.
const ColourTypeCase kColourTypes[] = {
    {"grey", PNG_COLOR_TYPE_GRAY, {10, 200, 30, 255}, {}, {}, PIXELFORMAT_UNCOMPRESSED_GRAYSCALE,
     {{10, 10, 10, 255}, {200, 200, 200, 255}, {30, 30, 30, 255}, {255, 255, 255, 255}}},
    {"grey_alpha", PNG_COLOR_TYPE_GRAY_ALPHA, {10, 0, 200, 128, 30, 255, 7, 63}, {}, {},
     PIXELFORMAT_UNCOMPRESSED_GRAY_ALPHA,
     {{10, 10, 10, 0}, {200, 200, 200, 128}, {30, 30, 30, 255}, {7, 7, 7, 63}}},
    {"rgb", PNG_COLOR_TYPE_RGB, {1, 2, 3, 40, 50, 60, 200, 100, 0, 255, 254, 253}, {}, {},
     PIXELFORMAT_UNCOMPRESSED_R8G8B8,
     {{1, 2, 3, 255}, {40, 50, 60, 255}, {200, 100, 0, 255}, {255, 254, 253, 255}}},
    {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, {1, 2, 3, 4, 40, 50, 60, 70, 200, 100, 0, 255, 9, 8, 7, 0}, {}, {},
     PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
     {{1, 2, 3, 4}, {40, 50, 60, 70}, {200, 100, 0, 255}, {9, 8, 7, 0}}},
    {"palette", PNG_COLOR_TYPE_PALETTE, {2, 1, 0, 1}, {{255, 0, 0}, {0, 255, 0}, {10, 20, 250}}, {},
     PIXELFORMAT_UNCOMPRESSED_R8G8B8,
     {{10, 20, 250, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}}},
    {"palette_trns", PNG_COLOR_TYPE_PALETTE, {2, 1, 0, 1}, {{255, 0, 0}, {0, 255, 0}, {10, 20, 250}},
     {255, 100}, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8,
     {{10, 20, 250, 255}, {0, 255, 0, 100}, {255, 0, 0, 255}, {0, 255, 0, 100}}},
};

class ImageColourType : public ::testing::TestWithParam<ColourTypeCase> {};

TEST_P(ImageColourType, ReadsEachPixelAsTheFileStatesIt) {
    const ColourTypeCase &c = GetParam();
    const ScratchDir dir("core");
    const std::string path = dir.File(std::string(c.name) + ".png");
    ASSERT_TRUE(WritePng(path, c.pngColorType, 2, 2, c.samples, c.palette, c.paletteAlpha));

    Image image = LoadImage(path.c_str());
    ASSERT_NE(image.data, nullptr);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.format, c.expectedFormat);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(GetImageColor(image, i % 2, i / 2), c.expected[i]) << "pixel (" << i % 2 << ", " << i / 2 << ")";
    UnloadImage(image);
}

// The generator turns each case name into the suffix, e.g.
// EachPngColourType/ImageColourType.ReadsEachPixelAsTheFileStatesIt/palette_trns.
INSTANTIATE_TEST_SUITE_P(EachPngColourType, ImageColourType, ::testing::ValuesIn(kColourTypes),
                         [](const ::testing::TestParamInfo<ColourTypeCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(ImageColor, OutsideTheImageWarnsAndGivesBlank) {
    const ScratchDir dir("core");
    const std::string path = dir.File("bounds.png");
    ASSERT_TRUE(WritePng(path, PNG_COLOR_TYPE_RGB_ALPHA, 2, 2,
                         std::vector<unsigned char>(16, 255)));
    Image image = LoadImage(path.c_str());
    ASSERT_NE(image.data, nullptr);
    // Each spot lies one step outside an edge of the 2x2 image (left, top, right, bottom, then the
    // far corner); 2 is already outside because the valid indices are 0 and 1.
    const int spots[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {2, 2}};
    for (const auto &spot : spots) {
        // A fresh capture for each spot, so each read must log exactly one line, the warning with
        // its own coordinates.
        LogCapture log;
        const Color c = GetImageColor(image, spot[0], spot[1]);
        const std::vector<std::string> lines = log.Stop();
        // The extra parentheses keep the commas in Rgba's arguments from splitting the macro's
        // arguments.
        EXPECT_EQ(c, (Rgba(0, 0, 0, 0)));
        const std::string expected = "WARNING: IMAGE: Requested image pixel (" + std::to_string(spot[0]) +
                                     ", " + std::to_string(spot[1]) + ") out of bounds";
        EXPECT_EQ(lines, std::vector<std::string>{expected});
    }
    // The corners just inside are read without a word.
    LogCapture log;
    GetImageColor(image, 1, 1);
    GetImageColor(image, 0, 0);
    EXPECT_TRUE(log.Stop().empty());
    UnloadImage(image);
}

TEST(ImageColor, EmptyImageWarnsAndGivesBlank) {
    LogCapture log;
    // A default Image has no data and zero size, so even (0, 0) is out of bounds.
    const Color c = GetImageColor(Image{}, 0, 0);
    const std::vector<std::string> lines = log.Stop();
    EXPECT_EQ(c, (Rgba(0, 0, 0, 0)));
    EXPECT_EQ(lines, std::vector<std::string>{"WARNING: IMAGE: Requested image pixel (0, 0) out of bounds"});
}

TEST(ImageLoad, MissingFileWarnsWithItsNameAndUnloadsSafely) {
    const ScratchDir dir("core");
    const std::string path = dir.File("no_such_file.png");
    LogCapture log;
    Image image = LoadImage(path.c_str());
    // The unload comes before the warnings are read, so the check for exactly one warning also
    // covers anything the unload might log.
    UnloadImage(image);  // an empty image: nothing to free, nothing said
    const std::vector<std::string> warnings = log.Matching("WARNING");
    EXPECT_EQ(image.data, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("No such file"), std::string::npos) << warnings[0];
}

struct FadeCase {
    float alpha;
    unsigned char expected;
};

// The expected alpha is trunc(clamp(alpha, 0, 1) × 255): 0.25 gives 63.75, so 63; 0.999 gives
// 254.745, so 254; -0.5 clamps to 0 and 2.0 to 255, and NaN is expected to give 0.
TEST(Fade, ClampsThenTruncates) {
    const FadeCase cases[] = {{0.25f, 63}, {0.5f, 127}, {1.0f, 255}, {0.0f, 0}, {-0.5f, 0},
                              {2.0f, 255}, {std::nanf(""), 0}, {0.999f, 254}};
    for (const FadeCase &c : cases) {
        const Color faded = Fade(PURPLE, c.alpha);
        // Only the alpha is expected to change; PURPLE's colour channels stay 200, 122, 255.
        EXPECT_EQ(faded, (Rgba(200, 122, 255, c.expected))) << "alpha " << c.alpha;
    }
}

}  // namespace
