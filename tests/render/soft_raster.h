// soft_raster.h - a CPU rasteriser that draws triangles the way GL draws our
// batch, for comparing the real window with a reference picture.
//
// Canvases hold 8-bit RGBA rows in GL's order, bottom row first, like a GL
// framebuffer or texture: drawing a scene pixel (x, y) (top-left origin, y
// down) writes row height - 1 - y, and a texture coordinate t reads row
// floor(t * height). So a render texture drawn into here and then sampled
// with a negative source height comes out upright, exactly as on the GPU.
//
// Rasterisation follows GL's conventions: vertices snap to 1/256 pixel, a
// pixel is covered when its centre (x + 0.5, y + 0.5) lies inside the
// triangle, and a centre exactly on an edge belongs to the top or left edge
// only. Blending works on 8-bit channels: the fragment colour is rounded to
// bytes first, as a GL driver does for an RGBA8 target.
#ifndef ZEK_TEST_SOFT_RASTER_H
#define ZEK_TEST_SOFT_RASTER_H

#include "platform.h"

#include <vector>

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;  // bottom row first

    Canvas(int w, int h);
    void Clear(Color c);
    unsigned char *Row(int glRow) { return rgba.data() + std::size_t(glRow) * width * 4; }
    // Scene order (top row first), 8-bit RGB: what a screenshot of it holds.
    std::vector<unsigned char> TopDownRgb() const;
};

enum class Filter { Nearest, Bilinear };
enum class Wrap { Repeat, ClampToEdge };

struct Sampling {
    Filter filter = Filter::Nearest;
    Wrap wrap = Wrap::Repeat;
};

// A texture's texels, rows in GL order (t = 0 first): an uploaded image's
// rows top first, a render texture's canvas as it stands.
struct TextureView {
    int width = 0;
    int height = 0;
    const unsigned char *rgba = nullptr;
};

// Straight-alpha colour in 0..1 from texture coordinates (u, t).
void SampleTexture(const TextureView &texture, Sampling sampling, float u, float t, float out[4]);

struct SoftVertex {
    float x, y;  // scene pixels: origin top-left, y down
    float u, t;  // texture coordinates
};

enum class SoftBlend { Alpha, Additive };

struct SoftDraw {
    const TextureView *texture = nullptr;
    Sampling sampling;
    Color tint{255, 255, 255, 255};
    SoftBlend blend = SoftBlend::Alpha;
    bool opaqueRgbShader = false;  // the pass-through shader: texel rgb, alpha 1
};

void DrawTriangle(Canvas &canvas, const SoftVertex &a, const SoftVertex &b, const SoftVertex &c,
                  const SoftDraw &draw);
// Corners in order; drawn as the triangles (0 1 2) and (0 2 3), like the batch.
void DrawQuad(Canvas &canvas, const SoftVertex quad[4], const SoftDraw &draw);

#endif
