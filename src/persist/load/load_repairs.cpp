/*
 * Mends a freshly loaded world in place, working on the global world and plotinfo and reporting
 * most changes in the errorlog. repair_loaded_game is the entry point: it first has the items
 * rebuild their units' lists, then runs the small repairs below, two of them only for old enough
 * files and one only in keepstead mode. Each repair compares two records of the same fact, such as
 * a squad's position and the unit's own squad fields, and corrects the side that disagrees. The id
 * counters come last, so they cover the lists as the other steps left them. The sections must
 * already be read, because the repairs look records up by id in the filled lists.
 */
#include "persist/load/load_repairs.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "history/agreement.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/army_tracking.h"
#include "history/art_forms.h"
#include "history/crime.h"
#include "history/cultural_identity.h"
#include "history/culture_records.h"
#include "history/entity.h"
#include "history/entity_resources.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "history/scale_rhythm.h"
#include "history/world_history.h"
#include "keepstead/military_records.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "persist/load/load_fixups.h"
#include "units/activity.h"
#include "units/interaction_instance.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/vehicle.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

// One kind's counter against the ids of its records, walked in order: a
// record not below the counter moves it past itself and is named in a line.
template <class T> struct id_checkst {
    // A reference to the world's own counter, so run() corrects it directly and nothing has to be
    // copied back.
    int32_t &counter;
    const char *message;

    // Takes the id and the name through callables, because record kinds keep them in different
    // places. With a counter of 5 and ids 3, 7, 6, 9, the 3 passes, 7 moves the counter to 8 with
    // a line, 6 now passes silently, and 9 moves it to 10 with a second line. Null entries are
    // skipped, and an empty list leaves the counter alone.
    template <class Id, class Name> void run(const std::vector<T *> &list, Id id_of, Name name_of) const
    {
        for (const T *record : list) {
            if (!record) continue;
            const int32_t id = id_of(*record);
            // Compares with the counter as already moved by earlier records, so the counter never
            // goes down and a line is written only when it moves.
            if (id < counter) continue;
            counter = id + 1;
            errorlog_write_string(std::string(message) + name_of(*record));
        }
    }
    void run(const std::vector<T *> &list) const
    {
        // Short form for kinds whose id is in a field called id; their line is the bare message
        // with no name after it.
        run(list, [](const T &r) { return r.id; }, [](const T &) { return std::string(); });
    }
};

// Lets a call name just the record type while the counter is bound by reference. The returned
// checker is used within the same statement.
template <class T> id_checkst<T> check(int32_t &counter, const char *message) { return {counter, message}; }

}  // namespace

