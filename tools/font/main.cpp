// font-gen: writes the demo's bitmap font sheet.
//
//     font-gen gfx/t_font.png
//
// The sheet is drawn from the glyph pictures in glyph_art.cpp (see
// font_sheet.h for the layout the demo expects) and written as an RGBA PNG.
// The output depends on nothing but this program, so every run writes the
// same bytes; tools/make-assets.sh runs it and the asset tests compare a
// fresh run with the committed file.
#include "font_sheet.h"
#include "png_io.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    std::string error;
    const FontSheet sheet = BuildFontSheet(error);
    if (sheet.rgba.empty()) {
        std::fprintf(stderr, "font-gen: %s\n", error.c_str());
        return 1;
    }
    char why[160];
    if (!platform::EncodePngFile(argv[1], sheet.rgba.data(), SHEET_WIDTH, SHEET_HEIGHT, 4, why,
                                 sizeof why)) {
        std::fprintf(stderr, "font-gen: cannot write %s: %s\n", argv[1], why);
        return 1;
    }
    return 0;
}
