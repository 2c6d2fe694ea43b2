// The unit on disk: every saved member in one fixed order, the same order for
// the world save and for the chunk files of units out of play (which leave
// out the known facts, the action queue and the combat tallies). Links to
// units, items, buildings and jobs are resolved while reading, since every
// record of the file exists with its id before the first unit is read.
// Positions of the record whose state the unit does not keep yet are written
// with the values a new unit has and skipped when read.

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/creature_genes.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/incident.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/general_ref_file.h"
#include "objects/item.h"
#include "objects/job.h"
#include "persist/records/reference_lists.h"
#include "persist/specific_ref.h"
#include "units/physical_form.h"
#include "units/syndromes/ghost_record.h"
#include "units/tissue_styles.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_contaminants.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/unit_sub_records.h"
#include "units/unit_wound.h"
#include "world/world.h"

namespace {

// Files from these versions on carry the positions they name.
constexpr int32_t UNIT_FILE_SLOT_A_VERSION = 3522;
// Gates one int32 between the identity id and the carrier's id. The reader drops it, so it matters
// to the layout and not to the unit.
constexpr int32_t UNIT_FILE_SLOT_B_VERSION = 3514;
// A file below this version has none of the identity, carrier, bearer and hold ids. From 3500 to
// 3513 it has the carrier and the bearer alone, since the other slots have later gates of their
// own.
constexpr int32_t UNIT_FILE_PAIR_VERSION = 3500;
// Gates the hold id. A file of version 3514 has the dropped int32 but no hold id, one of 3515 has
// both, and the identity id joins them at 3522.
constexpr int32_t UNIT_FILE_SLOT_C_VERSION = 3515;
// Stored positions are read above these versions.
constexpr int32_t UNIT_FILE_FIRST_POS_ABOVE = 3500;
// These two gates are strict comparisons: a file of version 3500 has neither position, one of 3501
// to 3504 has the first, and from 3505 on both are there to be skipped.
constexpr int32_t UNIT_FILE_SECOND_POS_ABOVE = 3504;
// Up to this version a retired int32 follows the ninth-value block.
constexpr int32_t UNIT_FILE_RETIRED_UNTIL = 3014;
// Gates the watch counter that closes the animated state. A lower version ends that block after
// the grasp count, so reading the counter regardless would shift the rest of the record by two
// bytes.
constexpr int32_t UNIT_FILE_ANIMATED_TAIL_VERSION = 3545;
// Full records of this version on end with the incidents the unit knows of,
// and every record with its origins, passing conditions and pregnancy.
constexpr int32_t UNIT_FILE_INCIDENT_REPORTS_VERSION = 3553;
// Shares its number with the incident reports but is tested apart from them, since the incidents
// go with full records and this tail goes with both kinds.
constexpr int32_t UNIT_FILE_CONDITION_TAIL_VERSION = 3553;
// From this version on every record ends with the invader's place, the
// target building, the orders, the fighting state, the meeting requests and
// the group membership.
constexpr int32_t UNIT_FILE_KEPT_STATE_VERSION = 3554;
// From this version on every record ends with the unit's place in a meeting.
constexpr int32_t UNIT_FILE_MEETING_STATE_VERSION = 3555;
// Gates three things read together: the departure record, its id and the exit record.
constexpr int32_t UNIT_FILE_DEPARTURE_VERSION = 3556;
// The gaits in use and chosen, and the caps on mental attributes.
constexpr int32_t UNIT_FILE_GAIT_VERSION = 3557;
// From this version on every record ends with the unit's item claims.
constexpr int32_t UNIT_FILE_ITEM_CLAIMS_VERSION = 3557;
// From this version on every record ends with the army controller's order
// as the unit keeps it.
constexpr int32_t UNIT_FILE_ARMY_TRAVEL_VERSION = 3558;
// From this version on every record ends with the unit's own gear and the
// visit it came with.
constexpr int32_t UNIT_FILE_PERSONAL_GEAR_VERSION = 3559;
// From this version on every record ends with the entity position held.
constexpr int32_t UNIT_FILE_ENTITY_POSITION_VERSION = 3560;
// From this version on every record ends with the groomed styles and the
// chosen colours.
constexpr int32_t UNIT_FILE_LOOKS_VERSION = 3561;
// From this version on every record ends with its leaking layers.
constexpr int32_t UNIT_FILE_LEAKING_LAYERS_VERSION = 3561;
// From this version on every record ends with the disturbing event, the
// fluid left in its fluid layers and the spill point of a burst part.
constexpr int32_t UNIT_FILE_FLUID_LAYERS_VERSION = 3562;
// From this version on every record ends with the unit's two remembered
// positions.
constexpr int32_t UNIT_FILE_TRAIL_VERSION = 3562;
// From this version on every record ends with the parleys the unit is in.
constexpr int32_t UNIT_FILE_PARLEY_VERSION = 3562;
// More parleys than this are a damaged file.
constexpr int32_t UNIT_FILE_PARLEY_LIMIT = 1000;
// From this version on every record ends with the forced glyph, the race and
// caste its genes were made for, the event collection its deeds join, its
// meeting notes and the keepstead group fields that follow the group id.
constexpr int32_t UNIT_FILE_NOTES_VERSION = 3563;
// More meeting notes than this are a damaged file.
constexpr int32_t UNIT_FILE_NOTE_LIMIT = 10000;
// From this version on every record ends with the places the unit was told
// of: each its kind, its position and its flag word (bit 0: visited).
constexpr int32_t UNIT_FILE_REMEMBERED_PLACES_VERSION = 3563;
// A count outside 0 to 10000 ends the load before the loop starts, with a message naming the unit
// and the count, so a garbled number does not become a long run of made-up entries.
constexpr int32_t UNIT_FILE_REMEMBERED_PLACE_LIMIT = 10000;
// From this version on every record ends with the unit's research aims: each
// its type, site entity, site and location.
constexpr int32_t UNIT_FILE_RESEARCH_GOALS_VERSION = 3564;
constexpr int32_t UNIT_FILE_RESEARCH_GOAL_LIMIT = 10000;
// From this version on every record ends with the interrogation custody:
// the unit taken along, then the unit taking this one (-1 none).
constexpr int32_t UNIT_FILE_ESCORT_VERSION = 3565;
// More orders than this are a damaged file.
constexpr int32_t UNIT_FILE_COMMAND_LIMIT = 10000;
// Written once per body part as half of a pair that the reader drops. It keeps the layout filled
// and does not come back as unit state.
constexpr int32_t BODY_PART_START_TEMPERATURE = 10050;

// A group of values goes to the stream packed, in one copy: the stream's
// per-value calls are most of what writing a unit costs. Little-endian, as
// the stream writes each value.
template <class T> void put_packed(compressed_filest &f, std::initializer_list<T> values)
{
    if constexpr (std::endian::native == std::endian::little) {
        // The list's own storage already holds the bytes in stream order.
        f.write_data(values.begin(), int32_t(values.size() * sizeof(T)));
        return;
    }
    // A big-endian host builds the bytes by hand in a fixed buffer; sixteen int32 values need 64
    // bytes of it. A longer list, such as the 17 values of the site membership, goes out through
    // the per-value calls, which give the same bytes.
    constexpr size_t MOST = 16;
    if (values.size() > MOST) {
        for (T v : values) sizeof(T) == 4 ? f.write_int32(int32_t(v)) : f.write_int16(int16_t(v));
        return;
    }
    uint8_t bytes[MOST * sizeof(T)];
    size_t n = 0;
    // The shifts work on the unsigned twin of the type, so a negative value keeps its bit pattern:
    // -2 as an int16 becomes 0xFFFE and goes out as FE, then FF.
    for (T v : values) {
        const auto u = std::make_unsigned_t<T>(v);
        for (size_t b = 0; b < sizeof(T); ++b) bytes[n++] = uint8_t(u >> (8 * b));
    }
    f.write_data(bytes, int32_t(n));
}
// Naming the element type here lets one braced list mix int16 and int32 members. The language
// refuses an unsigned variable in such a list as narrowing, which is why callers cast their flag
// words.
void put32(compressed_filest &f, std::initializer_list<int32_t> values) { put_packed(f, values); }
void put16(compressed_filest &f, std::initializer_list<int16_t> values) { put_packed(f, values); }
// A value's little-endian bytes at `at` in `bytes`; the position past them.
template <class T> size_t pack_le(uint8_t *bytes, size_t at, T value)
{
    // Copied with memcpy because `at` need not be aligned: after a one-byte mark, an id starts at
    // offset 1. The buffer must have sizeof(T) bytes left there, and the returned offset is where
    // the next value goes.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes + at, &value, sizeof(T));
    } else {
        const auto u = std::make_unsigned_t<T>(value);
        for (size_t b = 0; b < sizeof(T); ++b) bytes[at + b] = uint8_t(u >> (8 * b));
    }
    return at + sizeof(T);
}
// Little-endian values out of packed bytes.
int32_t unpack32(const uint8_t *b) { return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24); }
// The bytes are joined before the signed cast, so the sign comes out right: FF FF gives 0xFFFF,
// then -1.
int16_t unpack16(const uint8_t *b) { return int16_t(uint16_t(b[0] | b[1] << 8)); }
// Values the unit does not keep are read and dropped a run at a time.
void skip_bytes(compressed_filest &f, int64_t n)
{
    // Drains through a small buffer: 600 bytes take reads of 256, 256 and 88. A failed read ends
    // the loop and stays recorded in the stream for the caller's next check. An n of 0 reads
    // nothing.
    uint8_t scratch[256];
    while (n > 0) {
        const int32_t part = int32_t(std::min<int64_t>(n, int64_t(sizeof scratch)));
        if (!f.read_data(scratch, part)) return;
        n -= part;
    }
}
// Widened before the multiplication, since n may be a count taken straight from the file, as with
// the struck units, and n * 4 could pass the int32 range.
void skip32(compressed_filest &f, int32_t n) { skip_bytes(f, int64_t(n) * 4); }
void skip16(compressed_filest &f, int32_t n) { skip_bytes(f, int64_t(n) * 2); }
void skip_byte(compressed_filest &f)
{
    uint8_t v = 0;
    f.read_byte(v);
}
void skip_int_vectors(compressed_filest &f, int32_t n)
{
    // A list's length is known only from the stream, so it has to be read in order to be passed
    // over. One scratch list serves for the whole run.
    std::vector<int32_t> v;
    for (int32_t i = 0; i < n; ++i) f.read_int_vector(v);
}
void skip_short_vectors(compressed_filest &f, int32_t n)
{
    std::vector<int16_t> v;
    for (int32_t i = 0; i < n; ++i) f.read_short_vector(v);
}
void put_empty_int_vectors(compressed_filest &f, int32_t n)
{
    // An empty list is just its count of 0, so the same zero serves for lists of int16: the three
    // group route lists written through here are read back with skip_short_vectors.
    for (int32_t i = 0; i < n; ++i) f.write_int32(0);
}

// Works on whatever has int16 x, y and z members, which lets read_pos fill an order record
// directly. The result of a read shows in the stream's failed state, not here.
template <class P> void write_pos(compressed_filest &f, const P &pos) { put16(f, {pos.x, pos.y, pos.z}); }
template <class P> void read_pos(compressed_filest &f, P &pos)
{
    f.read_int16(pos.x);
    f.read_int16(pos.y);
    f.read_int16(pos.z);
}

