// input_file.h - the one way the loaders open a file to read.
//
// Asset names come from the working folder, where anything may stand under
// them. Only a regular file is read (a symlink to one is followed): a FIFO,
// a directory, a device or a socket is refused, with what it is as the
// reason. Opening never blocks (a FIFO without a writer would wait forever
// in a plain open), and nothing is read from what is refused.
#ifndef PLATFORM_INPUT_FILE_H
#define PLATFORM_INPUT_FILE_H

#include <cstddef>

namespace platform {

// A descriptor open for blocking reads (close-on-exec), with the size the
// file had when it was opened; -1 with a reason in `why` on failure, e.g.
// "No such file or directory" or "not a regular file (a FIFO)".
int OpenInputFile(const char *path, long long &size, char *why, std::size_t whySize);

// Reads up to `count` bytes, retrying short reads, until the end of the file;
// the number read, or -1 on a read error.
long long ReadInput(int fd, void *buffer, long long count);

}  // namespace platform

#endif
