#pragma once

// Test kit: a disk that is full for a while. Header-only, like TempAppRoot.

#include <csignal>
#include <sys/resource.h>

namespace fnd::testing {

// While it lives, no write to a regular file reaches past `bytes` from the
// file's start: the write fails (EFBIG) as it would on a full disk. It
// lowers the process's file-size limit (RLIMIT_FSIZE, which needs no
// privileges) and ignores the signal that limit sends; both come back on
// destruction. Writes to pipes and terminals are not affected; a test's own
// output to a file would be, so tests collect results inside and check
// them after.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes = 0) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

}  // namespace fnd::testing