// A count the stream gives for a list; a negative one damages the stream.
bool read_count(compressed_filest &f, int32_t &count, const char *what)
{
    // Zeroed first, so that a failed read leaves a count no loop will run on. Only the sign is
    // judged here; a list that needs an upper bound tests it after this call.
    count = 0;
    if (!f.read_int32(count)) return false;
    if (count < 0) return f.fail_damaged(std::string("Unit ") + what + " count out of range");
    return true;
}

// Replaces the owned list with the records the stream holds: the count, then
// each record made with its defaults and read by `read`.
template <class T, class Read>
bool read_owned_list(compressed_filest &f, std::vector<T *> &list, const char *what, Read read)
{
    // The list owns its records, so the old ones are freed before the new are made. Each new
    // record is pushed before it is read: one that breaks off halfway still belongs to the list
    // and is not leaked.
    for (T *record : list) delete record;
    list.clear();
    int32_t count = 0;
    if (!read_count(f, count, what)) return false;
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        list.push_back(new T());
        if (!read(*list.back())) return false;
    }
    return !f.failed();
}

// A list of entries whose layout is known but whose contents the unit does
// not keep: the count and each entry's fields are read and dropped.
void skip_entries(compressed_filest &f, const char *what, int32_t int16s, int32_t int32s)
{
    // An entry takes int16s * 2 + int32s * 4 bytes, so a part temperature, given as 2 and 0, drops
    // 4 bytes. Nothing is returned: a bad count or a short read is left in the stream's failed
    // state, which the caller tests later.
    int32_t count = 0;
    if (!read_count(f, count, what)) return;
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        skip16(f, int16s);
        skip32(f, int32s);
    }
}

void write_link(compressed_filest &f, bool present, int32_t id)
{
    // The id follows only a true mark. An absent link is the mark alone, and a reader that
    // expected an id regardless would run into the next field.
    f.write_bool(present);
    if (present) f.write_int32(id);
}
bool read_link(compressed_filest &f, int32_t &id)
{
    // Set to -1 first, so the caller has a plain "none" when the link is absent. The result tells
    // that a link was written, not that its id can still be found; the callers look it up
    // themselves.
    id = -1;
    if (!f.read_presence()) return false;
    f.read_int32(id);
    return true;
}

const caste_rawst *caste_of(int32_t race, int16_t caste)
{
    // Gives null for an unknown race as well as for a caste below 0 or past the creature's list,
    // so callers have a single case to handle when the raws do not hold what the record names.
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    if (!creature || caste < 0 || size_t(caste) >= creature->caste.size()) return nullptr;
    return creature->caste[size_t(caste)];
}

// Whether the artifact's record names a holder other than the figure (any
// holder when the unit has none): a unit coming back from out of play does
// not bring such an artifact with it.
bool artifact_held_by_another(const itemst &item, int32_t hfid)
{
    // For figure 12, a record held by 12 gives false and one held by 7 gives true; a unit with no
    // figure gets true as soon as a record is found. An artifact whose record cannot be found
    // gives false, so the unit keeps the item.
    if (!(item.flags & ITEM_FLAG_ARTIFACT)) return false;
    for (const general_refst *ref : item.general_refs)
        if (ref->get_type() == GENERAL_REF_IS_ARTIFACT) {
            const artifact_recordst *record = find_artifact_record(ref->get_id());
            return record && (hfid == -1 || record->holder_hfid != hfid);
        }
    return false;
}

std::vector<int16_t> strange_mood_row(const unitst &u)
{
    // One field away from its resting value is enough to count as running, and then all six values
    // are needed, because the reader takes a shorter row as no running mood.
    const bool running = u.mood_timeout != 0 || u.mood_stage != 0 || u.mood_skill != -1 || u.mood_claimed != 0;
    if (!running) return u.mood_copy == -1 ? std::vector<int16_t>{} : std::vector<int16_t>{u.mood_copy};
    // The deadline is cut in two because the row holds int16 values: 100000 is 0x186A0, stored as
    // 1 and 0x86A0, the latter appearing as -31072. Working on the unsigned value keeps the shift
    // free of sign trouble.
    const uint32_t timeout = uint32_t(u.mood_timeout);
    return {u.mood_copy, u.mood_stage, u.mood_skill, u.mood_claimed, int16_t(timeout >> 16), int16_t(timeout & 0xFFFF)};
}

void read_strange_mood_row(unitst &u, const std::vector<int16_t> &row)
{
    // Resting values go in first, so an empty row and a row with the last mood alone both leave
    // the unit with no running mood.
    u.mood_copy = row.empty() ? int16_t(-1) : row.front();
    u.mood_stage = 0, u.mood_skill = -1, u.mood_claimed = 0, u.mood_timeout = 0;
    if (row.size() < 6) return;
    u.mood_stage = row[1];
    u.mood_skill = row[2];
    u.mood_claimed = row[3];
    // The uint16_t casts undo the sign extension of the halves: -31072 turns back into 0x86A0, and
    // with a high half of 1 the deadline is 100000 again. Without the cast the low half would fill
    // the upper sixteen bits with ones.
    u.mood_timeout = int32_t((uint32_t(uint16_t(row[4])) << 16) | uint16_t(row[5]));
}


// Has to match read_kept_state field for field. The block has no length of its own, so a value
// added to one side alone would shift what follows it in the record.
void write_kept_state(compressed_filest &f, const unitst &u, bool full)
{
    put32(f, {u.invasion_team_id, u.invasion_route_id, u.route_point_index, u.furthest_route_point});
    write_pos(f, u.construction_target);
    write_pos(f, u.wall_target);
    // A unit filed away out of play has left its map's buildings behind.
    f.write_int32(full && u.target_building ? u.target_building->id : -1);
    // The count goes first, then 22 bytes for an order: four int32 values and a position of three
    // int16.
    f.write_int32(int32_t(u.commands.size()));
    for (const unit_commandst &c : u.commands) {
        put32(f, {c.kind, c.giver, c.giver_detail, c.flags});
        put16(f, {c.x, c.y, c.z});
    }
    put32(f, {u.last_command_year, u.last_command_season_count});
    if (f.write_presence(u.combat_state.get())) {
        const unit_combat_statest &c = *u.combat_state;
        put32(f, {c.opponent_ticks, int32_t(c.opponent_flags), c.attack_seed});
        // The weapon and the launcher share one layout, and their order in this list is what tells
        // them apart in the file. The reader must name them in the same order.
        for (const unit_hit_itemst *hit : {&c.last_hit_weapon, &c.last_hit_launcher}) {
            f.write_int32(hit->id);
            put16(f, {hit->type, hit->subtype, hit->mat_type});
            f.write_int32(hit->mat_index);
        }
    }
    f.write_int32(int32_t(u.meeting_requests.size()));
    for (const unit_meeting_requestst *r : u.meeting_requests) put32(f, {r->code, r->state});
    if (f.write_presence(u.group_membership)) put32(f, {u.group_membership->kind, u.group_membership->group_id});
}

bool read_kept_state(compressed_filest &f, unitst &u)
{
    for (int32_t *v : {&u.invasion_team_id, &u.invasion_route_id, &u.route_point_index, &u.furthest_route_point})
        f.read_int32(*v);
    read_pos(f, u.construction_target);
    read_pos(f, u.wall_target);
    int32_t building_id = -1;
    f.read_int32(building_id);
    // A building that cannot be found clears the target and is logged, but the load goes on. A
    // failed stream is kept out of the log, since the id would then mean nothing.
    u.target_building = building_id == -1 ? nullptr : find_building(building_id);
    if (building_id != -1 && !u.target_building && !f.failed())
        errorlog_write(("Unit " + std::to_string(u.id) + " lost its target building " + std::to_string(building_id)).c_str());
    int32_t count = 0;
    if (!read_count(f, count, "order")) return false;
    // Tested before the assign below, which makes the whole list in one step; a huge count would
    // be paid for in memory before a single order had been read.
    if (count > UNIT_FILE_COMMAND_LIMIT) return f.fail_damaged("Unit " + std::to_string(u.id) + " order count out of range");
    u.commands.assign(size_t(count), unit_commandst{});
    for (unit_commandst &c : u.commands) {
        for (int32_t *v : {&c.kind, &c.giver, &c.giver_detail, &c.flags}) f.read_int32(*v);
        read_pos(f, c);
    }
    f.read_int32(u.last_command_year);
    f.read_int32(u.last_command_season_count);
    u.combat_state.reset();
    if (f.read_presence()) {
        u.combat_state = std::make_unique<unit_combat_statest>();
        unit_combat_statest &c = *u.combat_state;
        // The file holds the flags as a signed int32, so they pass through a local; the conversion
        // to unsigned keeps the bits.
        int32_t flags = 0;
        f.read_int32(c.opponent_ticks);
        f.read_int32(flags);
        c.opponent_flags = uint32_t(flags);
        f.read_int32(c.attack_seed);
        for (unit_hit_itemst *hit : {&c.last_hit_weapon, &c.last_hit_launcher}) {
            f.read_int32(hit->id);
            f.read_int16(hit->type);
            f.read_int16(hit->subtype);
            f.read_int16(hit->mat_type);
            f.read_int32(hit->mat_index);
        }
    }
    if (!read_count(f, count, "meeting request")) return false;
    // The old requests are freed before new ones are made. Like the other owned lists, a request
    // joins the list before its fields are read, so a failed read leaks nothing.
    clear_owned_pointer_list(u.meeting_requests);
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        auto *r = new unit_meeting_requestst();
        u.meeting_requests.push_back(r);
        f.read_int32(r->code);
        f.read_int32(r->state);
    }
    // Freed and set to null ahead of the presence mark, so a record without a membership leaves
    // the unit with none instead of an earlier one.
    delete u.group_membership;
    u.group_membership = nullptr;
    if (f.read_presence()) {
        u.group_membership = new unit_group_membershipst();
        f.read_int32(u.group_membership->kind);
        f.read_int32(u.group_membership->group_id);
    }
    return !f.failed();
}

// A resident's home at its site and the walk it is on, each behind a
// presence byte.
void write_site_walk(compressed_filest &f, const unitst &unit)
{
    f.write_byte(unit.home_site ? 1 : 0);
    if (unit.home_site) put32(f, {unit.home_site->site_id, unit.home_site->structure_id});
    const site_walker_statest *walk = unit.site_walker.get();
    f.write_byte(walk ? 1 : 0);
    if (!walk) return;
    f.write_int32(walk->home_location_id);
    f.write_int16(walk->mode);
    put32(f, {walk->destination_structure_id, walk->destination_x, walk->destination_y});
    // The whole fixed array of cells is written, whatever the route's length, so the block has one
    // size and the reader needs no count. Changing SITE_WALKER_ROUTE_CELLS changes the file
    // layout.
    for (int32_t i = 0; i < SITE_WALKER_ROUTE_CELLS; ++i) put32(f, {walk->route_x[i], walk->route_y[i]});
    f.write_int16(walk->route_length);
    f.write_int16(walk->route_index);
    f.write_int32(walk->flags);
}

