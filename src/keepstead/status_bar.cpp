/*
 * Draws the three-row bar between columns area_left + 16 and area_right - 37 and, while the mouse
 * is on its left end, a wealth box below it. Both drawing functions read plotinfo and turn its
 * numbers into text through the helpers defined before them; the bar also walks the world's active
 * units. Stock counts and created wealth pass through approximate_to_precision with
 * records_progress, so both grow coarser as that value falls. Game type 4 swaps the whole bar for
 * one column per side and has no wealth box. Text printed with print_at takes the colour last set
 * on gps, so set_color has to come first.
 */
#include "keepstead/status_bar.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "defs/converters/appraised_value.h"
#include "defs/converters/calendar_words.h"
#include "history/world_site.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "units/personality.h"
#include "units/unit.h"
#include "ui/interface_art.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"
#include "render/print_text_at.h"

namespace {

// Four tables share one index, so entry i of each belongs to the same column: i = 1 is Drink,
// summary index 6, colour 6, label moved left by 1.
constexpr const char *STOCK_LABELS[7] = {"Food", "Drink", "Seeds", "Meat", "Fish", "Plant", "Other"};
// The summary's drawing order as indexes of `stock_summary` (food, meat,
// fish, other food, seeds, plants, drink).
constexpr int32_t STOCK_SOURCE[7] = {0, 6, 4, 1, 2, 5, 3};
// Foreground, background and a bright flag, in the order set_color takes them.
constexpr int8_t STOCK_COLOUR[7][3] = {{7, 0, 1}, {6, 0, 1}, {6, 0, 0}, {4, 0, 1}, {3, 0, 1}, {2, 0, 1}, {7, 0, 0}};
// Five-letter labels start one cell left of the column, four-letter ones right on it.
constexpr int32_t STOCK_LABEL_SHIFT[7] = {0, 1, 1, 0, 0, 1, 1};

// Rows 1 and 2 show at most 18 characters, the last three then dots.
std::string shortened(std::string text)
{
    // Eighteen characters pass unchanged; a text of 20 keeps its first 15 and gains the dots.
    // Printed from B + 2 it ends at B + 19 at the latest, short of the population at B + 22.
    if (text.size() >= 19) {
        text.resize(18);
        text.replace(15, 3, "...");
    }
    return text;
}

void print_at(int32_t row, int32_t column, const std::string &text)
{
    gps.set_cursor(row, column);
    gps.print_string(text);
}

void print_right_aligned(int32_t row, int32_t last_column, const std::string &text)
{
    // The text grows to the left: three characters with last_column 24 start at column 22.
    print_at(row, last_column - int32_t(text.size()) + 1, text);
}

// The arena side of a creature; 0 for one of no side.
int32_t side_of(const unitst &unit)
{
    return keepstead_hooks.arena_side_of ? keepstead_hooks.arena_side_of(unit) : 0;
}

// Lists the sides in ascending order without sorting: each pass finds the smallest side above the
// previous one, then counts its units. A column is five cells plus a gap, and sides that no longer
// fit before E are left out.
void draw_arena_sides(int32_t B, int32_t E)
{
    // Starting from -1 lets side 0 be found first and keeps negative sides out, which also frees
    // -1 to mean that no side is left.
    int32_t column = B + 2, limit = B + 8, previous = -1;
    bool any = false;
    while (limit < E) {
        int32_t side = -1;
        for (const unitst *unit : world.units_active)
            if (unit && !(unit->flags1 & 0x2) && side_of(*unit) > previous && (side == -1 || side_of(*unit) < side))
                side = side_of(*unit);
        if (side == -1) break;
        int32_t count = 0;
        for (const unitst *unit : world.units_active)
            if (unit && !(unit->flags1 & 0x2) && side_of(*unit) == side) ++count;
        if (side == 0) {
            gps.set_color(4, 0, false);
            print_at(1, column, "Indep");
        } else {
            static constexpr int8_t colours[15][2] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {1, 0},
                                                      {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {0, 1}};
            // The side is at least 1 here, so the index can't be negative; side 16 wraps to index
            // 0 and shares its colour with side 1.
            const int8_t *c = colours[(side - 1) % 15];
            gps.set_color(c[0], 0, c[1] != 0);
            print_right_aligned(1, column + 4, "#" + std::to_string(side));
        }
        gps.set_color(7, 0, true);
        print_right_aligned(2, column + 4, std::to_string(count));
        any = true;
        previous = side;
        column += 6;
        limit += 6;
    }
    if (!any) {
        gps.set_color(7, 0, true);
        print_at(1, B + 2, "Create a creature to begin.");
    }
}

} // namespace

