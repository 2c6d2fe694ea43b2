// The built game started from an install folder whose art lacks one start-up
// sheet: it must say which file is missing and end with status 1 instead of
// waiting on a warning window that can never be drawn.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/support/scratch_folder.h"
#include "test_paths.h"

namespace fs = std::filesystem;

TEST(GameStartup, MissingInterfaceSheetEndsWithStatusOne)
{
    const fs::path game = fs::path(DV_BINARY_DIR) / "delvenhall";
    if (!fs::exists(game))
        GTEST_SKIP() << "the game is not built";
    scratch_folder dir;
    const fs::path install = dir.path() / "install";
    fs::create_directories(install / "data" / "art");
    // The copy's own folder is its install folder.
    fs::copy_file(game, install / "delvenhall");
    const fs::path source_data = fs::path(DV_SOURCE_DIR) / "data";
    for (const auto &entry : fs::directory_iterator(source_data))
        if (entry.path().filename() != "art")
            fs::create_directory_symlink(entry.path(), install / "data" / entry.path().filename());
    for (const auto &entry : fs::directory_iterator(source_data / "art"))
        if (entry.path().filename() != "border.png")
            fs::create_symlink(entry.path(), install / "data" / "art" / entry.path().filename());

    const std::string err = dir.file("stderr.txt");
    std::ostringstream cmd;
    cmd << "cd '" << install.string() << "' && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"
        << " HOME='" << dir.path().string() << "' XDG_DATA_HOME='" << dir.path().string()
        << "/user' timeout 30 ./delvenhall > /dev/null 2> '" << err << "'";
    int status = std::system(cmd.str().c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(err);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Not found: data/art/border.png"), std::string::npos) << text;
}
