// The fault matrix: the real program with a broken or missing piece in its
// folder. Every case must run, log a clear WARNING or ERROR naming the file
// and the reason, exit 0 on Esc, and shut down in order.
#include "demo_process.h"
#include "files.h"
#include "log_lines.h"
#include "png_files.h"
#include "shutdown_order.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <random>

namespace {

std::string RandomBytes(std::size_t n) {
    std::mt19937 gen(12345);
    std::string bytes(n, '\0');
    for (char &c : bytes) c = char(gen() & 255);
    return bytes;
}

void WriteRgbSheet(DemoRun &run) {  // a font sheet with no alpha channel
    ASSERT_TRUE(WritePng(run.Path("gfx/t_font.png"), PNG_COLOR_TYPE_RGB, 241, 79,
                         std::vector<unsigned char>(241 * 79 * 3, 255)));
}

void WriteSmallSheet(DemoRun &run) {  // 200 x 60: the letters' cells are cut
    ASSERT_TRUE(WritePng(run.Path("gfx/t_font.png"), PNG_COLOR_TYPE_RGB_ALPHA, 200, 60,
                         std::vector<unsigned char>(200 * 60 * 4, 255)));
}

// Something that is not a file under an asset's name: the demo must not
// wait on a FIFO nobody writes to, nor take a directory for a file.
void PutFifo(DemoRun &run, const char *asset) {
    run.Remove(asset);
    ASSERT_EQ(mkfifo(run.Path(asset).c_str(), 0600), 0);
}

void PutDirectory(DemoRun &run, const char *asset) {
    run.Remove(asset);
    ASSERT_EQ(mkdir(run.Path(asset).c_str(), 0700), 0);
}

const char *UNCOMPILABLE_SHADER = "#version 330\nout vec4 finalColor;\nvoid main() { finalColor = ; }\n";
// Compiles, but calls a function that no stage defines: the link fails.
const char *UNLINKABLE_SHADER = R"(#version 330
in vec2 fragTexCoord;
out vec4 finalColor;
vec4 shade(vec2 at);
void main() { finalColor = shade(fragTexCoord); }
)";

struct Fault {
    const char *name;
    std::function<void(DemoRun &)> prepare;
    const char *file;    // what the warning must name; nullptr: nothing is wrong to warn of
    const char *reason;  // a word of the reason the log must give
    bool texture;        // a star texture is still loaded and unloaded
    bool shader;         // the CRT shader is still loaded and unloaded
};

std::ostream &operator<<(std::ostream &out, const Fault &f) { return out << f.name; }

class FaultMatrix : public ::testing::TestWithParam<Fault> {};

TEST_P(FaultMatrix, RunsWarnsAndShutsDownInOrder) {
    const Fault fault = GetParam();
    DemoRun run(std::string("fault-") + fault.name);
    fault.prepare(run);
    ASSERT_TRUE(run.RunThenEscape(2.0));
    EXPECT_EQ(run.ExitStatus(), 0);

    const std::vector<std::string> lines = run.LogLines();
    ExpectShutdownInOrder(lines, fault.texture, fault.shader);
    if (!fault.file) return;
    bool named = false;
    for (const std::string &l : lines) {
        const bool warns = l.rfind("WARNING: ", 0) == 0 || l.rfind("ERROR: ", 0) == 0;
        if (warns && l.find(fault.file) != std::string::npos &&
            l.find(fault.reason) != std::string::npos)
            named = true;
    }
    EXPECT_TRUE(named) << "no WARNING naming " << fault.file << " and '" << fault.reason << "'\n"
                       << run.LogHead();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FaultMatrix,
    ::testing::Values(
        Fault{"no-star", [](DemoRun &r) { r.Remove("gfx/t_star.png"); }, "gfx/t_star.png",
              "No such file", false, true},
        Fault{"no-font", [](DemoRun &r) { r.Remove("gfx/t_font.png"); }, "gfx/t_font.png",
              "No such file", true, true},
        Fault{"no-shader", [](DemoRun &r) { r.Remove("gfx/crt.fs"); }, "gfx/crt.fs",
              "No such file", true, false},
        Fault{"no-music", [](DemoRun &r) { r.Remove("sfx/music.mp3"); }, "sfx/music.mp3",
              "No such file", true, true},
        Fault{"empty-star-png", [](DemoRun &r) { r.Write("gfx/t_star.png", ""); },
              "gfx/t_star.png", "PNG", false, true},
        Fault{"truncated-font-png",
              [](DemoRun &r) {
                  const std::string png = ReadFile(r.Path("gfx/t_font.png"));
                  r.Write("gfx/t_font.png", png.substr(0, png.size() / 2));
              },
              "gfx/t_font.png", "", true, true},
        Fault{"random-star-png", [](DemoRun &r) { r.Write("gfx/t_star.png", RandomBytes(5000)); },
              "gfx/t_star.png", "PNG", false, true},
        // Every cell pixel is set: 585 discs for 365 table slots. Nothing is
        // wrong with the file, so nothing is warned of; the discs are drawn
        // and the sanitizer build shows the table is not overrun.
        Fault{"font-without-alpha", WriteRgbSheet, nullptr, "", true, true},
        Fault{"small-font", WriteSmallSheet, "out of bounds", "", true, true},
        Fault{"uncompilable-shader", [](DemoRun &r) { r.Write("gfx/crt.fs", UNCOMPILABLE_SHADER); },
              "gfx/crt.fs", "compil", true, false},
        Fault{"unlinkable-shader", [](DemoRun &r) { r.Write("gfx/crt.fs", UNLINKABLE_SHADER); },
              "gfx/crt.fs", "link", true, false},
        Fault{"corrupt-mp3", [](DemoRun &r) { r.Write("sfx/music.mp3", RandomBytes(20000)); },
              "sfx/music.mp3", "", true, true},
        Fault{"empty-mp3", [](DemoRun &r) { r.Write("sfx/music.mp3", ""); }, "sfx/music.mp3", "",
              true, true},
        Fault{"no-audio-device", [](DemoRun &r) { r.SetEnv("SDL_AUDIODRIVER", "no-such-driver"); },
              "AUDIO", "", true, true},
        Fault{"fifo-shader", [](DemoRun &r) { PutFifo(r, "gfx/crt.fs"); }, "gfx/crt.fs", "a FIFO", true,
              false},
        Fault{"fifo-star", [](DemoRun &r) { PutFifo(r, "gfx/t_star.png"); }, "gfx/t_star.png", "a FIFO",
              false, true},
        Fault{"fifo-font", [](DemoRun &r) { PutFifo(r, "gfx/t_font.png"); }, "gfx/t_font.png", "a FIFO",
              true, true},
        Fault{"fifo-music", [](DemoRun &r) { PutFifo(r, "sfx/music.mp3"); }, "sfx/music.mp3", "a FIFO",
              true, true},
        Fault{"directory-shader", [](DemoRun &r) { PutDirectory(r, "gfx/crt.fs"); }, "gfx/crt.fs",
              "a directory", true, false}),
    [](const ::testing::TestParamInfo<Fault> &info) {
        std::string name = info.param.name;
        for (char &c : name)
            if (c == '-') c = '_';
        return name;
    });