// An absent home or walk leaves the member as it is, so the caller has to reset both before
// calling; read_file does.
bool read_site_walk(compressed_filest &f, unitst &unit)
{
    uint8_t present = 0;
    f.read_byte(present);
    if (present) {
        unit.home_site = std::make_unique<unit_home_sitest>();
        f.read_int32(unit.home_site->site_id);
        f.read_int32(unit.home_site->structure_id);
    }
    f.read_byte(present);
    if (!present) return !f.failed();
    // Built apart from the unit and moved in at the end, so a walk whose route fails the range
    // test is freed on return and does not become the unit's.
    auto walk = std::make_unique<site_walker_statest>();
    f.read_int32(walk->home_location_id);
    f.read_int16(walk->mode);
    for (int32_t *v : {&walk->destination_structure_id, &walk->destination_x, &walk->destination_y}) f.read_int32(*v);
    for (int32_t i = 0; i < SITE_WALKER_ROUTE_CELLS; ++i) {
        f.read_int32(walk->route_x[i]);
        f.read_int32(walk->route_y[i]);
    }
    f.read_int16(walk->route_length);
    f.read_int16(walk->route_index);
    f.read_int32(walk->flags);
    if (f.failed()) return false;
    // An index equal to the length is accepted: with a length of 5, an index of 5 loads and one of
    // 6 is refused. The length is held to the array's size, since it bounds the cells in use.
    if (walk->route_length < 0 || walk->route_length > SITE_WALKER_ROUTE_CELLS || walk->route_index < 0 ||
        walk->route_index > walk->route_length)
        return f.fail_damaged("Unit " + std::to_string(unit.id) + " site walk route out of range");
    unit.site_walker = std::move(walk);
    return true;
}

// The creatures the unit has tamed with no bond yet and how often each:
// two lists of the same length, the ids ascending (the taming step inserts
// by bisection, so a list out of order would lose counts).
bool read_tamed_animals(compressed_filest &f, unitst &unit)
{
    f.read_int_vector(unit.tamed_animal_ids);
    f.read_int_vector(unit.tamed_animal_counts);
    if (f.failed()) return false;
    const std::vector<int32_t> &ids = unit.tamed_animal_ids;
    // Both order tests are needed. The ids 3, 7, 7 are sorted as far as is_sorted can tell, and it
    // is adjacent_find that turns the repeat down; together they ask for strictly rising ids. The
    // size test comes first because a count is found by its id's place.
    if (ids.size() != unit.tamed_animal_counts.size() || !std::is_sorted(ids.begin(), ids.end()) ||
        std::adjacent_find(ids.begin(), ids.end()) != ids.end())
        return f.fail_damaged("Unit " + std::to_string(unit.id) + " tamed animal lists damaged");
    return true;
}

// The player's departure order: the departure record when it was made, its
// id, and the exit record that walks the unit off the map.
bool read_departure_records(compressed_filest &f, unitst &unit)
{
    uint8_t present = 0;
    f.read_byte(present);
    // With a mark of 0 the members are left alone, so this counts on read_file having reset the
    // departure, its id and the exit record beforehand.
    if (present) {
        unit.departure = std::make_unique<unit_departurest>();
        if (!unit.departure->read_file(f)) return false;
    }
    f.read_int32(unit.departure_id);
    // Back to 0, so that a byte which cannot be read does not leave the first record's mark
    // standing and start an exit record from nothing.
    present = 0;
    f.read_byte(present);
    if (present) {
        unit.exit_record = std::make_unique<unit_exit_recordst>();
        if (!unit.exit_record->read_file(f)) return false;
    }
    return !f.failed();
}

// The gait options in use and chosen (-1 the body's default) and the caps
// on mental attributes, two lists of the same length.
bool read_gaits_and_caps(compressed_filest &f, unitst &unit)
{
    for (int32_t &v : unit.gait_in_use) f.read_int32(v);
    for (int32_t &v : unit.gait_chosen) f.read_int32(v);
    int32_t control = 0;
    f.read_int32(control);
    // Read as int32 and converted, since the member is unsigned while the file's word is signed;
    // the bits are the same.
    unit.gait_control = uint32_t(control);
    f.read_int_vector(unit.attribute_cap_ids);
    f.read_int_vector(unit.attribute_caps);
    if (f.failed()) return false;
    // The value -1 is a valid choice, so the test is for anything below it. The gait arrays have a
    // fixed length and come without a count.
    const auto bad_gait = [](int32_t v) { return v < -1; };
    if (std::any_of(std::begin(unit.gait_in_use), std::end(unit.gait_in_use), bad_gait) ||
        std::any_of(std::begin(unit.gait_chosen), std::end(unit.gait_chosen), bad_gait))
        return f.fail_damaged("Unit " + std::to_string(unit.id) + " gait choice out of range");
    // One cap belongs to one id; lists of different lengths would leave an id without a cap or a
    // cap without an id.
    if (unit.attribute_cap_ids.size() != unit.attribute_caps.size())
        return f.fail_damaged("Unit " + std::to_string(unit.id) + " attribute cap lists of different lengths");
    return true;
}

// The unit's claims on items: a claim whose item is no longer in the world
// keeps its place with no item, as one made without an item would.
bool read_item_claims(compressed_filest &f, unitst &unit)
{
    int32_t count = 0;
    if (!read_count(f, count, "item claims")) return false;
    // Adds to the unit's list without emptying it, so the caller clears it first.
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        int32_t item_id = -1;
        unit_item_claimst claim;
        f.read_int32(item_id);
        f.read_int32(claim.flags);
        // The writer puts -1 for a claim with no item, so the search is left out for it and the
        // claim keeps its flags alone.
        if (item_id != -1) claim.item = find_item_by_id(world.items.all_items, item_id);
        unit.item_claims.push_back(claim);
    }
    return !f.failed();
}

void write_army_travel(compressed_filest &f, const unit_army_travelst *travel)
{
    f.write_byte(travel ? 1 : 0);
    if (!travel) return;
    f.write_int32(int32_t(travel->flags));
    put32(f, {travel->target_values[0], travel->target_values[1]});
    // No count is written for the lists: their number is fixed by the record's type, and the
    // reader walks the same member. Each list does bring its own length.
    for (const std::vector<int32_t> &list : travel->lists) f.write_int_vector(list);
}

bool read_army_travel(compressed_filest &f, unitst &unit)
{
    uint8_t present = 0;
    if (!f.read_byte(present)) return false;
    // The mark is read as a raw byte and must be 0 or 1. A value such as 7 shows that the reading
    // is out of step, and it is caught here before a record is built on it.
    if (present > 1) return f.fail_damaged("Unit " + std::to_string(unit.id) + " army order mark out of range");
    if (!present) return true;
    auto travel = std::make_unique<unit_army_travelst>();
    int32_t flags = 0;
    f.read_int32(flags);
    travel->flags = uint32_t(flags);
    f.read_int32(travel->target_values[0]);
    f.read_int32(travel->target_values[1]);
    for (std::vector<int32_t> &list : travel->lists) f.read_int_vector(list);
    if (f.failed()) return false;
    // Handed over once the lists have been read whole, so a record cut short does not reach the
    // unit.
    unit.army_travel = std::move(travel);
    return true;
}

}  // namespace

