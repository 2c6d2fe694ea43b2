// The saved form of activities and their events, and the event factory the
// loader makes empty events with. Every kind writes the base record first,
// then its participants record when it has one, then its own fields; the
// fields a kind's record carries that this build's event does not keep are
// written at their initial values and read past, so the layout stays whole.

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "units/actions/conversation_turn.h"
#include "units/activity.h"
#include "units/activity_group_events.h"
#include "units/activity_prayer_event.h"
#include "units/activity_research_event.h"
#include "units/activity_reunion_event.h"
#include "units/activity_service_event.h"
#include "units/activity_store_object.h"
#include "units/activity_training_events.h"
#include "units/activity_worship_event.h"
#include "units/combat/sparring.h"
#include "units/proposers/location_outings.h"

namespace {

// Stands for a 16-bit coordinate that has not been set. The ranged practice loader tests lane_x
// against it, so a written position must never use this value as a real coordinate.
constexpr int16_t NO_POSITION = -30000;
// Fills the ticks-since-performance slot for kinds of event that keep no such count. The worship
// event writes its own count in the same slot.
constexpr int32_t NO_PERFORMANCE_YET = 1000000;
// A dance frame holds this many positions.
constexpr int32_t MAX_DANCERS = 28;
// The version from which a conflict keeps its check countdown.
constexpr int32_t CONFLICT_COUNTDOWN_VERSION = 2053;

// Every value takes a full 32-bit slot, in the order listed. A field the reader takes with
// read_int16 must not go through here: it would widen to four bytes and shift everything after it.
void write_ints(compressed_filest &file, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) file.write_int32(v);
}

// Reads n values and drops them, so a file that ends too soon still fails here and not later. A
// count of zero or less reads nothing and succeeds.
bool skip_ints(compressed_filest &file, int32_t n)
{
    int32_t ignored = 0;
    for (int32_t i = 0; i < n; ++i)
        if (!file.read_int32(ignored)) return false;
    return true;
}

// The 16-bit twin of skip_ints. The two are not interchangeable, since skipping the wrong width
// leaves the file at the wrong place for the next field.
bool skip_shorts(compressed_filest &file, int32_t n)
{
    int16_t ignored = 0;
    for (int32_t i = 0; i < n; ++i)
        if (!file.read_int16(ignored)) return false;
    return true;
}

// The mask goes out without a length, so its size is itself part of the format: changing it in
// play_areast would change every record that holds an area.
void write_area(compressed_filest &file, const play_areast &area)
{
    for (uint8_t b : area.mask) file.write_byte(b);
    file.write_int16(area.x);
    file.write_int16(area.y);
    file.write_int16(area.z);
}

// Fills the mask elements the area already has, then the position, matching write_area byte for
// byte. A failure part way leaves the area half filled, so callers give up on the whole event.
bool read_area(compressed_filest &file, play_areast &area)
{
    for (uint8_t &b : area.mask)
        if (!file.read_byte(b)) return false;
    return file.read_int16(area.x) && file.read_int16(area.y) && file.read_int16(area.z);
}

// Grows an owned list as its records arrive, so a damaged count cannot
// allocate without bound.
template <class T, class Read>
bool read_owned(compressed_filest &file, std::vector<T *> &list, const char *what, Read read_one)
{
    // Dropping what the list held first means that loading over an event that already has records
    // replaces them instead of adding to them.
    clear_owned_pointer_list(list);
    int32_t n = 0;
    if (!file.read_record_count(n, what)) return false;
    for (int32_t i = 0; i < n; ++i) {
        auto *record = new T();
        // The record joins the list before its fields are read, so one that fails half way already
        // has an owner and is released with the list rather than leaked.
        list.push_back(record);
        if (!read_one(*record)) return false;
    }
    return true;
}

}  // namespace

// The part shared by every kind. The event's type is not in it: activity_entryst::write puts the
// type ahead of the record, because the loader must know which class to create before it can read
// anything.
void activity_eventst::write(compressed_filest &file) const
{
    write_ints(file, {event_id, activity_id, parent_event_id, flags});
    file.write_int32(int32_t(tagged_items.size()));
    for (const activity_tagged_itemst *t : tagged_items) write_ints(file, {t->role, t->item_id, t->state});
    file.write_int32(int32_t(building_uses.size()));
    for (const activity_building_usest *u : building_uses)
        write_ints(file, {u->role, u->building_id, u->unit_id, u->extra});
}