void get_keepstead_rank_name(std::string &out)
{
    // The capital test comes first, so keepstead_rank is not looked at for a capital.
    if (plotinfo.is_capital) {
        out = (plotinfo.keepstead_flags & 0x20) ? "Vudizurododu" : "Capital";
        return;
    }
    static const char *const names[] = {"Outpost", "Hamlet", "Village", "Town", "City", "Metropolis"};
    const int32_t rank = plotinfo.keepstead_rank;
    // A rank outside 1 to 5, such as 0 or 6, reads as Outpost.
    out = rank >= 1 && rank <= 5 ? names[rank] : names[0];
}

// Sets approximate on each path, so callers needn't clear it. With value 12345, precision 100 and
// mode 0 there are 2 digits and a limit of 100; step grows to 1000 and the result is 12000,
// flagged.
int32_t approximate_to_precision(int32_t value, int32_t precision, int32_t mode, bool &approximate)
{
    approximate = false;
    if (value > 99999 || value < -99999) return value;
    int32_t digits = precision >= 10000 ? 4 : precision >= 1000 ? 3 : precision >= 100 ? 2 : 1;
    // In mode 1 a precision of 1000 or more gives at least 5 digits and a limit of 100000, so
    // every value that gets this far stays exact.
    if (mode == 1) digits += 2;
    int64_t limit = 1;
    for (int32_t i = 0; i < digits; ++i) limit *= 10;
    const int64_t magnitude = value < 0 ? -int64_t(value) : int64_t(value);
    // The limit itself still counts as exact: with 2 digits 100 is returned as it is and 101
    // becomes 100, flagged.
    if (magnitude <= limit) return value;
    int64_t step = 1;
    while (magnitude / step >= limit) step *= 10;
    // Rounding works on the magnitude and the sign returns afterwards, so halves move away from
    // zero: with 2 digits 1250 gives 1300 and -1250 gives -1300.
    const int64_t rounded = (magnitude + step / 2) / step * step;
    approximate = true;
    return int32_t(value < 0 ? -rounded : rounded);
}

// A day is 120 timer steps, a month 28 days and a season three months. Timer 5880 in season 0 is d
// = 49, so day 21 of month 1: the first line starts with "22nd" and the second is "Mid-Spring".
void status_date_lines(int32_t timer, int32_t season_number, int32_t year_number, std::string lines[3])
{
    const int32_t d = timer / 120;
    const int32_t day = d % 28;
    const int32_t month = d / 28 + 3 * season_number;
    const char *suffix = "th";
    // The day counts from 0 here, so 0 is the 1st and 20 the 21st; the 11th to 13th fall through
    // to "th".
    if (day == 0 || day == 20 || day == 30) suffix = "st";
    else if (day == 1 || day == 21 || day == 31) suffix = "nd";
    else if (day == 2 || day == 22 || day == 32) suffix = "rd";
    lines[0] = std::to_string(day + 1) + suffix + " ";
    append_month_name(month, lines[0]);
    static const char *const seasons[] = {"Spring", "Summer", "Autumn", "Winter"};
    lines[1] = timer <= 3360 ? "Early " : timer <= 6720 ? "Mid-" : "Late ";
    // A season number outside 0 to 3 leaves just the first word instead of reading past the table.
    if (season_number >= 0 && season_number < 4) lines[1] += seasons[season_number];
    lines[2] = "Year " + std::to_string(year_number);
}

int32_t unit_stress_level(const unitst &unit)
{
    // This has to come before the personality is read through the soul pointer.
    if (!unit.current_soul) return -1;
    // These moods give the top level whatever the stress value is.
    if (unit.mood == 5 || unit.mood == 6 || unit.mood == 7 || unit.mood == 9) return 6;
    const int32_t stress = unit.current_soul->personality.stress;
    if (stress >= 50000) return 6;
    if (stress >= 25000) return 5;
    if (stress >= 10000) return 4;
    // Level 3 covers -9999 to 9999: exactly 10000 is already 4, and exactly -10000 is 2.
    if (stress > -10000) return 3;
    if (stress > -25000) return 2;
    if (stress > -50000) return 1;
    return 0;
}

int32_t moon_picture_index(int32_t phase, int32_t weather)
{
    // Weather 1 and 2 hide the phase altogether. Otherwise days 1 to 26 run through pictures 4, 5,
    // 6, 7, 0, 1, 2, with 3 for days 0 and 27; a negative phase falls through to 4.
    if (weather == 2) return 8;
    if (weather == 1) return 9;
    if (phase == 0 || phase == 27) return 3;
    if (phase > 27 || (phase >= 23 && phase <= 26)) return 2;
    if (phase >= 19 && phase <= 22) return 1;
    if (phase >= 15 && phase <= 18) return 0;
    if (phase == 13 || phase == 14) return 7;
    if (phase >= 9 && phase <= 12) return 6;
    if (phase >= 5 && phase <= 8) return 5;
    return 4;
}

