// The location details panel's input: rename, who may visit, the goods the
// location should keep, the priesthood button of a temple and the staff
// rows with their assign, remove and work-details buttons.

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/entity_vocab.h"
#include "defs/professions.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/figure_positions.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/location_panels.h"
#include "keepstead/location_priesthood.h"
#include "keepstead/main_input.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/panel_drags.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/unit_selector.h"
#include "keepstead/work_details.h"
#include "objects/job.h"
#include "render/screen.h"
#include "screens/list_scroll.h"
#include "units/unit.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_lookup.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

constexpr int32_t DETAILS_LEAVE_SOUND = 9002;
// Naming contexts of the rename button, by kind.
constexpr int32_t DETAILS_NAME_OF_TEMPLE = 21, DETAILS_NAME_OF_TAVERN = 28, DETAILS_NAME_OF_LIBRARY = 43, DETAILS_NAME_OF_GUILDHALL = 52,
                  DETAILS_NAME_OF_HOSPITAL = 54;
constexpr uint32_t PROFESSION_REFRESH_FLAG = 1u << 2;  // flags3, while the profession is refreshed
constexpr int16_t JOB_MANAGE_WORK_ORDERS = 195;
constexpr int16_t JOB_UPDATE_STOCKPILE_RECORDS = 196;
constexpr uint32_t SQUAD_UPDATE_FLAGS = 0x7ff;

struct details_geometry {
    int32_t x1, x2, y1, y2, xa;
    int32_t top, bottom, right;
};

// Input and drag handling both take their layout from here. When more rows exist than fit, the
// right edge gives up two columns to the scroll bar, and the row buttons that hang off it move
// along. For a hospital on a grid of 60 rows, y1 is 4, y2 is 52, the staff list runs from 40 to 50
// and holds (50 - 40 + 1) / 3 = 3 rows, so a fourth row brings the bar.
details_geometry geometry_of(const location_details_panelst &panel, const main_input_framest &frame, int32_t count)
{
    const location_panel_rectst r = location_details_rect(frame.left_col, frame.right_col, frame.grid_rows);
    details_geometry g{r.x1, r.x2, r.y1, r.y2, r.x1 + 2, 0, 0, 0};
    g.top = location_staff_top(panel.location ? panel.location->get_kind() : -1, g.y1);
    g.bottom = g.y2 - 2;
    g.right = g.x2 - 2;
    if (count > (g.bottom - g.top + 1) / 3) g.right = g.x2 - 4;
    return g;
}

int32_t naming_context(int32_t kind)
{
    switch (kind) {
        case ABSTRACT_BUILDING_TEMPLE: return DETAILS_NAME_OF_TEMPLE;
        case ABSTRACT_BUILDING_INN_TAVERN: return DETAILS_NAME_OF_TAVERN;
        case ABSTRACT_BUILDING_LIBRARY: return DETAILS_NAME_OF_LIBRARY;
        case ABSTRACT_BUILDING_GUILDHALL: return DETAILS_NAME_OF_GUILDHALL;
        case ABSTRACT_BUILDING_HOSPITAL: return DETAILS_NAME_OF_HOSPITAL;
        default: return -1;
    }
}

// A hospital answers to whoever manages the keepstead's health care: some
// holder of that office must be alive and present.
bool hospital_has_manager()
{
    const historical_entityst *group = get_entity_by_id(world.entities, plotinfo.group_id);
    if (!group) return false;
    const auto &seats = group->assignments_by_responsibility[POSITION_RESPONSIBILITY_HEALTH_MANAGEMENT];
    // One fit holder is enough. A holder whose figure or unit is not found, who has no soul or who
    // is flagged inactive does not count.
    for (size_t i = seats.size(); i-- > 0;) {
        if (!seats[i]) continue;
        const history_figurest *figure = world.history.find_figure(seats[i]->histfig);
        const unitst *unit = figure ? find_unit_by_id(world.units_all, figure->unit_id) : nullptr;
        if (unit && unit->current_soul && !(unit->flags1 & UNIT_FLAGS1_INACTIVE)) return true;
    }
    return false;
}

