/*
 * Draws the load screen's progress from the screen's stage and the definition loader's counters.
 * draw_load_display turns those counters into one progress number, has load_bar_layout place and
 * fill the bar, then prints the title and one label relative to the bar's row. The label comes
 * from one of two tables: by load stage in general, or by loader step while definitions are being
 * read. The layout and label functions only compute from their arguments and the constant tables.
 */
#include "persist/load/load_display.h"

#include <algorithm>

#include "core/init.h"
#include "defs/loading/object_loader.h"
#include "persist/mod_check.h"
#include "persist/progress_display.h"
#include "persist/records/raw_characterisation.h"
#include "persist/save_screens.h"
#include "render/screen.h"
#include "world/world.h"

namespace {

// Indexed directly by load stage, so an entry's position is its meaning: inserting or removing one
// shifts every later label. The null entry makes load_stage_label return null for stage 1, and no
// label is then printed.
constexpr const char *LOAD_LABELS[] = {
    "Opening file...", nullptr, "Allocating space...", "Loading items...", "Loading units...", "Loading jobs...",
    "Loading schedules...", "Loading projectiles...", "Loading buildings...", "Loading machines...",
    "Loading flow guides...", "Loading effects...", "Loading entities...", "Loading local animal populations...",
    "Loading events...", "Loading mandates...", "Loading work quotas...", "Loading world events...",
    "Loading coin information...", "Loading squads...", "Loading formations...", "Loading activities...",
    "Loading interactions...", "Loading written content...", "Loading identities...", "Loading incidents...",
    "Loading crimes...", "Loading vehicles...", "Loading armies...", "Loading army controllers...",
    "Loading tracking information...", "Loading cultural identities...", "Loading agreements...",
    "Loading art forms...", "Loading occupations...", "Loading belief systems...", "Loading image sets...",
    "Loading divination sets...", "Loading announcements...", "Loading keepstead information...",
    "Loading world information...", "Loading artifacts...", "Loading active historical figures...",
    "Loading adventure...", "Loading general information...", "Closing file...",
    "Rebuilding temporary information...", "Rebuilding more temporary information...", "Preparing game screen...",
    "Handling compatibility issues...", "Finishing...",
};
// Catches a table whose length has changed, but not one whose entries have been reordered.
static_assert(std::size(LOAD_LABELS) == 51);

struct step_labelst {
    int32_t step;
    const char *label;
};
// Looked up by step number rather than by position because the numbers have gaps: 20, 45, 46 and
// 55 have no entry and so no label. The labels of steps 1 and 57 end in spaces because a content
// set's name is appended to them.
constexpr step_labelst STEP_LABELS[] = {
    {1, "Loading object files...  "}, {2, "Sorting text..."}, {3, "Sorting languages..."},
    {4, "Sorting descriptors..."}, {5, "Sorting material templates..."}, {6, "Sorting inorganics..."},
    {7, "Sorting plants..."}, {8, "Sorting tissue templates..."}, {9, "Sorting items..."},
    {10, "Sorting buildings..."}, {11, "Sorting body detail plans..."}, {12, "Sorting creature bodies..."},
    {13, "Sorting creature variations..."}, {14, "Sorting creatures..."}, {15, "Sorting entities..."},
    {16, "Sorting reactions..."}, {17, "Sorting interactions..."}, {18, "Sorting music..."},
    {19, "Sorting sounds..."}, {21, "Processing languages..."}, {22, "Processing inorganics..."},
    {23, "Processing plants..."}, {24, "Processing items..."}, {25, "Processing creatures..."},
    {26, "Processing entities..."}, {27, "Processing reactions..."}, {28, "Processing interactions..."},
    {29, "Processing music..."}, {30, "Processing sounds..."}, {31, "Finalizing languages..."},
    {32, "Finalizing descriptors..."}, {33, "Finalizing material templates..."}, {34, "Finalizing inorganics..."},
    {35, "Finalizing plants..."}, {36, "Finalizing tissue templates..."}, {37, "Finalizing items..."},
    {38, "Finalizing buildings..."}, {39, "Finalizing body detail plans..."},
    {40, "Finalizing creature variations..."}, {41, "Finalizing creatures..."}, {42, "Finalizing entities..."},
    {43, "Finalizing reactions..."}, {44, "Finalizing interactions..."}, {47, "Preparing material data..."},
    {48, "Generating inorganics..."}, {49, "Generating plants..."}, {50, "Generating items..."},
    {51, "Generating creatures..."}, {52, "Generating entities..."}, {53, "Generating reactions..."},
    {54, "Generating interactions..."}, {56, "Finalizing generated objects..."},
    {57, "Preparing graphics...  "}, {58, "Finishing..."},
};

bool has_backdrop(int32_t type)
{
    return type == 0 || type == 1 || type == 3 || type == 4 || type == 5 || type == 8 || type == 9 || type == 10;
}

} // namespace

