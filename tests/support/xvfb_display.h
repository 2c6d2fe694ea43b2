#pragma once
// A private X server (Xvfb) for tests that need a real window system: message
// boxes that wait for a click, or the game's window drawn as a player sees it.
// When Xvfb is not installed the display stays empty and the test skips.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

class xvfb_display {
public:
    xvfb_display()
    {
        const std::string server = find_xvfb();
        if (server.empty())
            return;
        // A display number unlikely to be in use, different per process.
        for (int attempt = 0; attempt < 20 && name_.empty(); ++attempt) {
            const int number = 100 + int((getpid() + attempt * 7919) % 800);
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
            if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(number) + "-lock"))
                continue;
            const std::string display = ":" + std::to_string(number);
            pid_ = fork();
            if (pid_ == 0) {
                execl(server.c_str(), server.c_str(), display.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
                      "tcp", static_cast<char *>(nullptr));
                _exit(127);
            }
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (std::chrono::steady_clock::now() < until && !std::filesystem::exists(socket)) {
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (pid_ > 0 && std::filesystem::exists(socket))
                name_ = display;
            else
                stop();
        }
    }
    ~xvfb_display() { stop(); }
    xvfb_display(const xvfb_display &) = delete;
    xvfb_display &operator=(const xvfb_display &) = delete;

    // ":N", or empty when no server could be started.
    const std::string &name() const { return name_; }

private:
    static std::string find_xvfb()
    {
        const char *path = std::getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        size_t start = 0;
        while (start <= dirs.size()) {
            const size_t end = dirs.find(':', start);
            const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / "Xvfb";
            if (access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        return {};
    }
    void stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string name_;
};
