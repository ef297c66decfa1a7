// The CPU rasteriser: see soft_raster.h.
#include "soft_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

// Starts zeroed: transparent black.
Canvas::Canvas(int w, int h) : width(w), height(h), rgba(std::size_t(w) * h * 4, 0) {}

void Canvas::Clear(Color c) {
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = c.r;
        rgba[i + 1] = c.g;
        rgba[i + 2] = c.b;
        rgba[i + 3] = c.a;
    }
}

// Output row y copies GL row height - 1 - y, taking the first three bytes of each RGBA texel and
// dropping alpha.
std::vector<unsigned char> Canvas::TopDownRgb() const {
    std::vector<unsigned char> rgb(std::size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const unsigned char *src = rgba.data() + std::size_t(height - 1 - y) * width * 4;
        unsigned char *dst = rgb.data() + std::size_t(y) * width * 3;
        for (int x = 0; x < width; ++x) std::memcpy(dst + 3 * x, src + 4 * x, 3);
    }
    return rgb;
}

namespace {

// Repeat keeps negatives in range: i = -1, n = 4 gives ((-1 % 4) + 4) % 4 = 3. Clamp pins to
// 0..n-1.
int WrapIndex(int i, int n, Wrap wrap) {
    if (wrap == Wrap::Repeat) return ((i % n) + n) % n;
    return std::min(std::max(i, 0), n - 1);
}

// No bounds check: callers pass indices already wrapped. Bytes map to 0..1 by dividing by 255.
void Texel(const TextureView &texture, int x, int y, float out[4]) {
    const unsigned char *p = texture.rgba + (std::size_t(y) * texture.width + x) * 4;
    for (int k = 0; k < 4; ++k) out[k] = float(p[k]) / 255.0f;
}

// One axis of a nearest fetch: repeat takes the fraction first, as GL does.
int NearestIndex(float coord, int n, Wrap wrap) {
    // coord 1.25, n = 4: fraction 0.25, index 1. The min guards f * n rounding up to n when f is
    // just below 1.
    if (wrap == Wrap::Repeat) {
        const float f = coord - std::floor(coord);
        return std::min(int(std::floor(f * float(n))), n - 1);
    }
    return WrapIndex(int(std::floor(coord * float(n))), n, wrap);
}

}  // namespace

void SampleTexture(const TextureView &texture, Sampling sampling, float u, float t, float out[4]) {
    const int w = texture.width, h = texture.height;
    if (sampling.filter == Filter::Nearest) {
        Texel(texture, NearestIndex(u, w, sampling.wrap), NearestIndex(t, h, sampling.wrap), out);
        return;
    }
    // Texel centres sit at (i + 0.5) / n, hence the -0.5: u = 0.5, w = 4 gives su = 1.5, texels 1
    // and 2 mixed with a = 0.5.
    const float su = u * float(w) - 0.5f, st = t * float(h) - 0.5f;
    const float fu = std::floor(su), ft = std::floor(st);
    const float a = su - fu, b = st - ft;
    // fu is already floored, so int(fu) is exact even for negatives; each neighbour wraps by the
    // sampling mode.
    const int x0 = WrapIndex(int(fu), w, sampling.wrap), x1 = WrapIndex(int(fu) + 1, w, sampling.wrap);
    const int y0 = WrapIndex(int(ft), h, sampling.wrap), y1 = WrapIndex(int(ft) + 1, h, sampling.wrap);
    float c00[4], c10[4], c01[4], c11[4];
    Texel(texture, x0, y0, c00);
    Texel(texture, x1, y0, c10);
    Texel(texture, x0, y1, c01);
    Texel(texture, x1, y1, c11);
    // Interpolates along u on both rows, then along t between them.
    for (int k = 0; k < 4; ++k) {
        const float top = c00[k] + (c10[k] - c00[k]) * a;
        const float bottom = c01[k] + (c11[k] - c01[k]) * a;
        out[k] = top + (bottom - top) * b;
    }
}

