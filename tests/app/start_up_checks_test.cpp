// Start-up checks that name what is wrong: a window larger than the display
// and a data folder that is not where the program looks for it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/engine_main.h"
#include "core/support/services_fixtures.h"

namespace {

TEST(StartUpChecks, AWindowLargerThanTheDisplayShrinksToFitWithALine)
{
    scratch_working_folder cwd;
    struct casest {
        int32_t width, height, display_width, display_height;
        bool shrinks;
        int32_t fitted_width, fitted_height;
        const char *line;
    };
    const casest cases[] = {
        {1280, 800, 1920, 1040, false, 1280, 800, ""},
        {3000, 800, 1920, 1040, true, 1920, 800,
         "WINDOWEDX:3000 larger than the display (1920 x 1040); the window opens at 1920 x 800.\n"},
        {3000, 2000, 1920, 1040, true, 1920, 1040,
         "WINDOWEDX:3000 and WINDOWEDY:2000 larger than the display (1920 x 1040); the window opens at 1920 x "
         "1040.\n"},
        {1280, 2000, 1920, 1040, true, 1280, 1040,
         "WINDOWEDY:2000 larger than the display (1920 x 1040); the window opens at 1280 x 1040.\n"},
        // A display that reports no size leaves the window as it is.
        {3000, 2000, 0, 0, false, 3000, 2000, ""},
    };
    for (const casest &c : cases) {
        std::filesystem::remove(cwd.file("errorlog.txt"));
        int32_t w = c.width, h = c.height;
        EXPECT_EQ(fit_window_to_display(w, h, c.display_width, c.display_height), c.shrinks);
        EXPECT_EQ(w, c.fitted_width);
        EXPECT_EQ(h, c.fitted_height);
        EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")), c.line);
    }
}

TEST(StartUpChecks, AMissingDataFolderIsNamedWithThePathLookedIn)
{
    scratch_roots roots;
    EXPECT_EQ(missing_data_folder_message(),
              "data folder not found: looked in " + (roots.install() / "data").string() +
                  ". Start the game from the folder it was installed in, or install it again.");
    std::filesystem::create_directories(roots.install() / "data");
    EXPECT_EQ(missing_data_folder_message(), "");
}

} // namespace
