// Star opacity as a sum of simple falloffs, softly saturated and windowed.
//
// Only + - * / and square roots are used, which IEEE arithmetic rounds the
// same way everywhere; no sin, exp or pow, whose last bits differ between C
// libraries.
#include "star_shape.h"

#include <cmath>

namespace {

constexpr double WINDOW_RADIUS = 27.0;  // nothing at or beyond this distance
constexpr double WINDOW_FLAT = 17.0;    // the window starts closing here
constexpr double CORE_RADIUS = 2.4;
constexpr double GLOW_RADIUS = 4.0;
constexpr double GLOW_LEVEL = 0.4;
constexpr double INV_SQRT2 = 0.70710678118654752440;

struct Spike {
    double length;     // distance where it has faded out
    double halfWidth;  // half thickness at the core
    double level;
};
constexpr Spike LONG_SPIKE{26.0, 1.3, 1.2};
constexpr Spike SHORT_SPIKE{12.0, 0.9, 0.6};

double Square(double x) { return x * x; }

// A spike along one axis: thins out and fades towards its tip; `along` and
// `across` are distances along and across the axis.
double SpikeOpacity(const Spike &spike, double along, double across) {
    if (along >= spike.length) return 0.0;
    const double left = 1.0 - along / spike.length;
    const double halfWidth = spike.halfWidth * (0.35 + 0.65 * left);
    const double t = across / halfWidth;
    if (t >= 1.0) return 0.0;
    return spike.level * Square(left) * Square(1.0 - t * t);
}

// Both spikes of a cross through the centre (axes u and v).
double CrossOpacity(const Spike &spike, double u, double v) {
    const double au = std::fabs(u);
    const double av = std::fabs(v);
    return SpikeOpacity(spike, au, av) + SpikeOpacity(spike, av, au);
}

}  // namespace

double StarOpacity(double dx, double dy) {
    const double r2 = dx * dx + dy * dy;
    if (r2 >= WINDOW_RADIUS * WINDOW_RADIUS) return 0.0;
    const double r = std::sqrt(r2);
    const double closing = r <= WINDOW_FLAT ? 0.0 : (r - WINDOW_FLAT) / (WINDOW_RADIUS - WINDOW_FLAT);
    const double window = Square(1.0 - closing * closing);

    const double core = 1.0 / (1.0 + Square(r2 / (CORE_RADIUS * CORE_RADIUS)));
    const double glow = GLOW_LEVEL / (1.0 + r2 / (GLOW_RADIUS * GLOW_RADIUS));
    const double spikes = CrossOpacity(LONG_SPIKE, dx, dy) +
                          CrossOpacity(SHORT_SPIKE, (dx + dy) * INV_SQRT2, (dx - dy) * INV_SQRT2);
    double sum = core + glow + spikes;
    if (sum > 1.0) sum = 1.0;
    const double saturated = sum * (2.0 - sum);  // eases into full opacity
    return window * saturated;
}

std::vector<unsigned char> RenderStar() {
    constexpr int SUB = 4;
    constexpr double CENTRE = STAR_SIZE / 2.0;
    std::vector<unsigned char> rgba(std::size_t(STAR_SIZE) * STAR_SIZE * 4, 255);
    for (int y = 0; y < STAR_SIZE; ++y) {
        for (int x = 0; x < STAR_SIZE; ++x) {
            double sum = 0.0;
            for (int sy = 0; sy < SUB; ++sy) {
                for (int sx = 0; sx < SUB; ++sx) {
                    const double px = x + (sx + 0.5) / SUB;
                    const double py = y + (sy + 0.5) / SUB;
                    sum += StarOpacity(px - CENTRE, py - CENTRE);
                }
            }
            const double alpha = sum / (SUB * SUB);
            rgba[(std::size_t(y) * STAR_SIZE + x) * 4 + 3] = (unsigned char)(alpha * 255.0 + 0.5);
        }
    }
    return rgba;
}
