/*
 * Draws the panel shown while a zone is being painted and works out the numbers in it.
 * draw_zone_painting_panel places the box and picks one of two forms by gi.zone_flood. The
 * furniture form shows instructions until a rectangle has made or refused something, then the
 * lines from room_result_lines. The painting form shows the tools, the Accept state and the tile
 * counts from count_zone_tiles, which asks zone_counted_tiles what matters for the kind and
 * zone_tile_counts about each tile. Apart from registering button help, the drawing only reads the
 * interface state.
 */
#include "keepstead/zone_painting_panel.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/zone_panel.h"
#include "objects/zone_tile_tests.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "keepstead/mode_panel_kit.h"
#include "objects/building_civzone.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "render/print_text_at.h"

namespace {

constexpr int32_t ZONE_DORMITORY = 79;
// Marks a missing value both in a creature's temperature limits and in the region temperature; it
// must not be compared as a real temperature.
constexpr int32_t TEMPERATURE_UNSET = 60001;

struct room_wordsst {
    int32_t kind;
    const char *furniture_plural, *rooms, *furniture, *room;
};

// The plural room names end the instruction sentence and so carry its full stop. The singular
// words go through counted, which adds the "s" itself.
constexpr room_wordsst ROOM_WORDS[] = {
    {CIVZONE_TYPE_DINING_HALL, "tables", "dining halls.", "table", "dining hall"},
    {CIVZONE_TYPE_BEDROOM, "beds", "bedrooms.", "bed", "bedroom"},
    {CIVZONE_TYPE_OFFICE, "chairs", "throne rooms/studies.", "chair", "office"},
    {CIVZONE_TYPE_TOMB, "coffins", "tombs.", "coffin", "tomb"},
};

const room_wordsst *room_words(int32_t kind)
{
    // A kind missing from the table gives null, which also tells the painting form not to offer
    // the choice between Multi and Paint.
    for (const room_wordsst &w : ROOM_WORDS)
        if (w.kind == kind) return &w;
    return nullptr;
}

// "Bed", "3 beds": the count only from two on, the plural "s" likewise, the
// first word capitalised.
std::string counted(int32_t n, const std::string &word, const char *plural, const char *tail)
{
    std::string text = n >= 2 ? std::to_string(n) + " " : std::string();
    text += word;
    if (n >= 2) text += plural;
    text += tail;
    capitalize_string_first_word(text);
    return text;
}

void draw_icon(int32_t row, int32_t column, interface_icon kind)
{
    gps.set_color(7, 0, true);
    // An icon is 4 columns by 3 rows, and its cells are asked for by column first, while the
    // cursor takes the row first.
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_cursor(row + r, column + c);
            gps.set_graphic_tile(interface_icon_cell(int32_t(kind), c, r), false);
        }
}

void draw_furniture_form(game_interfacest &gi, int32_t p, int32_t q)
{
    const room_wordsst *words = room_words(gi.zone_paint_kind);
    // A refusal counts as a result too, so a rectangle that made no room still leads to the result
    // lines below.
    if (gi.flood_zones.empty() && gi.rooms_rejected_in_use == 0 && gi.rooms_rejected_not_enclosed == 0) {
        print_text_at(5, p + 2, "Select a rectangle", 7, true);
        print_text_at(6, p + 2, std::string("which contains ") + (words ? words->furniture_plural : ""), 7, true);
        print_text_at(7, p + 2, "in order to form", 7, true);
        print_text_at(8, p + 2, words ? words->rooms : "", 7, true);
        if (gi.zone_paint_kind == CIVZONE_TYPE_BEDROOM) {
            print_text_at(10, p + 2, "Rooms with multiple beds", 7, true);
            print_text_at(11, p + 2, "will be made into", 7, true);
            print_text_at(12, p + 2, "dormitories.", 7, true);
        }
        draw_option_button(5, q - 10, TS_HORIZONTAL_OPTION_REMOVE, "Cancel", 7, true);
        draw_option_button(12, q - 10, TS_HORIZONTAL_OPTION_CONFIRM, "Multi", 7, true);
        draw_option_button(15, q - 10, TS_HORIZONTAL_OPTION_ACTIVE, "Paint", 7, false);
        return;
    }
    draw_option_button(5, q - 10, TS_HORIZONTAL_OPTION_CONFIRM, "Done", 7, true);
    draw_option_button(8, q - 10, TS_HORIZONTAL_OPTION_REMOVE, "Undo", 7, true);
    print_text_at(5, p + 2, "Select another rectangle", 7, true);
    print_text_at(6, p + 2, "to continue.", 7, true);
    const room_result_linesst lines = room_result_lines(gi);
    int32_t row = 9;
    if (!lines.created.empty()) print_text_at(row++, p + 2, lines.created, 2, true);
    if (!lines.dormitories.empty()) print_text_at(row, p + 2, lines.dormitories, 2, true);
    row = 12;
    if (!lines.in_use.empty()) print_text_at(row++, p + 2, lines.in_use, 4, true);
    if (!lines.not_enclosed.empty()) print_text_at(row, p + 2, lines.not_enclosed, 4, true);
}

