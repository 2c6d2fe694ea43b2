#pragma once
// history_event_collectionst: a happening of history made of many events (a
// war, a battle, a journey, an occasion ...): the events and the child
// collections it holds and when it ran. Each kind is a class answering its
// number, the number the save files store before the collection's fields.
// Declared so far: the shared fields with their save record, and every kind.
#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

class compressed_filest;
struct world_historyst;

inline constexpr int32_t HISTORY_COLLECTION_TYPE_COUNT = 18;

struct history_event_collectionst {
  std::vector<int32_t> events;       // ascending
  std::vector<int32_t> collections;  // child collections, ascending
  int32_t start_year = -1, end_year = -1;
  int32_t start_seconds72 = -1, end_seconds72 = -1;
  flagarrayst flags;
  int32_t id = -1;

  virtual ~history_event_collectionst() = default;
  virtual int32_t get_type() const { return -1; }
  // Appends the collection's name ("the ... War"); a kind without a name of
  // its own yet appends nothing.
  virtual void get_name(std::string &out) const {}
  // The shared fields; a kind's own fields follow them.
  virtual void write_file(compressed_filest &file) const;
  virtual bool read_file(compressed_filest &file, int32_t file_version);
  // Files the collection in the history's list by id (not when one with its
  // id is there).
  void add_to_world_lists(world_historyst &history);
};

#define HISTORY_COLLECTION_KIND(name, number)                                           \
  struct history_event_collection_##name##st final : history_event_collectionst {      \
    int32_t get_type() const override { return number; }                               \
  };
HISTORY_COLLECTION_KIND(war, 0)
HISTORY_COLLECTION_KIND(battle, 1)
HISTORY_COLLECTION_KIND(duel, 2)
HISTORY_COLLECTION_KIND(site_conquered, 3)
HISTORY_COLLECTION_KIND(abduction, 4)
HISTORY_COLLECTION_KIND(theft, 5)
HISTORY_COLLECTION_KIND(beast_attack, 6)
HISTORY_COLLECTION_KIND(journey, 7)
HISTORY_COLLECTION_KIND(insurrection, 8)
HISTORY_COLLECTION_KIND(occasion, 9)
HISTORY_COLLECTION_KIND(performance, 10)
HISTORY_COLLECTION_KIND(competition, 11)
HISTORY_COLLECTION_KIND(procession, 12)
HISTORY_COLLECTION_KIND(ceremony, 13)
HISTORY_COLLECTION_KIND(purge, 14)
HISTORY_COLLECTION_KIND(raid, 15)
HISTORY_COLLECTION_KIND(persecution, 16)
HISTORY_COLLECTION_KIND(entity_overthrown, 17)
#undef HISTORY_COLLECTION_KIND

// Reads the int32 kind and makes an empty collection of it; for a kind
// outside 0..17 the stream is marked damaged and the answer is null.
history_event_collectionst *make_history_collection_for_load(compressed_filest &file);
