// Decodes a capture's GIF file whole (gif_summary.h).
#include "gif_summary.h"

#include "files.h"

#include <gif_lib.h>

// Frames without a control block add -1 each. For example, delays {10, -1, 5} give a total of 14.
int GifSummary::TotalDelay() const {
    int total = 0;
    for (int d : delays) total += d;
    return total;
}

Color GifSummary::At(std::size_t frame, int x, int y) const {
    // Frames are stored row-major, width × height. Anything out of range gives the sentinel colour
    // (1, 2, 3, 4), never a pixel that was actually read.
    if (frame >= frames.size() || x < 0 || y < 0 || x >= width || y >= height) return Color{1, 2, 3, 4};
    return frames[frame][std::size_t(y) * std::size_t(width) + std::size_t(x)];
}

GifSummary ReadGif(const std::string &path) {
    GifSummary s;
    const std::string bytes = ReadFile(path);
    // The trailer is checked on the raw bytes, independently of whether giflib manages to decode
    // the file.
    s.trailer = !bytes.empty() && static_cast<unsigned char>(bytes.back()) == 0x3B;
    int error = 0;
    GifFileType *gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        s.error = GifErrorString(error);
        return s;
    }
    if (DGifSlurp(gif) != GIF_OK) {
        s.error = GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return s;
    }
    s.ok = true;
    s.width = gif->SWidth;
    s.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &image = gif->SavedImages[i];
        const GifImageDesc &d = image.ImageDesc;
        // A frame's local colour map takes precedence over the global one. If there is neither,
        // the frame's pixels are left as copied from the frame before.
        const ColorMapObject *map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        // Frames are drawn over the one before (no disposal), so a frame
        // smaller than the screen keeps what lies around it.
        std::vector<Color> pixels = s.frames.empty()
                                        ? std::vector<Color>(std::size_t(s.width) * s.height, Color{0, 0, 0, 255})
                                        : s.frames.back();
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x) {
                const int sx = d.Left + x, sy = d.Top + y;
                // Parts of a frame outside the logical screen are clipped. For example, with Left
                // 300 and Width 40 on a 320-wide screen, x from 20 to 39 is skipped.
                if (sx >= s.width || sy >= s.height || !map) continue;
                const GifColorType c = map->Colors[image.RasterBits[std::size_t(y) * d.Width + x]];
                pixels[std::size_t(sy) * s.width + sx] = Rgba(c.Red, c.Green, c.Blue, 255);
            }
        s.frames.push_back(std::move(pixels));
        GraphicsControlBlock gcb{};
        // When a frame has no graphics control block, its delay is recorded as -1, so delays stays
        // the same length as frames.
        s.delays.push_back(DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK ? gcb.DelayTime : -1);
    }
    DGifCloseFile(gif, &error);
    return s;
}
