// See scratch_dir.h.
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

ScratchDir::ScratchDir(const std::string &name) {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
    // null-terminated buffer.
    const std::string pattern = testing::TempDir() + "zek-" + name + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    // On failure `path_` stays empty, and File then yields paths starting at "/".
    if (mkdtemp(buffer.data())) path_ = buffer.data();
    else std::perror(("mkdtemp " + pattern).c_str());
}

ScratchDir::~ScratchDir() {
    // The old working folder is restored first, so the folder is not the current one while it is
    // removed.
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) std::perror("chdir back");
    if (path_.empty()) return;
    // A test may have made parts read-only: give them back to their owner
    // first, or their contents could not be removed.
    std::error_code ignored;
    // Owner permissions are added to the root and to each directory below it, but not through
    // symlinks, so nothing outside the folder is touched. Errors are ignored here, and remove_all
    // reports what still fails.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(path_, ignored), end; it != end; it.increment(ignored))
        if (it->is_directory(ignored) && !it->is_symlink(ignored))
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    std::error_code error;
    fs::remove_all(path_, error);
    if (error) std::fprintf(stderr, "could not remove %s: %s\n", path_.c_str(), error.message().c_str());
}

void ScratchDir::ChangeInto() {
    char cwd[4096];
    // Only the first call records the old folder, so repeated calls still return to where the test
    // began.
    if (previous_.empty() && getcwd(cwd, sizeof cwd)) previous_ = cwd;
    if (chdir(path_.c_str()) != 0) std::perror(("chdir " + path_).c_str());
}
