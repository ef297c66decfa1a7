// The real program under valgrind's memcheck (plain builds only: valgrind
// cannot run a sanitized program).
#include "demo_process.h"
#include "files.h"
#include "log_lines.h"
#include "shutdown_order.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#if !ZEK_SANITIZED
// Whether a valgrind loss record's block was allocated by our own code: the
// first frame past the allocator lies in our sources (full paths are asked
// for). Every stack passes through main, so only the allocating frame counts.
bool AllocatedByUs(const std::string &record) {
    static const char *allocators[] = {"malloc", "calloc", "realloc", "strdup", "strndup",
                                       "operator new", "memalign", "aligned_alloc",
                                       "posix_memalign"};
    for (const std::string &line : SplitLines(record)) {
        const bool frame = line.find("at 0x") != std::string::npos || line.find("by 0x") != std::string::npos;
        if (!frame) continue;
        bool allocator = false;
        for (const char *a : allocators) allocator = allocator || line.find(std::string(": ") + a) != std::string::npos;
        if (allocator) continue;
        return line.find(SourcePath("src/")) != std::string::npos ||
               line.find(SourcePath("platform/")) != std::string::npos;
    }
    return false;
}

// memcheck over about 20 seconds of running, with the window resized from
// outside and a screenshot taken: no invalid access anywhere, no
// uninitialised byte reaching our PNG writer, and no definite leak allocated
// by our own code.
TEST(Valgrind, NoInvalidAccessNoLeakOfOurs) {
    DemoRun run("valgrind");
    const std::string report = run.Folder() + ".valgrind";
    run.SetWrapper({"valgrind", "--tool=memcheck", "--leak-check=full",
                    "--show-leak-kinds=definite", "--num-callers=30", "--fullpath-after=",
                    "--suppressions=" + SourcePath("tests/e2e/valgrind.supp"),
                    "--log-file=" + report});
    ASSERT_TRUE(run.Start(240.0)) << run.LogHead();
    run.Sleep(8.0);
    ASSERT_TRUE(run.ResizeWindow(700, 400));
    run.Sleep(4.0);
    ASSERT_TRUE(run.Key("F12"));
    for (int i = 0; i < 1200 && ReadFile(run.Path("screenshot000.png")).empty(); ++i) run.Sleep(0.1);
    run.Sleep(8.0);
    ASSERT_TRUE(run.Running()) << run.LogHead();
    run.Key("Escape");
    ASSERT_TRUE(run.WaitExit(240.0));
    EXPECT_EQ(run.ExitStatus(), 0);

    const std::string text = ReadFile(report);
    ASSERT_NE(text.find("ERROR SUMMARY"), std::string::npos) << "no valgrind report";
    EXPECT_EQ(text.find("Invalid read"), std::string::npos) << text.substr(0, 8000);
    EXPECT_EQ(text.find("Invalid write"), std::string::npos) << text.substr(0, 8000);
    // Each loss record is a block of lines ending in a blank line.
    std::string record;
    for (const std::string &line : SplitLines(text)) {
        const std::size_t bar = line.find("== ");
        const std::string body = bar == std::string::npos ? line : line.substr(bar + 3);
        if (!body.empty()) {
            record += body + "\n";
            continue;
        }
        EXPECT_FALSE(record.find("definitely lost") != std::string::npos && AllocatedByUs(record))
            << record;
        EXPECT_FALSE(record.find("uninitialised") != std::string::npos &&
                     record.find("platform::EncodePng") != std::string::npos)
            << record;
        record.clear();
    }
    ExpectShutdownInOrder(run.LogLines(), true, true);
    EXPECT_FALSE(Grep(run.LogLines(), "[screenshot000.png] Screenshot taken successfully").empty())
        << run.LogHead();
}
#endif

}  // namespace