// Whether the zone covers a tile at all.
bool covers_a_tile(const building_civzonest &zone)
{
    const building_extentsst &area = zone.room;
    // A zone without extents has no bytes to scan and covers nothing.
    if (!area.extents) return false;
    return std::any_of(area.extents, area.extents + area.width * area.height, [](uint8_t b) { return b != 0; });
}

void draw_painting_form(game_interfacest &gi, int32_t p, int32_t q)
{
    print_text_at(5, p + 2, "Click in the play area", 7, true);
    print_text_at(6, p + 2, "to paint the zone.", 7, true);
    if (!gi.zone_repainting) draw_option_button(5, q - 10, TS_HORIZONTAL_OPTION_REMOVE, "Cancel", 7, true);
    const building_civzonest *zone = gi.selected_zone;
    // A zone whose tiles were all erased stays selected, so having a selection is not enough for
    // Accept; at least one byte must be set.
    const bool acceptable = zone && covers_a_tile(*zone);
    if (acceptable)
        draw_option_button(8, q - 10, TS_HORIZONTAL_OPTION_CONFIRM, "Accept", 7, true);
    else if (screenst::graphics_mode())
        draw_option_button(8, q - 10, TS_HORIZONTAL_OPTION_ACTIVE, "Accept", 0, false);
    else
        draw_option_button(8, q - 10, TS_HORIZONTAL_OPTION_ACTIVE, "Accept", 4, true);
    // A zone being repainted exists already, so neither Cancel nor the switch to the furniture
    // mode is offered for it.
    if (!gi.zone_repainting && room_words(gi.zone_paint_kind)) {
        draw_option_button(12, q - 10, TS_HORIZONTAL_OPTION_ACTIVE, "Multi", 7, false);
        draw_option_button(15, q - 10, TS_HORIZONTAL_OPTION_CONFIRM, "Paint", 7, true);
    }
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    struct toolst {
        int32_t offset;
        interface_icon icon;
        int32_t help;
    };
    // Offsets step by 4, the width of an icon, so the buttons touch without overlapping. The first
    // two show the two states of one setting: exactly one of them is drawn active.
    const toolst tools[] = {
        {1, gi.zone_paint_rectangle ? interface_icon::BUTTON_PAINT_RECTANGLE_BORDER_ACTIVE
                                    : interface_icon::BUTTON_PAINT_RECTANGLE_BORDER_INACTIVE, 143},
        {5, !gi.zone_paint_rectangle ? interface_icon::BUTTON_FREE_PAINT_BORDER_ACTIVE
                                     : interface_icon::BUTTON_FREE_PAINT_BORDER_INACTIVE, 144},
        {9, gi.zone_erase ? interface_icon::ZONE_ERASE_ACTIVE : interface_icon::ZONE_ERASE_INACTIVE, 128},
        {13, interface_icon::BUTTON_ZONE_REMOVE, 145},
    };
    // An existing zone is described by its own kind; the kind chosen for painting counts only
    // until a zone is selected.
    const int32_t shown = zone ? zone->type : gi.zone_paint_kind;
    int32_t mouse_x = 0, mouse_y = 0, mouse_z = 0;
    const bool over_map = map_tile_under_mouse(mouse_x, mouse_y, mouse_z);
    const zone_tile_countsst counts = count_zone_tiles(gi, shown, over_map, mouse_x, mouse_y, scrollz);
    gps.set_color(7, 0, true);
    const int32_t picture = zone_kind_picture(shown);
    // A slot holding 0 has no texture loaded, and a negative picture would index outside the
    // slots.
    if (picture >= 0 && gps.texture_indices.slot[picture] != 0) {
        gps.set_cursor(8, p + 1);
        gps.fill_layered_rect(gps.texture_indices.slot[picture], 0, 2, 4, 3, false);
    }
    std::string line = std::string(zone_kind_label(shown)) + ": ";
    // With a zone selected the line reads like "Sand: 12 + 4", tiles already in the zone plus
    // those the mouse would add. Without one it is only "Sand: 4".
    if (zone_counted_tiles(shown) != ZONE_COUNTS_NOTHING) {
        if (zone) line += std::to_string(counts.zone) + " + ";
        line += std::to_string(counts.selection);
    }
    print_text_at(9, p + 6, line, 7, true);
    if (shown == CIVZONE_TYPE_MEETING_HALL && (counts.hot || counts.cold)) {
        // The words follow the count line after one blank column. "Hot" is 3 wide, so "Cold" moves
        // 3 to the right when both are shown.
        int32_t column = p + 6 + int32_t(line.size()) + 1;
        if (counts.hot) {
            print_text_at(9, column, "Hot", 4, true);
            column += 3;
        }
        if (counts.cold) print_text_at(9, column, "Cold", 3, true);
    }
    for (const toolst &t : tools) {
        const int32_t column = p + t.offset;
        // The help area covers the same 4 by 3 cells as the icon drawn below.
        register_button_help(gi, mouse_col, mouse_row, column, column + 3, 11, 13, t.help, column, gps.rows - 8,
                             PANEL_GUARD_FULL);
        draw_icon(11, column, t.icon);
    }
}

