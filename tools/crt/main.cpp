// crt-gen: writes the demo's CRT post-process shader.
//
//     crt-gen gfx/crt.fs
//
// The shader text lives in crt_source.cpp; this writes it out unchanged, so
// the committed gfx/crt.fs is always the text of that file (the asset tests
// compare a fresh run with it and compile it with glslangValidator).
#include "crt_source.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.fs\n", argv[0]);
        return 2;
    }
    const char *source = CrtShaderSource();
    std::FILE *file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const std::size_t length = std::strlen(source);
    const bool written = std::fwrite(source, 1, length, file) == length;
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "crt-gen: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
