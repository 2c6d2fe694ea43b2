// The drawing of the two location panels, at the cells their input tests:
// framed boxes with bracketed text buttons, highlighted while chosen.

#include <string>

#include "history/entity.h"
#include "history/histfig.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/location_panels.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "units/profession_names.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

void text_at(int32_t row, int32_t column, const std::string &text, int8_t fg = 7, bool bright = true,
             int32_t max_length = 0)
{
    gps.set_color(fg, 0, bright);
    gps.set_cursor(row, column);
    gps.print_string(text, max_length);
}

// A text button of three rows with its label on the middle one.
void button_at(int32_t row, int32_t column, const std::string &label, bool chosen = false)
{
    // Only the label's row is painted, although the button covers three. A caller that passes row
    // r therefore gets its label on r + 1, which is why the texts beside a button are drawn at
    // that button's row plus one.
    text_at(row + 1, column, "[" + label + "]", chosen ? 14 : 7, true);
}

std::string location_name(const abstract_buildingst &location)
{
    std::string name;
    if (const namest *n = location.get_name(); n && n->has_name) n->get_translated_name(name, true, false);
    if (!name.empty()) return name;
    switch (location.get_kind()) {
        case ABSTRACT_BUILDING_TEMPLE: return "Unnamed temple";
        case ABSTRACT_BUILDING_INN_TAVERN: return "Unnamed tavern";
        case ABSTRACT_BUILDING_LIBRARY: return "Unnamed library";
        case ABSTRACT_BUILDING_GUILDHALL: return "Unnamed guildhall";
        case ABSTRACT_BUILDING_HOSPITAL: return "Unnamed hospital";
        default: return "Unnamed location";
    }
}

// A type without a title gives an empty string, so its staff row is still drawn with a holder or a
// vacancy, just untitled.
const char *occupation_title(int32_t type)
{
    switch (type) {
        case OCCUPATION_TAVERN_KEEPER: return "Tavern keeper";
        case OCCUPATION_PERFORMER: return "Performer";
        case OCCUPATION_SCHOLAR: return "Scholar";
        case OCCUPATION_MERCENARY: return "Mercenary";
        case OCCUPATION_MONSTER_SLAYER: return "Monster slayer";
        case OCCUPATION_SCRIBE: return "Scribe";
        case OCCUPATION_DOCTOR: return "Doctor";
        case OCCUPATION_DIAGNOSTICIAN: return "Diagnostician";
        case OCCUPATION_SURGEON: return "Surgeon";
        case OCCUPATION_BONE_DOCTOR: return "Bone doctor";
        default: return "";
    }
}

// Index i reads the same row in the panel's parallel vectors. An occupation supplies the figure id
// before an assignment does, and -1 means nobody holds the row. The occupation's own unit id is
// tried first, then the unit of the figure, and the historical figure's native name serves when no
// unit name was found. The caller draws an empty result as a vacancy.
std::string holder_name(const location_details_panelst &panel, size_t i)
{
    const occupationst *o = panel.row_occupations[i];
    const entity_position_assignmentst *a = panel.row_assignments[i];
    const int32_t figure_id = o ? o->histfig_id : a ? a->histfig : -1;
    const unitst *unit = o && o->unit_id != -1 ? find_unit_by_id(world.units_all, o->unit_id)
                         : figure_id != -1   ? get_unit_by_figure_id(world.units_all, figure_id)
                                             : nullptr;
    std::string name;
    if (unit) unit->get_name_with_training(name, false);
    if (name.empty() && figure_id != -1)
        if (const history_figurest *figure = world.history.find_figure(figure_id))
            figure->name.get_native_name(world.language, name);
    return name;
}

}  // namespace

