// gif_summary.h - a capture's GIF file decoded whole with giflib, for the
// capture tests: its size, each frame's pixels and delay, and whether the
// file ends in the trailer that only a finished recording writes.
//
//     const GifSummary gif = ReadGif("screenrec000.gif");
//     ASSERT_TRUE(gif.ok) << gif.error;
//     EXPECT_EQ(gif.At(0, 5, 5), WHITE);       // frame 0, pixel (5, 5)
//     EXPECT_EQ(gif.TotalDelay(), 23);          // centiseconds
#ifndef ZEK_TEST_GIF_SUMMARY_H
#define ZEK_TEST_GIF_SUMMARY_H

#include "color_compare.h"

#include <cstddef>
#include <string>
#include <vector>

struct GifSummary {
    bool ok = false;             // every record decoded, up to the trailer
    std::string error;
    bool trailer = false;        // the file's last byte is the trailer, 0x3B
    int width = 0, height = 0;   // the logical screen
    std::vector<int> delays;     // centiseconds, one per frame (-1: no control block)
    std::vector<std::vector<Color>> frames;  // each frame's pixels, top row first, opaque

    std::size_t Frames() const { return frames.size(); }
    int TotalDelay() const;
    // Pixel (x, y) of frame `frame`; (1, 2, 3, 4) outside it.
    Color At(std::size_t frame, int x, int y) const;
};

GifSummary ReadGif(const std::string &path);

#endif
