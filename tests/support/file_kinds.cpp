// See file_kinds.h.
#include "file_kinds.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

// Each case's kind is the wording the loaders' warnings use, so /dev/null and /dev/zero share "a
// character device".
const SpecialFileCase kSpecialFiles[5] = {
    {SpecialFile::Fifo, "Fifo", "a FIFO"},
    {SpecialFile::Directory, "Directory", "a directory"},
    {SpecialFile::Socket, "Socket", "a socket"},
    {SpecialFile::DevNull, "DevNull", "a character device"},
    {SpecialFile::DevZero, "DevZero", "a character device"},
};

namespace {

bool BindSocket(const std::string &path) {
    sockaddr_un address{};
    // memcpy below copies the terminating NUL too, so a path exactly as long as sun_path is
    // refused rather than left unterminated.
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // The socket's file stays after its descriptor is closed.
    const bool bound = bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

}  // namespace

std::string PlaceSpecialFile(const ScratchDir &dir, const std::string &fileName, SpecialFile what) {
    const std::string path = dir.File(fileName);
    switch (what) {
    // An existing entry under that name makes mkfifo or mkdir fail, which gives "".
    case SpecialFile::Fifo: return mkfifo(path.c_str(), 0600) == 0 ? path : "";
    case SpecialFile::Directory: return mkdir(path.c_str(), 0700) == 0 ? path : "";
    case SpecialFile::Socket: return BindSocket(path) ? path : "";
    // The devices are used where they are; `dir` and `fileName` play no part.
    case SpecialFile::DevNull: return "/dev/null";
    case SpecialFile::DevZero: return "/dev/zero";
    }
    return "";
}

// thread_ is declared last, so path_, the mutex and the flags exist before Watch starts on the new
// thread.
FifoWatchdog::FifoWatchdog(const std::string &path, double seconds)
    : path_(path), thread_([this, seconds] { Watch(seconds); }) {}

FifoWatchdog::~FifoWatchdog() { Stop(); }

// stopping_ is set under the mutex, so the wait's predicate cannot miss it between checks; a
// second call (the destructor's) finds the thread already joined and returns the same answer.
bool FifoWatchdog::Stop() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
}

void FifoWatchdog::Watch(double seconds) {
    std::unique_lock<std::mutex> hold(mutex_);
    auto wait = std::chrono::duration<double>(seconds);
    // The first check comes after `seconds`, later ones every 50 ms, until Stop; a path that is
    // gone or is no FIFO ends the watch without firing.
    while (!wake_.wait_for(hold, wait, [this] { return stopping_; })) {
        struct stat st;
        if (stat(path_.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
        // Succeeds only while a reader has the FIFO open (ENXIO otherwise);
        // closing it at once gives that reader its end of file.
        const int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            // Once set, fired_ stays true; the loop keeps opening, so a reader that blocks again
            // is also released.
            fired_ = true;
            close(fd);
        }
        wait = std::chrono::milliseconds(50);
    }
}