// Writes the members in the order read_file takes them back, with no tags or lengths between them.
// A field added, dropped or resized here without the same change there shifts everything behind
// it. New state therefore goes at the end, behind a version constant, so that records without it
// still load. The record does not say whether it was written full, so the reader must be told the
// same.
void unitst::write_file(compressed_filest &f, bool full) const
{
    name.write_file(f);
    f.write_string(custom_profession);
    put16(f, {profession, profession2});
    f.write_int32(race);
    f.write_int16(caste);
    f.write_int32(0);  // random value of the unit
    write_pos(f, pos);
    write_pos(f, target_pos);
    f.write_int32(target_kind);
    f.write_int16(target_param);
    // A placeholder the reader steps over. Other literal zeros and empty lists below hold
    // positions in the same way: their value is dropped, but their width counts.
    f.write_int32(0);
    write_pos(f, path_goal);
    f.write_int16(path_goal_kind);
    f.write_short_vector(path_x);
    f.write_short_vector(path_y);
    f.write_short_vector(path_z);
    // The unit's own body plan is not written yet, so a unit is always read
    // back with its caste's.
    put32(f, {int32_t(flags1), int32_t(flags2 & ~UNIT_FLAGS2_OWNS_BODY), int32_t(flags3), int32_t(flags4)});
    f.write_int32(0);
    put16(f, {winded, stunned, unconscious, webbed, soldier_mood, tile_liquid_depth});
    f.write_byte(uint8_t(sex));
    f.write_int16(preferred_grasp_part);
    f.write_int32(civ_id);
    put32(f, {arrival_link_id, population_id, keepstead_group_id, group_leader_id});
    f.write_int32(identity_id);
    // The reader drops this value, so it has no effect on a loaded unit.
    f.write_int32(4);
    put32(f, {carried_by_id, bearer_id});
    f.write_int32(hold_id);
    put_empty_int_vectors(f, 3);  // group route
    put32(f, {action_countdown, wild_timer});
    write_specific_refs(f, specific_refs);
    write_general_refs(f, general_refs);
    population_key.write_file(f);
    put32(f, {follow_unit, training_level});
    f.write_byte(uint8_t(facing_quarter));
    f.write_int32(old_year);
    f.write_int16(item_set_index);
    f.write_int32(climb_hold.item_id);
    put16(f, {climb_hold.pos.x, climb_hold.pos.y, climb_hold.pos.z});
    f.write_int32(vehicle_item_id);
    f.write_int32(hist_figure_id);
    f.write_int32(first_hist_figure_id);
    put32(f, {squad_id, squad_position, 0, 0});
    {
        // The item sets travel as one equipment record, filled here from the unit's members and
        // taken apart again on load. The set index goes out twice, by itself above and as the
        // selector here; after reading, the selector's value is the one that stands.
        unit_equipment_listsst lists;
        lists.selector = item_set_index;
        lists.first_list = missing_set_items;
        for (int32_t i = 0; i < 4; ++i) lists.selectable[i] = item_sets[i];
        lists.value = int32_t(item_list_flags);
        lists.pending_items = pending_item_ids;
        lists.extra_items = extra_item_ids;
        lists.write_file(f);
    }
    for (const std::vector<int32_t> *list : {&activity_ids_b, &activity_ids_c, &activities, &activity_ids_d,
                                             &activity_ids_e})
        f.write_int_vector(*list);
    f.write_int16(mood);
    put16(f, {follow_distance[0], follow_distance[1]});
    f.write_int32(arena_team);
    // Life dates: birth, the frozen age and its credit, then the tick of the
    // year of death by age. Files that kept none wrote the same values a
    // new unit has, so they read back unset.
    put32(f, {birth_year, birth_time, frozen_age_year, frozen_age_season_count, credit_age_year,
              credit_age_season_count, -1, old_time});
    // write_presence puts the mark and answers whether there is a record to follow, so mark and
    // record cannot disagree. An absent ghost costs the mark alone.
    if (f.write_presence(ghost_info)) ghost_info->write_file(f);
    f.write_int32(size_base);
    {
        // The genes as appearance arrays; a unit without genes writes both
        // absent, as files before genes were kept did.
        appearance_arraysst arrays;
        // An array left null is written as absent and comes back as an empty list, so a unit
        // without genes survives the round trip unchanged.
        if (!genes.app_mod_selection.empty())
            arrays.bytes = std::make_unique<std::vector<uint8_t>>(genes.app_mod_selection);
        if (!genes.color_selection.empty())
            arrays.shorts = std::make_unique<std::vector<int16_t>>(genes.color_selection);
        appearance_arrays_write(f, arrays);
    }
    f.write_bool(false);  // second appearance arrays
    f.write_int16(0);
    f.write_int32(stealth);
    write_link(f, false, -1);  // linked unit
    f.write_int16(0);
    for (int32_t id : relationship_ids) f.write_int32(id);
    f.write_int16(mount_link_role);
    f.write_int32(mount_link_id);
    put16(f, {stored_pos.x, stored_pos.y, stored_pos.z});
    put32(f, {wages_earned, money});
    put16(f, {0, 0, 0});
    put32(f, {leading_unit_id, led_by_unit_id});

    // Has to leave out the same entries as the loop below: with three entries, one of them null,
    // it gives 2 and two records follow. If count and records disagreed, the reader would take the
    // next field for an entry.
    f.write_int32(int32_t(std::count_if(inventory.begin(), inventory.end(),
                                        [](const unit_inventory_itemst *entry) { return entry != nullptr; })));
    for (const unit_inventory_itemst *entry : inventory) {
        if (!entry) continue;
        // The item link, mode, part, seed and wound in one copy.
        uint8_t packed[17];
        size_t n = 0;
        // The fullest entry is 1 byte for the mark, 4 for the item id, 2 each for mode and part
        // and 4 each for seed and wound, 17 together; without an item it is 13. The widths come
        // from the members' types, so changing a type changes the file and the reader's offsets
        // must follow.
        packed[n++] = entry->item ? 1 : 0;
        if (entry->item) n = pack_le(packed, n, entry->item->id);
        n = pack_le(packed, n, entry->mode);
        n = pack_le(packed, n, entry->body_part_id);
        n = pack_le(packed, n, entry->pet_seed);
        n = pack_le(packed, n, entry->wound_id);
        f.write_data(packed, int32_t(n));
    }

    put32(f, {retract_index, invader_role});
    write_link(f, opponent != nullptr, opponent ? opponent->id : -1);
    f.write_int32(incident_id);
    write_link(f, false, -1);  // building
    put16(f, {-30000, -30000, -30000});
    put16(f, {-30000, -30000, -30000});
    put32(f, {int32_t(curse_added_traits), int32_t(curse_removed_traits), int32_t(curse_added_traits2),
              int32_t(curse_removed_traits2)});
    f.write_byte(meeting_counter);
    f.write_int32(int32_t(curse_added_life));
    put16(f, {mount_seat, 0, 0});
    f.write_int32(int32_t(curse_removed_life));
    // Only the id goes out. The job itself is saved elsewhere and found again through the job
    // handler on load.
    write_link(f, current_job != nullptr, current_job ? current_job->id : -1);
    f.write_int16(0);
    put32(f, {army_controller_id, secondary_hist_figure_id});

    // Body state: the part status words, two per-part lists made from the
    // body, then the per-layer lists.
    {
        // Copied into int32 values because that is the list form the stream writes; reading
        // converts them back through assign.
        std::vector<int32_t> status(body_part_status.begin(), body_part_status.end());
        f.write_int_vector(status);
        const std::vector<int32_t> none;
        f.write_int_vector(std::vector<int32_t>(part_instance_masks.begin(), part_instance_masks.end()));
        f.write_int_vector(none);
        f.write_int_vector(layer_status);
        f.write_int_vector(layer_damage_a);
        f.write_int_vector(layer_damage_b);
        f.write_int_vector(layer_effect_damage);
        // One zero per layer, so the list keeps the length of its neighbours. The reader drops it.
        f.write_int_vector(std::vector<int32_t>(layer_status.size(), 0));
    }
    // Has to stay false: the reader refuses a record with a body plan in it. The own-body bit is
    // masked out of flags2 above to agree with this.
    f.write_bool(false);  // own body plan
    f.write_int16(0);
    put32(f, {climb_counter, momentum, gait_buildup, move_cooldown, int32_t(step_direction), path_retry_delay,
              path_fail_backoff, int32_t(extra_movement_flags), added_mass});
    put32(f, {0, 0});
    f.write_int16(0);
    put32(f, {0, 0, 0, 0, 0, 0, 0, 0});  // effect flag words
    f.write_byte(0);                     // name override
    for (int32_t i = 0; i < 3; ++i) f.write_string(std::string());
    for (int32_t i = 0; i < 8; ++i) f.write_byte(0);  // display override
    put32(f, {0, 0});
    // A single 0 that stands for an empty list; the reader takes it as a list and not as a number.
    f.write_int32(0);  // body modifier percentages
    f.write_int_vector(part_modifier_percents);
    put32(f, {effect_speed_add, effect_speed_percent});
    // Has to stay false as well, for the reader fails on a true mark here.
    f.write_bool(false);  // attribute modifiers
    put32(f, {effect_skill_roll_percent, 0});
    caste_interactions.write_file(f);
    put32(f, {nausea, dizziness, paralysis});
    put16(f, {0, 0, 0, 0, 0});
    put16(f, {0, 0, 0, 0, 0, 0});
    put16(f, {0, 0});
    // Files that kept no stomach or fat wrote 0 there, as a new unit has.
    put32(f, {0, exhaustion, hunger_timer, thirst_timer, sleepiness_timer, stomach_content, stomach_food,
              vomit_timeout, stored_fat});

    // Unlike the inventory, this list is counted at its full size and its pointers are followed
    // without a test, so it must hold no null entry. The same goes for the wounds, contaminants,
    // counters and souls further down.
    f.write_int32(int32_t(syndromes.size()));
    for (const unit_syndromest *syndrome : syndromes) syndrome->write_file(f);
    f.write_int_vector(entity_stance_ids);
    f.write_short_vector(entity_stances);
    f.write_int32(int32_t(wounds.size()));
    for (const unit_woundst *wound : wounds) write_unit_wound(f, *wound);
    f.write_int32(next_wound_id);
    put32(f, {pain, fever, numbness, blood_max, blood, tile_liquid_kind, weight, weight_fraction, size, 0});
    f.write_int32(int32_t(body_contaminants.size()));
    for (const body_contaminantst *c : body_contaminants) {
        c->write_file(f);
        // Part and placement belong to the unit's use of the contaminant and follow its own
        // record; the reader takes them in the same callback.
        put16(f, {c->body_part, c->placement});
    }
    f.write_int32(int32_t(status_counters.size()));
    for (const unit_status_counterst *counter : status_counters) {
        f.write_int16(counter->kind);
        f.write_int32(counter->value);
    }
    if (f.write_presence(consumption_memory.get())) consumption_memory->write_file(f);
    put32(f, {demand_countdown, mandate_countdown});
    f.write_byte(0);
    artifact_name.write_file(f);
    put32(f, {-1, -1, natural_race, natural_caste});
    for (const unit_attribute &attribute : physical_attrs) unit_attribute_write(f, attribute);
    f.write_int_vector(body_modifiers);
    f.write_int_vector(part_modifiers);
    f.write_int32(0);
    f.write_int_vector(exposure_syndrome_ids);
    f.write_short_vector(exposure_counts);
    f.write_int_vector(known_interaction_ids);
    f.write_int_vector(known_interaction_effects);
    f.write_int_vector(owned_item_ids);
    f.write_int_vector(traded_item_ids);
    f.write_int32(int32_t(demands.size()));
    for (const unit_demandst &d : demands) {
        put16(f, {d.kind, d.place, d.item_type, d.item_subtype, d.mat_type});
        put32(f, {d.mat_index, d.age, d.timeout});
    }
    // Written as one raw block, so the array's size is part of the format: making it longer shifts
    // everything behind it.
    f.write_data(labors, int32_t(sizeof labors));
    f.write_int32(int32_t(holds.size()));
    // The hold's kind and flags are left out on purpose: the reader works them out from the side
    // and the body part.
    for (const unit_hold_entryst &hold : holds) {
        put32(f, {hold.target_id, hold.body_part, hold.counterpart_part, hold.own_locked_part,
                  hold.counterpart_locked_part, hold.own_item_id, hold.counterpart_item_id});
        f.write_int16(hold.state);
        f.write_byte(uint8_t(hold.side));
        f.write_int32(hold.wound_id);
    }
    f.write_int32(int32_t(trade_balances.size()));
    for (const unit_trade_balancest &balance : trade_balances) put32(f, {balance.partner_id, balance.amount});
    // The count of an empty list whose entries would have four int32 values each; the reader steps
    // over it with skip_entries.
    f.write_int32(0);
    f.write_int32(int32_t(ranked_entries.size()));
    for (const unit_ranked_entryst &entry : ranked_entries) put16(f, {entry.first, entry.second, entry.rank});
    f.write_int32(0);
    // The group link is split in the file: its second value stands here, its id and third value
    // after the part temperatures.
    put16(f, {group_link.second, 0, 0, 0});
    f.write_short_vector(known_places.x);
    f.write_short_vector(known_places.y);
    f.write_short_vector(known_places.z);
    f.write_int_vector(known_building_ids);
    f.write_int_vector(scan_skip_ids);
    // The count must equal the number of pairs written below, since the reader drops 4 bytes for
    // each one counted.
    f.write_int32(int32_t(body_part_status.size()));  // part temperatures
    for (size_t i = 0; i < body_part_status.size(); ++i) put16(f, {BODY_PART_START_TEMPERATURE, 0});
    put32(f, {group_link.id, group_link.third});
    f.write_byte(0);
    // The body items, and the strange mood as a short list: empty for a unit
    // never taken, the last kind alone, or that kind with the running mood's
    // stage, craft, claim and deadline (high and low halves).
    f.write_int_vector(corpse_item_ids);
    f.write_short_vector(strange_mood_row(*this));
    f.write_int32(watch_target_id);
    put_empty_int_vectors(f, 2);

    f.write_int32(int32_t(souls.size()));
    for (const unit_soulst *soul : souls) soul->write_file(f);
    // The current soul is saved as an id among the souls just written. They have to come first,
    // because the reader searches the finished list for it.
    write_link(f, current_soul != nullptr, current_soul ? current_soul->id : -1);
    for (int32_t i = 0; i < 3; ++i) {
        f.write_int32(0);
        put32(f, {0, 0});
    }
    if (f.write_presence(health_record)) health_record->write_file(f);
    f.write_int32(0);
    f.write_int_vector(sound_countdowns);
    // The animated state of a reanimated body.
    if (f.write_presence(undead_info)) {
        const unit_undead_infost &r = *undead_info;
        put32(f, {r.marker, r.effect_word, r.interaction_id, r.context_value, r.effect_number, r.decay_choice});
        f.write_int16(r.root_part);
        f.write_string(r.name);
        put32(f, {r.head_count, r.grasp_count});
        f.write_int16(r.watch_counter);
    }
    // Has to stay false, as a true mark fails the load. The home site is written further down by
    // write_site_walk.
    f.write_bool(false);  // home site
    if (f.write_presence(site_occupation.get())) site_occupation->write_file(f);  // site walk
    put32(f, {facing_x, facing_y});
    f.write_bool(false);  // quad lists
    f.write_int32(facing_angle);
    f.write_int32(int32_t(body_forms.size()));
    for (const auto &form : body_forms) physical_form_record_write(f, *form);
    // Nothing here marks the block's absence. A reader given the other value of `full` would be
    // out of step from this point on.
    if (full) {
        f.write_int32(0);  // located facts
        f.write_int32(int32_t(known_topics.size()));
        for (const dated_referencest *topic : known_topics) dated_ref_write(*topic, f);
        write_unit_actions(f, actions, next_action_id);
    }
    put32(f, {0, 0, 0, 0, 0, 0});
    if (full) {
        for (int32_t i = 0; i < 50; ++i) f.write_int32(0);
        // The count of the struck units, with none following. The fifty zeros before it have no
        // count of their own, so both sides carry that number.
        f.write_int32(0);
    }
    put_empty_int_vectors(f, 3);
    f.write_bool(false);
    f.write_bool(false);
    f.write_int32(watch_x);
    f.write_string(std::string());
    f.write_int32(0);
    put32(f, {0, 0});
    put32(f, {0, 0, 0, 0, 0, 0});
    // The reader looks for these in full records alone, so this test and the one there have to
    // agree.
    if (full) incident_reports_write(f, incident_reports);
    // Where the unit came from and belongs, its passing conditions and a
    // pregnancy with the genes the father gave.
    put32(f, {population_identity, cultural_identity, schedule_id, invasion_id, vanish_countdown, patrol_duty_time,
              off_duty_time, intoxication, infection_level});
    put16(f, {breathless_ticks, pending_death_cause});
    put32(f, {visit.id, visit.third, visit.fourth});
    f.write_int16(visit.second);
    for (const std::vector<int16_t> *route : {&item_route_x, &item_route_y, &item_route_z}) f.write_short_vector(*route);
    put32(f, {pregnancy_timer, father_figure_id});
    f.write_int16(father_caste);
    if (f.write_presence(pregnancy_genes)) {
        f.write_byte_vector(pregnancy_genes->app_mod_selection);
        f.write_short_vector(pregnancy_genes->color_selection);
    }
    if (f.write_presence(site_membership.get())) {
        const unit_site_membershipst &m = *site_membership;
        const population_linkst &l = m.link;
        // Seventeen int32 values: three of the membership, then fourteen of its population link
        // laid out flat. The reader lists the same members in the same order.
        put32(f, {m.site_id, m.site_building_id, m.third_id, l.race, l.population_id, l.civ_id, l.identity,
                  l.cultural_identity_id, l.interaction_id, l.effect_index, l.entity_id, l.assignment_id, l.further,
                  l.equipment, l.extra[0], l.extra[1], l.extra[2]});
    }
    // The breakdown countdown, the unit whose body-item list holds this
    // one's body items, the items it grew used to and those it shot or
    // threw, and the units it leaves alone for a while.
    f.write_int16(soldier_mood_timer);
    f.write_int32(corpse_owner_id);
    // The tallies must stand in strictly rising order of item id; the reader refuses the record
    // otherwise.
    f.write_int32(int32_t(item_use_tally.size()));
    for (const unit_item_use_tallyst *t : item_use_tally)
        put32(f, {t->item_id, t->time_held, int32_t(t->flags), t->count});
    f.write_int32(int32_t(fired_items.size()));
    for (const fired_itemst &fired : fired_items) put32(f, {fired.item_id, fired.values[0], fired.values[1], fired.count});
    f.write_int_vector(ignored_unit_ids);
    f.write_short_vector(ignored_unit_countdowns);
    f.write_int_vector(layer_hole_area);
    f.write_int32(decay_wound_id);
    write_kept_state(f, *this, full);
    f.write_byte(meeting_state);
    write_site_walk(f, *this);
    f.write_int_vector(tamed_animal_ids);
    f.write_int_vector(tamed_animal_counts);
    f.write_int32(leave_countdown);
    f.write_byte(departure ? 1 : 0);
    if (departure) departure->write_file(f);
    f.write_int32(departure_id);
    f.write_byte(exit_record ? 1 : 0);
    if (exit_record) exit_record->write_file(f);
    for (int32_t v : gait_in_use) f.write_int32(v);
    for (int32_t v : gait_chosen) f.write_int32(v);
    f.write_int32(int32_t(gait_control));
    f.write_int_vector(attribute_cap_ids);
    f.write_int_vector(attribute_caps);
    f.write_int32(int32_t(item_claims.size()));
    // A claim without an item goes out with -1, so that it keeps its place and its flags.
    for (const unit_item_claimst &claim : item_claims) put32(f, {claim.item ? claim.item->id : -1, claim.flags});
    write_army_travel(f, army_travel.get());
    f.write_int_vector(personal_item_ids);
    f.write_int32(visit_link);
    put32(f, {position_entity_id, position_assignment_id});
    f.write_short_vector(tissue_styles.kinds);
    for (const std::vector<int32_t> *list : {&tissue_styles.civs, &tissue_styles.preference_ids,
                                             &tissue_styles.slot_ids, &tissue_styles.lengths})
        f.write_int_vector(*list);
    f.write_int_vector(appearance_colors);
    f.write_byte_vector(layer_leak_flags);
    f.write_int_vector(layer_leak_countdown);
    f.write_int32(disturbed_by_event_id);
    f.write_int_vector(layer_fluid_amounts);
    write_pos(f, spill_origin);
    write_pos(f, spill_target);
    // The number of remembered positions is fixed by the array, so no count is written.
    for (const auto &p : remembered_pos)
        for (int16_t v : {p.x, p.y, p.z}) f.write_int16(v);
    f.write_int32(int32_t(parley_entries.size()));
    for (const unit_parley_entryst &entry : parley_entries) {
        f.write_int32(entry.parley_id);
        f.write_byte(entry.flags);
    }
    f.write_byte(forced_glyph);
    f.write_int32(gene_race);
    f.write_int32(gene_caste);
    f.write_int32(event_collection_id);
    f.write_int32(int32_t(meeting_notes.size()));
    for (const unit_meeting_notest &note : meeting_notes) {
        f.write_int32(note.first);
        f.write_int32(note.unit_id);
        f.write_int32(note.value);
        f.write_int32(int32_t(note.flags));
    }
    for (int32_t v : keepstead_group_values) f.write_int32(v);
    f.write_int64(keepstead_group_key);
    f.write_int32(int32_t(remembered_places.size()));
    for (const unit_remembered_placest &place : remembered_places) {
        f.write_int32(place.kind);
        for (int16_t v : {place.x, place.y, place.z}) f.write_int16(v);
        // Written as a whole flag word, of which the reader looks at bit 0.
        f.write_int32(place.visited ? 1 : 0);
    }
    f.write_int32(int32_t(research_goals.size()));
    for (const unit_research_goalst &goal : research_goals)
        for (int32_t v : {goal.type, goal.entity_id, goal.site_id, goal.location_id}) f.write_int32(v);
    put32(f, {escorted_unit_id, escort_id});
}

