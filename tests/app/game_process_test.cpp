// The built game as a process: started headless, it runs until a stop signal
// ends it in order with status 0 and no crash report; a video driver that cannot
// start ends it with a non-zero status and a message on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/support/services_fixtures.h"
#include "support/xvfb_display.h"
#include "test_paths.h"

namespace {

const std::string game_path = DV_BINARY_DIR "/delvenhall";

struct child_process {
    pid_t pid = -1;
};

// Starts the game in `work` with a private per-user folder and the given video
// driver; standard error goes to work/stderr.txt.
child_process start_game(const std::filesystem::path &work, const std::string &video_driver,
                         const std::string &program = game_path, const std::string &display = "",
                         std::vector<std::string> args = {})
{
    // Everything the child needs is made before the fork, so that it makes only
    // plain system calls afterwards.
    const std::string err = (work / "stderr.txt").string();
    std::vector<std::string> env = {
        "SDL_VIDEODRIVER=" + video_driver,
        "SDL_AUDIODRIVER=dummy",
        "XDG_DATA_HOME=" + (work / "xdg").string(),
        "DVHOOKS_TEST_COUNT_FILE=" + (work / "dvhooks_event_calls.txt").string(),
        "DVHOOKS_TEST_TITLE_FILE=" + (work / "title_reached.txt").string(),
        "DVHOOKS_TEST_RESULT_FILE=" + (work / "hook_result.txt").string(),
        "DVHOOKS_TEST_SHOT_FILE=" + (work / "screenshot.bmp").string(),
    };
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "SDL_VIDEODRIVER" && name != "SDL_AUDIODRIVER" && name != "XDG_DATA_HOME" &&
            !(name == "DISPLAY" && !display.empty()))
            env.push_back(entry);
    }
    if (!display.empty()) {
        env.push_back("DISPLAY=" + display);
        // The software renderer keeps the drawn frame readable after it is shown.
        env.push_back("SDL_RENDER_DRIVER=software");
    }
    std::vector<char *> envp;
    for (auto &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char> program_path(program.begin(), program.end());
    program_path.push_back('\0');
    std::vector<char *> argv = {program_path.data()};
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    child_process child;
    child.pid = fork();
    if (child.pid == 0) {
        if (chdir(work.c_str()) != 0)
            _exit(127);
        int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 2);
            close(fd);
        }
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0)
            dup2(devnull, 1);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return child;
}

// The exit status, or -1 when the process did not end in time (it is then killed).
int wait_for_exit(pid_t pid, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

bool folder_has_entries(const std::filesystem::path &p)
{
    std::error_code ec;
    return std::filesystem::is_directory(p, ec) && !std::filesystem::is_empty(p, ec);
}

class GameProcess : public ::testing::TestWithParam<int> {};

TEST_P(GameProcess, StopSignalEndsTheGameInOrder)
{
    scratch_folder work;
    child_process child = start_game(work.path(), "dummy");
    ASSERT_GT(child.pid, 0);

    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, WNOHANG), 0)
        << "the game ended by itself: " << read_text_file(work.path() / "stderr.txt");

    kill(child.pid, GetParam());
    EXPECT_EQ(wait_for_exit(child.pid, std::chrono::seconds(10)), 0)
        << read_text_file(work.path() / "stderr.txt");
    EXPECT_FALSE(folder_has_entries(work.path() / "crashlogs"));
}

INSTANTIATE_TEST_SUITE_P(Signals, GameProcess, ::testing::Values(SIGTERM, SIGINT));

// An install folder of our own (the program, its data and the given hooks
// library) and a working folder beside it.
struct hooked_install {
    scratch_folder base;
    std::filesystem::path install = base.path() / "install";
    std::filesystem::path work = base.path() / "work";

    explicit hooked_install(const char *library)
    {
        std::filesystem::create_directories(install);
        std::filesystem::create_directories(work);
        std::filesystem::copy_file(game_path, install / "delvenhall");
        std::filesystem::copy_file(std::string(DV_BINARY_DIR "/test_programs/") + library, install / "libdvhooks.so");
        std::filesystem::create_directory_symlink(DV_SOURCE_DIR "/data", install / "data");
    }
    child_process start() const { return start_game(work, "dummy", (install / "delvenhall").string()); }
    child_process start_on(const std::string &display) const
    {
        return start_game(work, "x11", (install / "delvenhall").string(), display);
    }
};

