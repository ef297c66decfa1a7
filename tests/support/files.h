// files.h - reading files in tests.
#ifndef ZEK_TEST_FILES_H
#define ZEK_TEST_FILES_H

#include <string>

// Path of a file of the source tree, e.g. SourcePath("gfx/t_font.png").
std::string SourcePath(const std::string &relative);

// A whole file's bytes; "" (and `ok` false) if it cannot be read.
std::string ReadFile(const std::string &path, bool *ok = nullptr);

bool FileExists(const std::string &path);
// Size in bytes, -1 if there is no such file.
long long FileSize(const std::string &path);

#endif