// The version goes unused because the base layout is the same for all versions; the kinds that
// need it test it themselves. Each override calls this first, so event_id and activity_id are set
// before its own fields are read.
bool activity_eventst::read(compressed_filest &file, int32_t)
{
    if (!file.read_int32(event_id) || !file.read_int32(activity_id) || !file.read_int32(parent_event_id) ||
        !file.read_int32(flags))
        return false;
    // The && keeps the file order: building uses are read after the tagged items have all
    // succeeded, and a failure in either list ends the load.
    return read_owned(file, tagged_items, "activity tagged item",
                      [&file](activity_tagged_itemst &t) {
                          return file.read_int32(t.role) && file.read_int32(t.item_id) && file.read_int32(t.state);
                      }) &&
           read_owned(file, building_uses, "activity building use", [&file](activity_building_usest &u) {
               return file.read_int32(u.role) && file.read_int32(u.building_id) && file.read_int32(u.unit_id) &&
                      file.read_int32(u.extra);
           });
}

// Four lists, then the ids of the activity and event they belong to. Figures and units are
// separate lists matched by index, which the reader checks on the way back.
void write_activity_participants(compressed_filest &file, const activity_participantsst &p)
{
    file.write_int_vector(p.figure_ids);
    file.write_int_vector(p.unit_ids);
    file.write_int_vector(p.free_figure_ids);
    file.write_int_vector(p.free_unit_ids);
    write_ints(file, {p.activity_id, p.event_id});
}

// All four lists and both ids are read before the lengths are compared. For example, 3 figure ids
// beside 2 unit ids is reported as damage, because index 2 would have no unit.
bool read_activity_participants(compressed_filest &file, activity_participantsst &p)
{
    if (!file.read_int_vector(p.figure_ids) || !file.read_int_vector(p.unit_ids) ||
        !file.read_int_vector(p.free_figure_ids) || !file.read_int_vector(p.free_unit_ids) ||
        !file.read_int32(p.activity_id) || !file.read_int32(p.event_id))
        return false;
    // The lists run in step: a pair that does not would index past its end.
    if (p.figure_ids.size() != p.unit_ids.size() || p.free_figure_ids.size() != p.free_unit_ids.size())
        return file.fail_damaged("activity participants out of step");
    return true;
}

// Writes the tail of a socialize, worship or play record for a caller that has no event fields to
// give. The four socialize and worship values fill the same slots as write_location_event_fields:
// site, location, zone and ticks. Other kinds get no bytes, and read_activity_kind_defaults must
// treat them the same way.
void write_activity_kind_defaults(compressed_filest &file, int32_t type)
{
    switch (type) {
    case ACTIVITY_EVENT_SOCIALIZE:
    case ACTIVITY_EVENT_WORSHIP:
        write_ints(file, {-1, -1, -1, NO_PERFORMANCE_YET});
        break;
    case ACTIVITY_EVENT_PLAY:  // ticks since a child joined, the play area
        file.write_int32(0);
        write_area(file, play_areast{});
        break;
    default:
        break;
    }
}

// Has to consume exactly what write_activity_kind_defaults puts out: four ints for socialize and
// worship, one int and an area for play, nothing otherwise. A kind added to one switch needs the
// same case in the other.
bool read_activity_kind_defaults(compressed_filest &file, int32_t type)
{
    play_areast ignored;
    switch (type) {
    case ACTIVITY_EVENT_SOCIALIZE:
    case ACTIVITY_EVENT_WORSHIP: return skip_ints(file, 4);
    case ACTIVITY_EVENT_PLAY: return skip_ints(file, 1) && read_area(file, ignored);
    default: return true;
    }
}

// The last slot takes a fixed value because the caller passes no tick count. It must still be
// written, as the reader always steps over it.
void write_location_event_fields(compressed_filest &file, int32_t site_id, int32_t location_id, int32_t zone_id)
{
    write_ints(file, {site_id, location_id, zone_id, NO_PERFORMANCE_YET});
}

// Reads three ids into the caller's variables and drops the fourth value, so whatever tick count
// the file held is lost to the event.
bool read_location_event_fields(compressed_filest &file, int32_t &site_id, int32_t &location_id, int32_t &zone_id)
{
    return file.read_int32(site_id) && file.read_int32(location_id) && file.read_int32(zone_id) && skip_ints(file, 1);
}

// Has the same layout as write_location_event_fields, but the fourth slot carries the event's real
// tick count, so this kind does its own reading and writing.
void activity_event_worshipst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    write_ints(file, {site_id, location_id, zone_id, ticks_since_performance});
}

bool activity_event_worshipst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && read_activity_participants(file, participants) &&
           file.read_int32(site_id) && file.read_int32(location_id) && file.read_int32(zone_id) &&
           file.read_int32(ticks_since_performance);
}

// The zero after the zone fills the slot where an individual skill drill stores its time left, so
// both records have the same length.
void write_solo_training_fields(compressed_filest &file, int32_t zone_id) { write_ints(file, {zone_id, 0}); }

