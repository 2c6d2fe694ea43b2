// Every test process works in a folder of its own: made fresh inside the folder
// it was started in (the area's work folder under CTest), and removed when the
// process ends. Tests that run side by side under `ctest -j` then never read
// each other's files (errorlog.txt, gamelog.txt, save/, crashlogs/ ...). A
// death test's child process, which runs the test program again, works in its
// parent's folder: it belongs to the same test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::filesystem::path make_folder_in(const std::filesystem::path &parent)
{
    std::string pattern = (parent / "test_XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::filesystem::path(buffer.data()) : std::filesystem::path();
}

// Set for the processes the test program starts itself.
constexpr const char *FOLDER_VARIABLE = "DV_TEST_WORKING_FOLDER";

class own_working_folder : public ::testing::Environment {
public:
    void SetUp() override
    {
        // Windows and sound use SDL's dummy drivers in every test process, as
        // CTest's environment list hands over only its first entry here.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        started_in_ = std::filesystem::current_path();
        if (const char *parents = std::getenv(FOLDER_VARIABLE)) {
            std::filesystem::current_path(parents);
            return;
        }
        folder_ = make_folder_in(started_in_);
        // A folder that cannot be written to sends the run to the system's
        // temporary folder instead.
        if (folder_.empty())
            folder_ = make_folder_in(std::filesystem::temp_directory_path());
        ASSERT_FALSE(folder_.empty()) << "no working folder could be made";
        std::filesystem::current_path(folder_);
        setenv(FOLDER_VARIABLE, folder_.c_str(), 1);
    }

    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::current_path(started_in_, ec);
        if (!folder_.empty()) {
            unsetenv(FOLDER_VARIABLE);
            std::filesystem::remove_all(folder_, ec);
        }
    }

private:
    std::filesystem::path started_in_;
    std::filesystem::path folder_;
};

::testing::Environment *const environment = ::testing::AddGlobalTestEnvironment(new own_working_folder);

} // namespace
