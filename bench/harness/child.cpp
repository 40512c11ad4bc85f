/*
 * Runs a benchmarked program in a forked child and reads its activity from /proc while it lives.
 * Running, WakeUps and CpuMs only look at the process; Wait reaps it and takes its exit status and
 * resource usage, so /proc readings must come before Wait. Once reaped, Signal and the destructor
 * do nothing.
 */
#include "child.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace norvane::bench {

Child::Child(const std::vector<std::string>& command) {
    // The pointers point into `command`'s strings, which outlive execvp, and argv ends with the
    // null pointer that execvp needs.
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    m_started = Clock::now();
    m_pid = fork();
    if (m_pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (m_pid == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // What the programs print (the sound system's complaints on a machine without a sound
        // card, say) is no part of the measurement.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; _exit skips the parent's exit handlers and buffered
        // output copied by fork.
        _exit(127);
    }
}

Child::~Child() {
    // A child never waited for is killed and reaped here, so no zombie outlives the object.
    if (!m_reaped) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void Child::Signal(int signal) const {
    if (!m_reaped) {
        kill(m_pid, signal);
    }
}

bool Child::Running() {
    if (m_reaped) {
        return false;
    }
    // WNOWAIT: look without reaping, so that Wait() still gets the resource usage.
    siginfo_t info{};
    // With WNOHANG, waitid returns 0 and leaves si_pid zero while the child still runs; a nonzero
    // si_pid means it has ended but awaits reaping.
    return waitid(P_PID, static_cast<id_t>(m_pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == 0;
}

Exit Child::Wait(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    Exit result;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(m_pid, &status, WNOHANG, &usage);
        if (done == m_pid) {
            break;
        }
        if (Clock::now() >= deadline) {
            // On timeout, the blocking wait4 after SIGKILL still reaps the child and fills
            // `usage`; the result then has exited false and status -1.
            kill(m_pid, SIGKILL);
            wait4(m_pid, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    m_reaped = true;
    result.exited = WIFEXITED(status);
    result.status = result.exited ? WEXITSTATUS(status) : -1;
    result.peakRssKiB = usage.ru_maxrss;
    return result;
}

std::map<std::string, long> Child::WakeUps() const {
    std::map<std::string, long> byThread;
    namespace fs = std::filesystem;
    std::error_code error;
    // With the error_code overload, a vanished process gives an empty map rather than an
    // exception; threads sharing a name are summed together.
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(m_pid) + "/task", error)) {
        std::string name;
        std::ifstream comm(task.path() / "comm");
        std::getline(comm, name);
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            const std::string key = "voluntary_ctxt_switches:";
            if (line.rfind(key, 0) == 0) {
                byThread[name] += std::stol(line.substr(key.size()));
            }
        }
    }
    return byThread;
}

double Child::CpuMs() const {
    namespace fs = std::filesystem;
    std::error_code error;
    double ns = 0;
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(m_pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        double onCpu = 0;
        // The first schedstat field is time on CPU in nanoseconds, so 2500000 becomes 2.5 ms.
        if (schedstat >> onCpu) {
            ns += onCpu;
        }
    }
    return ns / 1e6;
}

long Sum(const std::map<std::string, long>& byThread) {
    long total = 0;
    for (const auto& [name, count] : byThread) {
        total += count;
    }
    return total;
}

} // namespace norvane::bench
