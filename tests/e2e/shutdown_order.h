// The demo's shut-down lines, in the order its exit handler makes them.
#ifndef ZEK_TEST_SHUTDOWN_ORDER_H
#define ZEK_TEST_SHUTDOWN_ORDER_H

#include "log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// texture/shader: whether the run loaded a real star texture / CRT shader
// (a failed load has nothing to unload, so its line is absent).
inline void ExpectShutdownInOrder(const std::vector<std::string> &lines, bool texture, bool shader) {
    ASSERT_FALSE(lines.empty());
    int at = 0;
    if (texture) {
        at = FindLine(lines, "Unloaded texture data from VRAM (GPU)");
        ASSERT_GE(at, 0) << "no texture unload line";
    } else {
        EXPECT_LT(FindLine(lines, "Unloaded texture data from VRAM (GPU)"), 0);
    }
    const int stream = FindLine(lines, "INFO: STREAM: Unloaded audio stream data from RAM", at);
    ASSERT_GE(stream, 0) << "no stream unload line after the texture's";
    at = stream;
    if (shader) {
        at = FindLine(lines, "Unloaded shader program data from VRAM (GPU)", stream);
        ASSERT_GE(at, 0) << "no shader unload line after the stream's";
    }
    EXPECT_EQ(lines.back(), "INFO: Window closed successfully");
    EXPECT_GT(int(lines.size()) - 1, at);
}

#endif
