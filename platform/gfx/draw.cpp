// Clears, shapes, textured quads and blend modes (platform.h, drawing, says
// what each one draws). Every shape becomes quads in the batch under the
// default 1x1 white texture rather than a program of its own, so shapes and
// sprites share one shader and a run of shapes never changes the batch's
// state.
#include "gfx_internal.h"

#include <epoxy/gl.h>

#include <cmath>
#include <utility>

namespace platform {
namespace gfx {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
// A ring with more segments than this is a waste of vertices at any size
// the screen can show; it also bounds the work for absurd radii.
constexpr int kMaxRingSegments = 4096;

void Put(Vertex &v, float x, float y, float u, float t, Color c) {
    v.x = x;
    v.y = y;
    v.z = 0.0f;
    v.u = u;
    v.v = t;
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
}

// One triangle as a quad whose fourth corner repeats the third.
void PushTriangle(float x0, float y0, float x1, float y1, float x2, float y2, Color c) {
    Vertex *v = PushQuad();
    if (!v) return;
    Put(v[0], x0, y0, 0.0f, 0.0f, c);
    Put(v[1], x1, y1, 0.0f, 1.0f, c);
    Put(v[2], x2, y2, 1.0f, 1.0f, c);
    Put(v[3], x2, y2, 1.0f, 1.0f, c);
}

// How many segments a ring of this outer radius needs to look round over
// `sweep` degrees: the chord may stray at most half a pixel from the circle.
int SmoothSegments(float outerRadius, float sweep) {
    const float k = 1.0f - 0.5f / outerRadius;
    const float theta = std::acos(2.0f * k * k - 1.0f);
    if (!(theta > 0.0f)) return 0;  // tiny radius: the caller's minimum will do
    const float perTurn = std::ceil(2.0f * kPi / theta);
    return int(std::ceil(perTurn * sweep / 360.0f));
}

}  // namespace
}  // namespace gfx
}  // namespace platform

using namespace platform::gfx;

extern "C" void ClearBackground(Color color) {
    if (!WindowReady()) return;
    FlushBatch();
    const DriverTime driver;
    ClearForeignGlErrors("a clear");
    glClearColor(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    static bool warned = false;
    GlStepSucceeded("Clearing", warned);
}

extern "C" void BeginBlendMode(int mode) {
    if (!WindowReady()) return;
    SetBatchBlend(mode == BLEND_ADDITIVE ? BLEND_ADDITIVE : BLEND_ALPHA);
}

extern "C" void EndBlendMode(void) {
    if (!WindowReady()) return;
    SetBatchBlend(BLEND_ALPHA);
}

extern "C" void DrawRectangle(int posX, int posY, int width, int height, Color color) {
    if (!WindowReady()) return;
    SetBatchTexture(DefaultTexture());
    Vertex *v = PushQuad();
    if (!v) return;
    const float x0 = float(posX), y0 = float(posY);
    const float x1 = float(posX) + float(width), y1 = float(posY) + float(height);
    Put(v[0], x0, y0, 0.0f, 0.0f, color);
    Put(v[1], x0, y1, 0.0f, 1.0f, color);
    Put(v[2], x1, y1, 1.0f, 1.0f, color);
    Put(v[3], x1, y0, 1.0f, 0.0f, color);
}

extern "C" void DrawRing(Vector2 center, float innerRadius, float outerRadius, float startAngle,
                         float endAngle, int segments, Color color) {
    if (!WindowReady()) return;
    if (innerRadius > outerRadius) std::swap(innerRadius, outerRadius);
    if (endAngle < startAngle) std::swap(startAngle, endAngle);
    const float sweep = endAngle - startAngle;
    if (!(outerRadius > 0.0f) || !(sweep > 0.0f)) return;  // nothing to cover (also NaN)

    const int minimum = int(std::ceil(sweep / 90.0f));
    if (segments < minimum) {
        segments = SmoothSegments(outerRadius, sweep);
        if (segments < minimum) segments = minimum;
    }
    if (segments > kMaxRingSegments) segments = kMaxRingSegments;

    SetBatchTexture(DefaultTexture());
    const float step = sweep / float(segments);
    const float cx = center.x, cy = center.y;
    float c0 = std::cos(startAngle * kDegToRad), s0 = std::sin(startAngle * kDegToRad);
    for (int i = 0; i < segments; ++i) {
        const float a1 = (startAngle + step * float(i + 1)) * kDegToRad;
        const float c1 = std::cos(a1), s1 = std::sin(a1);
        if (innerRadius <= 0.0f) {
            PushTriangle(cx, cy, cx + c0 * outerRadius, cy + s0 * outerRadius, cx + c1 * outerRadius,
                         cy + s1 * outerRadius, color);
        } else {
            Vertex *v = PushQuad();
            if (!v) return;
            Put(v[0], cx + c0 * innerRadius, cy + s0 * innerRadius, 0.0f, 0.0f, color);
            Put(v[1], cx + c0 * outerRadius, cy + s0 * outerRadius, 0.0f, 1.0f, color);
            Put(v[2], cx + c1 * outerRadius, cy + s1 * outerRadius, 1.0f, 1.0f, color);
            Put(v[3], cx + c1 * innerRadius, cy + s1 * innerRadius, 1.0f, 0.0f, color);
        }
        c0 = c1;
        s0 = s1;
    }
}

extern "C" void DrawTexturePro(Texture2D texture, Rectangle source, Rectangle dest, Vector2 origin,
                               float rotation, Color tint) {
    if (!WindowReady() || texture.id == 0 || texture.width <= 0 || texture.height <= 0) return;

    // Texture coordinates of the source rectangle; a negative size flips.
    const float w = float(texture.width), h = float(texture.height);
    const bool flipX = source.width < 0.0f, flipY = source.height < 0.0f;
    float u0 = source.x / w, u1 = (source.x + std::fabs(source.width)) / w;
    float t0 = source.y / h, t1 = (source.y + std::fabs(source.height)) / h;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(t0, t1);

    // Corners relative to the pivot (dest.x, dest.y): top-left, bottom-left,
    // bottom-right, top-right.
    const float left = -origin.x, top = -origin.y;
    const float right = dest.width - origin.x, bottom = dest.height - origin.y;
    float xs[4] = {left, left, right, right};
    float ys[4] = {top, bottom, bottom, top};
    if (rotation != 0.0f) {
        const float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
        for (int i = 0; i < 4; ++i) {
            const float x = xs[i], y = ys[i];
            xs[i] = x * c - y * s;
            ys[i] = x * s + y * c;
        }
    }

    SetBatchTexture(texture.id);
    Vertex *v = PushQuad();
    if (!v) return;
    Put(v[0], dest.x + xs[0], dest.y + ys[0], u0, t0, tint);
    Put(v[1], dest.x + xs[1], dest.y + ys[1], u0, t1, tint);
    Put(v[2], dest.x + xs[2], dest.y + ys[2], u1, t1, tint);
    Put(v[3], dest.x + xs[3], dest.y + ys[3], u1, t0, tint);
}

extern "C" void DrawTextureRec(Texture2D texture, Rectangle source, Vector2 position, Color tint) {
    const Rectangle dest{position.x, position.y, std::fabs(source.width), std::fabs(source.height)};
    DrawTexturePro(texture, source, dest, Vector2{0.0f, 0.0f}, 0.0f, tint);
}
