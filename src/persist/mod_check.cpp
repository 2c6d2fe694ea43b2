/*
 * Walks the content sets named in a save and settles, one per call, which header each of them will
 * load with. check_next_save_mod either rewrites or keeps the entry and moves the shared index on,
 * or leaves the index in place and raises waiting or failed. While one of those is up,
 * draw_mod_prompt shows the matching box and mod_prompt_click turns a click into the same update
 * or keep step. Both read the best and exact pointers that the last check left in mod_check, so
 * the header list must not change in between.
 */
#include "persist/mod_check.h"

#include <string>

#include "core/enabler.h"
#include "defs/loading/object_loader.h"
#include "persist/mod_install.h"
#include "persist/mod_manager.h"
#include "render/screen.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"

mod_check_statest mod_check;

namespace {

// Base content does not live in the installed folder, so its lack of the installed flag must not
// trigger an install.
bool usable_as_is(const mod_headerst &mod) { return mod.installed() || mod.is_base_content(); }

void advance()
{
    ++mod_check.index;
    mod_check.waiting = false;
    mod_check.failed = false;
}

// The index stays on the failing entry, so the failure box can still name it.
void fail(int32_t kind)
{
    mod_check.failed = true;
    mod_check.failure_kind = kind;
}

// The exact version, installed first when it is only in the mods folder.
bool keep_exact()
{
    // The caller must have made sure that exact is not null. The install runs only when the first
    // test finds the header not usable yet.
    if (!usable_as_is(*mod_check.exact) && install_mod(*mod_check.exact) != INSTALL_OK) {
        fail(MOD_CHECK_INSTALL_FAILED);
        return false;
    }
    return true;
}

// The entry moves to the header's version and its installed folder.
bool update_entry(object_loadst &active, size_t i, mod_headerst &to)
{
    // Installing comes before any write to the lists, so a failed install leaves the save's entry
    // as it was. The id needs no update, since headers are matched by it.
    if (!to.installed() && install_mod(to) != INSTALL_OK) {
        fail(MOD_CHECK_INSTALL_FAILED);
        return false;
    }
    active.content_set_folders[i] = std::filesystem::path("data/installed_mods") / installed_mod_folder_name(to);
    active.content_set_numeric_versions[i] = to.numeric_version;
    active.content_set_earliest_compatible_versions[i] = to.earliest_compatible_numeric_version;
    active.content_set_names[i] = to.name;
    active.content_set_displayed_versions[i] = to.displayed_version;
    return true;
}

// The six lists may come from a damaged save of unequal lengths.
bool entry_complete(const object_loadst &active, size_t i)
{
    return i < active.content_set_ids.size() && i < active.content_set_numeric_versions.size() &&
           i < active.content_set_earliest_compatible_versions.size() && i < active.content_set_folders.size() &&
           i < active.content_set_names.size() && i < active.content_set_displayed_versions.size();
}

// Columns are offsets from the middle of the display, both ends included. "Update" spans -40 to
// -31, ten columns: its six letters start at -38, which leaves a border and a blank on either
// side.
struct prompt_buttonst {
    const char *label;
    int32_t first, last, label_column;
    int32_t border_set;
    bool needs_exact;
};
// The order matters: mod_prompt_click switches on the position in this table, with 0 and 1
// updating, 2 and 3 keeping, and the last going back to the title.
constexpr prompt_buttonst PROMPT_BUTTONS[] = {
    {"Update", -40, -31, -38, 0, false},
    {"Update all", -29, -16, -27, 0, false},
    {"Don't update", -14, 1, -12, 1, true},
    {"Don't update any", 3, 22, 5, 1, true},
    {"Back to title", 24, 40, 26, 2, false},
};
constexpr prompt_buttonst FAILURE_BUTTON = {"Back to title", -8, 8, -6, 2, false};

const int32_t *border_set(int32_t k)
{
    if (k == 0) return button_border_textures();
    if (k == 1) return second_button_border_textures();
    return intro_button_textures(3);
}

void draw_button(const prompt_buttonst &button, int32_t mid, int32_t row)
{
    draw_nineslice(border_set(button.border_set), row - 10, mid + button.first, row - 8, mid + button.last,
                   CLEAR_CELL_CHARACTERS);
    gps.set_color(7, 0, true);
    gps.set_cursor(row - 9, mid + button.label_column);
    gps.print_string(button.label);
}

void draw_window(int32_t x1, int32_t x2, int32_t row)
{
    gps.set_color(6, 0, false);
    draw_nineslice(dialog_border_textures(), row - 15, x1, row - 7, x2, CLEAR_CELL_CHARACTERS);
}

std::string entry_text(const object_loadst &active, size_t i)
{
    if (!entry_complete(active, i)) return "";
    return active.content_set_names[i] + " " + active.content_set_displayed_versions[i];
}

} // namespace

void mod_check_statest::start()
{
    // The old best and exact pointers may remain here because check_next_save_mod clears both
    // before it looks at an entry.
    stage = 0;
    index = 0;
    waiting = false;
    failed = false;
}

