// The replay: see soft_replay.h. The vertex arithmetic is the platform's own
// (platform/gfx/draw.cpp), single precision step for step, so both sides
// rasterise the very same corners.
#include "soft_replay.h"

#include <cmath>
#include <utility>

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr int kMaxRingSegments = 4096;

// Segment angle whose chord strays at most half a pixel from the arc: acos(2k^2 - 1) is 2 acos(k).
// Radius 10: k = 0.95, theta about 0.634, ceil(2 pi / 0.634) = 10 per turn, so 10 for a full
// circle.
int SmoothSegments(float outerRadius, float sweep) {
    const float k = 1.0f - 0.5f / outerRadius;
    const float theta = std::acos(2.0f * k * k - 1.0f);
    // Catches zero and the NaN from acos when the radius is under 0.25; the caller then falls back
    // to its minimum.
    if (!(theta > 0.0f)) return 0;
    const float perTurn = std::ceil(2.0f * kPi / theta);
    return int(std::ceil(perTurn * sweep / 360.0f));
}

}  // namespace

// Draws go to the window canvas until a BeginTextureMode names a known target.
SoftScene::SoftScene(int windowWidth, int windowHeight, Sampling sampling)
    : sampling_(sampling), window_(windowWidth, windowHeight), current_(&window_) {}

// A later call with the same id replaces the view.
void SoftScene::AddTexture(unsigned id, TextureView view) { textures_[id] = view; }

// Replacing an id frees its old canvas; the colour texture id is routed to this canvas so later
// draws of it sample the canvas as it stands then.
void SoftScene::AddRenderTarget(unsigned id, unsigned colourTextureId, int width, int height) {
    targets_[id] = std::make_unique<Canvas>(width, height);
    targetOfTexture_[colourTextureId] = id;
}

// Captures the blend and shader state current at the time of the draw.
SoftDraw SoftScene::Shape(Color colour) const {
    SoftDraw d;
    d.tint = colour;
    d.blend = blend_;
    d.opaqueRgbShader = shaderMode_;
    return d;
}

