// File and PNG reading for the asset tests (PNGs through the platform's own
// decoder, the one the demo loads them with).
#include "asset_files.h"

#include "png_io.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

std::string SourcePath(const std::string &relative) {
    return std::string(ZEK_SOURCE_DIR) + "/" + relative;
}

std::vector<unsigned char> ReadBytes(const std::string &path, bool *ok) {
    std::ifstream file(path, std::ios::binary);
    if (ok) *ok = bool(file);
    if (!file) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file),
                                      std::istreambuf_iterator<char>());
}

Picture LoadPicture(const std::string &path) {
    Picture picture;
    platform::DecodedPng png;
    char why[160];
    if (!platform::DecodePngFile(path.c_str(), png, why, sizeof why)) {
        picture.error = path + ": " + why;
        return picture;
    }
    picture.width = png.width;
    picture.height = png.height;
    picture.channels = png.channels;
    picture.pixels.assign(png.pixels, png.pixels + std::size_t(png.width) * png.height * png.channels);
    std::free(png.pixels);
    return picture;
}
