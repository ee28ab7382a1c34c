/* A test helper, preloaded into the application: the wall clock and the
 * monotonic clocks read as if they had been set to QV_SHIFTED_NOW (seconds
 * since 1970, negative for a date before it) when the process started, and
 * run on from there, as a time-faking tool sets them. Waits the kernel times
 * by absolute monotonic dates are not shifted; relative waits (poll) are. */
#define _GNU_SOURCE
#include <stdlib.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

static long long shiftNanoseconds(void) {
    static int ready = 0;
    static long long shift = 0;
    if (!ready) {
        ready = 1;
        const char* target = getenv("QV_SHIFTED_NOW");
        if (target != NULL) {
            struct timespec now;
            syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
            shift = (atoll(target) - (long long)now.tv_sec) * 1000000000LL;
        }
    }
    return shift;
}

static int isShifted(clockid_t clock) {
    return clock == CLOCK_REALTIME || clock == CLOCK_REALTIME_COARSE || clock == CLOCK_MONOTONIC ||
           clock == CLOCK_MONOTONIC_COARSE || clock == CLOCK_MONOTONIC_RAW || clock == CLOCK_BOOTTIME;
}

int clock_gettime(clockid_t clock, struct timespec* time) {
    const int result = (int)syscall(SYS_clock_gettime, clock, time);
    if (result == 0 && isShifted(clock)) {
        long long ns = (long long)time->tv_sec * 1000000000LL + time->tv_nsec + shiftNanoseconds();
        time->tv_sec = (time_t)(ns / 1000000000LL);
        time->tv_nsec = (long)(ns % 1000000000LL);
        if (time->tv_nsec < 0) {
            time->tv_nsec += 1000000000L;
            time->tv_sec -= 1;
        }
    }
    return result;
}

int gettimeofday(struct timeval* time, void* zone) {
    (void)zone;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (time != NULL) {
        time->tv_sec = now.tv_sec;
        time->tv_usec = now.tv_nsec / 1000;
    }
    return 0;
}

time_t time(time_t* out) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (out != NULL) *out = now.tv_sec;
    return now.tv_sec;
}
