// Without its font sheet the demo reads every glyph pixel outside an empty
// image, and each read warns: thousands of lines a frame (45 MB in 10 s
// before the log learnt to count them). Ten seconds of it must stay under
// 1 MB, still show the warning's first lines as worded, count the rest, and
// end with the shut-down lines.
#include "demo_process.h"
#include "files.h"
#include "log_lines.h"
#include "shutdown_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char *const kSummary =
    " more lines like \"IMAGE: Requested image pixel (%i, %i) out of bounds\" in the last ";

TEST(LogFlood, TenSecondsWithoutTheFontSheetStayUnderAMegabyte) {
    DemoRun run("log-flood");
    run.Remove("gfx/t_font.png");
    ASSERT_TRUE(run.RunThenEscape(10.0));
    EXPECT_EQ(run.ExitStatus(), 0);

    EXPECT_LT(FileSize(run.LogPath()), 1ll << 20);
    const std::vector<std::string> lines = run.LogLines();
    ExpectShutdownInOrder(lines, true, true);

    // The first warnings as the reads made them: the first is the Z's first
    // cell pixel, (151, 66).
    const std::vector<std::string> verbatim = Grep(lines, "WARNING: IMAGE: Requested image pixel (");
    ASSERT_EQ(verbatim.size(), 1000u);
    EXPECT_EQ(verbatim[0], "WARNING: IMAGE: Requested image pixel (151, 66) out of bounds");
    for (const std::string &l : verbatim)
        ASSERT_EQ(l.compare(l.size() - 15, 15, ") out of bounds"), 0) << l;

    // Then a count at least every 5 s, and the last one before the
    // shut-down lines.
    const std::vector<std::string> counts = Grep(lines, "WARNING: LOG: ");
    ASSERT_GE(counts.size(), 2u) << run.LogHead();
    EXPECT_LE(counts.size(), 4u);
    for (const std::string &l : counts) {
        EXPECT_NE(l.find(kSummary), std::string::npos) << l;
        EXPECT_GT(std::stoll(l.substr(14)), 0) << l;
    }
    EXPECT_LT(FindLine(lines, counts.back()), FindLine(lines, "INFO: STREAM: Unloaded audio stream data from RAM"));
}

}  // namespace