// 1 too hot, 2 too cold, 0 neither for the keepstead's race at the tile's
// outdoor temperature.
int32_t outdoor_discomfort(int16_t x, int16_t y, int16_t z)
{
    // Without world data, a race or a temperature there is nothing to compare, and the tile counts
    // as comfortable.
    if (!world.world_data) return 0;
    const creature_rawst *race = world.raws.creatures.get_creature(plotinfo.race_id);
    if (!race) return 0;
    int16_t rx = 0, ry = 0;
    get_region_square_of_tile(world, rx, ry, x, y, z);
    const int32_t t = to_game_temperature(world.world_data->get_seasonal_temperature(rx, ry, 0));
    if (t == TEMPERATURE_UNSET) return 0;
    // The limits themselves are still comfortable, and a missing limit is skipped. With limits of
    // 9900 and 10100, 9899 gives 2, 10100 gives 0 and 10101 gives 1.
    if (race->safe_low_temp != TEMPERATURE_UNSET && t < race->safe_low_temp) return 2;
    if (race->safe_high_temp != TEMPERATURE_UNSET && t > race->safe_high_temp) return 1;
    return 0;
}

} // namespace

zone_tile_kind zone_counted_tiles(int32_t kind)
{
    // The listed kinds look for something particular on or near a tile. The other kinds the player
    // can draw count standable tiles, and a kind outside those counts nothing.
    switch (kind) {
        case 82: return ZONE_COUNTS_WATER_DRAW;
        case 84: return ZONE_COUNTS_SAND;
        case 85: return ZONE_COUNTS_FISHING;
        case 86: return ZONE_COUNTS_PIT;
        case 89: return ZONE_COUNTS_CLAY;
        default: return kind >= 79 && kind <= 97 && kind != 81 ? ZONE_COUNTS_STANDABLE : ZONE_COUNTS_NOTHING;
    }
}

bool zone_tile_counts(zone_tile_kind counted, int16_t x, int16_t y, int16_t z)
{
    if (counted == ZONE_COUNTS_NOTHING) return false;
    // Pit tiles are decided before the standing test, which the remaining kinds must pass first.
    if (counted == ZONE_COUNTS_PIT) return is_pit_tile(x, y, z);
    if (!can_stand_at(world, x, y, z, false, 0)) return false;
    int16_t ox = 0, oy = 0, oz = 0;
    switch (counted) {
        // Both searches answer through ox, oy and oz; an ox of -30000 means that no tile was
        // found.
        case ZONE_COUNTS_WATER_DRAW: find_water_draw_tile(ox, oy, oz, x, y, z, 3); return ox != -30000;
        case ZONE_COUNTS_FISHING: find_open_tile_near(world, ox, oy, oz, x, y, z); return ox != -30000;
        case ZONE_COUNTS_SAND: return find_sand_near(x, y, z) != -1;
        case ZONE_COUNTS_CLAY: return find_clay_near(x, y, z) != -1;
        default: return true;
    }
}

