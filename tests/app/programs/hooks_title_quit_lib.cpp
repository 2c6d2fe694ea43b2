// A hooks library that plays the first seconds of a run: once the title screen
// is on top it writes "title" to the file named by DVHOOKS_TEST_TITLE_FILE,
// then clicks the title's Quit entry as the player's mouse would, so that the
// program ends through its own quit path. The game's symbols are found in the
// program itself, which exports them.
#include <cstdio>
#include <cstdlib>

#include "core/enabler.h"
#include "render/screen.h"
#include "screens/viewscreen_title.h"
#include "ui/viewscreen.h"

namespace {

bool reported = false;

void report_title()
{
    const char *path = std::getenv("DVHOOKS_TEST_TITLE_FILE");
    if (!path)
        return;
    if (std::FILE *f = std::fopen(path, "w")) {
        std::fputs("title\n", f);
        std::fclose(f);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) void dvhooks_update()
{
    auto *title = dynamic_cast<viewscreen_titlest *>(get_top_screen());
    if (!title || title->state != VIEWSCREEN_RUNNING)
        return;
    if (!reported) {
        report_title();
        reported = true;
    }
    const viewscreen_titlest::layoutst g = title->layout();
    for (size_t k = 0; k < title->menu_entries.size(); ++k) {
        if (title->menu_entries[k] != TITLE_MENU_QUIT)
            continue;
        gps.mouse_column = g.Xc;
        gps.mouse_row = g.Y0 + 3 * int32_t(k) + 1;
        enabler.mouse_in_grid = true;
        enabler.mouse_left_click = true;
    }
}
