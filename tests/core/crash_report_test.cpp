// Runs the crashing test program in a fresh folder and reads the report it leaves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

// What one run of the crashing program left behind. The status is the raw wait status, so it has
// to be decoded with WIFSIGNALED, WIFEXITED and their partners. When finished is false the helper
// killed the child itself, and the status then tells of that SIGKILL and not of the program.
struct child_result {
    int status = 0;
    bool finished = false;
    double seconds = 0;
    std::vector<std::string> reports; // the text of each file in crashlogs/
};

std::string read_file(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Forks, makes the fresh folder the child's working folder and starts the program there with the
// mode as its only argument. The parent then polls for the end, collects the files from crashlogs/
// and removes the folder before returning, so the result holds the report texts and not their
// paths.
child_result run_crash_program(const std::string &mode)
{
    static int run = 0;
    // The process id keeps test processes running side by side apart, and the counter keeps the
    // runs within one process apart.
    fs::path dir = fs::temp_directory_path() /
                   ("dv_crash_" + std::to_string(getpid()) + "_" + std::to_string(run++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string program = std::string(DV_BINARY_DIR) + "/test_programs/crash_segv";

    child_result r;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        // The child leaves with _exit, which skips the exit handlers and buffered output it
        // inherited from the test process. The codes 120 and 121 match neither of the exit
        // statuses the tests accept, 0 and 1.
        if (chdir(dir.c_str()) != 0)
            _exit(120);
        execl(program.c_str(), program.c_str(), mode.c_str(), static_cast<char *>(nullptr));
        _exit(121);
    }
    // A hung child fails the test instead of hanging the suite.
    for (int i = 0; i < 3000; ++i) {
        // With WNOHANG the call returns 0 while the child still runs. 3000 rounds of 10 ms give it
        // roughly 30 seconds.
        if (waitpid(pid, &r.status, WNOHANG) == pid) {
            r.finished = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!r.finished) {
        kill(pid, SIGKILL);
        // This wait may block, because SIGKILL cannot be caught; it reaps the child so that no
        // zombie stays behind.
        waitpid(pid, &r.status, 0);
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (fs::exists(dir / "crashlogs"))
        for (const auto &entry : fs::directory_iterator(dir / "crashlogs")) {
            std::string name = entry.path().filename().string();
            EXPECT_EQ(name.rfind("crash_", 0), 0u) << name;
            // Only the length is compared, so the date in the sample name does not matter: 6
            // characters of prefix, 19 of time stamp and 4 of extension make 29.
            EXPECT_EQ(name.size(), std::string("crash_2026-01-01-00-00-00.txt").size()) << name;
            r.reports.push_back(read_file(entry.path()));
        }
    fs::remove_all(dir);
    return r;
}

// A child that had to be killed for running too long does not count, whatever signal its status
// shows.
bool died_of(const child_result &r, int sig)
{
    return r.finished && WIFSIGNALED(r.status) && WTERMSIG(r.status) == sig;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The context the program pushes: the unit-move phase, then unit #42 named Urist
// in the lines of the writer the program registered for units.
const char *const program_context = "\nAdvancing unit moves\n\n\nUnit #42\nUrist\n\n";

bool ends_with(const std::string &text, const std::string &tail)
{
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

TEST(CrashReport, SegvWritesHeaderSignalStackAndContextThenDiesOfTheSignal)
{
    child_result r = run_crash_program("segv");
    EXPECT_TRUE(died_of(r, SIGSEGV)) << "status " << r.status;
    // Fatal on purpose, since the next line reads the first report.
    ASSERT_EQ(r.reports.size(), 1u);
    const std::string &report = r.reports[0];
    std::vector<std::string> lines = lines_of(report);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Crashed before main menu. Yikes!");
    EXPECT_EQ(lines[1], "Received signal 11 SIGSEGV");
    // The stack: frames of the program itself, among them its main routine.
    EXPECT_NE(report.find("crash_segv("), std::string::npos) << report;
    EXPECT_NE(report.find("main+"), std::string::npos) << report;
    EXPECT_TRUE(ends_with(report, program_context)) << report;
}

TEST(CrashReport, NormalExitWritesNoReportAndEndsPromptly)
{
    child_result r = run_crash_program("exit");
    ASSERT_TRUE(r.finished);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.status;
    EXPECT_TRUE(r.reports.empty());
    // Well under the helper's 30 second limit, so an exit that is merely slow fails here as well.
    EXPECT_LT(r.seconds, 5.0);
}

TEST(CrashReport, HowTheProgramDiesDecidesTheSignalLineAndExit)
{
    struct row {
        const char *mode;
        int dies_of;        // 0: exits with status 1
        const char *line_1; // second line of the report; null when no signal line
    };
    const row rows[] = {
        {"abort", SIGABRT, "Received signal 6 SIGABRT"},
        {"ill", SIGILL, "Received signal 4 SIGILL"},
        {"overflow", SIGSEGV, "Received signal 11 SIGSEGV"}, // reported from the alternate stack
        {"terminate", 0, nullptr},
    };
    for (const row &c : rows) {
        SCOPED_TRACE(c.mode);
        child_result r = run_crash_program(c.mode);
        if (c.dies_of) {
            EXPECT_TRUE(died_of(r, c.dies_of)) << r.status;
        } else {
            EXPECT_TRUE(r.finished && WIFEXITED(r.status) && WEXITSTATUS(r.status) == 1) << r.status;
        }
        ASSERT_EQ(r.reports.size(), 1u);
        std::vector<std::string> lines = lines_of(r.reports[0]);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Crashed before main menu. Yikes!");
        if (c.line_1) {
            EXPECT_EQ(lines[1], c.line_1);
        } else {
            // An uncaught exception raises no signal line, so the phrase must be missing from the
            // whole report and not just from its second line.
            EXPECT_EQ(r.reports[0].find("Received signal "), std::string::npos);
        }
        EXPECT_TRUE(ends_with(r.reports[0], program_context)) << r.reports[0];
    }
}

TEST(CrashReport, VersionHeaderReplacesTheStartHeader)
{
    child_result r = run_crash_program("version");
    ASSERT_EQ(r.reports.size(), 1u);
    EXPECT_EQ(lines_of(r.reports[0]).at(0), "Keepstead mode Version 53.14");
}

TEST(CrashReport, TwoThreadsCrashingAtOnceGiveOneReportWithTheCrashingThreadsContext)
{
    child_result r = run_crash_program("two");
    EXPECT_TRUE(died_of(r, SIGSEGV)) << r.status;
    ASSERT_EQ(r.reports.size(), 1u);
    const std::string &report = r.reports[0];
    // Exactly one of the two threads' phases, and nothing of the main thread's.
    bool seasons = report.find("\nAdvancing seasons\n") != std::string::npos;
    bool armies = report.find("\nAdvancing armies\n") != std::string::npos;
    // Comparing two bools for inequality acts as an exclusive or: it fails when both phases appear
    // and when neither does.
    EXPECT_NE(seasons, armies) << report;
    // Context stacks belong to their threads, so the unit pushed by the main thread must not show
    // up in a worker's report.
    EXPECT_EQ(report.find("Unit #42"), std::string::npos) << report;
    EXPECT_TRUE(ends_with(report, seasons ? "\nAdvancing seasons\n\n" : "\nAdvancing armies\n\n")) << report;
}

TEST(CrashReport, AReportThreadThatNeverFinishesDoesNotHangTheProcess)
{
    child_result r = run_crash_program("hang");
    EXPECT_TRUE(died_of(r, SIGSEGV)) << r.status;
    EXPECT_LT(r.seconds, 5.0);
    ASSERT_EQ(r.reports.size(), 1u); // the part written before the detail writer
    EXPECT_NE(r.reports[0].find("Received signal 11 SIGSEGV"), std::string::npos);
}
