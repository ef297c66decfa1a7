// The batch's draw-call count: a frame costs one draw per run of quads
// sharing texture, blend mode, shader and target, so the count is the
// number of real state changes plus one. Changing to the value already set,
// or an additive section with nothing drawn in it, costs nothing; render
// texture passes count in the frame; a run larger than the buffer is still
// drawn in full.
#include "gfx_test_support.h"
#include "scratch_dir.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The state changes of each case are spelt out in its comment.
struct BatchCase {
    const char *name;
    std::function<void(Texture2D sprite, Texture2D other, Shader custom)> draw;  // inside BeginDrawing/EndDrawing
    unsigned int expectedDraws;
};

// Parameterised tests print their case by name.
void PrintTo(const BatchCase &c, std::ostream *os) { *os << c.name; }

void Shapes() {
    DrawRectangle(0, 0, 10, 10, WHITE);
    DrawRing(Vector2{50, 50}, 0, 10, 0, 360, 0, Fade(WHITE, 0.25f));
    DrawRing(Vector2{80, 50}, 4, 10, 0, 180, 12, BLUE);
}

void Sprite(Texture2D t, float x) {
    DrawTexturePro(t, Rectangle{0, 0, 8, 8}, Rectangle{x, 10, 8, 8}, Vector2{4, 4}, 30, WHITE);
}

const BatchCase kCases[] = {
    {"nothing", [](Texture2D, Texture2D, Shader) {}, 0},
    {"shapes_share_the_white_texture", [](Texture2D, Texture2D, Shader) { Shapes(); }, 1},
    // white -> sprite -> white: 2 changes.
    {"shapes_sprites_shapes",
     [](Texture2D s, Texture2D, Shader) {
         Shapes();
         for (int i = 0; i < 50; ++i) Sprite(s, float(i));
         Shapes();
     },
     3},
    // white -> sprite -> other -> sprite: 3 changes.
    {"two_textures_alternating_in_runs",
     [](Texture2D s, Texture2D o, Shader) {
         Shapes();
         Sprite(s, 1);
         Sprite(s, 2);
         Sprite(o, 3);
         Sprite(s, 4);
     },
     4},
    {"same_blend_mode_again_is_free",
     [](Texture2D, Texture2D, Shader) {
         Shapes();
         BeginBlendMode(BLEND_ALPHA);
         Shapes();
         EndBlendMode();
         Shapes();
     },
     1},
    // Like the star layers without a lit flare: the additive section is empty.
    {"empty_additive_sections_are_free",
     [](Texture2D s, Texture2D, Shader) {
         for (int layer = 0; layer < 4; ++layer) {
             for (int i = 0; i < 100; ++i) Sprite(s, float(i));
             BeginBlendMode(BLEND_ADDITIVE);
             EndBlendMode();
         }
     },
     1},
    // alpha -> additive -> alpha: 2 changes.
    {"additive_section_with_a_sprite",
     [](Texture2D s, Texture2D, Shader) {
         Sprite(s, 1);
         BeginBlendMode(BLEND_ADDITIVE);
         Sprite(s, 2);
         EndBlendMode();
         Sprite(s, 3);
     },
     3},
    // Shader mode around nothing costs nothing; around a quad 2 changes.
    {"shader_mode",
     [](Texture2D, Texture2D, Shader) {
         Shapes();
         BeginShaderMode(LoadShader(nullptr, nullptr));
         EndShaderMode();
         Shapes();
         BeginShaderMode(Shader{0, nullptr});  // falls back to the default: no change
         Shapes();
         EndShaderMode();
     },
     1},
    // default -> custom -> default: 2 changes.
    {"custom_shader_around_shapes",
     [](Texture2D, Texture2D, Shader custom) {
         Shapes();
         BeginShaderMode(custom);
         Shapes();
         BeginShaderMode(custom);  // the same again
         Shapes();
         EndShaderMode();
         Shapes();
     },
     3},
    {"clear_flushes_what_is_pending",
     [](Texture2D, Texture2D, Shader) {
         Shapes();
         ClearBackground(BLACK);
         Shapes();
     },
     2},
};

class DrawCalls : public SharedWindow, public ::testing::WithParamInterface<BatchCase> {
protected:
    void SetUp() override {
        SharedWindow::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        sprite_ = MakeTexture(8, 8, [](int, int) { return WHITE; });
        other_ = MakeTexture(8, 8, [](int, int) { return BLUE; });
        dir_.reset(new ScratchDir("batch"));
        const std::string path = dir_->File("custom.fs");
        std::FILE *f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("#version 330\nin vec4 fragColor;\nout vec4 finalColor;\n"
                   "void main() { finalColor = fragColor.bgra; }\n", f);
        std::fclose(f);
        custom_ = LoadShader(nullptr, path.c_str());
        ASSERT_NE(custom_.id, 0u);
    }
    void TearDown() override {
        UnloadTexture(sprite_);
        UnloadTexture(other_);
        UnloadShader(custom_);
    }
    Texture2D sprite_{}, other_{};
    Shader custom_{0, nullptr};
    std::unique_ptr<ScratchDir> dir_;
};

