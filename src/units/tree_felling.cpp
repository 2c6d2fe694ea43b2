/*
 * Turns a standing tree into flying logs, takes it off the map and settles what follows for the
 * unit that felled it. choptree is the unit's side: it calls fell_tree for the work on the map,
 * then deals with pay, thought, experience and the next job, branching on the game mode. fell_tree
 * works from a copy of the tree's body in two passes, one throwing logs before the tile is cleared
 * and one refreshing the columns after it.
 */
#include "units/tree_felling.h"

#include <algorithm>
#include <string>

#include "core/game_mode.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/job_lookups.h"
#include "objects/production_tally.h"
#include "render/screen.h"
#include "units/personality.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/designation_jobs.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/plant.h"
#include "world/tile_environment.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"
#include "world/world.h"
#include "worldgen/world_features.h"

namespace {

constexpr int16_t FELLING_ITEM_WOOD = 5;
constexpr int16_t FELLING_SKILL_WOODCUTTING = 1;
constexpr int16_t ANNOUNCEMENT_CHOP_TREE = 319;
constexpr int32_t FELLING_THOUGHT_JOB_DONE = 112;
constexpr uint16_t BODY_CODE_TRUNK = 0x1;
constexpr uint16_t BODY_CODE_BRANCH = 0x10;
constexpr uint16_t BODY_CODE_SKIPPED = 128;

// The tree piece tile types a standing branch still shows on the map.
bool shows_standing_branch(uint16_t t)
{
    return (t >= 7 && t <= 18) || (t >= 20 && t <= 23) || t == 31 || t == 33 || t == 48 || t == 64 || t == 66 ||
           t == 68 || t == 69 || t == 77 || t == 78 || (t >= 84 && t <= 88) || t == 171 || t == 226;
}

// Null for a null plant or a material outside the definition list, so callers need only one check.
// With 200 definitions, 0 to 199 pass; the negative test comes first because the cast to size_t
// would turn -1 into a huge index.
const plant_rawst *plant_definition(const plantst *plant)
{
    if (!plant) return nullptr;
    const auto &defs = world.raws.plants.plants;
    if (plant->material < 0 || size_t(plant->material) >= defs.size()) return nullptr;
    return defs[size_t(plant->material)];
}

// One log at the body tile, thrown away from the feller.
void throw_log(int16_t mat_type, int32_t mat_index, int16_t x, int16_t y, int16_t z, int32_t vx, int32_t vy,
               unitst *feller)
{
    record_created_item(FELLING_ITEM_WOOD, -1, -1, -1, false);
    record_created_item(FELLING_ITEM_WOOD, -1, mat_type, mat_index, true);
    itemst *log = item_handlerst_create_item(FELLING_ITEM_WOOD, -1, mat_type, mat_index, -1, true);
    // When no item was made, nothing is listed or thrown.
    if (!log) return;
    log->add_to_world_lists(true);
    proj_itemst *p = start_item_fall(*log, x, y, z);
    p->firer = feller;
    // The projectile's own start values are overwritten: no offset within the tile and no vertical
    // speed, only the horizontal push the caller worked out.
    p->fine_offset[0] = p->fine_offset[1] = p->fine_offset[2] = 0;
    p->speed[0] = vx;
    p->speed[1] = vy;
    p->speed[2] = 0;
}

bool subterranean(int16_t x, int16_t y, int16_t z)
{
    return get_tile_designation(world, x, y, z) & DESIG_SUBTERRANEAN;
}

}  // namespace

