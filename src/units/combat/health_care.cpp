// Health-care job support: hospital furniture, a worker's tile beside its
// target, bleeding under surgery, and the treatment and diagnosis history of
// the health record with its stored form.

#include "units/combat/health_care.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_raw.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/world_site.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/flows.h"
#include "world/tile_operations.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Planar distance truncated, plus the level difference.
int32_t care_distance(int32_t dx, int32_t dy, int32_t dz)
{
    // The root is cut to a whole number, so a diagonal step counts the same as a straight one: (1,
    // 1, 0) gives 1. Offsets of 3, 4 and two levels give 5 + 2 = 7.
    return int32_t(std::sqrt(float(dx * dx + dy * dy))) + std::abs(dz);
}

} // namespace

// A zone has no hospital mark of its own. It names a site and a location id, and the site's
// building with that id must be of the hospital type. An inactive zone, missing world data, an
// unknown site or an id not found there all answer false.
bool zone_is_hospital(const building_civzonest &zone)
{
    if (!(zone.zone_flags & CIVZONE_FLAG_ACTIVE) || !world.world_data) return false;
    const world_sitest *site = world.world_data->find_site(zone.site_id);
    if (!site) return false;
    const int32_t at = id_vector_search(site->buildings, zone.location_id);
    return at >= 0 && site->buildings[size_t(at)]->get_type() == ABSTRACT_BUILDING_HOSPITAL;
}

namespace {

// Furniture that returns no use lists counts as free, the same as furniture whose list is empty.
bool in_use(buildingst &furniture)
{
    const building_use_listsst *uses = furniture.get_use_lists();
    return uses && !uses->ids.empty();
}

// Picks the free, finished, permitted piece of the given type nearest to the patient, while
// reachability is judged for the worker who has to walk there. Null means no piece qualified or
// the patient has no position.
buildingst *find_hospital_furniture(const unitst &worker, const unitst &patient, int16_t type)
{
    int16_t px, py, pz;
    get_unit_position(patient, px, py, pz);
    if (px == -30000) return nullptr;
    buildingst *best = nullptr;
    // The comparison below is strict, so this is also an outer limit: a piece at distance 3120 or
    // more is never chosen.
    int32_t best_distance = 3120;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        auto *zone = dynamic_cast<building_civzonest *>(b);
        if (!zone || !zone_is_hospital(*zone)) continue;
        // Each zone's list is walked from the back. As only a strictly smaller distance replaces
        // the best, of two equally near pieces in one zone the later entry wins, while between
        // zones the earlier zone wins.
        for (size_t i = zone->contained_buildings.size(); i-- > 0;) {
            buildingst *f = zone->contained_buildings[i];
            if (!f || f->get_type() != type || f->get_stage() < f->get_stage_count() || f->is_forbidden() ||
                in_use(*f))
                continue;
            if (!worker.can_reach_tile(int16_t(f->centerx), int16_t(f->centery), int16_t(f->z), true)) continue;
            const int32_t d = care_distance(f->centerx - px, f->centery - py, f->z - pz);
            if (d < best_distance) {
                best_distance = d;
                best = f;
            }
        }
    }
    return best;
}

} // namespace

// The per-part flags are sized from body_part_status once, at creation. A record that already
// exists is returned untouched, so later changes to the body are not followed here.
unit_health_recordst &ensure_health_record(unitst &unit)
{
    if (!unit.health_record) {
        unit.health_record = new unit_health_recordst();
        unit.health_record->unit_id = unit.id;
        unit.health_record->body_part_flags.assign(unit.body_part_status.size(), 0);
    }
    return *unit.health_record;
}

namespace {

// A list count from the stream: negative is damage; the entries themselves
// arrive one by one, so a count beyond what the stream holds fails on the
// short read rather than allocating for it.
bool read_health_count(compressed_filest &file, int32_t &count, const char *what)
{
    count = 0;
    if (!file.read_int32(count)) return false;
    if (count < 0)
        return file.fail_damaged(std::string("Health record ") + what + " count " + std::to_string(count) +
                                 " out of range");
    return true;
}

} // namespace

// A zone with an extents mask covers just its nonzero cells; one without a mask covers its whole
// rectangle, both edges included. Only zones on the same level are considered.
bool position_in_hospital(int16_t x, int16_t y, int16_t z)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        auto *zone = dynamic_cast<building_civzonest *>(b);
        if (!zone || zone->z != z || !zone_is_hospital(*zone)) continue;
        const building_extentsst &area = zone->room;
        // The mask is stored row by row from the room's corner. With the corner at (10, 20) and
        // width 5, tile (12, 21) gives dx 2 and dy 1, thus cell 2 + 1 * 5 = 7. The bounds tests
        // must come before that lookup.
        const int32_t dx = x - area.x, dy = y - area.y;
        if (area.extents ? (dx >= 0 && dy >= 0 && dx < area.width && dy < area.height &&
                            area.extents[dx + dy * area.width] != 0)
                         : (x >= zone->x1 && x <= zone->x2 && y >= zone->y1 && y <= zone->y2))
            return true;
    }
    return false;
}