// Keeps a count of 0 or more within two cells, since the bar sets these counts three columns
// apart.
std::string stress_count_text(int32_t count) { return count >= 100 ? "++" : std::to_string(count); }

void draw_status_bar(int32_t area_left, int32_t area_right)
{
    const int32_t B = area_left + 16, E = area_right - 37;
    if (E <= B) return;
    if (gametype == 4) {
        draw_arena_sides(B, E);
        return;
    }
    // S0 is where the Stocks button starts and S1 the base of the stock columns. Below 80 columns
    // both hang from the right end E, otherwise from the left end B.
    const bool narrow = E - B < 80;
    const int32_t S0 = narrow ? E - 31 : B + 49, S1 = narrow ? E - 24 : B + 56;

    gps.set_color(7, 0, true);
    if (const world_sitest *site = plotinfo.site) {
        std::string native, translated;
        site->name.get_native_name(native);
        site->name.get_translated_name(translated, true, false);
        print_at(0, B + 2, native);
        print_at(1, B + 2, shortened(translated));
    }
    std::string rank;
    get_keepstead_rank_name(rank);
    print_at(2, B + 2, shortened(rank));

    int32_t population = 0;
    int32_t levels[7] = {};
    for (const unitst *unit : world.units_active) {
        // A unit without a soul passes this filter and counts in the population, but its level of
        // -1 adds to no stress count.
        if (!unit || (unit->flags1 & 0x2) || !unit->is_player_civ_member() || !unit->has_caste_flag(58)) continue;
        ++population;
        const int32_t level = unit_stress_level(*unit);
        if (level >= 0) ++levels[level];
    }
    print_at(0, B + 22, "Pop");
    print_right_aligned(2, B + 24, std::to_string(population));
    // The seven counts appear together or not at all, as the last needs B + 47 to lie left of S0.
    // The wide layout has S0 at B + 49; a narrow one manages it just at a width of 79, with S0 at
    // B + 48.
    if (B + 47 < S0) {
        for (int32_t k = 0; k < 7; ++k) {
            const int32_t x = B + 26 + 3 * k;
            if (x + 3 >= S0) break;
            gps.set_color(7, 0, true);
            print_right_aligned(2, x + 1, stress_count_text(levels[k]));
        }
    }

    gps.set_color(7, 0, true);
    print_at(1, S0 + 1, "Stocks");
    for (int32_t i = 0; i < 7; ++i) {
        const int32_t a = S1 + 3 + 7 * i;
        // Column i needs E - B above 84 + 7 * i, so the first appears at a width of 85 and all
        // seven from 127. In the narrow layout the first already fails, leaving the button alone.
        if (a + 3 >= E - 22) break;
        gps.set_color(STOCK_COLOUR[i][0], STOCK_COLOUR[i][1], STOCK_COLOUR[i][2] != 0);
        print_at(0, a - STOCK_LABEL_SHIFT[i], STOCK_LABELS[i]);
        const int32_t value = plotinfo.stock_summary[STOCK_SOURCE[i]];
        if (value == 0) {
            gps.set_color(0, 0, true);
            print_at(2, a, "None");
            continue;
        }
        bool approximate = false;
        const int32_t shown = approximate_to_precision(value, plotinfo.records_progress, 0, approximate);
        gps.set_color(7, 0, true);
        // A rounded figure such as "~12000" takes six cells and starts at a - 2, one blank cell
        // after the previous column's end.
        print_right_aligned(2, a + 3, (approximate ? "~" : "") + std::to_string(shown));
    }

    std::string date[3];
    status_date_lines(season_timer, season, year, date);
    gps.set_color(7, 0, true);
    for (int32_t row = 0; row < 3; ++row) print_at(row, E - 15, date[row]);
}

