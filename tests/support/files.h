// files.h - files in tests: the source tree's, read, copied, made read-only.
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

// Copies a file or a whole folder to `to` (which must not exist yet).
bool CopyTree(const std::string &from, const std::string &to);
// Everyone may read the files and enter the folders; nobody may write.
// Applied to `path` itself last, so the walk can still reach everything.
bool MakeReadOnlyForAll(const std::string &path);

#endif
