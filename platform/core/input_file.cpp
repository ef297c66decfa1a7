// See input_file.h.
#include "input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

const char *KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "of an unknown kind";
}

void Say(char *why, std::size_t whySize, const char *format, const char *detail) {
    if (why && whySize) std::snprintf(why, whySize, format, detail);
}

void SayNotRegular(mode_t mode, char *why, std::size_t whySize) {
    Say(why, whySize, "not a regular file (%s)", KindOf(mode));
}

}  // namespace

int OpenInputFile(const char *path, long long &size, char *why, std::size_t whySize) {
    size = 0;
    // O_NONBLOCK: opening a FIFO for reading returns at once instead of
    // waiting for a writer, and a device cannot stall the open either.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A socket cannot be opened at all (ENXIO); say what it is rather
        // than the errno's words.
        struct stat st;
        if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) SayNotRegular(st.st_mode, why, whySize);
        else Say(why, whySize, "%s", std::strerror(error));
        return -1;
    }
    // The descriptor's own kind: the name may have been swapped since.
    struct stat st;
    if (fstat(fd, &st) != 0) {
        Say(why, whySize, "%s", std::strerror(errno));
        close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        SayNotRegular(st.st_mode, why, whySize);
        close(fd);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        Say(why, whySize, "%s", std::strerror(errno));
        close(fd);
        return -1;
    }
    size = (long long)st.st_size;
    return fd;
}

long long ReadInput(int fd, void *buffer, long long count) {
    char *at = static_cast<char *>(buffer);
    long long got = 0;
    while (got < count) {
        const ssize_t n = read(fd, at + got, std::size_t(count - got));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        got += n;
    }
    return got;
}

}  // namespace platform
