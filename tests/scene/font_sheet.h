// A font sheet built in memory for tests: 241 x 79 RGBA (cell rows 0 to 5),
// all transparent until a test sets pixels of a character's cell.
#ifndef ZEK_TEST_FONT_SHEET_H
#define ZEK_TEST_FONT_SHEET_H

#include "platform.h"

#include <vector>

class FontSheet {
public:
    explicit FontSheet(int width = 241, int height = 79)
        : width_(width), height_(height), pixels_(std::size_t(width) * height * 4, 0) {}

    void SetCellPixel(int code, int row, int column, unsigned char alpha) {
        SetPixel(15 * (code % 16) + 1 + column, 13 * (code / 16) + 1 + row, alpha);
    }
    void FillCell(int code, unsigned char alpha) {
        for (int r = 0; r < 13; ++r)
            for (int c = 0; c < 15; ++c) SetCellPixel(code, r, c, alpha);
    }
    void SetPixel(int x, int y, unsigned char alpha) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        unsigned char *p = &pixels_[(std::size_t(y) * width_ + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha;
    }
    Image image() {
        return Image{pixels_.data(), width_, height_, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    }

private:
    int width_;
    int height_;
    std::vector<unsigned char> pixels_;
};

#endif