// Draws from the top down: title, access buttons, tier and goods of the location's contents, then
// the scrolled staff rows. It only reads the panel; the staff rows must already have been built by
// refresh_location_details. Without a location just the empty box appears.
void draw_location_details_panel(int32_t left_col, int32_t right_col)
{
    const location_details_panelst &panel = game.main_interface.location_details_panel;
    const abstract_buildingst *location = panel.location;
    const location_panel_rectst r = location_details_rect(left_col, right_col, gps.rows);
    draw_panel_box(r.y1, r.y2, r.x1, r.x2);
    if (!location) return;
    const int32_t xa = r.x1 + 2;
    // The length limit ends the name at column x2 - 8 at the latest, clear of the "N" button that
    // starts at x2 - 5.
    text_at(r.y1 + 2, xa, location_name(*location), 15, true, r.x2 - 7 - xa);
    button_at(r.y1 + 1, r.x2 - 5, "N");
    const uint32_t access = location->flags;
    const bool all = access & ABSTRACT_BUILDING_FLAG_ACCESS_ALL_VISITORS;
    const bool residents = access & ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS;
    const bool members = access & ABSTRACT_BUILDING_FLAG_ACCESS_MEMBERS_ONLY;
    // The flags are tested in order of precedence: all visitors wins over residents, and residents
    // over members. With none of the three set the location is for citizens only, which is choice
    // 2. The number is also the button's index, so the order here must match ACCESS_TEXTS.
    const int32_t chosen = all ? 0 : residents ? 1 : members ? 3 : 2;
    static const char *const ACCESS_TEXTS[4] = {"All visitors welcome", "Citizens and long-term residents only",
                                                "Citizens only", "Only members can visit"};
    // The fourth access button appears only where there is a membership to test: a guildhall, or a
    // temple dedicated to a religion. Other kinds get three buttons.
    const bool members_offered = location->get_kind() == ABSTRACT_BUILDING_GUILDHALL ||
                                 (location->get_kind() == ABSTRACT_BUILDING_TEMPLE &&
                                  location->dedication_kind() == DEDICATION_RELIGION);
    // Buttons stand four columns apart and are three wide, so the fourth ends at xa + 14 and the
    // text at xa + 18 stays clear whether three or four are drawn.
    for (int32_t b = 0; b < (members_offered ? 4 : 3); ++b) button_at(r.y1 + 5, xa + 4 * b, std::to_string(b + 1), b == chosen);
    text_at(r.y1 + 6, xa + 18, ACCESS_TEXTS[chosen], 7, false, r.x2 - xa - 19);
    const int32_t r1 = r.y1 + 9;
    if (const location_contentsst *contents = location->get_contents()) {
        const int32_t kind = location->get_kind();
        if (kind == ABSTRACT_BUILDING_TEMPLE || kind == ABSTRACT_BUILDING_GUILDHALL) {
            static const char *const TEMPLE_TIERS[3] = {"Shrine", "Temple", "Temple complex"};
            static const char *const GUILD_TIERS[3] = {"Meeting place", "Guildhall", "Grand guildhall"};
            // A level outside 0 to 2 is drawn as tier 0, which keeps the index inside both
            // three-entry tables.
            const int32_t tier = contents->temple_level >= 0 && contents->temple_level <= 2 ? contents->temple_level : 0;
            text_at(r1 + 1, xa, std::string(kind == ABSTRACT_BUILDING_TEMPLE ? TEMPLE_TIERS[tier] : GUILD_TIERS[tier]) +
                                    ", value " + std::to_string(contents->location_value) + char(15));
        }
        if (kind == ABSTRACT_BUILDING_TEMPLE) {
            if (location->dedication_kind() == DEDICATION_RELIGION) {
                const int32_t level = contents->temple_level;
                button_at(r1 + 3, xa, level >= 2 ? "Recognize high priest" : "Recognize priesthood");
            }
        }
        for (const location_count_rowst &c : location_count_rows(kind)) {
            const int32_t value = contents->*c.count;
            // The count is stored in units that depend on the field, so the field's address is
            // passed to find its divisor. The shown number is the stored value divided by that
            // unit, rounded down: with a unit of 10, a stored 150 shows as 15.
            const int32_t unit = desired_count_units(*contents, &(const_cast<location_contentsst *>(contents)->*c.count));
            // The field being typed into is recognised by address: number_target points straight
            // into the location's contents, so at most one row can match. That row shows the typed
            // digits and a cursor mark instead of the stored count.
            const bool typing = panel.number_target == &(const_cast<location_contentsst *>(contents)->*c.count);
            text_at(r1 + c.row + 1, xa, c.label);
            const std::string shown = typing ? panel.number_text + "_" : std::to_string(value / unit);
            // Four characters is the whole field; the plus button starts in the very next column.
            text_at(r1 + c.row + 1, xa + c.column, shown, typing ? 14 : 15, true, 4);
            button_at(r1 + c.row, xa + c.column + 4, "+");
            button_at(r1 + c.row, xa + c.column + 8, "-");
        }
    }
    const int32_t count = int32_t(panel.row_occupations.size());
    const int32_t top = location_staff_top(location->get_kind(), r.y1), bottom = r.y2 - 2;
    // Each staff row is three screen rows high and a partial one is not drawn. With top 20 and
    // bottom 40 there are 21 rows, so 7 staff rows are visible.
    const int32_t visible = (bottom - top + 1) / 3;
    // When the list overflows, the right edge moves two columns in to leave room for the scroll
    // bar, and the buttons placed from it move along.
    const int32_t right = count > visible ? r.x2 - 4 : r.x2 - 2;
    int32_t scroll = panel.scroll;
    bool dragging = panel.dragging;
    // Scroll and dragging are handed over as local copies, so drawing cannot change the panel's
    // own state. The bar runs one row inside the list at both ends: top 20 with 7 visible rows
    // gives rows 21 to 39.
    const list_scrollst list{scroll, dragging, count, visible, top + 1, top + 3 * visible - 2};
    const int32_t first = list.clamped();
    for (int32_t i = first; i < first + visible && i < count; ++i) {
        const size_t at = size_t(i);
        const int32_t ry = top + 3 * (i - first);
        std::string title;
        // An occupation row is titled by its type; a priest's row has no occupation and takes the
        // first form of its position's name.
        if (const occupationst *o = panel.row_occupations[at]) title = occupation_title(o->type);
        else if (const entity_positionst *p = panel.row_positions[at]) title = p->name[0];
        text_at(ry + 1, r.x1 + 1, title, 11, true, 24);
        const std::string name = holder_name(panel, at);
        const occupationst *o = panel.row_occupations[at];
        // Mercenaries and monster slayers cannot be appointed or dismissed from this panel: their
        // rows get neither "A" nor "X", but a holder still gets "W".
        const bool fixed = o && (o->type == OCCUPATION_MERCENARY || o->type == OCCUPATION_MONSTER_SLAYER);
        if (name.empty()) {
            if (!fixed) button_at(ry, r.x1 + 26, "A");
            text_at(ry + 1, r.x1 + 31, "Vacant", 8, true);
        } else {
            // The name stops before column right - 24, just short of the "W" button at right - 23.
            text_at(ry + 1, r.x1 + 26, name, 15, true, right - 24 - r.x1 - 26);
            button_at(ry, right - 23, "W");
            if (!fixed) button_at(ry, right - 3, "X");
        }
    }
    if (list.scrolls()) list.render(right + 1);
}