bool read_solo_training_fields(compressed_filest &file, int32_t &zone_id)
{
    return file.read_int32(zone_id) && skip_ints(file, 1);
}

// The zero stands in the slot for ticks since a child joined, which this event does not keep; its
// play area, on the other hand, is saved for real.
void location_play_eventst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    file.write_int32(0);
    write_area(file, area);
}

bool location_play_eventst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && read_activity_participants(file, participants) &&
           skip_ints(file, 1) && read_area(file, area);
}

// Files before this version kept no time in a drill's slot (always 0): a
// drill loaded from one starts its time afresh.
constexpr int32_t DRILL_TIME_LEFT_VERSION = 3559;

void activity_event_individual_skill_drillst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    write_ints(file, {zone_id, time_left});
}

// The time slot is read whatever the version, since it has always been in the record; what differs
// is whether its value means anything.
bool activity_event_individual_skill_drillst::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version) || !read_activity_participants(file, participants) ||
        !file.read_int32(zone_id) || !file.read_int32(time_left))
        return false;
    // The starting time comes from a freshly built drill, so it follows the class's own default. A
    // file of version 3558 has its stored 0 replaced by that default, while one of version 3559
    // keeps the number it was saved with.
    if (version < DRILL_TIME_LEFT_VERSION) time_left = activity_event_individual_skill_drillst().time_left;
    return true;
}

// The lane is saved as x and y alone. Its level is left out because the reader takes it from the
// range building.
void activity_event_ranged_practicest::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    file.write_int32(zone_id);
    file.write_int16(lane_x);
    file.write_int16(lane_y);
    file.write_int32(shots_left);
}

bool activity_event_ranged_practicest::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version) || !read_activity_participants(file, participants) ||
        !file.read_int32(zone_id) || !file.read_int16(lane_x) || !file.read_int16(lane_y) ||
        !file.read_int32(shots_left))
        return false;
    // The lane's level is the range's own.
    lane_z = NO_POSITION;
    // With no lane chosen the level stays unset as well, and it also stays unset when the zone id
    // finds no building. The lookup needs the buildings to be in place already, so they must be
    // loaded before the activities.
    if (lane_x != NO_POSITION)
        if (const buildingst *range = find_building(zone_id)) lane_z = int16_t(range->z);
    return true;
}

// The record's length depends on the kind. After the base and participants, research has 3 ints,
// pondering has 7 (topic and timer added), and discussing or teaching has 9 (leader and a zero
// added). The reader branches on the same tests in the same order.
void activity_event_topicst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    write_ints(file, {site_id, location_id, zone_id});
    if (type == ACTIVITY_EVENT_RESEARCH) return;
    write_ints(file, {topic.kind, topic.category, topic.flag, timer});
    if (type != ACTIVITY_EVENT_PONDER_TOPIC) write_ints(file, {leader_hfid, 0});
}

// Here type decides how much to read, yet it is not part of this record. It must already be right
// when read is called, which holds because the factory passes it to the constructor.
bool activity_event_topicst::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version) || !read_activity_participants(file, participants) ||
        !file.read_int32(site_id) || !file.read_int32(location_id) || !file.read_int32(zone_id))
        return false;
    if (type == ACTIVITY_EVENT_RESEARCH) return true;
    if (!file.read_int32(topic.kind) || !file.read_int32(topic.category) || !file.read_int32(topic.flag) ||
        !file.read_int32(timer))
        return false;
    // Pondering has no leader, so its record ends at the timer, and trying to read more would eat
    // into whatever follows. The other kinds take the leader and step over one slot.
    return type == ACTIVITY_EVENT_PONDER_TOPIC || (file.read_int32(leader_hfid) && skip_ints(file, 1));
}

// The zone comes before the site and location here, whereas the topic, worship and prayer records
// put it last. The reader has to keep to this order, not theirs.
void activity_event_readst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    write_ints(file, {zone_id, site_id, location_id, work_flags, work_timer});
}

bool activity_event_readst::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version) || !read_activity_participants(file, participants)) return false;
    // The order of the pointers in this list is the order on disk. Moving one would still load
    // without an error but would put values in the wrong fields.
    for (int32_t *v : {&zone_id, &site_id, &location_id, &work_flags, &work_timer})
        if (!file.read_int32(*v)) return false;
    return true;
}

// Starts with the same five values as the reading event, adds what is being written and its
// detail, and ends with the three parts of the topic.
void activity_event_writest::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    write_ints(file, {zone_id, site_id, location_id, work_flags, work_timer, content_type, content_detail});
    write_ints(file, {topic.kind, topic.category, topic.flag});
}

