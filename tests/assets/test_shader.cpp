// The committed CRT shader, gfx/crt.fs: a GLSL 330 fragment shader that
// glslangValidator accepts, using exactly the platform's standard inputs
// (nothing the demo would have to set) and always writing opaque alpha (the
// window is never cleared, so anything else would leave stale pixels).
#include "files.h"
#include "process.h"
#include "shader_text.h"
#include "validator_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

namespace {

std::string ShaderPath() { return SourcePath("gfx/crt.fs"); }

std::string ShaderText() {
    bool ok = false;
    const std::string text = ReadFile(ShaderPath(), &ok);
    EXPECT_TRUE(ok) << "cannot read " << ShaderPath();
    return text;
}

TEST(CrtShader, CompilesAsAGlsl330FragmentShader) {
    const std::string validator = GLSLANG_VALIDATOR;
    ASSERT_FALSE(validator.empty()) << "glslangValidator not found (Debian package glslang-tools)";
    const std::string text = ShaderText();
    EXPECT_EQ(text.rfind("#version 330\n", 0), 0u) << "the first line must be #version 330";
    std::string output;
    EXPECT_EQ(RunProgram({validator, "-S", "frag", ShaderPath()}, &output), 0) << output;
}

TEST(CrtShader, DeclaresExactlyTheStandardInputs) {
    std::vector<std::string> declared = InterfaceDeclarations(ShaderText());
    std::vector<std::string> expected = {
        "in vec2 fragTexCoord", "in vec4 fragColor", "uniform sampler2D texture0",
        "uniform vec4 colDiffuse", "out vec4 finalColor"};
    std::sort(declared.begin(), declared.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(declared, expected);
}

TEST(CrtShader, EveryWriteOfTheOutputIsOpaque) {
    const std::vector<std::string> writes = AssignmentsTo(ShaderText(), "finalColor");
    ASSERT_FALSE(writes.empty()) << "finalColor is never written";
    // A whole-vector write whose last component is the literal 1.0.
    const std::regex opaque(R"(^finalColor = vec4\(.*, 1\.0\)$)");
    for (const std::string &write : writes)
        EXPECT_TRUE(std::regex_match(write, opaque)) << "not an opaque write: " << write;
}

// The readers above on a small made-up shader, so a lax reader cannot pass a
// shader with an extra uniform or a translucent write.
TEST(CrtShader, TheSourceReadersSeeExtraUniformsAndTranslucentWrites) {
    const std::string source =
        "#version 330\n"
        "in vec2 fragTexCoord; // uniform vec4 notReal;\n"
        "uniform float strength;\n"
        "/* out vec4 alsoNotReal; */ out vec4 finalColor;\n"
        "void main() {\n"
        "    vec4 c = vec4(strength);\n"
        "    finalColor = vec4(c.rgb, 1.0);\n"
        "    finalColor.a = 0.5;\n"
        "}\n";
    EXPECT_EQ(InterfaceDeclarations(source),
              (std::vector<std::string>{"in vec2 fragTexCoord", "uniform float strength",
                                        "out vec4 finalColor"}));
    EXPECT_EQ(AssignmentsTo(source, "finalColor"),
              (std::vector<std::string>{"finalColor = vec4(c.rgb, 1.0)", "finalColor.a = 0.5"}));
}

}  // namespace