// Shows one of two pages: a sublist of professions or dedications while one is open, otherwise the
// creation buttons with the list of locations beneath them.
void draw_location_assign_panel(int32_t left_col, int32_t right_col)
{
    const game_interfacest &gi = game.main_interface;
    const location_assign_panelst &panel = gi.location_assign_panel;
    const location_panel_rectst r = location_assign_rect(left_col, right_col);
    draw_panel_box(r.y1, r.y2, r.x1, r.x2);
    button_at(r.y1 + 1, r.x2 - 12, "Back");
    // Shared by all three lists; label_of turns an entry's index into its text. It returns the
    // right edge it settled on, which depends on whether a scroll bar is needed, so that the
    // caller can line up buttons with the rows.
    auto draw_list = [&](int32_t top, int32_t count, int32_t scroll_in, auto &&label_of) {
        const int32_t bottom = r.y2 - 1;
        const int32_t visible = (bottom - top + 1) / 3;
        const int32_t right = count > visible ? r.x2 - 3 : r.x2 - 1;
        int32_t scroll = scroll_in;
        bool dragging = false;
        const list_scrollst list{scroll, dragging, count, visible, top + 1, top + 3 * visible - 2};
        const int32_t first = list.clamped();
        for (int32_t i = first; i < first + visible && i < count; ++i)
            text_at(top + 3 * (i - first) + 1, r.x1 + 2, label_of(size_t(i)), 15, true, right - r.x1 - 7);
        if (list.scrolls()) list.render(right + 1);
        return right;
    };
    // An open sublist takes over the whole panel, and the profession list wins if both flags are
    // set.
    if (panel.guild_list_open || panel.deity_list_open) {
        const bool guild = panel.guild_list_open != 0;
        text_at(r.y1 + 2, r.x1 + 2, guild ? "Choose a profession" : "Choose a deity", 15);
        if (guild) {
            draw_list(r.y1 + 4, int32_t(panel.professions.size()), panel.guild_scroll, [&](size_t i) {
                std::string title;
                get_profession_title(title, panel.professions[i], plotinfo.race_id, -1, true, true, current_viewer_race());
                return title;
            });
        } else {
            draw_list(r.y1 + 4, int32_t(panel.deity_kinds.size()), panel.deity_scroll, [&](size_t i) {
                std::string name;
                if (panel.deity_kinds[i] == DEDICATION_RELIGION) {
                    if (const historical_entityst *e = get_entity_by_id(world.entities, panel.deity_ids[i]))
                        e->name.get_translated_name(name, true, false);
                } else if (panel.deity_kinds[i] == DEDICATION_DEITY_FIGURE) {
                    if (const history_figurest *f = world.history.find_figure(panel.deity_ids[i]))
                        f->name.get_translated_name(name, true, false);
                }
                // Covers the dedication row that names nobody as well as a religion or figure
                // whose name could not be found.
                return name.empty() ? std::string("No specific deity") : name;
            });
        }
        return;
    }
    // Only layout 0 serves a zone. In any other layout the zone stays null, so the removal button
    // and the shift it causes drop out.
    const building_civzonest *zone = panel.layout_mode == 0 ? gi.selected_zone : nullptr;
    const bool has_location = zone && zone->site_structure_id != -1;
    // With no locations to list, the creation buttons start six rows lower. A removal button
    // pushes everything below it down by three more. With locations and an assigned zone, removal
    // is at y1 + 4, the creation rows at y1 + 7, + 10 and + 13, and the list starts at y1 + 17.
    const int32_t buttons_top = panel.locations.empty() ? r.y1 + 10 : r.y1 + 4;
    const int32_t shift = has_location ? 3 : 0;
    text_at(r.y1 + 2, r.x1 + 2, "Assign to location", 15);
    if (has_location) {
        // The label with its brackets is 36 characters wide, so starting 18 left of the middle
        // centres it.
        const int32_t middle = (r.x1 + r.x2) / 2;
        button_at(buttons_top, middle - 18, "Remove current location assignment");
    }
    const int32_t b = buttons_top + shift;
    button_at(b, r.x1 + 2, "New inn/tavern");
    button_at(b, r.x2 - 18, "New temple");
    button_at(b + 3, r.x1 + 2, "New library");
    button_at(b + 3, r.x2 - 18, "New guildhall");
    button_at(b + 6, r.x1 + 2, "New hospital");
    const int32_t top = buttons_top + 10 + shift;
    const int32_t right = draw_list(top, int32_t(panel.locations.size()), panel.scroll, [&](size_t i) {
        return panel.locations[i] ? location_name(*panel.locations[i]) : std::string();
    });
    // Repeats the row count and clamping that draw_list has just used. The two must stay equal, or
    // the "i" buttons would stand beside the wrong locations once the list is scrolled.
    const int32_t visible = (r.y2 - 1 - top + 1) / 3;
    int32_t scroll = panel.scroll;
    bool dragging = false;
    const int32_t count = int32_t(panel.locations.size());
    const list_scrollst list{scroll, dragging, count, visible, top + 1, top + 3 * visible - 2};
    const int32_t first = list.clamped();
    for (int32_t i = first; i < first + visible && i < count; ++i) button_at(top + 3 * (i - first), right - 4, "i");
}
