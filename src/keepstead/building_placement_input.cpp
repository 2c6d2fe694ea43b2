/*
 * Turns the select key or a left click on the map into the placing of the building described by
 * the shared buildreq. The tile is checked first; a kind placed as an area then takes one accepted
 * input for its first corner and another to finish, while other kinds finish at once. Finishing
 * stores the position and moves the interface to material choice, where the nearest items may be
 * picked automatically. Between inputs the progress lives in buildreq, where -30000 in
 * first_corner[0] means no corner is set, and a track's path lives in the main interface.
 */
#include "keepstead/building_placement_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/enabler.h"
#include "defs/d_init.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/material_choice.h"
#include "objects/build_req_choice.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "render/screen.h"
#include "world/path_astar.h"
#include "world/world.h"

namespace {


bool is_track(const buildreqst &req)
{
    return req.building_type == BUILDING_TYPE_CONSTRUCTION && req.building_subtype == CONSTRUCTION_TRACK_NSEW;
}

// Keeps the order of first appearance, so a refusal met on several levels is listed once.
void add_unique(std::vector<std::string> &to, const std::vector<std::string> &from)
{
    for (const std::string &text : from)
        if (std::find(to.begin(), to.end(), text) == to.end()) to.push_back(text);
}

// A construction is checked on every level between its first corner and the
// level shown; a track only by whether a cart could run the path.
void check_construction(buildreqst &req, int32_t x, int32_t y, int32_t level)
{
    // Messages are gathered apart and replace those in req at the end, so the result covers all
    // levels. For a track without a corner both lists stay empty, which clears older refusals and
    // lets the first corner be accepted.
    std::vector<std::string> refusals, notes;
    const bool corner_set = req.first_corner[0] != -30000;
    game_interfacest &gi = game.main_interface;
    if (req.building_subtype == CONSTRUCTION_TRACK_NSEW) {
        if (corner_set) {
            const int16_t ends[6] = {req.first_corner[0], req.first_corner[1], req.first_corner[2],
                                     int16_t(x), int16_t(y), int16_t(level)};
            std::copy(ends, ends + 6, gi.track_path_ends);
            const map_posst from{req.first_corner[0], req.first_corner[1], req.first_corner[2]};
            const map_posst to{int16_t(x), int16_t(y), int16_t(level)};
            find_track_route(world, gi.track_path_x, gi.track_path_y, gi.track_path_z, from, to, TRACK_DEPART_ANY);
            // A path of a single tile counts as none.
            if (gi.track_path_x.size() < 2) refusals.emplace_back("Cannot find path");
        }
    } else {
        int32_t z1 = level, z2 = level;
        // The second corner may lie above or below the first: a corner on level 12 finished on
        // level 9 checks 9 to 12.
        if (corner_set) {
            z1 = std::min<int32_t>(req.first_corner[2], level);
            z2 = std::max<int32_t>(req.first_corner[2], level);
        }
        for (int32_t z = z1; z <= z2; ++z) {
            req.check_placement(int16_t(x), int16_t(y), int16_t(z), req.direction);
            add_unique(refusals, req.problems);
            add_unique(notes, req.notes);
        }
    }
    req.problems = std::move(refusals);
    req.notes = std::move(notes);
}

} // namespace

void place_building_at(int32_t x, int32_t y)
{
    buildreqst &req = buildreq;
    const int32_t level = scrollz;
    const bool corner_set = req.first_corner[0] != -30000;
    // A stairway is finished on another level than the one it was begun on.
    if (req.building_type == BUILDING_TYPE_CONSTRUCTION && req.building_subtype == CONSTRUCTION_UP_DOWN_STAIR &&
        corner_set && req.first_corner[2] == level)
        return;
    if (req.building_type == BUILDING_TYPE_CONSTRUCTION) {
        check_construction(req, x, y, level);
    } else {
        req.check_placement(int16_t(x), int16_t(y), int16_t(level), req.direction);
    }
    // A refusal leaves the first corner as it was, so another tile can be tried for the same area.
    if (!req.problems.empty()) return;
    // The corner is stored only after the check has passed, and nothing is confirmed until a later
    // call finds it set.
    if (is_area_placed_building(req.building_type) && !corner_set) {
        req.first_corner[0] = int16_t(x);
        req.first_corner[1] = int16_t(y);
        req.first_corner[2] = int16_t(level);
        return;
    }
    if (is_track(req) && game.main_interface.track_path_x.size() < 2) return;
    req.position[0] = int16_t(x);
    req.position[1] = int16_t(y);
    req.position[2] = int16_t(level);
    confirm_building_placement();
}

// True means the input was used, even if the placement was refused.
bool building_placement_map_input(ui_key_set &keys)
{
    if (d_init.play_flag(D_INIT_PLAY_KEYBOARD_CURSOR) && keys.count(interface_key::SELECT)) {
        keys.clear();
        place_building_at(cursor.x, cursor.y);
        return true;
    }
    int32_t x = 0, y = 0, z = 0;
    // A click with no map tile under the mouse is left set for other handlers.
    if (!map_tile_under_mouse(x, y, z) || !enabler.mouse_left_click) return false;
    enabler.mouse_left_click = false;
    place_building_at(x, y);
    return true;
}

void confirm_building_placement()
{
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_MATERIAL_CHOICE;
    gi.material_choice_scroll = 0;
    gi.material_choice_dragging = 0;
    gps.request_redraw(2);
    buildreqst &req = buildreq;
    req.current_requirement = 0;
    // With nothing to supply, no requirement is current, and the index is set to -1 before the
    // advance.
    if (req.requirements.empty()) {
        req.current_requirement = -1;
        advance_material_requirement();
        return;
    }
    build_choices_for_requirement(req);
    if (!req.use_closest_material) return;
    // The nearest items are taken for each requirement while they last; a
    // requirement they cannot meet is left for the player to choose.
    while (gi.main_mode == MAIN_MODE_MATERIAL_CHOICE && !req.choices.empty()) {
        int32_t nearest = -1;
        for (size_t i = 0; i < req.choices.size(); ++i) {
            const build_req_choicest *choice = req.choices[i];
            // Choices already used up are passed over. The strict comparison below keeps the
            // earlier of two equally near ones: distances 7, 3, 3 pick index 1.
            if (choice->number_chosen() >= choice->number_available()) continue;
            if (nearest == -1 || choice->distance < req.choices[size_t(nearest)]->distance) nearest = int32_t(i);
        }
        if (nearest == -1) break;
        bool chose = false;
        const int32_t before = req.current_requirement;
        material_choose_one(nearest, chose);
        // Without this stop, a choice that was not accepted would be picked again without end.
        if (!chose) break;
        // Advances only if the index has not already moved during the choice, so that no
        // requirement is skipped.
        if (req.current_requirement == before && requirement_is_satisfied(req)) advance_material_requirement();
    }
}