// Brings each kind's next-id counter above the ids found in that kind's list, so that a new record
// cannot take an id already in use there. Counters that are already high enough are left as they
// are, even if ids were skipped, and produce no line.
void worldst::repair_next_ids()
{
    // Jobs hang on a linked list, while the checker walks vectors, so their pointers are gathered
    // first. The walk starts at the node after the head, and nodes without a job are passed over.
    std::vector<jobst *> jobs;
    for (job_list_linkst *node = job_handler.list.next; node; node = node->next)
        if (node->item) jobs.push_back(node->item);
    check<jobst>(next_job_global_id, "Load Game: Invalid Job ID Number, ")
        .run(jobs, [](const jobst &j) { return j.id; },
             [](const jobst &j) {
                 std::string name;
                 j.get_name(name);
                 return name;
             });
    check<unitst>(next_unit_global_id, "Load Game: Invalid Unit ID Number, ")
        .run(units_all, [](const unitst &u) { return u.id; },
             [](const unitst &u) {
                 std::string name;
                 u.get_name_for_text(name);
                 return name;
             });
    // Shared by the item check and the artifact check further down, which captures it by
    // reference; it has to outlive both calls.
    auto item_name = [](const itemst &i) {
        std::string name;
        i.get_full_name(name, 0, 0);
        return name;
    };
    check<itemst>(next_item_global_id, "Load Game: Invalid Item ID Number, ")
        .run(items.all_items, [](const itemst &i) { return i.id; }, item_name);
    check<historical_entityst>(next_civ_global_id, "Load Game: Invalid Entity ID Number").run(entities);
    check<nemesis_recordst>(next_nem_global_id, "Load Game: Invalid Nemesis ID Number, ").run(nemesis.all);
    check<buildingst>(next_building_global_id, "Load Game: Invalid Building ID Number, ")
        .run(building_handler.all, [](const buildingst &b) { return b.id; },
             [](const buildingst &b) {
                 std::string name;
                 b.get_name(name);
                 return name;
             });
    check<machinest>(next_machine_global_id, "Load Game: Invalid Machine ID Number").run(machine_handler.all);
    check<flow_guidest>(next_flow_guide_global_id, "Load Game: Invalid Flow Guide ID Number").run(flow_guides);
    // An artifact is named after its item. When the item pointer is null the line says "Unloaded"
    // instead, so the check never follows a null pointer.
    check<artifact_recordst>(next_artifact_global_id, "Load Game: Invalid Artifact ID Number, ")
        .run(artifacts, [](const artifact_recordst &a) { return a.id; },
             [&item_name](const artifact_recordst &a) { return a.item ? item_name(*a.item) : std::string("Unloaded"); });
    // Same flattening as for the jobs: projectiles also live on a linked list.
    std::vector<projst *> projectiles;
    for (proj_list_linkst *node = proj_list.next; node; node = node->next)
        if (node->projectile) projectiles.push_back(node->projectile);
    check<projst>(next_proj_global_id, "Load Game: Invalid Proj ID Number").run(projectiles);
    check<schedulest>(next_schedule_global_id, "Load Game: Invalid Schedule ID Number").run(schedules);
    check<unit_chunkst>(next_unitchunk_global_id, "Load Game: Invalid Unit Chunk ID Number").run(unit_chunks);
    // Figures keep their id in global_id, so the short form of run(), which reads a field called
    // id, cannot serve here.
    check<history_figurest>(next_histfig_global_id, "Load Game: Invalid Hist Figure ID Number")
        .run(history.figures, [](const history_figurest &f) { return f.global_id; },
             [](const history_figurest &) { return std::string(); });
    check<history_eventst>(next_histevent_global_id, "Load Game: Invalid Hist Event ID Number").run(history.events);
    check<squadst>(next_squad_global_id, "Load Game: Invalid Squad ID Number").run(squads);
    check<formationst>(next_formation_global_id, "Load Game: Invalid Formation ID Number").run(formations);
    check<activity_entryst>(next_activity_global_id, "Load Game: Invalid Activity ID Number").run(activities);
    check<interaction_instancest>(next_interaction_instance_global_id,
                                  "Load Game: Invalid Interaction Instance ID Number")
        .run(interaction_instances);
    check<written_contentst>(next_written_content_global_id, "Load Game: Invalid Written Content ID Number")
        .run(written_contents);
    check<identityst>(next_identity_global_id, "Load Game: Invalid Identity ID Number").run(identities);
    check<incidentst>(next_incident_global_id, "Load Game: Invalid Incident ID Number").run(incidents);
    check<crimest>(next_crime_global_id, "Load Game: Invalid Crime ID Number").run(crimes);
    check<vehiclest>(next_vehicle_global_id, "Load Game: Invalid Vehicle ID Number").run(vehicles);
    check<armyst>(next_army_global_id, "Load Game: Invalid Army ID Number").run(armies);
    check<army_controllerst>(next_army_controller_global_id, "Load Game: Invalid Army Controller ID Number")
        .run(army_controllers);
    check<army_tracking_infost>(next_army_tracking_info_global_id, "Load Game: Invalid Army Tracking Info ID Number")
        .run(army_tracking_info);
    check<cultural_identityst>(next_cultural_identity_global_id, "Load Game: Invalid Cultural Identity ID Number")
        .run(cultural_identities);
    check<agreementst>(next_agreement_global_id, "Load Game: Invalid Agreement ID Number").run(agreements);
    check<poetic_formst>(next_poetic_form_global_id, "Load Game: Invalid Poetic Form ID Number").run(poetic_forms);
    check<musical_formst>(next_musical_form_global_id, "Load Game: Invalid Musical Form ID Number")
        .run(musical_forms);
    check<dance_formst>(next_dance_form_global_id, "Load Game: Invalid Dance Form ID Number").run(dance_forms);
    check<scalest>(next_scale_global_id, "Load Game: Invalid Scale ID Number").run(scales);
    check<rhythmst>(next_rhythm_global_id, "Load Game: Invalid Rhythm ID Number").run(rhythms);
    check<occupationst>(next_occupation_global_id, "Load Game: Invalid Occupation ID Number").run(occupations);
    check<belief_systemst>(next_belief_system_global_id, "Load Game: Invalid Belief System ID Number")
        .run(belief_systems);
    check<image_setst>(next_image_set_global_id, "Load Game: Invalid Image Set ID Number").run(image_sets);
    check<divination_setst>(next_divination_set_global_id, "Load Game: Invalid Divination Set ID Number")
        .run(divination_sets);
}