bool offers_members_only(const abstract_buildingst &location)
{
    return location.get_kind() == ABSTRACT_BUILDING_GUILDHALL ||
           (location.get_kind() == ABSTRACT_BUILDING_TEMPLE && location.dedication_kind() == DEDICATION_RELIGION);
}

// Four buttons of four columns share rows y1 + 5 to y1 + 7. The bounds check keeps col - xa
// between 0 and 15, so the division gives 0 to 3: column xa + 9 gives 9 / 4 = 2, the citizens
// button. False leaves the click free to be tried against the other buttons.
bool access_button(abstract_buildingst &location, const details_geometry &g, int32_t col, int32_t row)
{
    if (row < g.y1 + 5 || row > g.y1 + 7 || col < g.xa || col > g.xa + 15) return false;
    const int32_t button = (col - g.xa) / 4;
    constexpr uint32_t all = ABSTRACT_BUILDING_FLAG_ACCESS_ALL_VISITORS, residents = ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS,
                       members = ABSTRACT_BUILDING_FLAG_ACCESS_MEMBERS_ONLY;
    if (button == 3 && !offers_members_only(location)) return false;
    // The three bits encode one choice, so the old one is wiped first. Citizens only is stored as
    // none of them set.
    location.flags &= ~(all | residents | members);
    switch (button) {
        case 0: location.flags |= all | residents; break;  // "All visitors welcome"
        case 1: location.flags |= residents; break;         // "Citizens and long-term residents only"
        case 2: break;                                      // "Citizens only"
        default: location.flags |= members; break;          // "Only members can visit"
    }
    return true;
}

bool count_button(location_details_panelst &panel, const details_geometry &g, int32_t col, int32_t row)
{
    location_contentsst *contents = panel.location->get_contents();
    if (!contents) return false;
    const int32_t r1 = g.y1 + 9;
    for (const location_count_rowst &c : location_count_rows(panel.location->get_kind())) {
        if (row < r1 + c.row || row > r1 + c.row + 2) continue;
        // A reference into the location's own contents, so the steps below change the stored value
        // directly. The unit is looked up by the field's address, so a copy would not do here.
        int32_t &count = contents->*c.count;
        const int32_t unit = desired_count_units(*contents, &count);
        const int32_t x = g.xa + c.column;
        if (col >= x && col <= x + 3) {
            // Typing starts from an empty text; take_location_count_digits later writes the parsed
            // number through this pointer.
            panel.number_text.clear();
            panel.number_target = &count;
            return true;
        }
        if (col >= x + 4 && col <= x + 7) {
            if (count < LOCATION_DESIRED_COUNT_MAX * unit) count += unit;
            return true;
        }
        if (col >= x + 8 && col <= x + 11) {
            // A count below one unit drops to 0 and not under it: with a unit of 10, 4 becomes
            // max(-6, 0) = 0.
            if (count > 0) count = std::max(count - unit, 0);
            return true;
        }
    }
    return false;
}

// A row carries either an occupation, which names its unit directly, or a position assignment,
// which names a historical figure whose unit is then looked up. Null can also mean that the
// holder's unit was not found, so it does not prove a vacancy.
unitst *row_holder(const location_details_panelst &panel, size_t i)
{
    if (const occupationst *o = panel.row_occupations[i])
        return o->unit_id != -1 ? find_unit_by_id(world.units_all, o->unit_id) : nullptr;
    const entity_position_assignmentst *a = panel.row_assignments[i];
    return a && a->histfig != -1 ? get_unit_by_figure_id(world.units_all, a->histfig) : nullptr;
}