// Two things must agree: the unit's current job is rest, and the building that job refers to lists
// this unit as in traction. Lying on the bench under another job does not count.
bool is_in_traction(const unitst &unit)
{
    if (!unit.current_job || unit.current_job->job_type != JOB_REST) return false;
    buildingst *bench = unit.current_job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1);
    return bench && bench->has_unit_in_traction(unit.id);
}

buildingst *find_hospital_table(const unitst &worker, const unitst &patient)
{
    return find_hospital_furniture(worker, patient, BUILDING_TYPE_TABLE);
}

buildingst *find_hospital_traction_bench(const unitst &worker, const unitst &patient)
{
    return find_hospital_furniture(worker, patient, BUILDING_TYPE_TRACTION_BENCH);
}

// Chooses among the eight neighbours on the target's own level, never the target tile itself, the
// reachable one nearest to this unit. Ties are settled at random. All three outputs stay at -30000
// when no neighbour can be reached, so callers can test for that.
void unitst::pick_tile_beside(int16_t x, int16_t y, int16_t z, int16_t &out_x, int16_t &out_y, int16_t &out_z) const
{
    out_x = out_y = out_z = -30000;
    int16_t cand_x[8], cand_y[8];
    int32_t count = 0;
    int32_t best = INT32_MAX;
    for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int16_t tx = int16_t(x + dx), ty = int16_t(y + dy);
            if (!can_reach_tile(tx, ty, z, true)) continue;
            const int32_t d = care_distance(tx - pos.x, ty - pos.y, z - pos.z);
            // Truncated distances make ties common. For a unit at (0, 0) and a target at (5, 0),
            // the neighbours (4, -1), (4, 0) and (4, 1) all measure 4 and are all kept; a strictly
            // nearer tile empties the list first.
            if (d > best) continue;
            if (d < best) {
                best = d;
                count = 0;
            }
            cand_x[count] = tx;
            cand_y[count] = ty;
            ++count;
        }
    if (count == 0) return;
    const int32_t pick = count > 1 ? random_below_int(count) : 0;
    out_x = cand_x[pick];
    out_y = cand_y[pick];
    out_z = z;
}

// Takes the blood from this unit, then places it by one draw of three: on the surgeon, on the
// furniture or on the ground nearby. Each choice that cannot apply passes on to the next. The
// surgeon and the furniture may both be null.
void unitst::bleed_under_surgery(unitst *surgeon, buildingst *furniture, const unit_wound_partst &wound_part,
                                 int32_t layer_bleeding, int32_t skill)
{
    // Every 25 points of skill save one unit of blood, and the loss never exceeds what is left.
    // Bleeding 10 at skill 60 gives 10 - 2 = 8, or 5 if only 5 remains.
    int32_t amount = std::min(layer_bleeding - skill / 25, blood);
    if (amount <= 0) return;
    int16_t mat_type = -1, mat_state = -1;
    int32_t mat_index = -1;
    world.raws.creatures.get_blood_material(race, caste, mat_type, mat_index, mat_state);
    // This test stands before the subtraction, so a creature without a blood material loses
    // nothing.
    if (mat_type == -1) return;
    blood -= amount;
    // The blood leaves at the heat of the part it bleeds from; a body that
    // keeps no part temperatures bleeds at body heat.
    uint16_t temperature = 10015;
    const int32_t part = wound_part.body_part;
    if (part >= 0 && size_t(part) < body_part_temperatures.size() &&
        body_part_temperatures[size_t(part)].temperature != TEMPERATURE_NONE)
        temperature = body_part_temperatures[size_t(part)].temperature;
    const bool gas = mat_state == MATERIAL_STATE_GAS;
    int32_t draw = random_below_int(3);
    // Staining the surgeon does not end the matter: draw becomes 1 afterwards, so the furniture,
    // or failing that the ground, receives the full amount as well. Gaseous blood skips both
    // surgeon and furniture and always goes to the air.
    if (draw == 0) {
        if (surgeon && !gas && surgeon->body) {
            std::vector<int16_t> parts;
            const auto &body_parts = surgeon->body->body_parts;
            for (size_t p = 0; p < body_parts.size() && p < surgeon->body_part_status.size(); ++p) {
                const uint32_t status = surgeon->body_part_status[p];
                if (status & ((1u << 1) | (1u << 19))) continue;
                // An internal part is eligible only while its status bit 11 is set.
                if (body_parts[p]->flags.is_set(BODY_PART_FLAG_INTERNAL) && !(status & (1u << 11))) continue;
                parts.push_back(int16_t(p));
            }
            // A surgeon without a fitting part is simply passed over.
            if (!parts.empty()) {
                const int16_t part = parts[size_t(random_below_int(int32_t(parts.size())))];
                surgeon->add_body_contaminant(mat_type, mat_index, mat_state, temperature, amount, part, 1, -1);
            }
        }
        draw = 1;
    }
    if (draw == 1) {
        if (furniture && !gas) {
            // Only the first contained item is stained. Once there is furniture and the blood is
            // no gas, the function ends here, even if no item could take the stain.
            if (!furniture->contained_items.empty() && furniture->contained_items.front()->item) {
                if (auto *item = dynamic_cast<item_actualst *>(furniture->contained_items.front()->item))
                    item->add_contaminant(mat_type, mat_index, mat_state, temperature, amount, -1, 0);
            }
            return;
        }
        draw = 2;
    }
    int16_t px, py, pz;
    get_unit_position(*this, px, py, pz);
    if (px == -30000) return;
    // Each axis shifts by -1, 0 or 1, so the blood lands somewhere in the three by three square
    // around the patient, possibly on the patient's own tile.
    const int16_t tx = int16_t(px + random_below_int(3) - 1);
    const int16_t ty = int16_t(py + random_below_int(3) - 1);
    // The cap of 100 limits the cloud only; the patient has already lost the full amount.
    if (gas) add_material_flow(world, tx, ty, pz, mat_type, mat_index, std::min(amount, 100));
    else add_spatter(world, tx, ty, pz, mat_type, mat_index, mat_state, amount, true);
}