namespace {

constexpr uint32_t UNIT_FLAGS2_HAS_NEMESIS_LINK = 1u << 6;
// A unit that holds no tile of its own: dead, riding, flying, carried, or
// riding in or on a vehicle.
constexpr uint32_t UNIT_FLAGS1_HOLDS_NO_TILE =
    UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_RIDING | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED;
constexpr uint32_t UNIT_FLAGS3_HOLDS_NO_TILE = (1u << 19) | (1u << 20);
constexpr uint32_t UNIT_FLAGS3_LARGE = 1u << 10;

// A unit whose link to its nemesis record names a record the file did not
// hold gets the record back, when its figure names the same record.
void patch_nemesis_records()
{
    // The flag is tested first, so the references are searched only for units that claim a nemesis
    // link.
    for (unitst *unit : world.units_active) {
        if (!(unit->flags2 & UNIT_FLAGS2_HAS_NEMESIS_LINK)) continue;
        for (general_refst *ref : unit->general_refs) {
            // Passes over references of other types, links whose record is present, and links that
            // name no record (-1). What remains is an id with nothing behind it.
            if (ref->get_type() != GENERAL_REF_IS_NEMESIS || ref->get_nemesis() || ref->get_id() == -1) continue;
            const history_figurest *figure = unit->get_historical_figure();
            // The figure acts as a second witness: a record is remade only if the figure holds the
            // same nemesis id. A unit without a figure, or with a different id there, is left
            // untouched.
            if (!figure || figure->nemesis_id != ref->get_id()) continue;
            errorlog_write_string("Patched up nemesis record for nemid" + std::to_string(ref->get_id()) + ", unid" +
                                  std::to_string(unit->id));
            unit->remake_nemesis_record(ref->get_id());
            // At most one record is remade for a unit, and its reference list is not walked any
            // further after the call.
            break;
        }
    }
}

// Tells whether this unit justifies one of the two occupancy bits of a tile. `prone` picks the
// bit: a standing unit does not account for the prone bit, nor a lying one for the standing bit.
bool unit_occupies(const unitst &unit, int16_t x, int16_t y, int16_t z, bool prone)
{
    if ((unit.flags1 & UNIT_FLAGS1_HOLDS_NO_TILE) || (unit.flags3 & UNIT_FLAGS3_HOLDS_NO_TILE)) return false;
    if (((unit.flags1 & UNIT_FLAGS1_PRONE) != 0) != prone || unit.pos.z != z) return false;
    // A large unit covers the three by three tiles around its position on one level: at x 10, y 10
    // it accounts for x 9 to 11 and y 9 to 11.
    if (unit.flags3 & UNIT_FLAGS3_LARGE) return std::abs(unit.pos.x - x) <= 1 && std::abs(unit.pos.y - y) <= 1;
    return unit.pos.x == x && unit.pos.y == y;
}

// Occupancy bits that claim a unit where none stands or lies are cleared,
// each with a line.
void clear_phantom_unit_occupancy()
{
    for (map_blockst *block : world.map_blocks) {
        if (!block) continue;
        for (int16_t bx = 0; bx < 16; ++bx)
            for (int16_t by = 0; by < 16; ++by) {
                uint32_t &occupancy = block->occupancy[bx][by];
                // Most of the cost is the search through the active units below, so tiles that
                // claim no unit are left out before it.
                if (!(occupancy & (OCC_UNIT | OCC_UNIT_PRONE))) continue;
                // The block's position is added to the offset within it to get map coordinates: a
                // block at x 48 with bx 5 gives x 53.
                const int16_t x = int16_t(block->map_pos.x + bx), y = int16_t(block->map_pos.y + by),
                              z = block->map_pos.z;
                // The two bits are judged apart. If both are set and only a lying unit is there,
                // the standing bit goes and the prone bit stays.
                for (const bool prone : {false, true}) {
                    const uint32_t bit = prone ? OCC_UNIT_PRONE : OCC_UNIT;
                    if (!(occupancy & bit)) continue;
                    bool found = false;
                    // Only active units count as an explanation; one that is merely in units_all
                    // does not keep the bit.
                    for (const unitst *unit : world.units_active)
                        if ((found = unit_occupies(*unit, x, y, z, prone))) break;
                    if (found) continue;
                    occupancy &= ~bit;
                    errorlog_write_string(prone ? "removed erroneous unit ground occupancy flag"
                                                : "removed erroneous unit occupancy flag");
                }
            }
    }
}

// Up to this version bit 24 of a unit's first flag word could stay set with
// no rider left to justify it.
constexpr int32_t RIDER_MARK_REPAIR_VERSION = 3542;
constexpr uint32_t UNIT_FLAGS1_CARRIES_RIDERS = 1u << 24;
constexpr uint32_t UNIT_FLAGS4_CARRIES_PASSENGER = 1u << 18;
constexpr int16_t MOUNT_ROLE_PASSENGER = 1;

// Sorts out what the bit 24 mark stands on, using the riders that name the unit as their mount.
// With one rider of role 1, the unit gains the flags4 passenger bit and loses bit 24; with a role
// 1 and a role 0 rider it has both; with no rider it loses bit 24. The passenger bit is only ever
// set here, not cleared, and no line is logged.
void repair_rider_marks()
{
    // Riders are gathered once, so each marked unit is compared with the riding units alone
    // instead of the whole active list.
    std::vector<const unitst *> riders;
    for (const unitst *unit : world.units_active)
        if (unit->flags1 & UNIT_FLAGS1_RIDING) riders.push_back(unit);
    for (unitst *unit : world.units_active) {
        if (!(unit->flags1 & UNIT_FLAGS1_CARRIES_RIDERS)) continue;
        bool passenger = false, other = false;
        for (const unitst *rider : riders) {
            if (rider->mount_link_id != unit->id) continue;
            if (rider->mount_link_role == MOUNT_ROLE_PASSENGER)
                passenger = true;
            else
                other = true;
        }
        if (passenger) unit->flags4 |= UNIT_FLAGS4_CARRIES_PASSENGER;
        if (!other) unit->flags1 &= ~UNIT_FLAGS1_CARRIES_RIDERS;
    }
}

// A squad's position names its soldier's figure; a unit in memory that lost
// its own side of the link takes it back from the squad.
void repair_squad_membership()
{
    // Squads and positions are walked from the last to the first. If a figure is listed in several
    // places, the last one found this way wins, because the unit's fields are then filled and the
    // later matches are skipped.
    for (size_t s = world.squads.size(); s-- > 0;) {
        const squadst *squad = world.squads[s];
        if (!squad) continue;
        for (size_t p = squad->positions.size(); p-- > 0;) {
            const squad_positionst *position = squad->positions[p];
            if (!position || position->occupant == -1) continue;
            unitst *unit = get_unit_by_figure_id(world.units_all, position->occupant);
            // A unit with both fields set is left alone, even if they name another squad. If
            // either one is -1 the link counts as lost and both are written together, so squad and
            // position cannot come from different sources.
            if (!unit || (unit->squad_id != -1 && unit->squad_position != -1)) continue;
            errorlog_write_string("Repairing squad info for Unit #" + std::to_string(unit->id));
            unit->squad_id = squad->id;
            // The position is stored as its index in the squad's list, so the order of that list
            // carries meaning.
            unit->squad_position = int32_t(p);
        }
    }
}

// Material type 0 with no index in an entity's powders is magma powder,
// which no caravan can carry: damaged trade definitions, mended to water
// (type 6) with one line however many entries changed.
void repair_trade_definitions()
{
    constexpr int16_t WATER_MATERIAL_TYPE = 6;
    bool changed = false;
    for (historical_entityst *entity : world.entities) {
        if (!entity) continue;
        entity_material_listst &powders = entity->resources.organic_materials[ENTITY_POWDER_MATERIAL_LIST];
        // Type and index are parallel lists, one powder per place. The shorter length bounds the
        // walk in case they differ.
        const size_t count = std::min(powders.mat_type.size(), powders.mat_index.size());
        for (size_t i = 0; i < count; ++i)
            if (powders.mat_type[i] == 0 && powders.mat_index[i] == -1) {
                // Only the type changes; the index stays -1. A second run finds nothing to mend,
                // as the type is no longer 0.
                powders.mat_type[i] = WATER_MATERIAL_TYPE;
                changed = true;
            }
    }
    if (changed) errorlog_write_string("patching dangerously broken trade definition -- magma powder changed to water/snow");
}

// Activities are not kept across a save yet: a unit or soldier still naming
// one that is not there lets it go, so nothing waits on an activity that
// will never run.
void clear_missing_activity_links()
{
    // An id of -1 means no activity and is not missing. Ids that do resolve in world.activities
    // are kept, so the pass takes nothing from activities that were loaded.
    const auto missing = [](int32_t id) {
        return id != -1 && !get_from_global_id_vector(id, world.activities);
    };
    for (unitst *unit : world.units_all) {
        if (!unit) continue;
        for (std::vector<int32_t> *ids : {&unit->activity_ids_b, &unit->activity_ids_c, &unit->activities,
                                          &unit->activity_ids_d, &unit->activity_ids_e})
            std::erase_if(*ids, missing);
    }
    // Squad positions are treated differently from units: a missing id is overwritten with -1
    // instead of erased, so the remaining entries keep their places.
    for (squadst *squad : world.squads) {
        if (!squad) continue;
        for (squad_positionst *position : squad->positions)
            if (position)
                for (int32_t &id : position->activity_ids)
                    if (missing(id)) id = -1;
    }
}

// Files of 2043 and older have no squad routines. The keepstead gets the four
// standing ones and each of its squads a schedule for each: off duty in
// street clothes, training by turns (even squads in months 0-2 and 6-8, odd
// squads in the other six), training all year, and standing ready in uniform.
constexpr int32_t SQUAD_SCHEDULE_VERSION = 2043;
constexpr int16_t SLEEP_MODE_STANDING_READY = 2;
constexpr int32_t TRAINING_MIN_COUNT = 10;

// Month 7 gives 7 / 3 = 2, which is even, so squad 4 trains and squad 5 rests. Month 4 gives 1, so
// squad 5 trains and squad 4 rests. One parity is therefore training in any month.
bool squad_trains_in_month(int32_t squad_id, int32_t month)
{
    const bool first_quarter = (month / 3) % 2 == 0;  // months 0-2 and 6-8
    return (squad_id % 2 == 0) == first_quarter;
}

// Adds one training order to a month of a squad's schedule. Order and line are allocated anew on
// each call, so no two months share them, and the line is reached through the month's list from
// then on. The order is stamped with the current year and season_count, so the calendar must be
// loaded before this runs.
void add_training_line(squad_schedule_entryst &month, const squadst &squad)
{
    auto *order = new squad_order_trainst();
    order->year = year;
    order->year_tick = season_count;
    auto *line = new squad_schedule_orderst();
    line->order = order;
    line->min_count = TRAINING_MIN_COUNT;
    // One mark per squad position, all false: nobody is assigned to the line yet.
    line->positions.assign(squad.positions.size(), false);
    month.orders.push_back(line);
}

void give_squads_routines()
{
    // The schedules below are chosen by comparing these exact names, so a name changed here must
    // be changed there too.
    for (const char *name : {"Off duty", "Staggered training", "Constant training", "Ready"})
        plotinfo.squad_routines.create_routine(name);
    const historical_entityst *group = get_from_global_id_vector(plotinfo.group_id, world.entities);
    // Without the group there are no squads to serve, but the routines created above remain.
    if (!group) return;
    const auto &routines = plotinfo.squad_routines.list;
    for (int32_t squad_id : group->squads) {
        squadst *squad = get_from_global_id_vector(squad_id, world.squads);
        if (!squad) continue;
        // Schedules already present are dropped first, so the squad ends up with exactly one block
        // per routine.
        clear_owned_pointer_list(squad->schedules);
        // Blocks are added in the order of the routine list, so a block's index matches its
        // routine's. A null routine still gets a block, with an empty name that matches none of
        // the cases, to keep the two lists in step.
        for (const military_routinest *routine : routines) {
            auto *block = new squad_schedule_blockst();
            squad->schedules.push_back(block);
            const std::string name = routine ? routine->name : std::string();
            for (int32_t m = 0; m < 12; ++m) {
                squad_schedule_entryst &month = (*block)[size_t(m)];
                // Each position gets its own allocated number, starting at -1 for no assignment,
                // so the list is as long as the squad's positions.
                for (size_t p = 0; p < squad->positions.size(); ++p) month.assignments.push_back(new int32_t(-1));
                const bool training = name == "Constant training" ||
                                      (name == "Staggered training" && squad_trains_in_month(squad->id, m));
                if (name == "Ready") month.sleep_mode = SLEEP_MODE_STANDING_READY;
                // 1 off duty and in the resting months of staggered training, otherwise 0. For
                // squad 3 under staggered training, month 0 gives 1 and no order, while month 3
                // gives 0 and one training line.
                month.uniform_mode = int16_t(name == "Off duty" || (name == "Staggered training" && !training));
                if (training) add_training_line(month, *squad);
            }
        }
    }
}

// A feature map entry names an underground region and a place in that
// region's square list; a place past the list's end is damage an older
// generator left. Only reported: the blocks are made again as play needs them.
void report_corrupt_feature_map()
{
    const world_datast *data = world.world_data;
    if (!data) return;
    const auto &regions = data->underground_regions;
    for (size_t bx = 0; bx < data->chunk_index.size(); ++bx)
        for (size_t by = 0; by < data->chunk_index[bx].size(); ++by) {
            const chunk_index_entryst *entry = data->chunk_index[bx][by];
            if (!entry || !entry->underground_cells) continue;
            bool corrupt = false;
            // Both loops stop at the first damaged place, so a block gives one line however many
            // of its cells are bad.
            for (int32_t x = 0; x < 16 && !corrupt; ++x)
                for (int32_t y = 0; y < 16 && !corrupt; ++y) {
                    // The blocks at the far edges can reach past the world. With a width of 129,
                    // block 8 has only x 0 inside; the rest are not judged.
                    if (int32_t(bx) * 16 + x >= data->width || int32_t(by) * 16 + y >= data->height) continue;
                    for (int32_t slot = 0; slot < FEATURE_LAYER_SLOTS; ++slot) {
                        // The cells lie flat, five per y and 16 * 5 = 80 per x: x 2, y 3, slot 1
                        // is at 160 + 15 + 1 = 176.
                        const auto &cell = entry->underground_cells[size_t(80 * x + 5 * y + slot)];
                        // A cell whose region number is out of range, or whose region is null, has
                        // no list to compare with and is not reported.
                        if (cell.region < 0 || size_t(cell.region) >= regions.size() || !regions[size_t(cell.region)])
                            continue;
                        // For a region with 40 squares, place 39 is the last good one and 40 is
                        // damage. Negative places are not counted as damage.
                        if (cell.square_index >= int32_t(regions[size_t(cell.region)]->square_x.size())) corrupt = true;
                    }
                }
            // The line counts blocks from 1, so the block at index 0, 0 is reported as 1-1.
            if (corrupt)
                errorlog_write_string("have corrupt feature map at " + std::to_string(bx + 1) + "-" +
                                      std::to_string(by + 1));
        }
}

}  // namespace

// Runs the repairs in a fixed order on a world whose records are all in their lists. Items marked
// for deletion do not take part in the relinking, so no unit lists them again.
void repair_loaded_game(int32_t file_version, bool keepstead)
{
    // Units keep the ids of the items they own or brought to trade only in
    // memory: the items' links give them back.
    for (itemst *item : world.items.all_items)
        if (!(item->flags & ITEM_FLAG_PENDING_DELETION)) item->relink_unit_item_lists();
    patch_nemesis_records();
    // The two version limits are inclusive and independent: a file of 2043 gets both conversions,
    // one of 3000 only the rider marks, and one of 3543 neither.
    if (file_version <= RIDER_MARK_REPAIR_VERSION) repair_rider_marks();
    if (file_version <= SQUAD_SCHEDULE_VERSION) give_squads_routines();
    repair_trade_definitions();
    if (keepstead) clear_phantom_unit_occupancy();
    drop_null_building_links(world);
    clear_extra_item_occupancy(world);
    repair_squad_membership();
    clear_missing_activity_links();
    report_corrupt_feature_map();
    // Has to stay last: any record an earlier step added to a list is then measured against its
    // counter as well.
    world.repair_next_ids();
}