bool activity_event_writest::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version) || !read_activity_participants(file, participants)) return false;
    // Seven values in the writer's order; the topic's three are read separately afterwards.
    for (int32_t *v : {&zone_id, &site_id, &location_id, &work_flags, &work_timer, &content_type, &content_detail})
        if (!file.read_int32(*v)) return false;
    return file.read_int32(topic.kind) && file.read_int32(topic.category) && file.read_int32(topic.flag);
}

// No participants record here: after the base come ten fixed values. All ten are 32-bit, including
// the flags and timers.
void activity_event_copy_written_contentst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    // copier unit and figure, occupation, zone, site, location, request,
    // flags, work timer, idle mark
    write_ints(file, {-1, -1, -1, -1, -1, -1, -1, 0, 0, 0});
}

// The ten skipped values match the ten that write puts out, so what an older save held in them is
// not carried into the event.
bool activity_event_copy_written_contentst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && skip_ints(file, 10);
}

// A long record, much of it fixed values for parts the event does not keep. It runs: base,
// participants, twelve ints, the roles, fifteen shorts, the play orders, four ints and an area.
// The reader counts the same pieces, so any change here needs its partner there.
void activity_event_performancest::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    // the recited work, composition, choreography and zone, then the section
    // reached and its ticks
    write_ints(file, {performance_type, subject_id, written_work_id, poetic_form_id, musical_form_id, dance_form_id,
                      -1, -1, -1, -1, play_order_index, -1});
    file.write_int32(int32_t(roles.size()));
    for (const performance_participantst *r : roles) {
        // Each role takes four ints, three shorts and seven more ints. Of those last seven the
        // event keeps three, and the reader passes over the other four, the last being the zero
        // written on its own below.
        write_ints(file, {r->role, r->part_index, r->unit_id, r->figure_id});
        file.write_int16(r->x);
        file.write_int16(r->y);
        file.write_int16(r->z);
        // then the quality total, count and last
        write_ints(file, {r->instrument_item_id, r->instrument_building_id, r->flags, 0, 0, 0});
        file.write_int32(0);
    }
    for (int i = 0; i < 15; ++i) file.write_int16(NO_POSITION);  // dance floor, musicians' line, stage
    // A count of zero, so the reader's play order loop does not run for a record written here; it
    // matters for records that do hold orders.
    file.write_int32(0);                                          // play orders
    write_ints(file, {0, 0, 0, 0});                               // narration, unseen, seen, waiting
    write_area(file, play_areast{});
}

bool activity_event_performancest::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version) || !read_activity_participants(file, participants)) return false;
    // Six kept values, four skipped, the play order index, then one skipped: twelve ints, as
    // written.
    if (!file.read_int32(performance_type) || !file.read_int32(subject_id) || !file.read_int32(written_work_id) ||
        !file.read_int32(poetic_form_id) || !file.read_int32(musical_form_id) || !file.read_int32(dance_form_id) ||
        !skip_ints(file, 4) || !file.read_int32(play_order_index) || !skip_ints(file, 1))
        return false;
    if (!read_owned(file, roles, "performance role", [&file](performance_participantst &r) {
            return file.read_int32(r.role) && file.read_int32(r.part_index) && file.read_int32(r.unit_id) &&
                   file.read_int32(r.figure_id) && file.read_int16(r.x) && file.read_int16(r.y) &&
                   file.read_int16(r.z) && file.read_int32(r.instrument_item_id) &&
                   file.read_int32(r.instrument_building_id) && file.read_int32(r.flags) && skip_ints(file, 4);
        }))
        return false;
    if (!skip_shorts(file, 15)) return false;
    int32_t orders = 0;
    if (!file.read_record_count(orders, "performance play order")) return false;
    // The orders are walked only to find where they end, as their size varies. Each has three ints
    // and a dancer count, then, if anyone dances, a frame count and two shorts per dancer in each
    // frame. Three dancers over 10 frames take 10 x 6 = 60 shorts.
    for (int32_t i = 0; i < orders; ++i) {
        int32_t dancers = 0;
        if (!skip_ints(file, 3) || !file.read_int32(dancers)) return false;
        // Checked before the count is doubled below, so a damaged number can neither overflow nor
        // ask for a huge skip. At the limit of 28, a frame is 56 shorts.
        if (dancers > MAX_DANCERS)
            return file.fail_damaged("play order of " + std::to_string(dancers) + " dancers");
        // An order without dancers has no frame count after it, so reading one would take the
        // start of the next order for it.
        if (dancers <= 0) continue;
        int32_t frames = 0;
        if (!file.read_record_count(frames, "dance frame")) return false;
        for (int32_t f = 0; f < frames; ++f)
            if (!skip_shorts(file, 2 * dancers)) return false;
    }
    play_areast ignored;
    return skip_ints(file, 4) && read_area(file, ignored);
}

