// Preloaded into the media tests run under Valgrind (`make valgrind-media`).
//
// Debian's libhwy, which FFmpeg loads through libjxl, measures its timer's
// resolution with RDTSCP while it loads. Valgrind 3.19 runs RDTSCP only on a
// processor that announces it, and some virtual machines do not, so the
// program dies with an illegal instruction before main. libhwy calls this
// function through its own symbol table, so a definition loaded first takes
// its place; the value (one nanosecond) is never used by what the tests run.

namespace hwy::platform {

double TimerResolution() { return 1e-9; }

}  // namespace hwy::platform
