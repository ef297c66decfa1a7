#version 330

// CRT look for the demo's final picture: a slightly bulging screen with
// rounded corners and black beyond its edge, scanlines, a faint phosphor
// bleed between neighbouring pixels, an RGB aperture mask and a vignette.
// The scene texture is drawn 1:1 onto the window; fragTexCoord runs from
// (0, 1) at the window's top-left to (1, 0) at its bottom-right.

in vec2 fragTexCoord;
in vec4 fragColor;

uniform sampler2D texture0;
uniform vec4 colDiffuse;

out vec4 finalColor;

const float CURVATURE = 0.045;       // how far the edges bow outwards
const float CORNER_RADIUS = 28.0;    // pixels, at the screen's corners
const float EDGE_SOFTNESS = 2.0;     // pixels of fade at the screen's edge
const float SCANLINE_PERIOD = 3.0;   // pixels from one scanline to the next
const float SCANLINE_DEPTH = 0.22;   // darkening between scanlines
const float BLEED = 0.16;            // share of each horizontal neighbour
const float MASK_DEPTH = 0.10;       // aperture mask strength
const float VIGNETTE_POWER = 0.18;

// Bends window coordinates (0..1) into screen coordinates: the further from
// the centre, the further out a point reads, so the picture bulges.
vec2 Bulge(vec2 uv) {
    vec2 c = uv * 2.0 - 1.0;
    c *= 1.0 + CURVATURE * (c.yx * c.yx);
    return c * 0.5 + 0.5;
}

// 1 inside the rounded screen, 0 outside, with a soft rim.
float ScreenMask(vec2 uv, vec2 size) {
    vec2 halfSize = 0.5 * size;
    vec2 p = abs(uv * size - halfSize) - (halfSize - CORNER_RADIUS);
    float outside = length(max(p, 0.0)) + min(max(p.x, p.y), 0.0) - CORNER_RADIUS;
    return clamp(-outside / EDGE_SOFTNESS, 0.0, 1.0);
}

// One texel of the scene, the nearest edge texel beyond its borders.
vec3 Texel(ivec2 p, ivec2 last) {
    return texelFetch(texture0, clamp(p, ivec2(0), last), 0).rgb;
}

// The scene with a little light spilt over from the pixels left and right.
// The scene texture is point-sampled, and the bulge reads between its
// texels, so the soft blend is made here: the three taps, one texel apart,
// are each bilinear over the same 4 x 2 texels, fetched once.
vec3 Phosphor(vec2 uv, vec2 size) {
    vec2 p = uv * size - 0.5;
    vec2 base = floor(p);
    vec2 f = p - base;
    ivec2 i = ivec2(base);
    ivec2 last = ivec2(size) - 1;
    vec3 column[4];
    for (int k = 0; k < 4; ++k) {
        vec3 below = Texel(ivec2(i.x - 1 + k, i.y), last);
        vec3 above = Texel(ivec2(i.x - 1 + k, i.y + 1), last);
        column[k] = mix(below, above, f.y);
    }
    vec3 left = mix(column[0], column[1], f.x);
    vec3 centre = mix(column[1], column[2], f.x);
    vec3 right = mix(column[2], column[3], f.x);
    return centre * (1.0 - 2.0 * BLEED) + (left + right) * BLEED;
}

// Darker bands between scanlines; bright pixels bloom over the gaps.
float Scanline(float row, vec3 colour) {
    float wave = 0.5 + 0.5 * cos(6.2831853 * row / SCANLINE_PERIOD);
    float bloom = max(max(colour.r, colour.g), colour.b);
    return 1.0 - SCANLINE_DEPTH * (1.0 - wave) * (1.0 - 0.5 * bloom);
}

// Each window column favours red, green or blue in turn.
vec3 ApertureMask(float column) {
    float phase = mod(floor(column), 3.0);
    vec3 mask = vec3(1.0 - MASK_DEPTH);
    if (phase < 0.5) mask.r = 1.0;
    else if (phase < 1.5) mask.g = 1.0;
    else mask.b = 1.0;
    return mask;
}

void main() {
    vec2 size = vec2(textureSize(texture0, 0));
    vec2 uv = Bulge(fragTexCoord);
    float inside = ScreenMask(uv, size);

    vec3 colour = Phosphor(uv, size) * colDiffuse.rgb * fragColor.rgb;
    colour *= Scanline(uv.y * size.y, colour);
    colour *= ApertureMask(gl_FragCoord.x);

    vec2 edge = uv * (1.0 - uv);
    float vignette = pow(clamp(16.0 * edge.x * edge.y, 0.0, 1.0), VIGNETTE_POWER);
    colour *= vignette * inside;

    // Always opaque: the window is never cleared, so any other alpha would
    // let the previous frame show through.
    finalColor = vec4(colour, 1.0);
}