// A conflict has no participants record, since each side carries its own figure and unit lists.
// Sides and their opponents are nested lists, each with its count in front.
void activity_event_conflictst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    file.write_int32(int32_t(sides.size()));
    for (const conflict_sidest *s : sides) {
        file.write_int32(s->id);
        file.write_int_vector(s->figure_ids);
        file.write_int_vector(s->unit_ids);
        file.write_int32(s->peak_strength);
        file.write_int32(int32_t(s->opponents.size()));
        for (const conflict_opponentst *o : s->opponents) write_ints(file, {o->side_id, o->level});
    }
    // The countdown is always written, so a file made here must carry a version of at least
    // CONFLICT_COUNTDOWN_VERSION, or the reader will leave those four bytes unread.
    write_ints(file, {next_side_id, insurrection_collection_id, step_count, quiet_step_count, check_countdown});
}

bool activity_event_conflictst::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version)) return false;
    // The inner read_owned runs while its side is still being read, so every side's opponents come
    // straight after that side's strength. A failure in an opponent ends the outer list too.
    if (!read_owned(file, sides, "conflict side", [&file](conflict_sidest &s) {
            return file.read_int32(s.id) && file.read_int_vector(s.figure_ids) && file.read_int_vector(s.unit_ids) &&
                   file.read_int32(s.peak_strength) &&
                   read_owned(file, s.opponents, "conflict opponent", [&file](conflict_opponentst &o) {
                       return file.read_int32(o.side_id) && file.read_int32(o.level);
                   });
        }))
        return false;
    if (!file.read_int32(next_side_id) || !file.read_int32(insurrection_collection_id) ||
        !file.read_int32(step_count) || !file.read_int32(quiet_step_count))
        return false;
    // Set first because older files have no such slot. With version 2052 the test below succeeds
    // at once, nothing is read and the countdown stays 0; with 2053 the stored value replaces it.
    check_countdown = 0;
    return version < CONFLICT_COUNTDOWN_VERSION || file.read_int32(check_countdown);
}

// Writes five ints of header after the two id lists, of which the event keeps the start year and
// tick. Each target then takes ten ints, six of them its own.
void activity_event_encounterst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    file.write_int_vector(participant_figure_ids);
    file.write_int_vector(entity_ids);
    // the controller, the idle counter, the date, the leader
    write_ints(file, {-1, 0, start_year, start_tick, -1});
    file.write_int32(int32_t(targets.size()));
    for (const encounter_targetst &t : targets)
        // unit, figure, phase, the last question's date, attempts, position, talk turns
        write_ints(file, {t.unit_id, t.figure_id, t.kind, -1, 0, 0, t.x, t.y, t.z, 0});
    file.write_int32(0);  // the items at stake
}

bool activity_event_encounterst::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version) || !file.read_int_vector(participant_figure_ids) ||
        !file.read_int_vector(entity_ids) || !skip_ints(file, 2) || !file.read_int32(start_year) ||
        !file.read_int32(start_tick) || !skip_ints(file, 1))
        return false;
    // Targets are held by value, so each is built in a local and joins the list once it has been
    // read in full; there is no ownership to settle on failure as there is in read_owned.
    targets.clear();
    int32_t n = 0;
    if (!file.read_record_count(n, "encounter subject")) return false;
    for (int32_t i = 0; i < n; ++i) {
        encounter_targetst t;
        if (!file.read_int32(t.unit_id) || !file.read_int32(t.figure_id) || !file.read_int32(t.kind) ||
            !skip_ints(file, 3) || !file.read_int32(t.x) || !file.read_int32(t.y) || !file.read_int32(t.z) ||
            !skip_ints(file, 1))
            return false;
        targets.push_back(t);
    }
    int32_t cases = 0;
    if (!file.read_record_count(cases, "encounter case")) return false;
    // Each case is eight ints that the event does not keep. They are stepped over to reach the end
    // of the record, and saving again writes a count of zero in their place.
    for (int32_t i = 0; i < cases; ++i)
        if (!skip_ints(file, 8)) return false;
    return true;
}

