// file_kinds.h - things other than a regular file under a file name, for
// the loaders' tests, and a watchdog that turns a load blocked on a FIFO
// into a test failure instead of a hung suite.
//
//     ScratchDir dir("kinds");
//     const std::string path = PlaceSpecialFile(dir, "t_font.png", SpecialFile::Fifo);
//     FifoWatchdog watchdog(path);
//     Image image = LoadImage(path.c_str());   // must come back at once
//     EXPECT_FALSE(watchdog.Stop()) << "the load blocked on the FIFO";
#ifndef ZEK_TEST_FILE_KINDS_H
#define ZEK_TEST_FILE_KINDS_H

#include "scratch_dir.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

enum class SpecialFile { Fifo, Directory, Socket, DevNull, DevZero };

struct SpecialFileCase {
    SpecialFile what;
    const char *name;  // for test names
    const char *kind;  // as the loaders' warnings say it, e.g. "a FIFO"
};

// FIFO, directory, socket, /dev/null and /dev/zero.
extern const SpecialFileCase kSpecialFiles[5];

inline void PrintTo(const SpecialFileCase &c, std::ostream *os) { *os << c.name; }

// The path of such a thing: a FIFO (no writer), an empty directory or a
// bound Unix socket made in `dir` as `fileName`, or the device itself.
// Empty if it could not be made.
std::string PlaceSpecialFile(const ScratchDir &dir, const std::string &fileName, SpecialFile what);

// `seconds` after it starts, the watchdog looks for a reader stuck on the
// FIFO at `path`: it opens the FIFO's writing end (which succeeds only while
// someone has it open for reading) and closes it again, so the blocked open
// or read returns. Stop() ends the watch and tells whether that happened.
// On anything but a FIFO it never fires.
class FifoWatchdog {
public:
    explicit FifoWatchdog(const std::string &path, double seconds = 5.0);
    ~FifoWatchdog();
    FifoWatchdog(const FifoWatchdog &) = delete;
    FifoWatchdog &operator=(const FifoWatchdog &) = delete;

    bool Stop();  // true if a reader was stuck

private:
    void Watch(double seconds);

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

#endif