const char *load_stage_label(int32_t stage)
{
    // The range test must come first, since the stage is used as a raw array index below.
    if (stage < 0 || stage >= int32_t(std::size(LOAD_LABELS))) return nullptr;
    return LOAD_LABELS[stage];
}

const char *definition_step_label(int32_t step)
{
    for (const step_labelst &entry : STEP_LABELS)
        if (entry.step == step) return entry.label;
    return nullptr;
}

// Computes the geometry without drawing. With left 0, right 79, rows 25 and 3 content sets, the
// bar lies on row 10 from column 5 to 73, and its fill is measured against a total of 59.
load_bar_layoutst load_bar_layout(int32_t left, int32_t right, int32_t rows, int32_t progress, int32_t content_sets)
{
    load_bar_layoutst bar;
    bar.row = (rows - 1) / 5 + 6;
    bar.first = left + 5;
    bar.last = right - 6;
    // 2 N + 53 is at least 53: N is a list size, never negative.
    bar.fill = progress_bar_fill_column(bar.first, bar.last, std::max(progress, 0), 2 * std::max(content_sets, 0) + 53);
    return bar;
}

bool load_display_draws_frame(bool graphics, int32_t game_type) { return !graphics || !has_backdrop(game_type); }

// Must stay the same formula as bar.row in load_bar_layout, or what is placed from this row will
// drift away from the bar.
int32_t load_bar_row(int32_t rows) { return (rows - 1) / 5 + 6; }

std::string definition_step_text(int32_t step, const object_loadst &load)
{
    const char *label = definition_step_label(step);
    if (!label) return "";
    std::string text = label;
    // Steps 1 and 57 name the content set being read.
    const int32_t at = step == 1 ? load.content_set_index : step == 57 ? load.graphics_content_set_index : -1;
    // The -1 chosen for other steps fails the first test; an index at or past the end of the names
    // fails the second, leaving the label without a name.
    if (at >= 0 && size_t(at) < load.content_set_names.size()) text += load.content_set_names[size_t(at)];
    return text;
}

void draw_load_display(const viewscreen_loadgamest &screen)
{
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    const int32_t rows = gps.rows;
    const object_loadst &load = world.object_load;
    if (load_display_draws_frame(screenst::graphics_mode(), screen.header.game_type))
        draw_progress_frame(left, right, rows - 1);
    // Each content set can count twice, once through each index, which is why the bar's total
    // holds 2 N. Negative indices count as 0 so they cannot pull the bar back. At stage 1 with
    // indices 2 and 0 the progress is 3.
    const int32_t progress =
        screen.stage + std::max(load.content_set_index, 0) + std::max(load.graphics_content_set_index, 0);
    const load_bar_layoutst bar = load_bar_layout(left, right, rows, progress, int32_t(load.content_set_ids.size()));
    // In a column range narrower than 11 the margins cross, as with left 0 and right 10, where
    // first is 5 and last is 4. The bar is then left out, but the texts are still printed.
    if (bar.last >= bar.first) draw_progress_bar(bar.row, bar.first, bar.last, bar.fill);
    gps.set_color(7, 0, true);
    // The cursor takes the row first, then the column. The title sits five rows above the bar and
    // the label two; as the bar's row is at least 6 for any positive row count, neither goes above
    // row 1.
    gps.set_cursor(bar.row - 5, bar.first);
    gps.print_string("Loading world and continuing active game");
    if (screen.stage == LOAD_STAGE_DEFINITIONS) {
        // Until the loader's own stage reaches done, the step shown is 1, the reading of object
        // files; after that the saved stage names the step.
        const int32_t step = load.object_load_stage < OBJECT_LOAD_STAGE_DONE ? 1 : load.saved_load_stage;
        gps.set_cursor(bar.row - 2, bar.first);
        gps.print_string(definition_step_text(step, load));
        // Drawn last in this branch, and placed from the bar's row.
        if (mod_check.blocked()) draw_mod_prompt(load, left, right, bar.row);
    } else if (const char *label = load_stage_label(screen.stage)) {
        gps.set_cursor(bar.row - 2, bar.first);
        gps.print_string(label);
    }
}