// The three target values are not stored in index order: values[0] and values[2] come first, then
// the handled items and flags, then values[1]. The reader follows the same order.
void activity_event_harassmentst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    file.write_int_vector(figure_ids);
    file.write_int32(int32_t(targets.size()));
    for (const harassment_targetst &t : targets) {
        file.write_int32(t.figure_id);
        for (int i = 0; i < 9; ++i) file.write_int32(-1);  // the tiles around the target, none assigned
        write_ints(file, {t.values[0], t.values[2]});        // the item chosen and its counter
        // The reader takes this zero as an empty int vector, so it has to agree with the way
        // write_int_vector stores one.
        file.write_int32(0);                                 // handled items
        write_ints(file, {0, t.values[1]});                  // flags, the incident
    }
    // state, view counter, the date, the leader, the countdown
    write_ints(file, {value, 0, start_year, start_tick, -1, -1});
}

bool activity_event_harassmentst::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version) || !file.read_int_vector(figure_ids)) return false;
    targets.clear();
    int32_t n = 0;
    if (!file.read_record_count(n, "harassment target")) return false;
    for (int32_t i = 0; i < n; ++i) {
        harassment_targetst t;
        // Receives a list of any length so the file ends up in the right place, and is then thrown
        // away.
        std::vector<int32_t> handled;
        if (!file.read_int32(t.figure_id) || !skip_ints(file, 9) || !file.read_int32(t.values[0]) ||
            !file.read_int32(t.values[2]) || !file.read_int_vector(handled) || !skip_ints(file, 1) ||
            !file.read_int32(t.values[1]))
            return false;
        targets.push_back(t);
    }
    return file.read_int32(value) && skip_ints(file, 1) && file.read_int32(start_year) &&
           file.read_int32(start_tick) && skip_ints(file, 2);
}

// Keeps nothing of its own but the figure list; the three shorts and the int after it are fixed
// values that the reader steps over.
void activity_event_guardst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    file.write_int_vector(figure_ids);
    for (int i = 0; i < 3; ++i) file.write_int16(NO_POSITION);  // the guarded spot: the group's order holds it
    file.write_int32(0);
}

bool activity_event_guardst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && file.read_int_vector(figure_ids) && skip_shorts(file, 3) &&
           skip_ints(file, 1);
}

void activity_event_conversationst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    // Participants go out as unit and figure pairs, so the shorter list sets the count. With 3
    // units and 2 figures, two pairs are written and the third unit is left out.
    const size_t n = std::min(participants.unit_ids.size(), participants.figure_ids.size());
    file.write_int32(int32_t(n));
    for (size_t i = 0; i < n; ++i) write_ints(file, {participants.unit_ids[i], participants.figure_ids[i]});
    write_ints(file, {state, pending_state, current_topic.kind, current_topic.category, current_topic.flag,
                      pending_topic.kind, pending_topic.category, pending_topic.flag, current_value, pending_value});
}

bool activity_event_conversationst::read(compressed_filest &file, int32_t version)
{
    if (!activity_eventst::read(file, version)) return false;
    // The pairs carry no owner ids, unlike a participants record, so these are copied from the
    // base record. That is why the base must be read first. The fresh object also empties the free
    // lists, which this kind does not save.
    participants = activity_participantsst();
    participants.activity_id = activity_id;
    participants.event_id = event_id;
    int32_t n = 0;
    if (!file.read_record_count(n, "conversation participant")) return false;
    for (int32_t i = 0; i < n; ++i) {
        // The unit comes first in each pair. Pushing both together keeps the two lists the same
        // length, as the rest of the code expects of participants.
        int32_t unit = -1, figure = -1;
        if (!file.read_int32(unit) || !file.read_int32(figure)) return false;
        participants.unit_ids.push_back(unit);
        participants.figure_ids.push_back(figure);
    }
    // Choices have no place in the record, so any left from before the load are dropped.
    clear_choices();
    return file.read_int32(state) && file.read_int32(pending_state) && file.read_int32(current_topic.kind) &&
           file.read_int32(current_topic.category) && file.read_int32(current_topic.flag) &&
           file.read_int32(pending_topic.kind) && file.read_int32(pending_topic.category) &&
           file.read_int32(pending_topic.flag) && file.read_int32(current_value) && file.read_int32(pending_value);
}

// In this class participants is a plain list of ids and not a participants record, so it is
// written as an int vector, with the units in a second one. No owner ids follow.
void activity_event_reunionst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    file.write_int_vector(participants);
    file.write_int_vector(participant_units);
    write_ints(file, {view_counter, start_year, start_tick, embrace_turns, reunion_flags});
}

bool activity_event_reunionst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && file.read_int_vector(participants) &&
           file.read_int_vector(participant_units) && file.read_int32(view_counter) && file.read_int32(start_year) &&
           file.read_int32(start_tick) && file.read_int32(embrace_turns) && file.read_int32(reunion_flags);
}