void check_next_save_mod(object_loadst &active, std::vector<mod_headerst> &headers)
{
    const size_t i = size_t(mod_check.index);
    mod_check.best = nullptr;
    mod_check.exact = nullptr;
    // An index past the end also lands here and counts as a failure, so the caller has to stop
    // once the index reaches the number of entries.
    if (!entry_complete(active, i)) return fail(MOD_CHECK_NO_COMPATIBLE);
    const std::string &id = active.content_set_ids[i];
    const int32_t v = active.content_set_numeric_versions[i];
    for (mod_headerst &header : headers) {
        if (header.id != id) continue;
        if (header.numeric_version == v) mod_check.exact = &header;
        // A header fits when the save's version lies between its earliest compatible version and
        // its own. For a save at 5, a header at 7 reaching back to 4 fits, while one at 9 reaching
        // back to 6 does not, nor does one at 3. Among those that fit, the highest version wins.
        const bool compatible = header.earliest_compatible_numeric_version <= v && header.numeric_version >= v;
        if (compatible && (!mod_check.best || header.numeric_version > mod_check.best->numeric_version))
            mod_check.best = &header;
    }
    mod_headerst *const best = mod_check.best;
    if (mod_check.exact && mod_check.exact == best) {
        if (keep_exact()) advance();
        return;
    }
    if (!best) return fail(MOD_CHECK_NO_COMPATIBLE);
    // Only the two version numbers change for base content; its folder and names stay as saved,
    // and nothing is installed.
    if (best->is_base_content()) {
        active.content_set_numeric_versions[i] = best->numeric_version;
        active.content_set_earliest_compatible_versions[i] = best->earliest_compatible_numeric_version;
        return advance();
    }
    // Tested before the keep choice, so updating wins if both bits have been set.
    if (mod_check.choices & MOD_CHECK_UPDATE_ALL) {
        if (update_entry(active, i, *best)) advance();
        return;
    }
    // Without the exact version there is nothing to keep, so the player is asked even after
    // choosing to keep all.
    if ((mod_check.choices & MOD_CHECK_KEEP_ALL) && mod_check.exact) {
        if (keep_exact()) advance();
        return;
    }
    // The index does not move here; the click handler moves it once the answer has been carried
    // out.
    mod_check.waiting = true;
}

void draw_mod_prompt(const object_loadst &active, int32_t left, int32_t right, int32_t row)
{
    const int32_t mid = (left + right) / 2;
    const size_t i = size_t(mod_check.index);
    if (mod_check.waiting) {
        draw_window(mid - 42, mid + 42, row);
        gps.set_color(7, 0, true);
        gps.set_cursor(row - 13, mid - 40);
        gps.print_string("Newer compatible version of mod detected:");
        std::string line;
        if (entry_complete(active, i)) {
            // With an entry "Foo" saved at 1.0 and a best header at 1.2, this reads "Foo 1.2 (save
            // uses 1.0)", or "(save uses 1.0, not found)" when the exact version is absent.
            line = active.content_set_names[i] + " " + (mod_check.best ? mod_check.best->displayed_version : "") +
                   " (save uses " + active.content_set_displayed_versions[i] +
                   (mod_check.exact ? "" : ", not found") + ")";
        }
        gps.set_cursor(row - 12, mid - 40);
        gps.print_string(line);
        for (const prompt_buttonst &button : PROMPT_BUTTONS)
            if (!button.needs_exact || mod_check.exact) draw_button(button, mid, row);
    } else if (mod_check.failed) {
        draw_window(mid - 35, mid + 35, row);
        gps.set_color(7, 0, true);
        gps.set_cursor(row - 13, mid - 33);
        gps.print_string(mod_check.failure_kind == MOD_CHECK_NO_COMPATIBLE ? "Failed to find compatible mod:"
                                                                             : "Failed to install mod:");
        gps.set_cursor(row - 12, mid - 33);
        gps.print_string(entry_text(active, i));
        draw_button(FAILURE_BUTTON, mid, row);
    }
}

bool mod_prompt_click(object_loadst &active, int32_t left, int32_t right, int32_t row)
{
    if (!enabler.mouse_in_grid || !enabler.mouse_left_click) return false;
    const int32_t mid = (left + right) / 2;
    const int32_t x = gps.mouse_column, y = gps.mouse_row;
    // These are the three rows that draw_button fills, so this range and the drawing must change
    // together.
    if (y < row - 10 || y > row - 8) return false;
    auto on = [&](const prompt_buttonst &button) { return x >= mid + button.first && x <= mid + button.last; };
    if (mod_check.failed) {
        if (!on(FAILURE_BUTTON)) return false;
        enabler.mouse_left_click = false;
        // Lowering the flag takes the box away; the index is untouched until start() resets it.
        mod_check.failed = false;
        return true;
    }
    if (!mod_check.waiting) return false;
    const size_t i = size_t(mod_check.index);
    int32_t hit = -1;
    // The keep buttons are skipped here under the same condition as in drawing, which also
    // guarantees that keep_exact has a header to work on. The column ranges do not overlap, so at
    // most one button matches.
    for (int32_t k = 0; k < int32_t(std::size(PROMPT_BUTTONS)); ++k)
        if ((!PROMPT_BUTTONS[k].needs_exact || mod_check.exact) && on(PROMPT_BUTTONS[k])) hit = k;
    if (hit < 0) return false;
    // The click is used up only after it has hit a button; one that lands in a gap stays pending
    // for other handlers.
    enabler.mouse_left_click = false;
    mod_check.waiting = false;
    switch (hit) {
    case 0:
    case 1:
        if (hit == 1) mod_check.choices |= MOD_CHECK_UPDATE_ALL;
        // When the install fails the index stays put and failed is set, so the failure box takes
        // the place of the prompt.
        if (mod_check.best && entry_complete(active, i) && update_entry(active, i, *mod_check.best)) ++mod_check.index;
        return false;
    case 2:
    case 3:
        if (hit == 3) mod_check.choices |= MOD_CHECK_KEEP_ALL;
        if (keep_exact()) ++mod_check.index;
        return false;
    default:
        return true;
    }
}