TEST_P(DrawCalls, AreStateChangesPlusOne) {
    const BatchCase &c = GetParam();
    BeginDrawing();
    ClearBackground(BLACK);
    EndDrawing();  // start from a frame with nothing pending
    const unsigned long long before = GetTotalDrawCalls();
    BeginDrawing();
    c.draw(sprite_, other_, custom_);
    EndDrawing();
    EXPECT_EQ(GetFrameDrawCalls(), c.expectedDraws);
    EXPECT_EQ(GetTotalDrawCalls() - before, c.expectedDraws);
}

INSTANTIATE_TEST_SUITE_P(Frames, DrawCalls, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BatchCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(SharedWindow, DemoShapedFrameCostsOneDrawPerPass) {
    // Texture pass: wash + 365 discs (1), 4 star layers of 1300 sprites with
    // empty additive sections (1), scroller blocks (1); screen pass through a
    // shader (1). The scene pass is drawn before BeginDrawing and still counts.
    const Texture2D star = MakeTexture(64, 64, [](int, int) { return WHITE; });
    ASSERT_NE(star.id, 0u);
    const Shader post = LoadShader(nullptr, nullptr);
    BeginDrawing();
    EndDrawing();  // what earlier tests drew outside a frame counts in that one
    for (int frame = 0; frame < 2; ++frame) {
        BeginTextureMode(canvas());
        ClearBackground(Rgba(20, 28, 48, 255));
        DrawRectangle(0, 0, kWindowWidth, kWindowHeight, Fade(PURPLE, 0.25f));
        for (int i = 0; i < 365; ++i)
            DrawRing(Vector2{float(i % 300), float(i / 3)}, 0, 10, 0, 360, 3, Fade(WHITE, 0.25f));
        for (int layer = 0; layer < 4; ++layer) {
            for (int i = 0; i < 1300; ++i)
                DrawTexturePro(star, Rectangle{0, 0, 64, 64}, Rectangle{float(i % 320), float(i % 240), 16, 16},
                               Vector2{8, 8}, float(i), Fade(WHITE, 0.5f));
            BeginBlendMode(BLEND_ADDITIVE);
            EndBlendMode();
        }
        for (int i = 0; i < 2000; ++i) DrawRectangle(i % 320, 200 + i % 30, 5, 5, BLUE);
        EndTextureMode();

        BeginDrawing();
        BeginShaderMode(post);
        DrawTextureRec(canvas().texture, Rectangle{0, 0, float(kWindowWidth), float(-kWindowHeight)},
                       Vector2{0, 0}, WHITE);
        EndShaderMode();
        EndDrawing();
        EXPECT_EQ(GetFrameDrawCalls(), 4u) << "frame " << frame;
    }
    UnloadTexture(star);
}

TEST_F(SharedWindow, HugeRunFitsOrIsSplitButAlwaysDrawnInFull) {
    // 16384 quads of one state are one draw; many more are split only where
    // the buffer fills, and the last quad still arrives.
    const struct {
        int quads;
        unsigned int maxDraws;
    } runs[] = {{16384, 1}, {70000, 4}};
    BeginDrawing();
    EndDrawing();  // what earlier tests drew outside a frame counts in that one
    for (const auto &run : runs) {
        BeginDrawing();
        EndDrawing();  // what earlier tests drew outside a frame counts in that one
        BeginTextureMode(canvas());
        ClearBackground(BLACK);
        for (int i = 0; i < run.quads - 1; ++i) DrawRectangle(0, 0, 1, 1, WHITE);
        DrawRectangle(100, 100, 3, 3, Rgba(0, 255, 0, 255));
        EndTextureMode();
        BeginDrawing();
        EndDrawing();
        const unsigned int draws = GetFrameDrawCalls();
        EXPECT_GE(draws, 1u);
        EXPECT_LE(draws, run.maxDraws) << run.quads << " quads";
        const Pixels p = ReadTarget(canvas());
        ASSERT_FALSE(p.Empty());
        EXPECT_EQ(p.At(101, 101), (Rgba(0, 255, 0, 255))) << run.quads << " quads";
    }
}

}  // namespace