// The disk order is not the field order: the flags come first.
template <int32_t Type>
void activity_event_child_gamest<Type>::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    // The this-> puts off the name lookup until Type is known, which C++ requires for a member
    // that comes from a base class depending on it.
    write_activity_participants(file, this->participants);
    write_ints(file, {narration_flags, absent_ticks, ticks_left});
    write_area(file, play_area);
}

template <int32_t Type>
bool activity_event_child_gamest<Type>::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && read_activity_participants(file, this->participants) &&
           file.read_int32(narration_flags) && file.read_int32(absent_ticks) && file.read_int32(ticks_left) &&
           read_area(file, play_area);
}

// The template bodies are in this source file, so these lines create the code that other source
// files link to. They must follow both definitions, because an explicit instantiation covers just
// the members defined by that point. A new child game needs its own line.
template class activity_event_child_gamest<ACTIVITY_EVENT_MAKE_BELIEVE>;
template class activity_event_child_gamest<ACTIVITY_EVENT_PLAY_WITH_TOY>;

void activity_event_combat_trainingst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    write_ints(file, {zone_id, leader_hfid, leader_unit_id, organize_timer});
}

bool activity_event_combat_trainingst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && read_activity_participants(file, participants) &&
           file.read_int32(zone_id) && file.read_int32(leader_hfid) && file.read_int32(leader_unit_id) &&
           file.read_int32(organize_timer);
}

void activity_event_skill_demonstrationst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    write_ints(file, {zone_id, demonstrator_hfid, demonstrator_unit_id});
    // Written on its own because it is a 16-bit field; adding it to either list around it would
    // give it four bytes and put the reader out of step.
    file.write_int16(skill);
    write_ints(file, {organize_timer, gather_timer, lessons_left, lesson_timer});
}

bool activity_event_skill_demonstrationst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && read_activity_participants(file, participants) &&
           file.read_int32(zone_id) && file.read_int32(demonstrator_hfid) &&
           file.read_int32(demonstrator_unit_id) && file.read_int16(skill) && file.read_int32(organize_timer) &&
           file.read_int32(gather_timer) && file.read_int32(lessons_left) && file.read_int32(lesson_timer);
}

// After the zone and time left, each bout is its list of units followed by the countdown and
// building. The bouts are owned, so the reader rebuilds them through read_owned.
void activity_event_sparringst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    write_ints(file, {zone_id, time_left});
    file.write_int32(int32_t(bouts.size()));
    for (const sparring_matchst *bout : bouts) {
        file.write_int_vector(bout->unit_ids);
        write_ints(file, {bout->countdown, bout->building_id});
    }
}

bool activity_event_sparringst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && read_activity_participants(file, participants) &&
           file.read_int32(zone_id) && file.read_int32(time_left) &&
           read_owned(file, bouts, "sparring bout", [&file](sparring_matchst &bout) {
               return file.read_int_vector(bout.unit_ids) && file.read_int32(bout.countdown) &&
                      file.read_int32(bout.building_id);
           });
}

void activity_event_prayerst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_activity_participants(file, participants);
    file.write_int32(deity_id);
    // The sphere is a short between 32-bit values, which is why the deity and the remaining ids
    // are written in separate steps.
    file.write_int16(sphere);
    write_ints(file, {site_id, location_id, zone_id, ticks_left});
}

bool activity_event_prayerst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && read_activity_participants(file, participants) &&
           file.read_int32(deity_id) && file.read_int16(sphere) && file.read_int32(site_id) &&
           file.read_int32(location_id) && file.read_int32(zone_id) && file.read_int32(ticks_left);
}

// Has no participants record: the server is kept as a figure id and a unit id directly in the
// event.
void activity_event_fill_service_orderst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    write_ints(file, {server_hfid, server_unit_id, occupation_id, order_id});
}

bool activity_event_fill_service_orderst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && file.read_int32(server_hfid) &&
           file.read_int32(server_unit_id) && file.read_int32(occupation_id) && file.read_int32(order_id);
}

void activity_event_store_objectst::write(compressed_filest &file) const
{
    activity_eventst::write(file);
    file.write_int32(item_id);
    // The position is stored as shorts while the ids on either side are ints, and the reader must
    // switch widths at the same points.
    for (int16_t v : {x, y, z}) file.write_int16(v);
    write_ints(file, {furniture_id, zone_id, ticks_unattended});
}

bool activity_event_store_objectst::read(compressed_filest &file, int32_t version)
{
    return activity_eventst::read(file, version) && file.read_int32(item_id) && file.read_int16(x) &&
           file.read_int16(y) && file.read_int16(z) && file.read_int32(furniture_id) && file.read_int32(zone_id) &&
           file.read_int32(ticks_unattended);
}

