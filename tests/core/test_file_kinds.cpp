// LoadImage on names that are not regular files: a FIFO with no writer, a
// directory, a socket, /dev/null and /dev/zero each give the empty image at
// once, with one WARNING naming the file and saying what it is; a symlink to
// a PNG loads it.
#include "color_compare.h"
#include "log_capture.h"
#include "platform.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "file_kinds.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

class ImageFromSpecialFile : public ::testing::TestWithParam<SpecialFileCase> {};

TEST_P(ImageFromSpecialFile, IsEmptyAtOnceWithAWarningSayingWhatItIs) {
    const SpecialFileCase c = GetParam();
    const ScratchDir dir("kinds");
    const std::string path = PlaceSpecialFile(dir, "t_font.png", c.what);
    ASSERT_FALSE(path.empty());

    FifoWatchdog watchdog(path);
    LogCapture log;
    const Image image = LoadImage(path.c_str());
    const std::vector<std::string> warnings = log.Matching("WARNING");
    EXPECT_FALSE(watchdog.Stop()) << "the load blocked on the FIFO";

    EXPECT_EQ(image.data, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    ASSERT_EQ(warnings.size(), 1u) << log.All();
    EXPECT_NE(warnings[0].find("\"" + path + "\""), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(std::string("not a regular file (") + c.kind + ")"), std::string::npos)
        << warnings[0];
    UnloadImage(image);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ImageFromSpecialFile, ::testing::ValuesIn(kSpecialFiles),
                         [](const ::testing::TestParamInfo<SpecialFileCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(ImageFromSymlink, LoadsTheFileItPointsTo) {
    const ScratchDir dir("kinds");
    const std::string target = dir.File("sheet.png");
    const std::string link = dir.File("t_font.png");
    ASSERT_TRUE(WritePng(target, PNG_COLOR_TYPE_RGB_ALPHA, 2, 1, {1, 2, 3, 4, 250, 251, 252, 253}));
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);

    LogCapture log;
    Image image = LoadImage(link.c_str());
    const std::vector<std::string> warnings = log.Matching("WARNING");
    ASSERT_NE(image.data, nullptr);
    EXPECT_TRUE(warnings.empty()) << log.All();
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(GetImageColor(image, 0, 0), Rgba(1, 2, 3, 4));
    EXPECT_EQ(GetImageColor(image, 1, 0), Rgba(250, 251, 252, 253));
    UnloadImage(image);
}

}  // namespace
