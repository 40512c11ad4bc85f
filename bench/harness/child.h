// A program started by the benchmark: its start time, its voluntary context switches while it
// runs and, once it has ended, its exit status and peak resident memory from the kernel.
#pragma once

#include "x_display.h"

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace norvane::bench {

struct Exit {
    bool exited = false; // ended by itself, not killed
    int status = 0;
    long peakRssKiB = 0; // ru_maxrss
};

class Child {
public:
    // Starts `command` (the program and its arguments) on the X server (QT_QPA_PLATFORM=xcb
    // whatever the caller's environment says).
    explicit Child(const std::vector<std::string>& command);
    ~Child(); // kills the program if it is still running
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t Pid() const { return m_pid; }
    Clock::time_point Started() const { return m_started; }
    bool Running();
    // Sends `signal` to the program.
    void Signal(int signal) const;

    // Waits for the end until `timeout`, then kills the program.
    Exit Wait(std::chrono::milliseconds timeout);

    // Voluntary context switches (a thread went to sleep and was woken again) of every thread,
    // by thread name.
    std::map<std::string, long> WakeUps() const;
    // Time the program's threads have spent on a processor so far, in milliseconds
    // (/proc/PID/task/*/schedstat: exact to the nanosecond, whatever the load).
    double CpuMs() const;

private:
    pid_t m_pid = -1;
    Clock::time_point m_started;
    bool m_reaped = false;
};

long Sum(const std::map<std::string, long>& byThread);

} // namespace norvane::bench
