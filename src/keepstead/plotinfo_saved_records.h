#pragma once
// The keepstead play-state records that live only to be kept with the game:
// pair slots and their entries, punishments, recenter locations beyond the
// sixteen fixed ones, death records, keyed records, the timed record, the
// hauling routes with their stops, and the values the keepstead information
// section stores unchanged for the screens that use them. Each has its write
// and read over the save stream; unit links are written as a presence byte
// and the unit's id, and read back by a search of the world's unit list.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "history/crime.h"
#include "keepstead/plotinfo_records.h"
#include "objects/stockpile_settings.h"

struct unitst;

// A link to a unit: presence byte, then the id. The reader answers null for
// an absent link, id -1, an empty unit list or an id no unit has.
void write_unit_reference(compressed_filest &file, const unitst *unit);
unitst *read_unit_reference(compressed_filest &file);

struct pair_slotst {
  int32_t first_unit_id = -1;
  int32_t second_unit_id = -1;
  int32_t building_id = -1;
  int16_t value4 = 0;
  uint8_t value5 = 0;
  int16_t value6 = 0;
  int32_t value7 = 0;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);
};

// An entry that points at one of the pair slots; `slot` is resolved by index
// into the slot list when read.
struct pair_slot_entryst {
  int32_t first_key = -1;
  int32_t second_key = -1;
  pair_slotst *slot = nullptr;  // not owned
  int32_t value = 0;

  void write_file(compressed_filest &file, const std::vector<pair_slotst *> &slots) const;
  bool read_file(compressed_filest &file, int32_t version, const std::vector<pair_slotst *> &slots);
};

struct recenter_locationst {
  std::string name;
  int16_t kind = -1;  // 0 a map position, 1 a unit, 2 an item; -1 not set
  int32_t x = -30000, y = -30000, z = -30000;
  int32_t id = -1;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

// A dead citizen of the keepstead: when it died and what it becomes if left
// unburied (ghost kinds 0 to 10).
struct death_recordst {
  int32_t unit_id = -1;
  int32_t figure_id = -1;
  int32_t year = -1;
  int32_t tick = -1;  // of the year
  int32_t reserved = 0;
  int16_t ghost_kind = -1;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct keyed_recordst {
  static constexpr int32_t ENTRY_COUNT = 16;
  int32_t values[9] = {-1, -1, -1, -1, -1, -1, -1, -1, 0};  // values[0] is the key
  int16_t x = -30000, y = 0, z = 0;
  int32_t heads[ENTRY_COUNT];
  int32_t columns[6][ENTRY_COUNT] = {};
  int32_t tail[5] = {0, -1, -1, -1, -1};

  keyed_recordst();
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct plot_timed_recordst {
  int16_t state = 0;  // 0 idle
  int32_t countdown = 5000;
  std::vector<int32_t> ids;
  int32_t values[4] = {};
  int16_t shorts[11] = {};
  unitst *units[3] = {};  // not owned
  uint8_t flag = 0;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file);
};

struct hauling_stop_rulest {
  int32_t values[5] = {};
  std::vector<int16_t> lists[3];
};

struct hauling_stopst {
  int32_t id = -1;
  std::string name;
  int16_t x = -30000, y = -30000, z = -30000;
  int32_t value = 0;
  int32_t second_value = -1;
  stockpile_settingsst settings;
  std::vector<hauling_stop_rulest> rules;
  std::vector<std::pair<int32_t, int32_t>> pairs;

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);
};

struct hauling_routest : plotinfo_owned_recordst {
  std::string name;
  std::vector<hauling_stopst *> stops;  // owned
  std::vector<int32_t> first_ids, second_ids;

  hauling_routest() = default;
  ~hauling_routest() override;
  hauling_routest(const hauling_routest &) = delete;
  hauling_routest &operator=(const hauling_routest &) = delete;
  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);
};

