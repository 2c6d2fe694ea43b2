#include "platform/file_manager.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

extern char **environ;

bool show_in_file_manager(const std::string &item_path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path item = fs::absolute(fs::path(item_path), ec);
    if (ec || item_path.empty())
        return false;
    item = item.lexically_normal();
    if (!item.has_filename() && item.has_parent_path())
        item = item.parent_path(); // "/a/b/" names the folder b itself
    // An absolute path always starts with "/", so the opener cannot mistake it
    // for one of its options.
    std::string folder = item.has_parent_path() ? item.parent_path().string() : item.string();

    std::string program = "xdg-open";
    char *argv[] = {program.data(), folder.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reap the opener in the background so it neither blocks the caller nor
    // stays behind as a zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
