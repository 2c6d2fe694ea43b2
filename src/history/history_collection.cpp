/*
 * Saves and loads the fields that collections of history share, and makes the right class for a
 * stored kind. A load first calls make_history_collection_for_load, which consumes the kind
 * number, and then read_file on the object it returns. add_to_world_lists needs the id to be set,
 * since the history's list is kept by id.
 */
#include "history/history_collection.h"

#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/world_history.h"

// The kind number is not written here, so it must go into the stream before this call.
void history_event_collectionst::write_file(compressed_filest &file) const
{
  file.write_int_vector(events);
  file.write_int_vector(collections);
  for (int32_t v : {start_year, end_year, start_seconds72, end_seconds72}) file.write_int32(v);
  file.write_byte_array(flags.bytes, flags.byte_count);
  file.write_int32(id);
}

bool history_event_collectionst::read_file(compressed_filest &file, int32_t)
{
  file.read_int_vector(events);
  file.read_int_vector(collections);
  for (int32_t *v : {&start_year, &end_year, &start_seconds72, &end_seconds72}) file.read_int32(*v);
  file.read_byte_array(flags.bytes, flags.byte_count);
  file.read_int32(id);
  return !file.failed();
}

void history_event_collectionst::add_to_world_lists(world_historyst &history)
{
  id_vector_insert(this, history.collections);
}

history_event_collectionst *make_history_collection_for_load(compressed_filest &file)
{
  int32_t kind = -1;
  if (!file.read_int32(kind)) return nullptr;
  switch (kind) {
// Each number must equal the one the header gives the same class, or a saved collection would load
// as another kind.
#define KIND(name, number) \
  case number: return new history_event_collection_##name##st();
    KIND(war, 0)
    KIND(battle, 1)
    KIND(duel, 2)
    KIND(site_conquered, 3)
    KIND(abduction, 4)
    KIND(theft, 5)
    KIND(beast_attack, 6)
    KIND(journey, 7)
    KIND(insurrection, 8)
    KIND(occasion, 9)
    KIND(performance, 10)
    KIND(competition, 11)
    KIND(procession, 12)
    KIND(ceremony, 13)
    KIND(purge, 14)
    KIND(raid, 15)
    KIND(persecution, 16)
    KIND(entity_overthrown, 17)
#undef KIND
  default:
    file.fail_damaged("history collection kind " + std::to_string(kind) + " unknown");
    return nullptr;
  }
}