void fell_tree(int16_t feller_x, int16_t feller_y, int16_t tree_x, int16_t tree_y, int16_t tree_z, unitst *feller)
{
    plantst *plant = find_plant_at(world, tree_x, tree_y, tree_z);
    // The body is copied out: clearing the tile destroys the plant.
    plant_tree_bodyst body;
    bool has_body = false;
    int16_t px = 0, py = 0, pz = 0;
    if (plant && plant->tree) {
        body = *plant->tree;
        has_body = true;
        px = plant->pos.x, py = plant->pos.y, pz = plant->pos.z;
    }
    const plant_rawst *def = plant_definition(plant);
    if (has_body && def && def->material_types[PLANT_MAT_TREE] != -1) {
        const int16_t mat_type = def->material_types[PLANT_MAT_TREE];
        const int32_t mat_index = def->material_indexes[PLANT_MAT_TREE];
        // The push points from feller to tree. A feller at x 10 cutting a tree at x 11 in the same
        // row gives vx 10000 and vy 0, and every log of the tree shares it.
        const int32_t vx = (tree_x - feller_x) * 10000, vy = (tree_y - feller_y) * 10000;
        for (int32_t bx = 0; bx < body.width; ++bx)
            for (int32_t by = 0; by < body.height; ++by)
                for (int32_t n = body.level_count - 1; n >= 0; --n) {
                    const uint16_t code = body.cell(bx, by, n);
                    // The skip value is compared with the whole code, not as a bit: 128 alone is
                    // passed over, while 129 still has the trunk bit and yields a log.
                    if (code == 0 || code == BODY_CODE_SKIPPED) continue;
                    // The body grid is centred on the plant: with width 3 and px 50, bx 0 to 2
                    // gives x 49 to 51. The second pass below must use the same formula to reach
                    // the same columns.
                    const int16_t x = int16_t(px + bx - body.width / 2), y = int16_t(py + by - body.height / 2);
                    const int16_t z = int16_t(pz + n);
                    // A trunk cell always gives a log. A branch cell gives one only while the map
                    // still shows a branch there, so this loop has to run before the tile is
                    // cleared.
                    const bool log = (code & BODY_CODE_TRUNK) ||
                                     ((code & BODY_CODE_BRANCH) && shows_standing_branch(world.get_tiletype(x, y, z)));
                    if (log) throw_log(mat_type, mat_index, x, y, z, vx, vy, feller);
                }
    }
    clear_tile_surface(world, tree_x, tree_y, tree_z, true, 0);
    update_walk_group_at(world, tree_x, tree_y, tree_z, false);
    mark_block_update_around(world, tree_x, tree_y, tree_z);
    // Depends on the body alone, so the columns are refreshed even when the plant had no wood and
    // no logs were thrown.
    if (has_body)
        for (int32_t bx = 0; bx < body.width; ++bx)
            for (int32_t by = 0; by < body.height; ++by) {
                const int16_t x = int16_t(px + bx - body.width / 2), y = int16_t(py + by - body.height / 2);
                update_column_outside_flags(world, x, y, true);
                // Runs from one level above the base to one above the top body level: with 4
                // levels the body fills pz to pz + 3 and items settle at pz + 1 to pz + 4.
                for (int32_t n = 1; n <= body.level_count; ++n) settle_items_at_tile(x, y, int16_t(pz + n));
            }
    const bool underground = subterranean(tree_x, tree_y, tree_z);
    if (gamemode == GAMEMODE_KEEPSTEAD && !underground) ++plotinfo.trees_removed;
    // Felling angers the wild: a feature's own wildlife when the tree grew in
    // one, else the surface wilderness around the keepstead.
    constexpr int32_t FELLING_IRRITATION = 100, IRRITATION_LIMIT = 100000;
    if (feature_initst *feature = find_feature_at(world, tree_x, tree_y, tree_z))
        feature->raise_irritation(FELLING_IRRITATION);
    else if (!underground) {
        int32_t &wild = plotinfo.section_values.wilderness_irritation;
        // A negative value counts as 0 before the addition, and the sum stops at the limit: -50
        // becomes 100, and 99950 becomes 100000.
        wild = std::min(IRRITATION_LIMIT, std::max(0, wild) + FELLING_IRRITATION);
    }
}

namespace {

// The tutorial's woodcutting page (topic 6) counts its first felled tree as
// done and is drawn again.
constexpr int32_t TUTORIAL_WOODCUTTING_TOPIC = 6;
constexpr uint32_t TUTORIAL_TREE_FELLED = 1u << 2;

void note_tutorial_felling()
{
    help_popupst &help = game.main_interface.help_popup;
    // The flag makes this happen once; later trees neither set it again nor ask for a redraw.
    if (!help.open || help.topic != TUTORIAL_WOODCUTTING_TOPIC || (help.flags & TUTORIAL_TREE_FELLED)) return;
    help.flags |= TUTORIAL_TREE_FELLED;
    gps.request_redraw(2);
}

}  // namespace

void choptree(unitst &unit, int16_t tree_x, int16_t tree_y, int16_t tree_z)
{
    // Kept now because cancel_job below may end the job, while the thought still needs its type.
    // -1 stands for no job.
    const int16_t job_type = unit.current_job ? unit.current_job->job_type : -1;
    if (gamemode == GAMEMODE_ADVENTURE) {
        // The name is looked up before fell_tree, which removes the plant; without a definition
        // the text says "tree".
        const plant_rawst *def = plant_definition(find_plant_at(world, tree_x, tree_y, tree_z));
        announcement_requestst request;
        request.type = ANNOUNCEMENT_CHOP_TREE;
        request.color = 3;
        request.bright = 1;
        request.display_time = 2000;
        add_announcement(world.reports, "You chop down the " + (def ? def->name : std::string("tree")) + ".",
                         request);
    }
    fell_tree(unit.pos.x, unit.pos.y, tree_x, tree_y, tree_z, &unit);
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        note_tutorial_felling();
        make_work_noise(tree_x, tree_y, tree_z, job_type);
        unit.clear_path();
        // Pay is worked out from the current job, so it must come before cancel_job.
        unit.receive_job_pay();
    }
    thought_circumstancest thought;
    thought.kind = FELLING_THOUGHT_JOB_DONE;
    thought.subject = job_type;
    thought.strength = 50;
    unit.add_emotion(thought);
    // The adventurer gains the 30 experience directly; in other modes it goes through cancel_job,
    // which also closes the job as done.
    if (gamemode == GAMEMODE_ADVENTURE) unit.add_skill_experience(FELLING_SKILL_WOODCUTTING, 30);
    else unit.cancel_job(true, 30, false, nullptr);
    if (gamemode != GAMEMODE_KEEPSTEAD || !unit.urgent_needs_met()) return;
    // Offers the eight neighbours on the tree's own level. This comes before seek_job so that the
    // new jobs are already posted when the unit looks for work.
    for (int16_t dx = -1; dx <= 1; ++dx)
        for (int16_t dy = -1; dy <= 1; ++dy) {
            if (!dx && !dy) continue;
            const int16_t x = int16_t(tree_x + dx), y = int16_t(tree_y + dy);
            designation_work_areast area;
            area.designation = get_tile_designation(world, x, y, tree_z);
            area.occupancy = world.get_occupancy(x, y, tree_z);
            area.tiletype = world.get_tiletype(x, y, tree_z);
            // The maker itself checks the felling designation and the tree.
            make_fell_tree_job(world, x, y, tree_z, area);
        }
    // cancel_job was called without force, so the unit may still hold a job; only a free one looks
    // for the next.
    if (!unit.current_job) unit.seek_job(true, true, false);
}
