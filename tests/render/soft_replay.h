// soft_replay.h - replays a frame's recorded platform calls onto CPU canvases.
//
// The calls come from the recording stand-in (platform/record). Each drawing
// call becomes the same vertices our GL platform puts into its batch (a
// rectangle's quad, a ring's triangle fan, a textured quad turned about its
// origin), drawn by soft_raster.h. Texture mode sends drawing to the render
// texture's canvas, whose colour texture can then be drawn like any other;
// shader mode stands for the pass-through shader (texel rgb, opaque).
//
//     SoftScene scene(sampling);
//     scene.AddTexture(starId, view);
//     scene.AddRenderTarget(targetId, colourTextureId, 1224, 672);
//     scene.Replay(Recorded());
//     scene.Window().TopDownRgb();
#ifndef ZEK_TEST_SOFT_REPLAY_H
#define ZEK_TEST_SOFT_REPLAY_H

#include "record.h"
#include "soft_raster.h"

#include <map>
#include <memory>
#include <vector>

class SoftScene {
public:
    SoftScene(int windowWidth, int windowHeight, Sampling sampling);
    void AddTexture(unsigned id, TextureView view);
    void AddRenderTarget(unsigned id, unsigned colourTextureId, int width, int height);
    void Replay(const std::vector<RecordedCall> &calls);
    const Canvas &Window() const { return window_; }

private:
    void TexturedQuad(unsigned textureId, Rectangle source, Rectangle dest, Vector2 origin,
                      float rotation, Color tint);
    void Ring(const RecordedCall &c);
    void Rectangle4(const RecordedCall &c);
    SoftDraw Shape(Color colour) const;

    Sampling sampling_;
    Canvas window_;
    Canvas *current_;
    std::map<unsigned, TextureView> textures_;
    std::map<unsigned, std::unique_ptr<Canvas>> targets_;         // by target id
    std::map<unsigned, unsigned> targetOfTexture_;                // colour texture -> target
    SoftBlend blend_ = SoftBlend::Alpha;
    bool shaderMode_ = false;
};

#endif