TEST(GameProcessStart, HooksLibraryBesideTheProgramIsLoadedAndCalled)
{
    hooked_install game("hooks_event_only_lib.so");
    const auto &work = game.work;
    child_process child = game.start();
    ASSERT_GT(child.pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(child.pid, SIGTERM);
    EXPECT_EQ(wait_for_exit(child.pid, std::chrono::seconds(10)), 0) << read_text_file(work / "stderr.txt");

    // The library consumed every event it saw, and the game still ran and ended in order.
    const std::string calls = read_text_file(work / "dvhooks_event_calls.txt");
    ASSERT_FALSE(calls.empty());
    EXPECT_GT(std::stoi(calls), 0);
}

// The game's own crash report: its header, the signal and the phase that the
// crashing thread had announced.
TEST(GameProcessStart, SegvWritesACrashReportWithThePhase)
{
    hooked_install game("hooks_crash_lib.so");
    const auto &work = game.work;
    child_process child = game.start();
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(wait_for_exit(child.pid, std::chrono::seconds(20)), 128 + SIGSEGV)
        << read_text_file(work / "stderr.txt");

    ASSERT_TRUE(folder_has_entries(work / "crashlogs"));
    const auto report_path = std::filesystem::directory_iterator(work / "crashlogs")->path();
    const std::string report = read_text_file(report_path);
    EXPECT_EQ(report.rfind(" Version 53.14\nReceived signal 11 SIGSEGV\n", 0), 0u) << report;
    const std::string context = "\nAdvancing seasons\n\n";
    ASSERT_GE(report.size(), context.size());
    EXPECT_EQ(report.substr(report.size() - context.size()), context) << report;
}

// A run goes from the loading screen to the title within five seconds, and the
// title's Quit ends the program with status 0.
TEST(GameProcessStart, ReachesTheTitleAndQuitEndsTheProgram)
{
    hooked_install game("hooks_title_quit_lib.so");
    const auto started = std::chrono::steady_clock::now();
    child_process child = game.start();
    ASSERT_GT(child.pid, 0);
    const std::filesystem::path reached = game.work / "title_reached.txt";
    while (!std::filesystem::exists(reached) && std::chrono::steady_clock::now() - started < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(std::filesystem::exists(reached)) << read_text_file(game.work / "stderr.txt");
    EXPECT_EQ(wait_for_exit(child.pid, std::chrono::seconds(10)), 0) << read_text_file(game.work / "stderr.txt");
    EXPECT_FALSE(folder_has_entries(game.work / "crashlogs"));
}

// The real window under a private X server: the settings window's Video tab,
// read back from a screenshot, has no text over any box border.
TEST(GameProcessStart, SettingsWindowScreenshotHasNoCaptionOverABorder)
{
    xvfb_display x;
    if (x.name().empty())
        GTEST_SKIP() << "Xvfb is not installed (deps.sh installs it)";
    hooked_install game("hooks_settings_screenshot_lib.so");
    child_process child = game.start_on(x.name());
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(wait_for_exit(child.pid, std::chrono::seconds(60)), 0) << read_text_file(game.work / "stderr.txt");
    EXPECT_TRUE(std::filesystem::exists(game.work / "screenshot.bmp"));
    EXPECT_EQ(read_text_file(game.work / "hook_result.txt"), "ok\n");
}

// The real window under a private X server: the world creation screen shows
// the drawn world map of a pocket world it has just made.
TEST(GameProcessStart, WorldCreationScreenshotShowsTheDrawnMap)
{
    xvfb_display x;
    if (x.name().empty())
        GTEST_SKIP() << "Xvfb is not installed (deps.sh installs it)";
    hooked_install game("hooks_world_creation_screenshot_lib.so");
    child_process child = game.start_on(x.name());
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(wait_for_exit(child.pid, std::chrono::seconds(120)), 0) << read_text_file(game.work / "stderr.txt");
    EXPECT_TRUE(std::filesystem::exists(game.work / "screenshot.bmp"));
    EXPECT_EQ(read_text_file(game.work / "hook_result.txt"), "ok\n");
}

// The program copied alone into a folder of its own, without its data.
struct install_without_data {
    scratch_folder base;
    std::filesystem::path install = base.path() / "install";
    std::filesystem::path work = base.path() / "work";
    install_without_data()
    {
        std::filesystem::create_directories(install);
        std::filesystem::create_directories(work);
        std::filesystem::copy_file(game_path, install / "delvenhall");
    }
};

TEST(GameProcessStart, MissingDataFolderIsNamedAndEndsWithAnErrorStatus)
{
    install_without_data game;
    child_process child = start_game(game.work, "dummy", (game.install / "delvenhall").string());
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(wait_for_exit(child.pid, std::chrono::seconds(10)), 1);
    const std::string err = read_text_file(game.work / "stderr.txt");
    EXPECT_NE(err.find("data folder not found: looked in " + (game.install / "data").string()), std::string::npos)
        << err;
    EXPECT_FALSE(folder_has_entries(game.work / "crashlogs"));
}

// With a real display the start-up message waits for a click; a stop signal
// still ends the program, in order, while it waits.
TEST_P(GameProcess, StopSignalEndsTheGameWhileAStartUpMessageWaits)
{
    xvfb_display x;
    if (x.name().empty())
        GTEST_SKIP() << "Xvfb is not installed (deps.sh installs it)";
    install_without_data game;
    child_process child = start_game(game.work, "x11", (game.install / "delvenhall").string(), x.name());
    ASSERT_GT(child.pid, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    int status = 0;
    ASSERT_EQ(waitpid(child.pid, &status, WNOHANG), 0)
        << "the message did not wait: " << read_text_file(game.work / "stderr.txt");
    kill(child.pid, GetParam());
    EXPECT_EQ(wait_for_exit(child.pid, std::chrono::seconds(10)), 0) << read_text_file(game.work / "stderr.txt");
}

TEST(GameProcessStart, VideoThatCannotStartEndsWithAnErrorStatus)
{
    scratch_folder work;
    child_process child = start_game(work.path(), "no_such_video_driver");
    ASSERT_GT(child.pid, 0);
    const int status = wait_for_exit(child.pid, std::chrono::seconds(10));
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1);
    EXPECT_NE(read_text_file(work.path() / "stderr.txt").find("SDL initialization failure"), std::string::npos);
}

TEST(GameProcessStart, GenOptionGeneratesAPocketWorldAndExportsIt)
{
    scratch_folder work;
    child_process child =
        start_game(work.path(), "dummy", game_path, "", {"-gen", "5", "12345", "POCKET ISLAND"});
    ASSERT_GT(child.pid, 0);
    ASSERT_EQ(wait_for_exit(child.pid, std::chrono::seconds(120)), 0) << read_text_file(work.path() / "stderr.txt");
    std::filesystem::path map, text;
    for (const auto &entry : std::filesystem::directory_iterator(work.path())) {
        const std::string name = entry.path().filename().string();
        if (name.find("-world_map.bmp") != std::string::npos)
            map = entry.path();
        if (name.find("-world_gen_param.txt") != std::string::npos)
            text = entry.path();
    }
    ASSERT_FALSE(map.empty());
    ASSERT_FALSE(text.empty());
    EXPECT_GT(std::filesystem::file_size(map), 54u + 17u * 17u * 3u);
    const std::string params = read_text_file(text);
    EXPECT_NE(params.find("[TITLE:POCKET ISLAND]"), std::string::npos) << params;
    EXPECT_NE(params.find("[DIM:17:17]"), std::string::npos);
    EXPECT_NE(params.find("[SEED:12345]"), std::string::npos);
    const std::string log = read_text_file(work.path() / "gamelog.txt");
    EXPECT_NE(log.find("Command Line: World exported."), std::string::npos)
        << log << read_text_file(work.path() / "errorlog.txt");
}

TEST(GameProcessStart, GenOptionWithAnUnknownSetEndsWithOneErrorLine)
{
    scratch_folder work;
    child_process child = start_game(work.path(), "dummy", game_path, "", {"-gen", "5", "RANDOM", "NO SUCH SET"});
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(wait_for_exit(child.pid, std::chrono::seconds(30)), 1);
    EXPECT_EQ(read_text_file(work.path() / "stderr.txt"),
              "Command Line: World generation parameter set NO SUCH SET not found.\n");
}

} // namespace