// A row is filled if its unit yields a name or, failing that, its historical figure has one. A
// holder whose unit cannot be found can thus still get the remove button in staff_button.
bool row_vacant(const location_details_panelst &panel, size_t i, const unitst *holder)
{
    std::string name;
    if (holder) holder->get_name_with_training(name, false);
    if (!name.empty()) return false;
    const occupationst *o = panel.row_occupations[i];
    const int32_t figure_id = o ? o->histfig_id : panel.row_assignments[i] ? panel.row_assignments[i]->histfig : -1;
    const history_figurest *figure = figure_id != -1 ? world.history.find_figure(figure_id) : nullptr;
    return !figure || !figure->name.has_name;
}

void toggle_work_details(unitst &unit)
{
    if (unit.profession == PROFESSION_CHILD || unit.profession == PROFESSION_BABY) return;
    if (unit.has_caste_flag(CASTE_RAW_FLAG_PET) || unit.has_caste_flag(CASTE_RAW_FLAG_PET_EXOTIC)) return;
    const history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
    if (figure && figure->find_entity_link(HISTFIG_ENTITY_LINK_POSITION, plotinfo.group_id)) return;
    if (figure && figure->find_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id)) return;
    unit.flags4 ^= UNIT_FLAGS4_SPECIALIZED;
    apply_work_details_to_unit(unit);
}

// The tie is kept on both sides: the unit lists the occupation and the occupation names the unit.
// The unit's side goes first, because it is found through the id that is cleared at the end. The
// occupation is not deleted and lives on as a vacancy.
void remove_occupation_holder(occupationst &occupation)
{
    if (unitst *unit = occupation.unit_id != -1 ? find_unit_by_id(world.units_all, occupation.unit_id) : nullptr) {
        auto &held = unit->occupations;
        held.erase(std::remove(held.begin(), held.end(), &occupation), held.end());
        unit->flags3 |= PROFESSION_REFRESH_FLAG;
        unit->update_profession(false);
        unit->flags3 &= ~PROFESSION_REFRESH_FLAG;
    }
    // Both ids must become -1, since refresh_location_details treats an occupation as vacant only
    // when neither is set.
    occupation.unit_id = -1;
    occupation.histfig_id = -1;
}

// Settles the squad first, then the links and the seat, then any job that came with the office.
// Nothing changes if the figure has no nemesis record. A holder whose unit is not found still
// loses the seat, but the squad and job steps are skipped.
void remove_position_holder(historical_entityst *religion, entity_positionst *position,
                            entity_position_assignmentst &seat)
{
    const nemesis_recordst *nemesis = nemesis_recordst::find_by_figure_id(world.nemesis.all, seat.histfig);
    if (!nemesis || !nemesis->figure) return;
    history_figurest &figure = *nemesis->figure;
    unitst *unit = find_unit_by_id(world.units_all, nemesis->unit_id);
    const int32_t squad_id = seat.values[0];
    squadst *squad = squad_id != -1 ? get_from_global_id_vector(squad_id, world.squads) : nullptr;
    if (squad && !squad->positions.empty() && squad->positions[0] && squad->positions[0]->occupant == figure.global_id && unit) {
        remove_from_squad(*unit);
        squad->positions[0]->occupant = -1;
        plotinfo.update_requests |= SQUAD_UPDATE_FLAGS;
    }
    // The seat's end goes into history; the squad's first slot was settled
    // above, only when the holder stood in it.
    remove_position_links(figure, seat.id, religion ? religion->id : -1, true, false);
    // Clears the seat only if it still names this figure, so a value already changed by the call
    // above is kept.
    if (seat.histfig == figure.global_id) seat.histfig = -1;
    if (!unit || !unit->current_job || !position) return;
    const int16_t job = unit->current_job->job_type;
    if ((position->responsibilities[POSITION_RESPONSIBILITY_MANAGE_PRODUCTION] && job == JOB_MANAGE_WORK_ORDERS) ||
        (position->responsibilities[POSITION_RESPONSIBILITY_ACCOUNTING] && job == JOB_UPDATE_STOCKPILE_RECORDS))
        unit->cancel_job(true, 0, false, nullptr);
}