// i holds x, y, width, height; the uv values go unused because no texture is set.
void SoftScene::Rectangle4(const RecordedCall &c) {
    const float x0 = float(c.i[0]), y0 = float(c.i[1]);
    const float x1 = float(c.i[0]) + float(c.i[2]), y1 = float(c.i[1]) + float(c.i[3]);
    const SoftVertex q[4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
    DrawQuad(*current_, q, Shape(c.color));
}

void SoftScene::Ring(const RecordedCall &c) {
    const float cx = c.f[0], cy = c.f[1];
    float inner = c.f[2], outer = c.f[3], start = c.f[4], end = c.f[5];
    int segments = c.i[0];
    // Normalises reversed radii and angles instead of rejecting them.
    if (inner > outer) std::swap(inner, outer);
    if (end < start) std::swap(start, end);
    const float sweep = end - start;
    // Written as !(x > 0) so NaN is rejected too.
    if (!(outer > 0.0f) || !(sweep > 0.0f)) return;
    // At least one segment per 90 degrees: a 180-degree sweep needs 2. A smaller request is
    // replaced by the smooth count, itself raised to the minimum.
    const int minimum = int(std::ceil(sweep / 90.0f));
    if (segments < minimum) {
        segments = SmoothSegments(outer, sweep);
        if (segments < minimum) segments = minimum;
    }
    if (segments > kMaxRingSegments) segments = kMaxRingSegments;

    const SoftDraw d = Shape(c.color);
    const float step = sweep / float(segments);
    // Each segment starts from the previous one's end cosine and sine, so neighbours share
    // identical corners and leave no seams.
    float c0 = std::cos(start * kDegToRad), s0 = std::sin(start * kDegToRad);
    for (int i = 0; i < segments; ++i) {
        const float a1 = (start + step * float(i + 1)) * kDegToRad;
        const float c1 = std::cos(a1), s1 = std::sin(a1);
        // No hole: a fan of triangles from the centre.
        if (inner <= 0.0f) {
            DrawTriangle(*current_, {cx, cy, 0, 0}, {cx + c0 * outer, cy + s0 * outer, 0, 1},
                         {cx + c1 * outer, cy + s1 * outer, 1, 1}, d);
        } else {
            const SoftVertex q[4] = {{cx + c0 * inner, cy + s0 * inner, 0, 0},
                                     {cx + c0 * outer, cy + s0 * outer, 0, 1},
                                     {cx + c1 * outer, cy + s1 * outer, 1, 1},
                                     {cx + c1 * inner, cy + s1 * inner, 1, 0}};
            DrawQuad(*current_, q, d);
        }
        c0 = c1;
        s0 = s1;
    }
}

void SoftScene::TexturedQuad(unsigned textureId, Rectangle source, Rectangle dest, Vector2 origin,
                             float rotation, Color tint) {
    TextureView view;
    // Render targets are checked first, so an id present in both maps samples the canvas.
    const auto target = targetOfTexture_.find(textureId);
    if (target != targetOfTexture_.end()) {
        const Canvas &canvas = *targets_.at(target->second);
        view = TextureView{canvas.width, canvas.height, canvas.rgba.data()};
    } else {
        const auto found = textures_.find(textureId);
        if (found == textures_.end()) return;  // an id the platform would not know either
        view = found->second;
    }

    const float w = float(view.width), h = float(view.height);
    // A negative source size flips by swapping the coordinate pair; its magnitude sets the extent.
    // Source (0, 0, 64, -32) on a 64 x 32 texture gives t0 = 1, t1 = 0.
    const bool flipX = source.width < 0.0f, flipY = source.height < 0.0f;
    float u0 = source.x / w, u1 = (source.x + std::fabs(source.width)) / w;
    float t0 = source.y / h, t1 = (source.y + std::fabs(source.height)) / h;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(t0, t1);

    // Corners relative to the origin, so rotation turns about it and dest.x, dest.y is where the
    // origin lands.
    const float left = -origin.x, top = -origin.y;
    const float right = dest.width - origin.x, bottom = dest.height - origin.y;
    float xs[4] = {left, left, right, right};
    float ys[4] = {top, bottom, bottom, top};
    if (rotation != 0.0f) {
        // Degrees; with y down a positive angle turns clockwise on screen: (1, 0) at 90 goes to
        // (0, 1).
        const float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
        for (int i = 0; i < 4; ++i) {
            const float x = xs[i], y = ys[i];
            xs[i] = x * c - y * s;
            ys[i] = x * s + y * c;
        }
    }
    // Top-left, bottom-left, bottom-right, top-right, split by DrawQuad into (0 1 2) and (0 2 3).
    const SoftVertex q[4] = {{dest.x + xs[0], dest.y + ys[0], u0, t0},
                             {dest.x + xs[1], dest.y + ys[1], u0, t1},
                             {dest.x + xs[2], dest.y + ys[2], u1, t1},
                             {dest.x + xs[3], dest.y + ys[3], u1, t0}};
    SoftDraw d = Shape(tint);
    // view is local; the pointer is used only within DrawQuad.
    d.texture = &view;
    d.sampling = sampling_;
    DrawQuad(*current_, q, d);
}

void SoftScene::Replay(const std::vector<RecordedCall> &calls) {
    for (const RecordedCall &c : calls) {
        switch (c.kind) {
        case CallKind::BeginTextureMode: {
            const auto found = targets_.find(c.id);
            // An unknown target id leaves drawing where it was.
            if (found != targets_.end()) current_ = found->second.get();
            break;
        }
        case CallKind::EndTextureMode:
            // Returns to the window whatever target was current.
            current_ = &window_;
            break;
        case CallKind::BeginShaderMode:
            shaderMode_ = true;
            break;
        case CallKind::EndShaderMode:
            shaderMode_ = false;
            break;
        case CallKind::BeginBlendMode:
            // Every mode other than BLEND_ADDITIVE replays as alpha blending.
            blend_ = c.i[0] == BLEND_ADDITIVE ? SoftBlend::Additive : SoftBlend::Alpha;
            break;
        case CallKind::EndBlendMode:
            blend_ = SoftBlend::Alpha;
            break;
        case CallKind::ClearBackground:
            current_->Clear(c.color);
            break;
        case CallKind::DrawRectangle:
            Rectangle4(c);
            break;
        case CallKind::DrawRing:
            Ring(c);
            break;
        case CallKind::DrawTextureRec:
            // Drawn at f[4], f[5] with the source's absolute size, no origin and no rotation; the
            // sign of the source size still flips.
            TexturedQuad(c.id, Rectangle{c.f[0], c.f[1], c.f[2], c.f[3]},
                         Rectangle{c.f[4], c.f[5], std::fabs(c.f[2]), std::fabs(c.f[3])},
                         Vector2{0.0f, 0.0f}, 0.0f, c.color);
            break;
        case CallKind::DrawTexturePro:
            TexturedQuad(c.id, Rectangle{c.f[0], c.f[1], c.f[2], c.f[3]},
                         Rectangle{c.f[4], c.f[5], c.f[6], c.f[7]}, Vector2{c.f[8], c.f[9]}, c.f[10],
                         c.color);
            break;
        default:
            break;  // window, loads and audio draw nothing
        }
    }
}
