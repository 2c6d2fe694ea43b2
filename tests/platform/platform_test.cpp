// The platform layer: tick counts, headless message boxes, library loading by
// absolute path and the file manager opener.
#include <gtest/gtest.h>

#include "platform/dynamic_library.h"
#include "platform/file_manager.h"
#include "platform/message_box.h"
#include "platform/tick.h"
#include "platform/support/scoped_env.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include "test_paths.h"

namespace fs = std::filesystem;

namespace {

fs::path fresh_dir(const std::string &name)
{
    fs::path dir = fs::temp_directory_path() / ("dv_platform_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

} // namespace

TEST(Tick, ThirtyTwoBitFormIsTheLowWordOfTheMonotonicCount)
{
    uint64_t a = get_tick_count64();
    // Read between a and b, so the 32-bit difference cannot exceed the 64-bit one. With t at
    // 0xFFFFFFF0 and b's low word at 0x10 the subtraction still gives 32.
    uint32_t t = get_tick_count();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    uint64_t b = get_tick_count64();
    EXPECT_GE(b - a, 20u);
    EXPECT_LT(b - a, 5000u);
    // Differences taken as unsigned 32-bit stay right across a wrap.
    EXPECT_LE(uint32_t(uint32_t(b) - t), uint32_t(b - a));
}

TEST(MessageBox, HeadlessRunWritesToStandardErrorAndReturnsAtOnce)
{
    scoped_env driver("SDL_VIDEODRIVER", "dummy");
    // Stops the test here if a real box would open, as that could wait for a click.
    ASSERT_TRUE(message_box_is_headless());
    testing::internal::CaptureStderr();
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(show_message_box("FATAL ERROR", "Failed to create directory x: denied"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "FATAL ERROR: Failed to create directory x: denied\n");
}

TEST(MessageBox, AnUnreachableDisplayFallsBackToStandardError)
{
    scoped_env driver("SDL_VIDEODRIVER", "x11");
    scoped_env display("DISPLAY", ":987");
    scoped_env wayland("WAYLAND_DISPLAY", "");
    // Settings that already count as headless would skip the failed attempt to open a box, which
    // is the path wanted here.
    ASSERT_FALSE(message_box_is_headless());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(show_message_box("Fatal error", "Unable to create texture!", message_box_icon::error));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Fatal error: Unable to create texture!\n");
}

TEST(MessageBox, NoDisplayServerIsHeadless)
{
    scoped_env driver("SDL_VIDEODRIVER", "x11");
    scoped_env display("DISPLAY", "");
    scoped_env wayland("WAYLAND_DISPLAY", "");
    EXPECT_TRUE(message_box_is_headless());
}

TEST(DynamicLibrary, LoadsByAbsolutePathOnly)
{
    std::string lib = std::string(DV_BINARY_DIR) + "/test_programs/platform_probe_lib.so";
    std::string error;

    library_handle h = open_library(lib, &error);
    ASSERT_NE(h, nullptr) << error;
    auto answer = reinterpret_cast<int (*)()>(find_library_symbol(h, "dv_probe_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(find_library_symbol(h, "dv_probe_missing"), nullptr);
    close_library(h);

    // A relative path is refused even when it names the same existing file.
    fs::path rel = fs::relative(lib, fs::current_path());
    // Cleared so that text left by an earlier call cannot satisfy the search below.
    error.clear();
    EXPECT_EQ(open_library(rel.string(), &error), nullptr);
    EXPECT_NE(error.find("relative"), std::string::npos) << error;
    EXPECT_EQ(open_library("platform_probe_lib.so", &error), nullptr);
    EXPECT_EQ(open_library("", &error), nullptr);

    error.clear();
    EXPECT_EQ(open_library("/nonexistent/libdvhooks.so", &error), nullptr);
    EXPECT_FALSE(error.empty());

    // Both calls accept a null handle: the lookup finds nothing and the close does nothing
    // harmful.
    EXPECT_EQ(find_library_symbol(nullptr, "dv_probe_answer"), nullptr);
    close_library(nullptr);
}

class FileManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fresh_dir("opener");
        record = dir / "args.txt";
        // A stand-in opener that records each argument on its own line.
        fs::path opener = dir / "xdg-open";
        // The script writes to a temporary name and then renames it, so the record file appears
        // only once it is complete. recorded_args relies on this, because it reads as soon as the
        // file exists.
        std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                              << record.string() << ".tmp'\nmv '" << record.string() << ".tmp' '"
                              << record.string() << "'\n";
        chmod(opener.c_str(), 0755);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string recorded_args()
    {
        // The opener may still be running when the call returns, so this waits up to 300 times 10
        // ms, about 3 seconds. If no record appears the result is an empty string.
        for (int i = 0; i < 300 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir, record;
};

TEST_F(FileManager, OpensTheHoldingFolderWithThePathAsOneArgument)
{
    scoped_env path("PATH", dir.string() + ":/usr/bin:/bin");
    // Blanks, quotes and shell characters must reach the opener untouched.
    fs::path folder = dir / "my saves; rm -rf x $(y) 'q'";
    fs::create_directories(folder);
    // region1 is never created, so the target itself need not exist. The "." must be gone from the
    // folder handed over.
    ASSERT_TRUE(show_in_file_manager((folder / "." / "region1").string()));
    EXPECT_EQ(recorded_args(), folder.string() + "\n");
}

TEST_F(FileManager, MissingOpenerReportsFailure)
{
    // This directory is never created, so the search for an opener finds nothing.
    scoped_env path("PATH", (dir / "empty").string());
    EXPECT_FALSE(show_in_file_manager("/tmp/x"));
    EXPECT_FALSE(show_in_file_manager(""));
}
