// LoadTexture and LoadShader on names that are not regular files: a FIFO
// with no writer, a directory, a socket, /dev/null and /dev/zero each come
// back at once as the failed value (texture id 0; the default shader) with a
// WARNING naming the file and saying what it is; a symlink to a real file
// loads it. And a shader file is read only up to 1 MiB.
#include "gfx_test_support.h"
#include "log_capture.h"
#include "png_files.h"
#include "scratch_dir.h"
#include "file_kinds.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

namespace {

// A complete GLSL 330 fragment shader; the size test pads it with trailing spaces, which the
// compiler skips as whitespace, so only the file's length changes between its two passes.
const char *const kFragment =
    "#version 330\nin vec2 fragTexCoord;\nin vec4 fragColor;\nuniform sampler2D texture0;\n"
    "uniform vec4 colDiffuse;\nout vec4 finalColor;\n"
    "void main() { finalColor = texture(texture0, fragTexCoord) * colDiffuse * fragColor; }\n";

// True if one of the WARNING lines names `path` and says `kind`.
bool WarnsOf(const std::vector<std::string> &lines, const std::string &path, const char *kind) {
    // A line counts only if it is a WARNING and holds both the path and the phrase "not a regular
    // file (kind)", so a warning about another file, or naming another kind, does not match.
    for (const std::string &l : Grep(lines, "WARNING: "))
        if (l.find(path) != std::string::npos &&
            l.find(std::string("not a regular file (") + kind + ")") != std::string::npos)
            return true;
    return false;
}

// Joins the captured lines one per row, so a failed expectation prints the whole log and the
// missing or unexpected warning can be read off.
std::string Joined(const std::vector<std::string> &lines) {
    std::string all;
    for (const std::string &l : lines) all += l + "\n";
    return all;
}

// Names each instantiated case after its param's name field, so a failure shows which kind of file
// was involved.
std::string CaseName(const ::testing::TestParamInfo<SpecialFileCase> &info) { return info.param.name; }

class TextureFromSpecialFile : public SharedWindow, public ::testing::WithParamInterface<SpecialFileCase> {};

TEST_P(TextureFromSpecialFile, IsEmptyAtOnceWithAWarningSayingWhatItIs) {
    const SpecialFileCase c = GetParam();
    const ScratchDir dir("kinds");
    const std::string path = PlaceSpecialFile(dir, "t_star.png", c.what);
    // An empty path means the special file could not be placed, and the case stops here.
    ASSERT_FALSE(path.empty());

    // Set up before the load so that an open that would wait for a FIFO writer is noticed; a true
    // result from Stop fails the case.
    FifoWatchdog watchdog(path);
    LogCapture log;
    const Texture2D t = LoadTexture(path.c_str());
    UnloadTexture(t);
    const std::vector<std::string> lines = log.Stop();
    EXPECT_FALSE(watchdog.Stop()) << "the load blocked on the FIFO";

    // A refused texture is the zero value: id 0 and a size of 0 by 0.
    EXPECT_EQ(t.id, 0u);
    EXPECT_EQ(t.width, 0);
    EXPECT_EQ(t.height, 0);
    EXPECT_TRUE(WarnsOf(lines, path, c.kind)) << Joined(lines);
}

INSTANTIATE_TEST_SUITE_P(Kinds, TextureFromSpecialFile, ::testing::ValuesIn(kSpecialFiles), CaseName);

class ShaderFromSpecialFile : public SharedWindow, public ::testing::WithParamInterface<SpecialFileCase> {};

TEST_P(ShaderFromSpecialFile, IsTheDefaultAtOnceWithAWarningSayingWhatItIs) {
    const SpecialFileCase c = GetParam();
    const ScratchDir dir("kinds");
    const std::string path = PlaceSpecialFile(dir, "crt.fs", c.what);
    ASSERT_FALSE(path.empty());
    // Fetched first, so the refused load can be compared with it; a refusal must return the same
    // id and the same locs pointer.
    const Shader def = LoadShader(nullptr, nullptr);

    FifoWatchdog watchdog(path);
    LogCapture log;
    const Shader s = LoadShader(nullptr, path.c_str());
    const std::vector<std::string> lines = log.Stop();
    EXPECT_FALSE(watchdog.Stop()) << "the load blocked on the FIFO";

    EXPECT_EQ(s.id, def.id);
    EXPECT_EQ(s.locs, def.locs);
    EXPECT_TRUE(WarnsOf(lines, path, c.kind)) << Joined(lines);
    UnloadShader(s);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShaderFromSpecialFile, ::testing::ValuesIn(kSpecialFiles), CaseName);

TEST_F(SharedWindow, TextureAndShaderLoadThroughSymlinks) {
    const ScratchDir dir("kinds");
    ASSERT_TRUE(WritePng(dir.File("star.png"), PNG_COLOR_TYPE_RGB_ALPHA, 3, 2,
                         std::vector<unsigned char>(3 * 2 * 4, 200)));
    std::FILE *f = std::fopen(dir.File("shade.fs").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(kFragment, f);
    std::fclose(f);
    // The links point at the real files by their full paths, and the loaders are given only the
    // link names.
    ASSERT_EQ(symlink(dir.File("star.png").c_str(), dir.File("t_star.png").c_str()), 0);
    ASSERT_EQ(symlink(dir.File("shade.fs").c_str(), dir.File("crt.fs").c_str()), 0);

    LogCapture log;
    const Texture2D t = LoadTexture(dir.File("t_star.png").c_str());
    const Shader s = LoadShader(nullptr, dir.File("crt.fs").c_str());
    const std::vector<std::string> lines = log.Stop();
    EXPECT_TRUE(Grep(lines, "WARNING").empty()) << Joined(lines);
    EXPECT_NE(t.id, 0u);
    EXPECT_EQ(t.width, 3);
    EXPECT_EQ(t.height, 2);
    EXPECT_NE(s.id, 0u);
    // An id different from the default shader's shows that the linked file compiled rather than
    // falling back.
    EXPECT_NE(s.id, LoadShader(nullptr, nullptr).id);
    UnloadTexture(t);
    UnloadShader(s);
}

// A real shader padded with spaces to exactly 1 MiB loads; one byte more
// is refused before anything is read.
TEST_F(SharedWindow, ShaderFilesAreReadUpToOneMebibyte) {
    const ScratchDir dir("kinds");
    // 1 << 20 is 1048576 bytes; the second pass writes 1048577, the exact figures the warning must
    // quote.
    const std::size_t limit = 1 << 20;
    for (const std::size_t size : {limit, limit + 1}) {
        const std::string path = dir.File("padded-" + std::to_string(size) + ".fs");
        std::string text = kFragment;
        // kFragment is shorter than either size, so resize always pads with spaces and never cuts
        // the shader text.
        text.resize(size, ' ');
        // The temporary ofstream writes the bytes unchanged and closes the file at the end of the
        // statement, before LoadShader opens it.
        std::ofstream(path, std::ios::binary) << text;

        LogCapture log;
        const Shader s = LoadShader(nullptr, path.c_str());
        const std::vector<std::string> lines = log.Stop();
        // At the limit there must be no warning and a compiled shader; one byte over, the default
        // comes back with exactly one warning.
        if (size == limit) {
            EXPECT_NE(s.id, 0u);
            EXPECT_NE(s.id, LoadShader(nullptr, nullptr).id);
            EXPECT_TRUE(Grep(lines, "WARNING").empty()) << Joined(lines);
        } else {
            EXPECT_EQ(s.id, LoadShader(nullptr, nullptr).id);
            const std::vector<std::string> warnings = Grep(lines, "WARNING");
            ASSERT_EQ(warnings.size(), 1u) << Joined(lines);
            EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find("too large for a shader (1048577 bytes, at most 1048576)"),
                      std::string::npos)
                << warnings[0];
        }
        UnloadShader(s);
    }
}

}  // namespace