// Hands the row to the unit selector. An occupation row fills in the occupation id and a position
// row the other three; the rest are -1. The staff list comes after the ids because it is built
// from the selector that holds them.
void open_assignment(location_details_panelst &panel, size_t i)
{
    game_interfacest &gi = game.main_interface;
    unit_selector_interfacest &selector = gi.unit_selector;
    selector.reset_context();
    selector.open(UNIT_SELECTOR_OCCUPATION);
    selector.occupation_id = panel.row_occupations[i] ? panel.row_occupations[i]->id : -1;
    selector.entity_id = panel.row_entities[i] ? panel.row_entities[i]->id : -1;
    selector.position_id = panel.row_positions[i] ? panel.row_positions[i]->id : -1;
    selector.assignment_id = panel.row_assignments[i] ? panel.row_assignments[i]->id : -1;
    build_location_staff_list(selector);
    gps.request_redraw(2);
    gi.highlight_x = -30000;
}

bool mercenary_row(const location_details_panelst &panel, size_t i)
{
    const occupationst *o = panel.row_occupations[i];
    return o && (o->type == OCCUPATION_MERCENARY || o->type == OCCUPATION_MONSTER_SLAYER);
}

// Looks for the click among the rows now on screen. With top at 28 and the list scrolled to row 2,
// a click on grid row 33 falls in 31 to 33 and so belongs to row 3.
bool staff_button(location_details_panelst &panel, const details_geometry &g, const list_scrollst &list, int32_t col,
                  int32_t row)
{
    const int32_t first = list.clamped();
    for (int32_t i = first; i < first + list.visible && i < list.count; ++i) {
        const int32_t ry = g.top + 3 * (i - first);
        if (row < ry || row > ry + 2) continue;
        const size_t at = size_t(i);
        unitst *holder = row_holder(panel, at);
        if (holder && col >= g.right - 23 && col <= g.right - 20) {
            toggle_work_details(*holder);
            return true;
        }
        const bool vacant = row_vacant(panel, at, holder);
        if (mercenary_row(panel, at)) continue;
        if (vacant && col >= g.x1 + 26 && col <= g.x1 + 29) {
            open_assignment(panel, at);
            return true;
        }
        if (!vacant && col >= g.right - 3 && col <= g.right) {
            if (occupationst *o = panel.row_occupations[at]) remove_occupation_holder(*o);
            else if (panel.row_assignments[at])
                remove_position_holder(panel.row_entities[at], panel.row_positions[at], *panel.row_assignments[at]);
            // The removal may leave two vacancies of one type, which the rebuild shows as one, so
            // rows and indexes can shift. The list returns to its start because the old offset may
            // lie past the new end, and the loop must not go on over changed rows.
            refresh_location_details(panel);
            panel.scroll = 0;
            panel.dragging = false;
            gps.request_redraw(2);
            return true;
        }
    }
    return false;
}

// The location's occupations with the list's bar.
list_scrollst occupation_list(location_details_panelst &panel, const details_geometry &g, int32_t count)
{
    // Counts whole rows; one or two cells left over stay unused. The bar's track ends one cell
    // inside the list at both ends: with top at 28 and 7 rows, it runs from 29 to 47 while the
    // rows cover 28 to 48.
    const int32_t visible = (g.bottom - g.top + 1) / 3;
    return {panel.scroll, panel.dragging, count, visible, g.top + 1, g.top + 3 * visible - 2};
}

}  // namespace

void follow_location_details_drag(const main_input_framest &frame)
{
    location_details_panelst &panel = game.main_interface.location_details_panel;
    if (!panel.open || !panel.dragging) return;
    const int32_t count = int32_t(panel.row_occupations.size());
    occupation_list(panel, geometry_of(panel, frame, count), count).continue_drag();
}

