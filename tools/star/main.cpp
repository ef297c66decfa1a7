// star-gen: writes the demo's star sprite.
//
//     star-gen gfx/t_star.png
//
// A 64 x 64 RGBA PNG: white, with the star's shape (star_shape.h) in alpha.
// The demo scales, turns and tints it; tools/make-assets.sh runs this and the
// asset tests compare a fresh run with the committed file byte for byte.
#include "png_io.h"
#include "star_shape.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    const std::vector<unsigned char> rgba = RenderStar();
    char why[160];
    if (!platform::EncodePngFile(argv[1], rgba.data(), STAR_SIZE, STAR_SIZE, 4, why, sizeof why)) {
        std::fprintf(stderr, "star-gen: cannot write %s: %s\n", argv[1], why);
        return 1;
    }
    return 0;
}