// Takes the members back in write_file's order, asking `version` where a field is not in older
// records. Old owned records are freed as their replacements come in. A false result leaves the
// unit partly overwritten, so it is not fit for use. Once the stream has been read to the end, the
// body lists are fitted to the caste and the derived state is reset.
bool unitst::read_file(compressed_filest &f, int32_t version, bool full)
{
    name.read_file(f);
    f.read_string(custom_profession);
    f.read_int16(profession);
    f.read_int16(profession2);
    f.read_int32(race);
    f.read_int16(caste);
    // Race and caste lead straight into the raws below, so a failed read is caught before they are
    // used.
    if (f.failed()) return false;

    // A unit without a caste gets a flag array of the full size with nothing set, so that tests by
    // flag number have something to look at.
    if (caste == -1) {
        caste_flags = flagarrayst();
        caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    } else {
        if (const creature_rawst *creature = world.raws.creatures.get_creature(race)) {
            const int32_t count = int32_t(creature->caste.size());
            // An unknown caste is logged and replaced by the creature's first. The message counts
            // from 1: caste 3 of a creature with two castes is reported as 4 and becomes 0. If the
            // creature has no castes, caste_of finds nothing for 0 either, and the flags are left
            // empty below.
            if (caste >= count || caste < -1) {
                errorlog_write_string("Creature caste outside of creature caste bounds: " +
                                      std::to_string(int32_t(caste) + 1) + " for " + creature->token +
                                      " with " + std::to_string(count) + " caste(s)");
                caste = 0;
            }
        }
        if (const caste_rawst *c = caste_of(race, caste)) {
            caste_flags = c->caste_flags;
        } else {
            caste_flags = flagarrayst();
            caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        }
    }

    skip32(f, 1);
    read_pos(f, pos);
    read_pos(f, target_pos);
    f.read_int32(target_kind);
    f.read_int16(target_param);
    skip32(f, 1);
    read_pos(f, path_goal);
    f.read_int16(path_goal_kind);
    f.read_short_vector(path_x);
    f.read_short_vector(path_y);
    f.read_short_vector(path_z);
    f.read_int32(flags1);
    f.read_int32(flags2);
    f.read_int32(flags3);
    f.read_int32(flags4);
    // The departure marks belong to the run that wrote the file.
    flags2 &= ~(UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_RELEASE_TO_POOL | UNIT_FLAGS2_LEFT_MAP | UNIT_FLAGS2_DEPARTING);
    // The body is taken from the caste's raws further down, so a bit claiming a body of the unit's
    // own would be untrue.
    flags2 &= ~UNIT_FLAGS2_OWNS_BODY;
    skip32(f, 1);
    for (int16_t *v : {&winded, &stunned, &unconscious, &webbed, &soldier_mood, &tile_liquid_depth}) f.read_int16(*v);
    f.read_byte(sex);
    f.read_int16(preferred_grasp_part);
    f.read_int32(civ_id);
    for (int32_t *v : {&arrival_link_id, &population_id, &keepstead_group_id, &group_leader_id}) f.read_int32(*v);
    // The tests follow the fields' order in the file. The carrier and the bearer stand between the
    // later slots, so the tests cannot be merged into one.
    if (version >= UNIT_FILE_PAIR_VERSION) {
        if (version >= UNIT_FILE_SLOT_A_VERSION) f.read_int32(identity_id);
        if (version >= UNIT_FILE_SLOT_B_VERSION) skip32(f, 1);
        f.read_int32(carried_by_id);
        f.read_int32(bearer_id);
        if (version >= UNIT_FILE_SLOT_C_VERSION) f.read_int32(hold_id);
    }
    skip_short_vectors(f, 3);
    f.read_int32(action_countdown);
    f.read_int32(wild_timer);
    clear_specific_refs(specific_refs);
    read_specific_refs(f, specific_refs, version, &general_refs);
    read_general_refs(f, general_refs, version);
    population_key.read_file(f);
    f.read_int32(follow_unit);
    f.read_int32(training_level);
    f.read_byte(facing_quarter);
    f.read_int32(old_year);
    f.read_int16(item_set_index);
    f.read_int32(climb_hold.item_id);
    read_pos(f, climb_hold.pos);
    f.read_int32(vehicle_item_id);
    f.read_int32(hist_figure_id);
    f.read_int32(first_hist_figure_id);
    f.read_int32(squad_id);
    f.read_int32(squad_position);
    skip32(f, 2);
    {
        unit_equipment_listsst lists;
        lists.read_file(f);
        // Replaces the index read a little earlier, so the equipment record has the last word.
        item_set_index = lists.selector;
        missing_set_items = std::move(lists.first_list);
        for (int32_t i = 0; i < 4; ++i) item_sets[i] = std::move(lists.selectable[i]);
        item_list_flags = uint32_t(lists.value);
        pending_item_ids = std::move(lists.pending_items);
        extra_item_ids = std::move(lists.extra_items);
    }
    for (std::vector<int32_t> *list : {&activity_ids_b, &activity_ids_c, &activities, &activity_ids_d,
                                       &activity_ids_e})
        f.read_int_vector(*list);
    f.read_int16(mood);
    f.read_int16(follow_distance[0]);
    f.read_int16(follow_distance[1]);
    f.read_int32(arena_team);
    for (int32_t *v : {&birth_year, &birth_time, &frozen_age_year, &frozen_age_season_count, &credit_age_year,
                       &credit_age_season_count})
        f.read_int32(*v);
    skip32(f, 1);
    f.read_int32(old_time);
    delete ghost_info;
    ghost_info = nullptr;
    if (f.read_presence()) {
        ghost_info = new unit_ghost_infost();
        if (!ghost_info->read_file(f)) return false;
    }
    f.read_int32(size_base);
    {
        // Absent arrays turn into empty lists, which also clears the genes of a unit that is read
        // over.
        appearance_arraysst arrays;
        if (!appearance_arrays_read(f, arrays)) return false;
        genes.app_mod_selection = arrays.bytes ? std::move(*arrays.bytes) : std::vector<uint8_t>{};
        genes.color_selection = arrays.shorts ? std::move(*arrays.shorts) : std::vector<int16_t>{};
        appearance_arraysst second;
        // A second set is read into a local so as to get past it, and then let go.
        if (f.read_presence() && !appearance_arrays_read(f, second)) return false;
    }
    skip16(f, 1);
    f.read_int32(stealth);
    int32_t linked = -1;
    read_link(f, linked);
    skip16(f, 1);
    for (int32_t &id : relationship_ids) f.read_int32(id);
    f.read_int16(mount_link_role);
    f.read_int32(mount_link_id);
    read_pos(f, stored_pos);
    f.read_int32(wages_earned);
    f.read_int32(money);
    skip16(f, 3);
    f.read_int32(leading_unit_id);
    f.read_int32(led_by_unit_id);
    if (f.failed()) return false;

    int32_t count = 0;
    if (!read_count(f, count, "inventory")) return false;
    // The entries are owned by the unit, so the old ones are freed before the list is emptied.
    for (unit_inventory_itemst *entry : inventory) delete entry;
    inventory.clear();
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        auto *entry = new unit_inventory_itemst();
        entry->mode = -1;
        entry->pet_seed = 0;
        int32_t item_id = -1;
        // An entry can end up without an item in three ways: no link was written, the id is not in
        // the world, or, in a record out of play, the artifact now has another holder. The rest of
        // the entry is still read, because its bytes are in the stream either way; the sweep below
        // then removes it.
        if (read_link(f, item_id)) {
            entry->item = find_item_by_id(world.items.all_items, item_id);
            if (!entry->item) errorlog_write_string("NULL inventory item on load: id #" + std::to_string(item_id));
            else if (!full && artifact_held_by_another(*entry->item, hist_figure_id)) entry->item = nullptr;
        } else {
            errorlog_write("NULL inventory pointer on load");
        }
        // Mode, part, seed and wound: one copy out of the stream.
        uint8_t packed[12] = {};
        // Mode, part, seed and wound always take 12 bytes. The link before them is read apart,
        // since its length depends on its mark. If the read falls short, the entry keeps the
        // values it was made with.
        if (f.read_data(packed, int32_t(sizeof packed))) {
            entry->mode = unpack16(packed);
            entry->body_part_id = unpack16(packed + 2);
            entry->pet_seed = unpack32(packed + 4);
            entry->wound_id = unpack32(packed + 8);
        }
        inventory.push_back(entry);
    }
    // Runs from the back, so that erasing does not move entries still to be tested. From here on
    // an entry has an item, which the last loop of this function relies on when it calls through
    // it.
    for (size_t i = inventory.size(); i-- > 0;)
        if (!inventory[i]->item) {
            delete inventory[i];
            inventory.erase(inventory.begin() + std::ptrdiff_t(i));
        }

    f.read_int32(retract_index);
    f.read_int32(invader_role);
    int32_t opponent_id = -1;
    opponent = read_link(f, opponent_id) ? get_from_global_id_vector(opponent_id, world.units_all) : nullptr;
    f.read_int32(incident_id);
    int32_t building_id = -1;
    read_link(f, building_id);
    if (version > UNIT_FILE_FIRST_POS_ABOVE) skip16(f, 3);
    if (version > UNIT_FILE_SECOND_POS_ABOVE) skip16(f, 3);
    for (uint32_t *v : {&curse_added_traits, &curse_removed_traits, &curse_added_traits2, &curse_removed_traits2})
        f.read_int32(*v);
    f.read_byte(meeting_counter);
    f.read_int32(curse_added_life);
    f.read_int16(mount_seat);
    skip16(f, 2);
    f.read_int32(curse_removed_life);
    int32_t job_id = -1;
    // The id is tested apart from the mark, so a link written with -1 gives no job instead of a
    // search for one.
    current_job = read_link(f, job_id) && job_id != -1 ? world.job_handler.find_job(job_id) : nullptr;
    skip16(f, 1);
    f.read_int32(army_controller_id);
    f.read_int32(secondary_hist_figure_id);

    std::vector<int32_t> status, second_list, third_list, eighth_list;
    f.read_int_vector(status);
    f.read_int_vector(second_list);
    f.read_int_vector(third_list);
    f.read_int_vector(layer_status);
    f.read_int_vector(layer_damage_a);
    f.read_int_vector(layer_damage_b);
    f.read_int_vector(layer_effect_damage);
    f.read_int_vector(eighth_list);
    // The part words were read as int32 and are converted one by one to the member's own type.
    body_part_status.assign(status.begin(), status.end());
    part_instance_masks.assign(second_list.begin(), second_list.end());
    // The unit's own body plan is not kept: one in the file is not read, and
    // the caste's stands in.
    if (f.read_presence()) return f.fail_damaged("Unit " + std::to_string(id) + " carries a body plan of its own");
    const caste_rawst *own_caste = caste_of(race, caste);
    // The plan comes from the raws and may be missing when race or caste is unknown there; the
    // consistency pass at the end tests for that.
    body = world.raws.creatures.get_caste_body_info(race, caste);
    skip16(f, 1);
    // Both are int32 in the file while the members are narrower or unsigned, so they are read into
    // locals and converted after the run.
    int32_t step = 0, movement = 0;
    for (int32_t *v : {&climb_counter, &momentum, &gait_buildup, &move_cooldown, &step, &path_retry_delay,
                       &path_fail_backoff, &movement, &added_mass})
        f.read_int32(*v);
    step_direction = uint8_t(step);
    extra_movement_flags = uint32_t(movement);
    if (version <= UNIT_FILE_RETIRED_UNTIL) skip32(f, 1);
    skip32(f, 2);
    skip16(f, 1);
    // Eight flag words, then the byte of the name override and its three strings, then the eight
    // display bytes. The strings have lengths of their own and must be read properly to be passed
    // over.
    skip32(f, 8);
    skip_byte(f);
    {
        std::string text;
        for (int32_t i = 0; i < 3; ++i) f.read_string(text);
    }
    for (int32_t i = 0; i < 8; ++i) skip_byte(f);
    skip32(f, 2);
    skip_int_vectors(f, 1);
    f.read_int_vector(part_modifier_percents);
    f.read_int32(effect_speed_add);
    f.read_int32(effect_speed_percent);
    // A block whose layout is not known here cannot be stepped over, so its presence ends the load
    // with a message instead of leaving the reading out of step.
    if (f.read_presence())
        return f.fail_damaged("Unit " + std::to_string(id) + " carries attribute changes this version cannot read");
    f.read_int32(effect_skill_roll_percent);
    skip32(f, 1);
    caste_interactions.read_file(f);
    for (int32_t *v : {&nausea, &dizziness, &paralysis}) f.read_int32(*v);
    // Thirteen int16 values, which the writer puts in groups of five, six and two.
    skip16(f, 5 + 6 + 2);
    skip32(f, 1);
    for (int32_t *v : {&exhaustion, &hunger_timer, &thirst_timer, &sleepiness_timer, &stomach_content, &stomach_food,
                       &vomit_timeout, &stored_fat})
        f.read_int32(*v);
    if (f.failed()) return false;

    // This and the lists below go through read_owned_list, which frees the old records, so a false
    // result can be passed straight up.
    if (!read_owned_list(f, syndromes, "syndrome", [&](unit_syndromest &s) { return s.read_file(f); })) return false;
    f.read_int_vector(entity_stance_ids);
    f.read_short_vector(entity_stances);
    if (!read_owned_list(f, wounds, "wound", [&](unit_woundst &w) { return read_unit_wound(f, w); })) return false;
    f.read_int32(next_wound_id);
    for (int32_t *v : {&pain, &fever, &numbness, &blood_max, &blood, &tile_liquid_kind, &weight, &weight_fraction,
                       &size})
        f.read_int32(*v);
    skip32(f, 1);
    // The && order is the file's order: the record first, then part and placement. Reading stops
    // at the first that fails.
    if (!read_owned_list(f, body_contaminants, "contaminant", [&](body_contaminantst &c) {
            return c.read_file(f) && f.read_int16(c.body_part) && f.read_int16(c.placement);
        }))
        return false;
    if (!read_owned_list(f, status_counters, "status counter", [&](unit_status_counterst &c) {
            return f.read_int16(c.kind) && f.read_int32(c.value);
        }))
        return false;
    consumption_memory.reset();
    if (f.read_presence()) {
        consumption_memory = std::make_unique<consumption_memoryst>();
        if (!consumption_memory->read_file(f)) return false;
    }
    f.read_int32(demand_countdown);
    f.read_int32(mandate_countdown);
    skip_byte(f);
    namest_clear(artifact_name);
    artifact_name.read_file(f);
    skip32(f, 2);
    f.read_int32(natural_race);
    {
        // Stored as an int32 though the member is an int16, so it goes through a local.
        int32_t natural = -1;
        f.read_int32(natural);
        natural_caste = int16_t(natural);
    }
    for (unit_attribute &attribute : physical_attrs) unit_attribute_read(f, attribute);
    f.read_int_vector(body_modifiers);
    f.read_int_vector(part_modifiers);
    skip32(f, 1);
    f.read_int_vector(exposure_syndrome_ids);
    f.read_short_vector(exposure_counts);
    f.read_int_vector(known_interaction_ids);
    f.read_int_vector(known_interaction_effects);
    f.read_int_vector(owned_item_ids);
    f.read_int_vector(traded_item_ids);
    if (!read_count(f, count, "demand")) return false;
    demands.clear();
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        unit_demandst d;
        for (int16_t *v : {&d.kind, &d.place, &d.item_type, &d.item_subtype, &d.mat_type}) f.read_int16(*v);
        for (int32_t *v : {&d.mat_index, &d.age, &d.timeout}) f.read_int32(*v);
        demands.push_back(d);
    }
    f.read_data(labors, int32_t(sizeof labors));
    if (!read_count(f, count, "grip")) return false;
    holds.clear();
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        // One side of a grip; the other side is in the other unit's record.
        unit_hold_entryst hold;
        for (int32_t *v : {&hold.target_id, &hold.body_part, &hold.counterpart_part, &hold.own_locked_part,
                           &hold.counterpart_locked_part, &hold.own_item_id, &hold.counterpart_item_id})
            f.read_int32(*v);
        f.read_int16(hold.state);
        uint8_t side = 0;
        f.read_byte(side);
        // Written as an unsigned byte; the cast brings the sign back, so 255 is -1 again.
        hold.side = int8_t(side);
        f.read_int32(hold.wound_id);
        // Kind and flags are not in the file. A side of 1 on part 4 gives kind 0 and flags 1; a
        // side of -1 gives kind 1 and flags 0. A positive side with no body part gets kind 0 but
        // no flag.
        hold.kind = hold.side > 0 ? 0 : 1;
        hold.flags = hold.side > 0 && hold.body_part != -1 ? 1 : 0;
        holds.push_back(hold);
    }
    if (!read_count(f, count, "balance")) return false;
    trade_balances.clear();
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        unit_trade_balancest balance;
        f.read_int32(balance.partner_id);
        f.read_int32(balance.amount);
        trade_balances.push_back(balance);
    }
    skip_entries(f, "entry", 0, 4);
    if (!read_count(f, count, "ranked entry")) return false;
    ranked_entries.clear();
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        unit_ranked_entryst entry;
        f.read_int16(entry.first);
        f.read_int16(entry.second);
        f.read_int16(entry.rank);
        ranked_entries.push_back(entry);
    }
    skip_entries(f, "entry", 0, 2);
    f.read_int16(group_link.second);
    skip16(f, 3);
    f.read_short_vector(known_places.x);
    f.read_short_vector(known_places.y);
    f.read_short_vector(known_places.z);
    f.read_int_vector(known_building_ids);
    f.read_int_vector(scan_skip_ids);
    skip_entries(f, "temperature", 2, 0);
    f.read_int32(group_link.id);
    f.read_int32(group_link.third);
    skip_byte(f);
    f.read_int_vector(corpse_item_ids);
    {
        std::vector<int16_t> last_mood;
        f.read_short_vector(last_mood);
        // The row's length tells what it holds, so empty rows and rows of one or six values share
        // this one call.
        read_strange_mood_row(*this, last_mood);
    }
    f.read_int32(watch_target_id);
    skip_int_vectors(f, 2);
    if (f.failed()) return false;

    // Points into the list that is about to be freed, so it is set to null first. If the saved id
    // matches no soul that was read, it stays null.
    current_soul = nullptr;
    if (!read_owned_list(f, souls, "soul", [&](unit_soulst &soul) { return soul.read_file(f, version); }))
        return false;
    int32_t soul_id = -1;
    if (read_link(f, soul_id)) {
        const auto at = std::find_if(souls.begin(), souls.end(), [&](const unit_soulst *s) { return s->id == soul_id; });
        if (at != souls.end()) current_soul = *at;
    }
    for (int32_t i = 0; i < 3; ++i) {
        skip_int_vectors(f, 1);
        skip32(f, 2);
    }
    delete health_record;
    health_record = nullptr;
    if (f.read_presence()) {
        health_record = new unit_health_recordst();
        if (!health_record->read_file(f)) return false;
    }
    skip_entries(f, "entry", 0, 4);
    // Files that kept no countdowns hold an empty list here: they are made
    // again when first needed.
    f.read_int_vector(sound_countdowns);
    delete undead_info;
    undead_info = nullptr;
    if (f.read_presence()) {
        auto *r = new unit_undead_infost();
        // Given to the unit before its fields are read, so the record is owned even when the
        // reading breaks off.
        undead_info = r;
        for (int32_t *v : {&r->marker, &r->effect_word, &r->interaction_id, &r->context_value, &r->effect_number,
                           &r->decay_choice})
            f.read_int32(*v);
        f.read_int16(r->root_part);
        f.read_string(r->name);
        f.read_int32(r->head_count);
        f.read_int32(r->grasp_count);
        if (version >= UNIT_FILE_ANIMATED_TAIL_VERSION) f.read_int16(r->watch_counter);
    }
    if (f.read_presence()) return f.fail_damaged("Unit " + std::to_string(id) + " carries a home site");
    site_occupation.reset();
    if (f.read_presence()) {
        site_occupation = std::make_unique<unit_site_occupationst>();
        if (!site_occupation->read_file(f)) return false;
    }
    f.read_int32(facing_x);
    f.read_int32(facing_y);
    // Read into a temporary to move the stream past it; nothing of it is kept.
    if (f.read_presence()) unit_quad_listsst{}.read_file(f);
    f.read_int32(facing_angle);
    if (!read_count(f, count, "physical form")) return false;
    body_forms.clear();
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        // Held by a unique_ptr until it is whole, so a form that cannot be read is freed on the
        // early return.
        auto form = std::make_unique<physical_form_recordst>();
        if (!physical_form_record_read(f, *form)) return false;
        body_forms.push_back(std::move(form));
    }
    // Must be the value the record was written with, since the stream has no mark for it.
    if (full) {
        if (!read_count(f, count, "located fact")) return false;
        if (count) return f.fail_damaged("Unit " + std::to_string(id) + " carries located facts");
        // The topics the unit heard of; files before the unit kept them write
        // none here.
        if (!read_count(f, count, "dated reference")) return false;
        clear_owned_pointer_list(known_topics);
        for (int32_t i = 0; i < count && !f.failed(); ++i) {
            auto *topic = new dated_referencest();
            known_topics.push_back(topic);
            dated_ref_read(*topic, f);
        }
        // The queued actions are freed here by the caller, before the reader is handed the emptied
        // list.
        for (unit_actionst *action : actions) delete action;
        actions.clear();
        if (!read_unit_actions(f, version, actions, next_action_id)) return false;
    }
    skip32(f, 6);
    if (full) {
        skip32(f, 50);
        if (!read_count(f, count, "struck unit")) return false;
        // A struck unit takes one int32, so the count is also the number of values to drop.
        skip32(f, count);
    }
    skip_int_vectors(f, 3);
    if (f.read_presence()) return f.fail_damaged("Unit " + std::to_string(id) + " carries an id list pair");
    if (f.read_presence()) unit_step_listst{}.read_file(f);
    {
        // The file holds an int32 while the member is an int16. The starting value stands if the
        // read fails.
        int32_t watched = -30000;
        f.read_int32(watched);
        watch_x = int16_t(watched);
        std::string text;
        f.read_string(text);
    }
    if (!read_count(f, count, "entry")) return false;
    // These entries vary in length, so skip_entries cannot pass them: kind and two values make 12
    // bytes, and a kind of 0 adds a position of 6 more. The kind starts at -1 so that a failed
    // read does not look like 0.
    for (int32_t i = 0; i < count && !f.failed(); ++i) {
        int32_t kind = -1;
        f.read_int32(kind);
        skip32(f, 2);
        if (kind == 0) skip16(f, 3);
    }
    skip32(f, 2 + 6);
    if (full && version >= UNIT_FILE_INCIDENT_REPORTS_VERSION) {
        clear_owned_pointer_list(incident_reports);
        if (!incident_reports_read(f, incident_reports)) return false;
    }
    // The same tests as in the writer decide the optional parts, in this order: the pregnancy's
    // genes, then the site membership.
    if (version >= UNIT_FILE_CONDITION_TAIL_VERSION) {
        for (int32_t *v : {&population_identity, &cultural_identity, &schedule_id, &invasion_id, &vanish_countdown,
                           &patrol_duty_time, &off_duty_time, &intoxication, &infection_level})
            f.read_int32(*v);
        f.read_int16(breathless_ticks);
        f.read_int16(pending_death_cause);
        for (int32_t *v : {&visit.id, &visit.third, &visit.fourth}) f.read_int32(*v);
        f.read_int16(visit.second);
        for (std::vector<int16_t> *route : {&item_route_x, &item_route_y, &item_route_z}) f.read_short_vector(*route);
        f.read_int32(pregnancy_timer);
        f.read_int32(father_figure_id);
        f.read_int16(father_caste);
        // Freed and set to null before the mark is read, so a record without father's genes does
        // not leave an earlier set in place.
        delete pregnancy_genes;
        pregnancy_genes = nullptr;
        if (f.read_presence()) {
            pregnancy_genes = new unit_genesst();
            f.read_byte_vector(pregnancy_genes->app_mod_selection);
            f.read_short_vector(pregnancy_genes->color_selection);
        }
        site_membership.reset();
        if (f.read_presence()) {
            site_membership = std::make_unique<unit_site_membershipst>();
            unit_site_membershipst &m = *site_membership;
            population_linkst &l = m.link;
            for (int32_t *v : {&m.site_id, &m.site_building_id, &m.third_id, &l.race, &l.population_id, &l.civ_id,
                               &l.identity, &l.cultural_identity_id, &l.interaction_id, &l.effect_index, &l.entity_id,
                               &l.assignment_id, &l.further, &l.equipment, &l.extra[0], &l.extra[1], &l.extra[2]})
                f.read_int32(*v);
        }
        f.read_int16(soldier_mood_timer);
        f.read_int32(corpse_owner_id);
        if (!read_count(f, count, "item use tally")) return false;
        clear_owned_pointer_list(item_use_tally);
        for (int32_t i = 0; i < count && !f.failed(); ++i) {
            auto *t = new unit_item_use_tallyst();
            item_use_tally.push_back(t);
            f.read_int32(t->item_id);
            f.read_int32(t->time_held);
            f.read_int32(t->flags);
            f.read_int32(t->count);
            // The tallies are searched by item id.
            if (i > 0 && item_use_tally[size_t(i) - 1]->item_id >= t->item_id)
                return f.fail_damaged("Unit " + std::to_string(id) + " item use tallies out of order");
        }
        if (!read_count(f, count, "fired item")) return false;
        fired_items.clear();
        for (int32_t i = 0; i < count && !f.failed(); ++i) {
            fired_itemst &fired = fired_items.emplace_back();
            for (int32_t *v : {&fired.item_id, &fired.values[0], &fired.values[1], &fired.count}) f.read_int32(*v);
        }
        f.read_int_vector(ignored_unit_ids);
        f.read_short_vector(ignored_unit_countdowns);
        // A countdown belongs to the unit at the same index, so the two lists must be equally
        // long.
        if (!f.failed() && ignored_unit_ids.size() != ignored_unit_countdowns.size())
            return f.fail_damaged("Unit " + std::to_string(id) + " ignored unit lists of different lengths");
        f.read_int_vector(layer_hole_area);
        f.read_int32(decay_wound_id);
    }
    if (version >= UNIT_FILE_KEPT_STATE_VERSION && !read_kept_state(f, *this)) return false;
    // From here down the pattern is the same: the members are put back to their resting values,
    // then filled if the version has them. A record without the block therefore loads as a unit
    // that has none of that state.
    meeting_state = 0;
    if (version >= UNIT_FILE_MEETING_STATE_VERSION) f.read_byte(meeting_state);
    // read_site_walk sets these two only when they are present, so they are emptied first.
    home_site.reset();
    site_walker.reset();
    if (version >= UNIT_FILE_MEETING_STATE_VERSION && !read_site_walk(f, *this)) return false;
    tamed_animal_ids.clear();
    tamed_animal_counts.clear();
    if (version >= UNIT_FILE_MEETING_STATE_VERSION && !read_tamed_animals(f, *this)) return false;
    leave_countdown = 0;
    if (version >= UNIT_FILE_MEETING_STATE_VERSION) f.read_int32(leave_countdown);
    departure.reset();
    departure_id = -1;
    exit_record.reset();
    if (version >= UNIT_FILE_DEPARTURE_VERSION && !read_departure_records(f, *this)) return false;
    // The value -1 stands for the body's default gait, which is what a record without this block
    // gets.
    std::fill(std::begin(gait_in_use), std::end(gait_in_use), -1);
    std::fill(std::begin(gait_chosen), std::end(gait_chosen), -1);
    gait_control = 0;
    attribute_cap_ids.clear();
    attribute_caps.clear();
    if (version >= UNIT_FILE_GAIT_VERSION && !read_gaits_and_caps(f, *this)) return false;
    item_claims.clear();
    if (version >= UNIT_FILE_ITEM_CLAIMS_VERSION && !read_item_claims(f, *this)) return false;
    army_travel.reset();
    if (version >= UNIT_FILE_ARMY_TRAVEL_VERSION && !read_army_travel(f, *this)) return false;
    personal_item_ids.clear();
    visit_link = -1;
    if (version >= UNIT_FILE_PERSONAL_GEAR_VERSION) {
        // The ids must rise strictly. The test below uses greater_equal on neighbours, so it
        // catches 9, 4 as well as 9, 9.
        f.read_int_vector(personal_item_ids);
        f.read_int32(visit_link);
        // The gear is looked up by bisection.
        if (!f.failed() && std::adjacent_find(personal_item_ids.begin(), personal_item_ids.end(),
                                              std::greater_equal<int32_t>()) != personal_item_ids.end())
            return f.fail_damaged("Unit " + std::to_string(id) + " personal gear out of order");
    }
    position_entity_id = position_assignment_id = -1;
    if (version >= UNIT_FILE_ENTITY_POSITION_VERSION) {
        f.read_int32(position_entity_id);
        f.read_int32(position_assignment_id);
    }
    // A fresh record empties the five style lists together, which keeps them equally long when the
    // file has none.
    tissue_styles = tissue_stylesst{};
    appearance_colors.clear();
    if (version >= UNIT_FILE_LOOKS_VERSION) {
        f.read_short_vector(tissue_styles.kinds);
        for (std::vector<int32_t> *list : {&tissue_styles.civs, &tissue_styles.preference_ids,
                                           &tissue_styles.slot_ids, &tissue_styles.lengths})
            f.read_int_vector(*list);
        f.read_int_vector(appearance_colors);
        // The style lists are read in step by index.
        const size_t styled = tissue_styles.kinds.size();
        if (!f.failed() && (tissue_styles.civs.size() != styled || tissue_styles.preference_ids.size() != styled ||
                            tissue_styles.slot_ids.size() != styled || tissue_styles.lengths.size() != styled))
            return f.fail_damaged("Unit " + std::to_string(id) + " tissue style lists of unequal length");
    }
    // The leak lists are read as they come; the body pass at the end cuts them to the number of
    // layers.
    layer_leak_flags.clear();
    layer_leak_countdown.clear();
    if (version >= UNIT_FILE_LEAKING_LAYERS_VERSION) {
        f.read_byte_vector(layer_leak_flags);
        f.read_int_vector(layer_leak_countdown);
    }
    disturbed_by_event_id = -1;
    layer_fluid_amounts.clear();
    spill_origin = spill_target = map_posst{};
    if (version >= UNIT_FILE_FLUID_LAYERS_VERSION) {
        f.read_int32(disturbed_by_event_id);
        f.read_int_vector(layer_fluid_amounts);
        read_pos(f, spill_origin);
        read_pos(f, spill_target);
    }
    // The positions are reset one by one because they form a fixed array, which the file follows
    // without a count.
    for (auto &p : remembered_pos) p = map_posst{};
    if (version >= UNIT_FILE_TRAIL_VERSION)
        for (auto &p : remembered_pos)
            for (int16_t *v : {&p.x, &p.y, &p.z}) f.read_int16(*v);
    parley_entries.clear();
    if (version >= UNIT_FILE_PARLEY_VERSION) {
        int32_t n = 0;
        f.read_int32(n);
        // The count is read here and not through read_count, so that one test covers both ends of
        // the range and the message can give the number.
        if (!f.failed() && (n < 0 || n > UNIT_FILE_PARLEY_LIMIT))
            return f.fail_damaged("Unit " + std::to_string(id) + " parley count " + std::to_string(n));
        for (int32_t i = 0; i < n && !f.failed(); ++i) {
            unit_parley_entryst entry;
            f.read_int32(entry.parley_id);
            f.read_byte(entry.flags);
            parley_entries.push_back(entry);
        }
    }
    forced_glyph = 0;
    gene_race = gene_caste = event_collection_id = -1;
    meeting_notes.clear();
    // The values have no count in the file; the array's size sets how many are read further down.
    for (int32_t &v : keepstead_group_values) v = -1;
    keepstead_group_key = -1;
    if (version >= UNIT_FILE_NOTES_VERSION) {
        f.read_byte(forced_glyph);
        f.read_int32(gene_race);
        f.read_int32(gene_caste);
        f.read_int32(event_collection_id);
        int32_t n = 0;
        f.read_int32(n);
        if (!f.failed() && (n < 0 || n > UNIT_FILE_NOTE_LIMIT))
            return f.fail_damaged("Unit " + std::to_string(id) + " meeting note count " + std::to_string(n));
        for (int32_t i = 0; i < n && !f.failed(); ++i) {
            unit_meeting_notest note;
            f.read_int32(note.first);
            f.read_int32(note.unit_id);
            f.read_int32(note.value);
            f.read_int32(note.flags);
            meeting_notes.push_back(note);
        }
        for (int32_t &v : keepstead_group_values) f.read_int32(v);
        f.read_int64(keepstead_group_key);
    }
    remembered_places.clear();
    if (version >= UNIT_FILE_REMEMBERED_PLACES_VERSION) {
        int32_t n = 0;
        f.read_int32(n);
        if (!f.failed() && (n < 0 || n > UNIT_FILE_REMEMBERED_PLACE_LIMIT))
            return f.fail_damaged("Unit " + std::to_string(id) + " remembered place count " + std::to_string(n));
        for (int32_t i = 0; i < n && !f.failed(); ++i) {
            unit_remembered_placest place;
            int32_t flags = 0;
            f.read_int32(place.kind);
            for (int16_t *v : {&place.x, &place.y, &place.z}) f.read_int16(*v);
            f.read_int32(flags);
            // Bit 0 alone decides; other bits of the word are ignored.
            place.visited = (flags & 1) != 0;
            remembered_places.push_back(place);
        }
    }
    research_goals.clear();
    if (version >= UNIT_FILE_RESEARCH_GOALS_VERSION) {
        int32_t n = 0;
        f.read_int32(n);
        if (!f.failed() && (n < 0 || n > UNIT_FILE_RESEARCH_GOAL_LIMIT))
            return f.fail_damaged("Unit " + std::to_string(id) + " research goal count " + std::to_string(n));
        for (int32_t i = 0; i < n && !f.failed(); ++i) {
            unit_research_goalst goal;
            for (int32_t *v : {&goal.type, &goal.entity_id, &goal.site_id, &goal.location_id}) f.read_int32(*v);
            research_goals.push_back(goal);
        }
    }
    escorted_unit_id = escort_id = -1;
    if (version >= UNIT_FILE_ESCORT_VERSION) {
        f.read_int32(escorted_unit_id);
        f.read_int32(escort_id);
    }
    // Most reads in the tail do not test their result, so this gathers their failures before the
    // lists are repaired and used.
    if (f.failed()) return false;

    // Body consistency.
    if (body) {
        const size_t parts = body->body_parts.size();
        const size_t layers = body->layer_part.size();
        // When the plan has a different number of parts than the record, the status words start
        // over and part numbers past the end move to part 0. On a body of 20 parts, an item on
        // part 30 goes to part 0 and one on part 12 stays. With equal counts the record is taken
        // as fitting.
        if (body_part_status.size() != parts) {
            body_part_status.assign(parts, 0);
            for (body_contaminantst *c : body_contaminants)
                if (c->body_part >= int32_t(parts)) c->body_part = 0;
            for (unit_inventory_itemst *entry : inventory)
                if (entry->body_part_id >= int32_t(parts)) entry->body_part_id = 0;
            for (unit_hold_entryst &hold : holds)
                if (hold.body_part >= int32_t(parts)) hold.body_part = 0;
        }
        // The length of the status list stands for the whole group: if it does not fit, the damage
        // lists are zeroed with it, so the four have the same length afterwards.
        if (layer_status.size() != layers) {
            for (std::vector<int32_t> *list : {&layer_status, &layer_damage_a, &layer_damage_b, &layer_effect_damage})
                list->assign(layers, 0);
        }
        // These lists may rightly be shorter than the layers, empty for one when the file did not
        // hold them, so they are cut but not padded.
        if (layer_hole_area.size() > layers) layer_hole_area.resize(layers);
        if (layer_leak_flags.size() > layers) layer_leak_flags.resize(layers);
        if (layer_leak_countdown.size() > layers) layer_leak_countdown.resize(layers);
        if (layer_fluid_amounts.size() > body->nonsolid_layers.size()) layer_fluid_amounts.resize(body->nonsolid_layers.size());
    }
    if (own_caste) {
        // Keeps what fits: a record with three modifiers for a caste with five gets two zeros, and
        // one with seven loses the last two. The mismatch is logged and does not stop the load.
        if (body_modifiers.size() != own_caste->body_appearance_modifiers.size()) {
            body_modifiers.resize(own_caste->body_appearance_modifiers.size(), 0);
            errorlog_write("Unit has misaligned body modifiers.  Adjusting.");
        }
        if (part_modifiers.size() != own_caste->bp_appearance_modifiers.size()) {
            part_modifiers.resize(own_caste->bp_appearance_modifiers.size(), 0);
            errorlog_write("Unit has misaligned bp modifiers.  Adjusting.");
        }
    }
    // Counted from the status list and not from the plan, so the lists below also get a length for
    // a unit with no body in the raws.
    const size_t parts = body_part_status.size();
    // These three are not in the file. They start at zero, and the marks dropped below keep the
    // zeros from being taken for finished results.
    body_part_motor.assign(parts, 0);
    body_part_sensation.assign(parts, 0);
    body_part_usable.assign(parts, 0);
    flags2 &= ~(UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT | (1u << 21) | (1u << 24));
    flags1 &= ~1u;
    // Has to run after the repairs above, so that it looks at lists that fit the body.
    check_body_present();
    // The items carried directly were judged while the inventory was read; here each of them is
    // given the figure's id in turn. The call goes through entry->item untested, which the earlier
    // sweep makes possible.
    if (!full)
        for (unit_inventory_itemst *entry : inventory) entry->item->drop_foreign_artifacts(hist_figure_id);
    // A remembered place in the figure list need not hold for the world just loaded, so the hint
    // starts over.
    hist_figure_index_hint = -1;
    (void)linked;
    (void)building_id;
    return !f.failed();
}