// The order decides who gets the input: scroll keys over the panel, then a running drag, then a
// left click, then the leave key, and last the swallowing of clicks on the panel.
main_input_result location_details_panel_link(main_input_framest &frame, ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    location_details_panelst &panel = gi.location_details_panel;
    const int32_t count = int32_t(panel.row_occupations.size());
    const details_geometry g = geometry_of(panel, frame, count);
    list_scrollst list = occupation_list(panel, g, count);
    const int32_t visible = list.visible;
    const int32_t col = frame.mouse_col, row = frame.mouse_row;
    if (enabler.mouse_in_grid && list.scrolls() && cell_in_region(col, row, g.x1, g.x2, g.y1 + 4, g.y2) &&
        list.feed_keys(keys))
        return MAIN_INPUT_DONE;
    // Clicks are dropped during a drag so that a button under the pointer is not pressed.
    if (panel.dragging) {
        enabler.mouse_left_click = false;
        enabler.mouse_right_click = false;
        list.continue_drag();
        return swallow_panel_clicks(frame, g.x1, g.x2, g.y1, g.y2);
    }
    if (enabler.mouse_in_grid && enabler.mouse_left_click) {
        // Cleared before the target is known, so the click is spent whichever branch below takes
        // it, or none.
        enabler.mouse_left_click = false;
        if (list.scrolls() && col >= g.right + 1 && col <= g.right + 2 && row >= g.top &&
            row <= g.top + 3 * visible - 1) {
            list.click(row);
            return MAIN_INPUT_DONE;
        }
        abstract_buildingst *location = panel.location;
        // Renaming comes before the hospital check, so it works without a health manager as well.
        // If the location, its name or the civilisation is missing, nothing opens.
        if (cell_in_region(col, row, g.x2 - 5, g.x2 - 2, g.y1 + 1, g.y1 + 3)) {
            const namest *name = location ? location->get_name() : nullptr;
            historical_entityst *civ = get_entity_by_id(world.entities, plotinfo.civ_id);
            if (!location || !name || !civ) return MAIN_INPUT_DONE;
            const int32_t context = naming_context(location->get_kind());
            if (context != -1)
                open_naming_screen(gi.naming_panel, NAMING_LOCATION, const_cast<namest &>(*name), context, civ);
            gps.request_redraw(2);
            return MAIN_INPUT_DONE_STEP;
        }
        const bool gated = location && location->get_kind() == ABSTRACT_BUILDING_HOSPITAL && !hospital_has_manager();
        if (location && !gated) {
            if (access_button(*location, g, col, row)) return MAIN_INPUT_DONE;
            // recognize_priesthood comes last in the condition, so it runs only for a click on a
            // temple's button. The rows are rebuilt afterwards because the religion's seats at
            // this site are among them.
            if (location->get_kind() == ABSTRACT_BUILDING_TEMPLE &&
                cell_in_region(col, row, g.xa, g.xa + 30, g.y1 + 12, g.y1 + 14) &&
                recognize_priesthood(*location) != PRIESTHOOD_NOT_APPLICABLE) {
                refresh_location_details(panel);
                panel.scroll = 0;
                panel.dragging = false;
                return MAIN_INPUT_DONE;
            }
            if (count_button(panel, g, col, row)) return MAIN_INPUT_DONE;
            if (staff_button(panel, g, list, col, row)) return MAIN_INPUT_DONE;
        }
    } else if (frame.leave_pressed(keys)) {
        dispatchSoundEvent(DETAILS_LEAVE_SOUND);
        enabler.mouse_right_click = false;
        keys.clear();
        panel.open = 0;
        // A naming panel opened for a location closes along with this one; one opened for
        // something else stays.
        if (gi.naming_panel.kind == NAMING_LOCATION) gi.naming_panel.open = 0;
        gps.request_redraw(2);
        return MAIN_INPUT_DONE;
    }
    return swallow_panel_clicks(frame, g.x1, g.x2, g.y1, g.y2);
}
