// See files.h.
#include "files.h"

#include "source_dir.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

std::string SourcePath(const std::string &relative) { return std::string(ZEK_SOURCE_DIR) + "/" + relative; }

std::string ReadFile(const std::string &path, bool *ok) {
    std::ifstream in(path, std::ios::binary);
    // `ok` reports only whether the file opened; a read failure after that still leaves it true.
    if (ok) *ok = bool(in);
    std::ostringstream all;
    if (in) all << in.rdbuf();
    return all.str();
}

// Directories and other non-regular entries count too, since stat succeeds on them.
bool FileExists(const std::string &path) { return FileSize(path) >= 0; }

long long FileSize(const std::string &path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (long long)st.st_size : -1;
}

bool CopyTree(const std::string &from, const std::string &to) {
    std::error_code error;
    // The error_code overload reports failure instead of throwing; with no overwrite option, an
    // existing target file makes the copy fail.
    fs::copy(from, to, fs::copy_options::recursive, error);
    return !error;
}

bool MakeReadOnlyForAll(const std::string &path) {
    using fs::perms;
    std::error_code error;
    // Each step runs only if the one before left no error, so the first failure stops further
    // changes to this entry.
    auto readOnly = [&](const fs::path &p, bool folder) {
        fs::permissions(p, perms::owner_read | perms::group_read | perms::others_read, fs::perm_options::add,
                        error);
        if (folder && !error)
            fs::permissions(p, perms::owner_exec | perms::group_exec | perms::others_exec,
                            fs::perm_options::add, error);
        if (!error)
            fs::permissions(p, perms::owner_write | perms::group_write | perms::others_write,
                            fs::perm_options::remove, error);
        return !error;
    };
    bool ok = true;
    // The walk stops at the first entry that fails or at an iteration error, and the root is then
    // not touched.
    for (fs::recursive_directory_iterator it(path, error), end; ok && !error && it != end; it.increment(error))
        ok = readOnly(it->path(), it->is_directory(error));
    return ok && !error && readOnly(path, true);
}