// Returns a new event that the caller owns, holding default values until its read fills it, or
// null for a number it does not know. A new kind needs a case here, and the number has to be the
// one its get_type returns, since that is what gets saved.
activity_eventst *create_activity_event(int16_t type)
{
    switch (type) {
    case ACTIVITY_EVENT_TRAINING_SESSION: return new activity_event_training_sessionst();
    case ACTIVITY_EVENT_COMBAT_TRAINING: return new activity_event_combat_trainingst();
    case ACTIVITY_EVENT_SKILL_DEMONSTRATION: return new activity_event_skill_demonstrationst();
    case ACTIVITY_EVENT_SPARRING: return new activity_event_sparringst();
    case ACTIVITY_EVENT_PRAYER: return new activity_event_prayerst();
    case ACTIVITY_EVENT_FILL_SERVICE_ORDER: return new activity_event_fill_service_orderst();
    case ACTIVITY_EVENT_PLAY_WITH_TOY: return new activity_event_play_with_toyst();
    case ACTIVITY_EVENT_INDIVIDUAL_SKILL_DRILL: return new activity_event_individual_skill_drillst();
    case ACTIVITY_EVENT_RANGED_PRACTICE: return new activity_event_ranged_practicest();
    case ACTIVITY_EVENT_HARASSMENT: return new activity_event_harassmentst();
    case ACTIVITY_EVENT_CONVERSATION: return new activity_event_conversationst();
    case ACTIVITY_EVENT_CONFLICT: return new activity_event_conflictst();
    case ACTIVITY_EVENT_GUARD: return new activity_event_guardst();
    case ACTIVITY_EVENT_REUNION: return new activity_event_reunionst();
    case ACTIVITY_EVENT_SOCIALIZE: return new location_socialize_eventst();
    case ACTIVITY_EVENT_WORSHIP: return new activity_event_worshipst();
    case ACTIVITY_EVENT_PERFORMANCE: return new activity_event_performancest();
    case ACTIVITY_EVENT_RESEARCH: return new activity_event_researchst();
    case ACTIVITY_EVENT_PONDER_TOPIC:
    case ACTIVITY_EVENT_DISCUSS_TOPIC:
    // Three kinds share one class, so the type is handed over: it picks the record layout in read
    // and write.
    case ACTIVITY_EVENT_TEACH_TOPIC: return new activity_event_topicst(type);
    case ACTIVITY_EVENT_READ: return new activity_event_readst();
    case ACTIVITY_EVENT_WRITE: return new activity_event_writest();
    case ACTIVITY_EVENT_COPY_WRITTEN_CONTENT: return new activity_event_copy_written_contentst();
    case ACTIVITY_EVENT_PLAY: return new location_play_eventst();
    case ACTIVITY_EVENT_MAKE_BELIEVE: return new activity_event_make_believest();
    case ACTIVITY_EVENT_ENCOUNTER: return new activity_event_encounterst();
    case ACTIVITY_EVENT_STORE_OBJECT: return new activity_event_store_objectst();
    default: return nullptr;
    }
}

activity_eventst *read_activity_event_type(compressed_filest &file)
{
    int16_t type = -1;
    // Null has two causes here, a failed read or an unknown kind. The caller tells them apart by
    // asking the file whether it has failed.
    if (!file.read_int16(type)) return nullptr;
    return create_activity_event(type);
}

void activity_entryst::write(compressed_filest &file) const
{
    file.write_int32(id);
    file.write_int16(type);
    file.write_int32(army_controller_id);
    file.write_int32(int32_t(events.size()));
    for (const activity_eventst *event : events) {
        // Written ahead of the event's record and in 16 bits, which is what
        // read_activity_event_type takes back before it picks a class.
        file.write_int16(int16_t(event->get_type()));
        event->write(file);
    }
    file.write_int32(next_event_id);
}

bool activity_entryst::read(compressed_filest &file, int32_t version)
{
    clear_owned_pointer_list(events);
    int32_t n = 0;
    if (!file.read_int32(id) || !file.read_int16(type) || !file.read_int32(army_controller_id) ||
        !file.read_record_count(n, "activity event"))
        return false;
    for (int32_t i = 0; i < n; ++i) {
        activity_eventst *event = read_activity_event_type(file);
        if (!event) {
            // A failed read has already been noted by the file, so it is passed on as it is. An
            // unknown kind has to stop the load as well: records carry no length, so there is no
            // way to step over one and find the next event.
            if (file.failed()) return false;
            return file.fail_damaged("activity " + std::to_string(id) + " holds an event of a kind this version "
                                     "cannot load");
        }
        // Added before it is read, so the activity owns the event even if its record turns out to
        // be damaged.
        events.push_back(event);
        if (!event->read(file, version)) return false;
    }
    return file.read_int32(next_event_id);
}
