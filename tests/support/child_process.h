#pragma once
// A program started in the background with its arguments as bytes (no
// shell), so that a test can act on it while it runs: wait for a sign of
// its progress, send it a signal, and read what it printed and the memory
// it held when it ends.

#include "support/temp_dir.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace senki::testing {

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments)
    {
        outputFile_ = scratchFile();
        errorFile_ = scratchFile();
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile_.c_str(), O_WRONLY | O_TRUNC, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile_.c_str(), O_WRONLY | O_TRUNC, 0);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ChildProcess()
    {
        if (pid_ > 0 && exitCode_ < 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        std::remove(outputFile_.c_str());
        std::remove(errorFile_.c_str());
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The program has a handler of its own for the signal (its SigCgt mask
    // in /proc says so).
    bool catchesSignal(int number) const
    {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0)
                return (std::stoull(line.substr(7), nullptr, 16) >> (number - 1)) & 1;
        return false;
    }
    void signal(int number) const { ::kill(pid_, number); }

    // Polls `condition` until it holds (true) or the program ends or
    // `limit` passes (false).
    bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(30))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (condition())
                return true;
            if (ended())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Waits for the end; the exit status as a shell tells it (128 + the
    // signal for a program that a signal ended).
    int wait()
    {
        while (exitCode_ < 0) {
            int status = 0;
            if (::wait4(pid_, &status, 0, &usage_) < 0)
                return -1;
            record(status);
        }
        return exitCode_;
    }

    std::string output() const { return fileBytes(outputFile_); }
    std::string errorOutput() const { return fileBytes(errorFile_); }
    // The most memory the program held at once, once it has ended.
    long peakResidentKilobytes() const { return usage_.ru_maxrss; }

private:
    static std::string scratchFile()
    {
        char pattern[] = "/tmp/senki-test-child-XXXXXX";
        const int fd = ::mkstemp(pattern);
        if (fd >= 0)
            ::close(fd);
        return pattern;
    }

    bool ended()
    {
        int status = 0;
        if (exitCode_ < 0 && ::wait4(pid_, &status, WNOHANG, &usage_) == pid_)
            record(status);
        return exitCode_ >= 0;
    }
    void record(int status)
    {
        if (WIFEXITED(status))
            exitCode_ = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            exitCode_ = 128 + WTERMSIG(status);
    }

    pid_t pid_ = -1;
    int exitCode_ = -1;
    rusage usage_{};
    std::string outputFile_;
    std::string errorFile_;
};

}  // namespace senki::testing
