// See files.h.
#include "files.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

std::string SourcePath(const std::string &relative) { return std::string(ZEK_SOURCE_DIR) + "/" + relative; }

std::string ReadFile(const std::string &path, bool *ok) {
    std::ifstream in(path, std::ios::binary);
    if (ok) *ok = bool(in);
    std::ostringstream all;
    if (in) all << in.rdbuf();
    return all.str();
}

bool FileExists(const std::string &path) { return FileSize(path) >= 0; }

long long FileSize(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}
