/*
 * Saves, loads and creates the diplomacy events, and links a finished event to the two entities it
 * concerns. The classes share three helpers: create_event builds and registers, write_ids stores a
 * run of ids, and read_ids loads the same run or skips it for old saves. The order of ids in a
 * class's write_file has to match its read_file, since nothing in the stream marks which id is
 * which. Once an event is filled, note_event_in_relations puts its id into the diplomacy record
 * each entity holds about the other.
 */
#include "history/history_event_diplomacy.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/compressed_file.h"
#include "history/entity.h"
#include "core/id_vector.h"
#include "world/world.h"

namespace {

// Backs the create methods of these classes. The event is registered with its default ids, and the
// caller sets them through the returned pointer.
template <class Event>
Event *create_event(world_historyst &history)
{
  auto *event = new Event();
  history.register_event(event);
  return event;
}

void write_ids(compressed_filest &file, std::initializer_list<int32_t> ids)
{
  for (int32_t v : ids) file.write_int32(v);
}

// A true result means the stream has not failed, not that the ids were read: for a version below
// 3564 the pointers are left untouched and the fields keep their defaults. A caller with more
// fields to read must therefore test the version itself.
bool read_ids(compressed_filest &file, int32_t file_version, std::initializer_list<int32_t *> ids)
{
  if (file_version < DIPLOMACY_EVENT_FIELDS_VERSION) return !file.failed();
  for (int32_t *v : ids) file.read_int32(*v);
  return !file.failed();
}

void note_in_state(historical_entityst *entity, int32_t other_id, int32_t event_id)
{
  // The entity comes from a lookup by id and may be null; the other side of the relation is still
  // noted.
  if (!entity) return;
  for (entity_diplomacy_statest *state : entity->diplomacy_states) {
    if (!state || state->other_entity_id != other_id) continue;
    std::vector<int32_t> &events = state->events;
    // Finds the first id not below event_id. With events 4 and 9, adding 7 lands on 9 and gives 4,
    // 7, 9; adding 9 finds it present and changes nothing; adding 12 reaches the end and is
    // appended. The end test must come first, as the end cannot be dereferenced.
    auto at = std::lower_bound(events.begin(), events.end(), event_id);
    if (at == events.end() || *at != event_id) events.insert(at, event_id);
    // Stops at the first record about the other entity; no record is made when none matches.
    return;
  }
}

}  // namespace

void history_event_first_contactst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  write_ids(file, {contactor_enid, contacted_enid, site_id});
}
bool history_event_first_contactst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  return read_ids(file, file_version, {&contactor_enid, &contacted_enid, &site_id});
}

void history_event_first_contact_failedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  write_ids(file, {contactor_enid, rejector_enid, site_id});
}
bool history_event_first_contact_failedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  return read_ids(file, file_version, {&contactor_enid, &rejector_enid, &site_id});
}

void history_event_topicagreement_concludedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  write_ids(file, {source_enid, destination_enid, site_id});
  file.write_int16(topic);
  file.write_int32(outcome);
}
bool history_event_topicagreement_concludedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  if (!read_ids(file, file_version, {&source_enid, &destination_enid, &site_id})) return false;
  // read_ids also returns true for an old save it skipped, so the version is tested again;
  // otherwise topic and outcome would be read from bytes that are not theirs.
  if (file_version < DIPLOMACY_EVENT_FIELDS_VERSION) return true;
  file.read_int16(topic);
  file.read_int32(outcome);
  return !file.failed();
}

// Serves the four kinds derived from this layout, which differ in their type number alone. The
// topic goes before the ids here, whereas the concluded event puts it after them.
void history_event_topic_layoutst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  file.write_int16(topic);
  write_ids(file, {source_enid, destination_enid, site_id});
}
bool history_event_topic_layoutst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // The topic precedes the ids, so the check inside read_ids would come too late to keep an old
  // save from being read here.
  if (file_version < DIPLOMACY_EVENT_FIELDS_VERSION) return !file.failed();
  file.read_int16(topic);
  return read_ids(file, file_version, {&source_enid, &destination_enid, &site_id});
}

void history_event_diplomat_lostst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  write_ids(file, {loser_enid, suspect_enid, site_id});
}
bool history_event_diplomat_lostst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  return read_ids(file, file_version, {&loser_enid, &suspect_enid, &site_id});
}

void history_event_agreements_voidedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  write_ids(file, {voider_enid, other_enid});
}
bool history_event_agreements_voidedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  return read_ids(file, file_version, {&voider_enid, &other_enid});
}

history_event_first_contactst *history_event_first_contactst::create(world_historyst &h)
{
  return create_event<history_event_first_contactst>(h);
}
history_event_first_contact_failedst *history_event_first_contact_failedst::create(world_historyst &h)
{
  return create_event<history_event_first_contact_failedst>(h);
}
history_event_topicagreement_concludedst *history_event_topicagreement_concludedst::create(world_historyst &h)
{
  return create_event<history_event_topicagreement_concludedst>(h);
}
history_event_topicagreement_rejectedst *history_event_topicagreement_rejectedst::create(world_historyst &h)
{
  return create_event<history_event_topicagreement_rejectedst>(h);
}
history_event_topicagreement_madest *history_event_topicagreement_madest::create(world_historyst &h)
{
  return create_event<history_event_topicagreement_madest>(h);
}
history_event_war_peace_acceptedst *history_event_war_peace_acceptedst::create(world_historyst &h)
{
  return create_event<history_event_war_peace_acceptedst>(h);
}
history_event_war_peace_rejectedst *history_event_war_peace_rejectedst::create(world_historyst &h)
{
  return create_event<history_event_war_peace_rejectedst>(h);
}
history_event_diplomat_lostst *history_event_diplomat_lostst::create(world_historyst &h)
{
  return create_event<history_event_diplomat_lostst>(h);
}
history_event_agreements_voidedst *history_event_agreements_voidedst::create(world_historyst &h)
{
  return create_event<history_event_agreements_voidedst>(h);
}

void note_event_in_relations(worldst &world, int32_t event_id, int32_t entity_a, int32_t entity_b)
{
  // One unknown side cancels both notes, since a record can only be found by the other's id.
  if (entity_a == -1 || entity_b == -1) return;
  // For entities 3 and 8, the event goes into 3's record about 8, then into 8's record about 3.
  note_in_state(get_from_global_id_vector(entity_a, world.entities), entity_b, event_id);
  note_in_state(get_from_global_id_vector(entity_b, world.entities), entity_a, event_id);
}