namespace {

constexpr int kSubpixel = 256;  // GL drivers snap to 8 bits of sub-pixel position

struct Fixed {
    std::int64_t x, y;
};

// Rounds to the nearest 1/256: x = 10.3 becomes llround(2636.8) = 2637.
Fixed Snap(const SoftVertex &v) {
    return Fixed{std::llround(double(v.x) * kSubpixel), std::llround(double(v.y) * kSubpixel)};
}

// Twice the signed area of (a, b, p); positive when p lies on the inner side
// of a -> b for a triangle wound so that its area is positive (y down).
std::int64_t Edge(Fixed a, Fixed b, std::int64_t px, std::int64_t py) {
    // 64-bit because products of fixed-point coordinates (a 1224-pixel span is about 313,000
    // units) overflow 32 bits.
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Top-left rule, y down: a horizontal edge with the triangle below it, or an
// edge with the triangle to its right.
bool OwnsCentresOnIt(Fixed a, Fixed b) {
    const std::int64_t dx = b.x - a.x, dy = b.y - a.y;
    return (dy == 0 && dx > 0) || dy < 0;
}

// Rounds to nearest after clamping: 0.5 gives int(128.0) = 128.
unsigned char ToByte(float v) {
    const float clamped = std::min(std::max(v, 0.0f), 1.0f);
    return (unsigned char)(int(clamped * 255.0f + 0.5f));
}

// Both modes apply to all four channels, alpha included. Alpha with s = 255, sa = 128, d = 0:
// (32640 + 127) / 255 = 128. Additive adds the source scaled by its alpha and saturates at 255.
void Shade(unsigned char *dst, const float frag[4], SoftBlend blend) {
    const int s[4] = {ToByte(frag[0]), ToByte(frag[1]), ToByte(frag[2]), ToByte(frag[3])};
    const int sa = s[3];
    for (int k = 0; k < 4; ++k) {
        const int d = dst[k];
        const int v = blend == SoftBlend::Alpha ? (s[k] * sa + d * (255 - sa) + 127) / 255
                                                : d + (s[k] * sa + 127) / 255;
        dst[k] = (unsigned char)std::min(v, 255);
    }
}

}  // namespace

void DrawTriangle(Canvas &canvas, const SoftVertex &a, const SoftVertex &b0, const SoftVertex &c0,
                  const SoftDraw &draw) {
    // Area is taken on the snapped corners, so a triangle that collapses after snapping draws
    // nothing.
    Fixed pa = Snap(a), pb = Snap(b0), pc = Snap(c0);
    const SoftVertex *vb = &b0, *vc = &c0;
    std::int64_t area = Edge(pa, pb, pc.x, pc.y);
    if (area == 0) return;
    // Swapping b and c together with their vertex pointers keeps texture coordinates with their
    // corners and makes all three edge functions non-negative inside.
    if (area < 0) {
        std::swap(pb, pc);
        std::swap(vb, vc);
        area = -area;
    }
    const std::int64_t minX = std::min({pa.x, pb.x, pc.x}), maxX = std::max({pa.x, pb.x, pc.x});
    const std::int64_t minY = std::min({pa.y, pb.y, pc.y}), maxY = std::max({pa.y, pb.y, pc.y});
    // Pixel bounding box widened by one pixel to cover the truncating division, then clipped to
    // the canvas.
    const int x0 = int(std::max<std::int64_t>(0, minX / kSubpixel - 1));
    const int x1 = int(std::min<std::int64_t>(canvas.width - 1, maxX / kSubpixel + 1));
    const int y0 = int(std::max<std::int64_t>(0, minY / kSubpixel - 1));
    const int y1 = int(std::min<std::int64_t>(canvas.height - 1, maxY / kSubpixel + 1));
    // Entirely off the canvas.
    if (x0 > x1 || y0 > y1) return;

    // Each flag belongs to the edge opposite its vertex, matching ea, eb and ec below.
    const bool ownA = OwnsCentresOnIt(pb, pc), ownB = OwnsCentresOnIt(pc, pa),
               ownC = OwnsCentresOnIt(pa, pb);
    const float tint[4] = {draw.tint.r / 255.0f, draw.tint.g / 255.0f, draw.tint.b / 255.0f,
                           draw.tint.a / 255.0f};
    // ea + eb + ec equals area at every point, so each divided by area gives barycentric weights
    // summing to 1.
    const double inv = 1.0 / double(area);
    for (int y = y0; y <= y1; ++y) {
        // Pixel centre in fixed point: y = 3 gives 3 * 256 + 128 = 896.
        const std::int64_t cy = std::int64_t(y) * kSubpixel + kSubpixel / 2;
        unsigned char *row = canvas.Row(canvas.height - 1 - y);
        for (int x = x0; x <= x1; ++x) {
            const std::int64_t cx = std::int64_t(x) * kSubpixel + kSubpixel / 2;
            const std::int64_t ea = Edge(pb, pc, cx, cy), eb = Edge(pc, pa, cx, cy),
                               ec = Edge(pa, pb, cx, cy);
            if (ea < 0 || eb < 0 || ec < 0) continue;
            // A centre exactly on an edge is drawn only by the triangle that owns that edge.
            if ((ea == 0 && !ownA) || (eb == 0 && !ownB) || (ec == 0 && !ownC)) continue;

            // Untextured draws use white, so the fragment is just the tint.
            float texel[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            if (draw.texture) {
                // Weights are linear in screen space; there is no perspective correction.
                const double la = double(ea) * inv, lb = double(eb) * inv, lc = double(ec) * inv;
                const float u = float(la * a.u + lb * vb->u + lc * vc->u);
                const float t = float(la * a.t + lb * vb->t + lc * vc->t);
                SampleTexture(*draw.texture, draw.sampling, u, t, texel);
            }
            float frag[4];
            // This mode ignores both the tint and the texel's alpha.
            if (draw.opaqueRgbShader) {
                frag[0] = texel[0], frag[1] = texel[1], frag[2] = texel[2], frag[3] = 1.0f;
            } else {
                for (int k = 0; k < 4; ++k) frag[k] = texel[k] * tint[k];
            }
            Shade(row + 4 * x, frag, draw.blend);
        }
    }
}

// The diagonal 0-2 is walked in opposite directions by the two triangles, so exactly one owns a
// centre lying on it and no pixel blends twice.
void DrawQuad(Canvas &canvas, const SoftVertex quad[4], const SoftDraw &draw) {
    DrawTriangle(canvas, quad[0], quad[1], quad[2], draw);
    DrawTriangle(canvas, quad[0], quad[2], quad[3], draw);
}