namespace {

// Blanks and frames 41 columns by 15 rows, so it must run before the box's text is printed.
void draw_wealth_frame(int32_t B)
{
    const int32_t *pieces = interface_graphic(TS_HOVER_RECTANGLE);
    gps.set_color(7, 0, true);
    for (int32_t r = 3; r <= 17; ++r)
        for (int32_t c = B; c <= B + 40; ++c) {
            gps.set_cursor(r, c);
            gps.put_char(0, 0);
            const int32_t column = c == B ? 0 : c == B + 40 ? 2 : 1;
            // The pieces are stored column by column, three to a column: the left edge is index 1,
            // the bottom right corner 8.
            int32_t texture = pieces[column * 3 + (r == 17 ? 2 : 1)];
            // Row 3 touches the bar, so its two ends take joining pieces and the cells between
            // them get no edge, leaving the box open to the bar.
            if (r == 3) {
                if (c == B) texture = interface_graphic(TS_HOVER_RECTANGLE_JOIN_W_SW)[0];
                else if (c == B + 40) texture = interface_graphic(TS_HOVER_RECTANGLE_JOIN_E_S)[0];
                else continue;
            }
            gps.set_tile_texture(texture);
        }
}

} // namespace

bool draw_wealth_box(int32_t area_left)
{
    const game_interfacest &gi = game.main_interface;
    if (gametype == 4 || gi.main_mode != MAIN_MODE_NONE) return false;
    if (gi.all_tasks_panel.open || gi.info_window.is_open || gi.settings.open || gi.view_sheet.open ||
        gi.building_items_panel.open || gi.trade_panel.open || gi.stocks_panel.open || gi.display_items_panel.open)
        return false;
    const int32_t B = area_left + 16;
    // With -1 as the start, a position that is never filled in fails the row test and draws
    // nothing.
    int32_t col = -1, row = -1;
    gps.get_mouse_pos(col, row);
    if (col < B || col > B + 20 || row < 0 || row > 2) return false;

    draw_wealth_frame(B);
    print_text_at(5, B + 2, "Created Wealth:", 7, true);
    // Without the hook the level is 0, which shows the advice in place of figures. The figures are
    // then appraised with a - 1, so level 1 passes 0.
    const int32_t a = keepstead_hooks.appraisal_level ? keepstead_hooks.appraisal_level() : 0;
    if (a < 1) {
        print_text_at(7, B + 2, "You need a broker with", 6, true);
        print_text_at(8, B + 2, "the appraisal skill.", 6, true);
        print_text_at(10, B + 2, "A bookkeeper helps", 6, true);
        print_text_at(11, B + 2, "with accuracy.", 6, true);
        print_text_at(12, B + 2, "Trade Information:", 7, true);
        print_text_at(13, B + 2, "You need a broker with", 6, true);
        print_text_at(14, B + 2, "the appraisal skill.", 6, true);
        return true;
    }
    struct kindst {
        const char *label;
        int8_t fg;
        bool bright;
    };
    static const kindst kinds[7] = {{"Weapons:", 4, true},      {"Armor and Garb:", 3, true}, {"Furniture:", 1, true},
                                    {"Other Objects:", 2, true}, {"Architecture:", 7, false}, {"Displayed:", 5, true},
                                    {"Held/Worn:", 6, true}};
    int64_t total = 0;
    for (int32_t k = 0; k < 7; ++k) {
        print_text_at(6 + k, B + 3, kinds[k].label, kinds[k].fg, kinds[k].bright);
        const int32_t value = plotinfo.created_wealth[k];
        if (value == 0) {
            print_text_at(6 + k, B + 20, "None", 0, true);
            continue;
        }
        bool approximate = false;
        // Mode 1 keeps two more digits than the stock counts: 12345 at a precision of 50 becomes
        // 12300, shown with a question mark and without the bright colour.
        const int32_t rounded = approximate_to_precision(value, plotinfo.records_progress, 1, approximate);
        std::string text;
        format_appraised_value(text, rounded, a - 1);
        if (approximate) text += '?';
        print_text_at(6 + k, B + 20, text, 6, !approximate);
        // The total adds the rounded and appraised figures rather than the stored ones, so it
        // carries the same inexactness as the rows. It is printed on row 5 once the loop has it
        // complete.
        total += appraised_value(rounded, a - 1);
    }
    if (total >= 1) {
        std::string text = std::to_string(total);
        text += char(15);
        print_text_at(5, B + 20, text, 6, true);
    } else {
        print_text_at(5, B + 20, "None", 0, true);
    }
    const int32_t trade[2] = {plotinfo.imported_wealth, plotinfo.exported_wealth};
    const char *labels[2] = {"Imported Wealth:", "Exported Wealth:"};
    for (int32_t k = 0; k < 2; ++k) {
        print_text_at(14 + 2 * k, B + 2, labels[k], 7, true);
        if (trade[k] == 0) {
            print_text_at(14 + 2 * k, B + 20, "None", 0, true);
            continue;
        }
        std::string text;
        // Trade figures skip the rounding by records_progress and depend on the appraisal level
        // alone.
        format_appraised_value(text, trade[k], a - 1);
        print_text_at(14 + 2 * k, B + 20, text, 6, true);
    }
    return true;
}