// F12 where the program may not write: a warning, and the demo runs on.
TEST(FaultScreenshot, UnwritableFolderWarnsAndRunsOn) {
    DemoRun run("fault-readonly");
    run.MakeFolderReadOnly();
    ASSERT_TRUE(run.Start()) << run.LogHead();
    run.Sleep(1.5);
    ASSERT_TRUE(run.Key("F12"));
    // The warning comes once the capture worker has tried; the demo runs on.
    auto logged = [&] { return run.LogHead().find("screenshot000.png") != std::string::npos; };
    ASSERT_TRUE(run.WaitUntil(logged, 30.0)) << run.Why() << "\n" << run.LogHead();
    run.Sleep(0.5);
    ASSERT_TRUE(run.Running()) << run.LogHead();
    run.Key("Escape");
    ASSERT_TRUE(run.WaitExit(30.0));
    EXPECT_EQ(run.ExitStatus(), 0);
    const std::vector<std::string> lines = run.LogLines();
    bool warned = false;
    for (const std::string &l : Grep(lines, "WARNING"))
        warned = warned || l.find("screenshot000.png") != std::string::npos;
    EXPECT_TRUE(warned) << run.LogHead();
    EXPECT_FALSE(FileExists(run.Path("screenshot000.png")));
    ExpectShutdownInOrder(lines, true, true);
}

// F12 three times beside an existing screenshot000.png: three new files,
// nothing overwritten.
TEST(FaultScreenshot, NeverOverwrites) {
    DemoRun run("fault-screenshots");
    run.Write("screenshot000.png", "keep me");
    ASSERT_TRUE(run.Start()) << run.LogHead();
    run.Sleep(1.5);
    // One F12 at a time, each file waited for: the numbers follow the presses.
    for (const char *name : {"screenshot001.png", "screenshot002.png", "screenshot003.png"}) {
        ASSERT_TRUE(run.Key("F12"));
        ASSERT_TRUE(run.WaitUntil([&] { return FileExists(run.Path(name)); }, 30.0)) << run.Why() << name;
    }
    run.Key("Escape");
    ASSERT_TRUE(run.WaitExit(30.0));
    EXPECT_EQ(run.ExitStatus(), 0);
    EXPECT_EQ(ReadFile(run.Path("screenshot000.png")), "keep me");
    for (const char *name : {"screenshot001.png", "screenshot002.png", "screenshot003.png"}) {
        const Picture png = LoadPicture(run.Path(name));
        EXPECT_TRUE(png.loaded()) << png.error;
        EXPECT_EQ(png.width, 1224);
    }
    EXPECT_FALSE(FileExists(run.Path("screenshot004.png")));
}

}  // namespace