// The hauling route list: every route (a record of another kind is written
// as an empty route with its id), then the next route id.
void write_hauling_routes(compressed_filest &file, const plotinfo_owned_recordsst &routes);
bool read_hauling_routes(compressed_filest &file, int32_t version, plotinfo_owned_recordsst &routes);

// The values of the keepstead information section that the keepstead's
// screens name only by position, with the few named ones no other record
// holds. Saved and read as they stand.
struct plotinfo_section_valuesst {
  int16_t end_kind = 0;  // how the keepstead ended; 0 while it goes on
  int32_t conqueror_entity_id = -1;
  plot_timed_recordst timed_record;
  uint8_t state_byte = 0;
  uint8_t flag_bytes[4] = {};
  int16_t shorts8[3] = {};
  int16_t table9[152] = {};
  std::vector<int32_t> list10;
  int32_t wilderness_irritation = 0;
  int32_t value13 = 0;
  std::vector<int16_t> tables14;  // four tables of 1536 values, back to back
  std::vector<int16_t> lists15[3];
  std::vector<int16_t> series16[3][6];
  std::vector<int16_t> lists17a[3];
  std::vector<int32_t> lists17b[2];
  std::vector<int16_t> lists17c[2];
  int32_t value18 = 0;
  uint8_t byte18 = 0;
  std::vector<int32_t> list20;
  std::vector<int32_t> aid_requesters;  // ids of units that asked for aid
  std::vector<std::array<int32_t, 3>> training_assignments;
  std::vector<pair_slotst *> pair_slots;            // owned
  std::vector<pair_slot_entryst *> slot_entries;    // owned
  int32_t values33[2] = {};
  stockpile_settingsst stockpile_settings;
  std::vector<int32_t> list36a;
  std::vector<uint8_t> list36c;
  int32_t values40[2] = {};  // the last two of the four values of item 40
  std::vector<recenter_locationst *> extra_recenter_locations;  // owned
  int32_t values44[4] = {};
  int16_t short44 = 0;
  std::vector<int32_t> lists51[2];
  std::vector<std::pair<int32_t, int32_t>> pairs52;
  std::vector<keyed_recordst *> keyed_records;  // owned, by key
  std::vector<int32_t> lists54[3];
  std::vector<int32_t> lists55[2];
  int32_t values56[2] = {};
  // Items 57 and 58: tables of ten kept by column.
  int32_t t57_a[10] = {}, t57_b[10] = {}, t57_c[10] = {};
  int16_t t57_d[10] = {}, t57_e[10] = {}, t57_f[10] = {};
  int32_t t57_g[10] = {};
  int32_t value57 = 0;
  int32_t t58_a[10] = {};
  int16_t t58_b[10] = {}, t58_c[10] = {}, t58_d[10] = {};
  int32_t t58_e[10] = {};
  int32_t value58 = 0;

  plotinfo_section_valuesst();
  ~plotinfo_section_valuesst();
  plotinfo_section_valuesst(const plotinfo_section_valuesst &) = delete;
  plotinfo_section_valuesst &operator=(const plotinfo_section_valuesst &) = delete;

  // Deletes the owned records and puts every value back to a new game's.
  void clear();
};

// Lists of owned records behind raw pointers: an int32 count, then each
// record. The reader appends fresh records one at a time (a damaged count
// ends at the end of the data, not in one huge allocation) and answers false
// once the stream has failed.
template <class T, class ReadOne>
bool read_pointer_list(compressed_filest &file, std::vector<T *> &list, const char *what, ReadOne read_one)
{
  int32_t count = 0;
  if (!file.read_record_count(count, what)) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    list.push_back(new T());
    read_one(*list.back());
  }
  return !file.failed();
}

template <class T, class WriteOne>
void write_pointer_list(compressed_filest &file, const std::vector<T *> &list, WriteOne write_one)
{
  file.write_int32(int32_t(list.size()));
  for (const T *record : list) write_one(*record);
}
