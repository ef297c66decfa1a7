// Reading the committed asset files for the tests: whole files as bytes and
// PNGs as 8-bit pixels, straight from the source tree.
#ifndef ZEK_TEST_ASSET_FILES_H
#define ZEK_TEST_ASSET_FILES_H

#include <string>
#include <vector>

// Path of a file of the source tree, e.g. SourcePath("gfx/t_font.png").
std::string SourcePath(const std::string &relative);

// The whole file; empty (and `ok` false) if it cannot be read.
std::vector<unsigned char> ReadBytes(const std::string &path, bool *ok = nullptr);

struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;  // 4 for RGBA
    std::vector<unsigned char> pixels;
    std::string error;  // why loading failed, or empty

    bool loaded() const { return error.empty(); }
    const unsigned char *at(int x, int y) const {
        return &pixels[(std::size_t(y) * width + x) * channels];
    }
    int alpha(int x, int y) const { return channels == 4 ? at(x, y)[3] : 255; }
};

Picture LoadPicture(const std::string &path);

#endif