// The values pointer must lead to at least five numbers, since five are always copied. Whatever
// the job type, recording a treatment also removes status entries 3 and 29 to 38.
void unitst::record_treatment(int32_t caregiver_id, int16_t job_type, const int32_t values[5])
{
    unit_health_recordst &record = ensure_health_record(*this);
    unit_health_treatmentst entry;
    entry.job_type = job_type;
    std::copy(values, values + 5, entry.values);
    entry.year = year;
    entry.tick = season_count;
    entry.caregiver_id = caregiver_id;
    record.second_history.push_back(entry);
    remove_status_entry(3);
    for (int16_t kind = 29; kind <= 38; ++kind) remove_status_entry(kind);
}

void unitst::record_diagnosis(int32_t value, int32_t diagnoser_id)
{
    unit_health_recordst &record = ensure_health_record(*this);
    record.identified_syndromes.push_back({value, year, season_count, diagnoser_id});
}

// The stream carries no field names, so the order and widths here must match read_fields exactly.
// Each list is preceded by its count, which the reader needs to know where the next section
// starts.
void unit_health_recordst::write_file(compressed_filest &file) const
{
    file.write_int32(unit_id);
    file.write_uint32(flags);
    file.write_int32(int32_t(body_part_flags.size()));
    for (uint32_t word : body_part_flags) file.write_uint32(word);
    // These six values have no count in front of them; the reader takes them back in this same
    // order.
    for (int16_t wait : {supply_wait, immobilize_wait, dress_wait, suture_wait, crutch_wait, traction_review})
        file.write_int16(wait);
    file.write_int32(int32_t(second_history.size()));
    for (const unit_health_treatmentst &t : second_history) {
        file.write_int16(t.job_type);
        for (int32_t v : t.values) file.write_int32(v);
        file.write_int32(t.year);
        file.write_int32(t.tick);
        file.write_int32(t.caregiver_id);
    }
    file.write_int32(int32_t(identified_syndromes.size()));
    for (const unit_health_diagnosisst &d : identified_syndromes) {
        file.write_int32(d.value);
        file.write_int32(d.year);
        file.write_int32(d.tick);
    }
}

bool unit_health_recordst::read_file(compressed_filest &file)
{
    if (read_fields(file)) return true;
    // A damaged record is dropped whole, never kept half read.
    body_part_flags.clear();
    second_history.clear();
    identified_syndromes.clear();
    return false;
}

// The lists are emptied first, so reading into a used record does not append to old entries.
// Single reads left unchecked along the way are covered by the file.failed() test at the end.
bool unit_health_recordst::read_fields(compressed_filest &file)
{
    body_part_flags.clear();
    second_history.clear();
    identified_syndromes.clear();
    file.read_int32(unit_id);
    file.read_int32(flags);
    int32_t count = 0;
    if (!read_health_count(file, count, "part")) return false;
    for (int32_t i = 0; i < count; ++i) {
        uint32_t word = 0;
        if (!file.read_int32(word)) return false;
        body_part_flags.push_back(word);
    }
    for (int16_t *wait : {&supply_wait, &immobilize_wait, &dress_wait, &suture_wait, &crutch_wait, &traction_review})
        file.read_int16(*wait);
    if (!read_health_count(file, count, "treatment")) return false;
    for (int32_t i = 0; i < count; ++i) {
        unit_health_treatmentst t;
        file.read_int16(t.job_type);
        for (int32_t &v : t.values) file.read_int32(v);
        file.read_int32(t.year);
        file.read_int32(t.tick);
        // Testing the last field before the push keeps an entry cut short by the end of the stream
        // out of the list and ends the loop at once, however large the count was.
        if (!file.read_int32(t.caregiver_id)) return false;
        second_history.push_back(t);
    }
    if (!read_health_count(file, count, "diagnosis")) return false;
    for (int32_t i = 0; i < count; ++i) {
        unit_health_diagnosisst d;
        file.read_int32(d.value);
        file.read_int32(d.year);
        if (!file.read_int32(d.tick)) return false;
        identified_syndromes.push_back(d);
    }
    return !file.failed();
}
