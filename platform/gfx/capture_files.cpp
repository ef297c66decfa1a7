// Creating and removing capture files in a folder that others may write to
// (capture_files.h says what is promised), on the capture worker.
#include "capture_files.h"

#include "platform_stats.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace gfx {

int CreateNextFreeFile(const char *pattern, char *name, std::size_t nameSize, char *why,
                       std::size_t whySize) {
    for (int n = 0; n < 1000; ++n) {
        std::snprintf(name, nameSize, pattern, n);
        const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        if (errno != EEXIST) {
            std::snprintf(why, whySize, "%s", std::strerror(errno));
            return -1;
        }
    }
    std::snprintf(why, whySize, "numbers 000 to 999 are all taken");
    return -1;
}

bool RemoveCreatedFile(const char *name, int fd) {
    NoteCaptureFile(name, CAPTURE_FILE_REMOVING);
    // While `fd` is open its inode cannot be reused, so the same device and
    // inode mean the name still is our file; lstat, so that a link planted
    // under the name is judged itself, not what it points to.
    struct stat ours, named;
    if (fstat(fd, &ours) != 0 || lstat(name, &named) != 0) return false;
    if (ours.st_dev != named.st_dev || ours.st_ino != named.st_ino) return false;
    return unlink(name) == 0;
}

// Closing a duplicate runs the file system's flush (where NFS, say, reports
// delayed write errors) while `fd` itself keeps the file pinned for
// RemoveCreatedFile.
bool Flushed(int fd, char *why, std::size_t whySize) {
    const int probe = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (probe >= 0 && close(probe) == 0) return true;
    std::snprintf(why, whySize, "%s", std::strerror(errno));
    return false;
}

void NoteCaptureFile(const char *name, int moment) {
    if (PlatformOnCaptureFile) PlatformOnCaptureFile(name, moment);
}

}  // namespace gfx
}  // namespace platform