zone_tile_countsst count_zone_tiles(const game_interfacest &gi, int32_t kind, bool over_map, int32_t mouse_x,
                                    int32_t mouse_y, int32_t z)
{
    zone_tile_countsst counts;
    const zone_tile_kind counted = zone_counted_tiles(kind);
    const building_civzonest *zone = gi.selected_zone;
    if (zone && zone->room.extents) {
        const building_extentsst &area = zone->room;
        // The extents are stored row by row from the area's corner. With area.x = 10, area.y = 5
        // and a width of 4, byte 6 is row 1, column 2, so map tile (12, 6).
        for (int32_t y = 0; y < area.height; ++y)
            for (int32_t x = 0; x < area.width; ++x)
                if (area.extents[y * area.width + x] &&
                    zone_tile_counts(counted, int16_t(area.x + x), int16_t(area.y + y), int16_t(z)))
                    ++counts.zone;
    }
    if (!over_map) return counts;
    int32_t x1 = mouse_x, x2 = mouse_x, y1 = mouse_y, y2 = mouse_y;
    // A point.x of -30000 means no first corner has been stored; the selection is then just the
    // tile under the mouse.
    if (gi.zone_paint_rectangle && point.x != -30000) {
        x1 = std::min<int32_t>(point.x, mouse_x);
        x2 = std::max<int32_t>(point.x, mouse_x);
        y1 = std::min<int32_t>(point.y, mouse_y);
        y2 = std::max<int32_t>(point.y, mouse_y);
    }
    for (int32_t y = y1; y <= y2; ++y)
        for (int32_t x = x1; x <= x2; ++x) {
            const int16_t tx = int16_t(x), ty = int16_t(y), tz = int16_t(z);
            // The zone's own tiles are in counts.zone already; leaving them out here keeps the two
            // numbers from counting a tile twice.
            if (zone && get_map_tile_byte(*zone, tx, ty, tz)) continue;
            if (get_tile_designation(world, tx, ty, tz) & DESIG_HIDDEN) continue;
            if (zone_tile_counts(counted, tx, ty, tz)) ++counts.selection;
            // This needs only a standable tile. The flags add up over the selection, so a large
            // rectangle can be both hot and cold in different places.
            if (kind == CIVZONE_TYPE_MEETING_HALL && can_stand_at(world, tx, ty, tz, false, 0)) {
                const int32_t discomfort = outdoor_discomfort(tx, ty, tz);
                counts.hot = counts.hot || discomfort == 1;
                counts.cold = counts.cold || discomfort == 2;
            }
        }
    return counts;
}

room_result_linesst room_result_lines(const game_interfacest &gi)
{
    room_result_linesst lines;
    const room_wordsst *words = room_words(gi.zone_paint_kind);
    // Only bedroom painting splits off dormitories. Five zones of which two are dormitories leave
    // n = 3, giving "3 bedrooms created." and "2 dormitories created."
    const int32_t d = gi.zone_paint_kind == CIVZONE_TYPE_BEDROOM
                          ? int32_t(std::count_if(gi.flood_zones.begin(), gi.flood_zones.end(),
                                                  [](const building_civzonest *z) {
                                                      return z && z->type == ZONE_DORMITORY;
                                                  }))
                          : 0;
    const int32_t n = int32_t(gi.flood_zones.size()) - d;
    const std::string room = words ? words->room : "";
    const std::string furniture = words ? words->furniture : "";
    if (n >= 1) lines.created = counted(n, room, "s", " created.");
    // "Dormitory" has an irregular plural, so the right word is chosen here and counted gets an
    // empty ending to add.
    if (d >= 1) lines.dormitories = counted(d, d >= 2 ? "dormitories" : "dormitory", "", " created.");
    if (gi.rooms_rejected_in_use >= 1) lines.in_use = counted(gi.rooms_rejected_in_use, furniture, "s", " rejected (already in use.)");
    if (gi.rooms_rejected_not_enclosed >= 1)
        lines.not_enclosed = counted(gi.rooms_rejected_not_enclosed, furniture, "s", " rejected (not enclosed.)");
    return lines;
}

void draw_zone_painting_panel(game_interfacest &gi, int32_t left, int32_t right)
{
    // A zone's name being entered on a narrow grid takes the panel's place.
    if (gi.naming_panel.open && gi.naming_panel.kind == 3 && gps.columns < 150) return;
    // The same place and the same narrow-grid test as in draw_zone_panel, so one panel replaces
    // the other without a jump. With right = 150 the box runs from column 80 to 120.
    const int32_t p = gi.zone_panel_on_left ? left + 4 : right - 70;
    const int32_t q = p + 40;
    draw_panel_box(4, 19, p, q);
    if (gi.zone_flood)
        draw_furniture_form(gi, p, q);
    else
        draw_painting_form(gi, p, q);
}
