/*
 * Moves the keepstead's play-state records to and from the save stream and resets the section
 * values that own several of them. Writers put out the newest layout, and readers take the fields
 * back in the same order, with a version passed down where the layout has changed. Order matters
 * between records: an entry stores its pair slot as a list index, so the slots must be loaded
 * first, and unit links need the world's units in place. Hauling routes nest stops, which nest
 * settings, rules and pairs.
 */
#include "keepstead/plotinfo_saved_records.h"

#include <algorithm>

#include "core/id_vector.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// Files older than this write the pair slot ids behind presence bytes and an
// older form of the slot entries.
constexpr int32_t PAIR_SLOT_IDS_VERSION = 2054;

// An absent value leaves the variable untouched, so in a fresh pair_slotst a missing id stays -1.
void read_optional_int32(compressed_filest &file, int32_t &value)
{
  if (file.read_presence()) file.read_int32(value);
}

}  // namespace

void write_unit_reference(compressed_filest &file, const unitst *unit)
{
  if (file.write_presence(unit)) file.write_int32(unit->id);
}

// The search can only find units already in world.units_all. Records with unit links therefore
// have to be read after the units, or their links come back null.
unitst *read_unit_reference(compressed_filest &file)
{
  if (!file.read_presence()) return nullptr;
  int32_t id = -1;
  if (!file.read_int32(id)) return nullptr;
  return find_unit_by_id(world.units_all, id);
}

void pair_slotst::write_file(compressed_filest &file) const
{
  file.write_int32(first_unit_id);
  file.write_int32(second_unit_id);
  file.write_int32(building_id);
  file.write_int16(value4);
  file.write_byte(value5);
  file.write_int16(value6);
  file.write_int32(value7);
}

// Only the three ids depend on the version. The newer form stores them bare, with -1 standing for
// none, while the older one spends a presence byte on each and leaves out the absent ones.
bool pair_slotst::read_file(compressed_filest &file, int32_t version)
{
  if (version >= PAIR_SLOT_IDS_VERSION) {
    file.read_int32(first_unit_id);
    file.read_int32(second_unit_id);
    file.read_int32(building_id);
  } else {
    read_optional_int32(file, first_unit_id);
    read_optional_int32(file, second_unit_id);
    read_optional_int32(file, building_id);
  }
  file.read_int16(value4);
  file.read_byte(value5);
  file.read_int16(value6);
  return file.read_int32(value7);
}

void pair_slot_entryst::write_file(compressed_filest &file, const std::vector<pair_slotst *> &slots) const
{
  file.write_int32(first_key);
  file.write_int32(second_key);
  // Turns the pointer into a position, so the third slot is saved as 2. The list passed here must
  // match, in order, the one given to read_file. A null or unlisted slot is saved as a 0 byte with
  // no index.
  const auto at = std::find(slots.begin(), slots.end(), slot);
  const bool listed = slot && at != slots.end();
  file.write_byte(listed ? 1 : 0);
  if (listed) file.write_int32(int32_t(at - slots.begin()));
  file.write_int32(value);
}

bool pair_slot_entryst::read_file(compressed_filest &file, int32_t version, const std::vector<pair_slotst *> &slots)
{
  if (version >= PAIR_SLOT_IDS_VERSION) {
    file.read_int32(first_key);
    file.read_int32(second_key);
  } else {
    // The older form holds no first key. It is copied further down from the slot's first unit id,
    // which is why the slot has to be resolved before that; an entry without a slot keeps the
    // first_key it had.
    read_optional_int32(file, second_key);
  }
  slot = nullptr;
  if (file.read_presence()) {
    int32_t index = -1;
    // An index outside the slot list (a damaged file) leaves the entry
    // without a slot rather than reading past the list.
    if (file.read_int32(index) && index >= 0 && index < int32_t(slots.size())) slot = slots[size_t(index)];
  }
  if (version < PAIR_SLOT_IDS_VERSION && slot) first_key = slot->first_unit_id;
  return file.read_int32(value);
}

void recenter_locationst::write_file(compressed_filest &file) const
{
  file.write_string(name);
  file.write_int16(kind);
  file.write_int32(x);
  file.write_int32(y);
  file.write_int32(z);
  file.write_int32(id);
}

bool recenter_locationst::read_file(compressed_filest &file)
{
  file.read_string(name);
  file.read_int16(kind);
  file.read_int32(x);
  file.read_int32(y);
  file.read_int32(z);
  return file.read_int32(id);
}

void death_recordst::write_file(compressed_filest &file) const
{
  // The brace list fixes the saved order. The reader names the same five fields by address, and
  // the two lists have to change together.
  for (int32_t v : {unit_id, figure_id, year, tick, reserved}) file.write_int32(v);
  file.write_int16(ghost_kind);
}

bool death_recordst::read_file(compressed_filest &file)
{
  for (int32_t *v : {&unit_id, &figure_id, &year, &tick, &reserved}) file.read_int32(*v);
  return file.read_int16(ghost_kind);
}

// A head of -1 ends the entries, and the struct gives heads no initial values. Without this fill,
// write_file would save stray entries from a fresh record.
keyed_recordst::keyed_recordst() { std::fill(std::begin(heads), std::end(heads), -1); }

void keyed_recordst::write_file(compressed_filest &file) const
{
  for (int32_t v : values) file.write_int32(v);
  file.write_int16(x);
  file.write_int16(y);
  file.write_int16(z);
  for (int32_t i = 0; i < ENTRY_COUNT; ++i) {
    file.write_int32(heads[i]);
    // The -1 itself is written as the end mark, with no columns after it. Heads 5, 8, -1 give two
    // rows of seven values and then the mark; a full table of 16 has no mark, so both loops also
    // stop at ENTRY_COUNT.
    if (heads[i] == -1) break;
    for (const auto &column : columns) file.write_int32(column[i]);
  }
  for (int32_t v : tail) file.write_int32(v);
}

bool keyed_recordst::read_file(compressed_filest &file)
{
  for (int32_t &v : values) file.read_int32(v);
  file.read_int16(x);
  file.read_int16(y);
  file.read_int16(z);
  for (int32_t i = 0; i < ENTRY_COUNT; ++i) {
    // Heads after the end mark are not touched, so they are -1 only if the record was fresh when
    // the read began.
    if (!file.read_int32(heads[i]) || heads[i] == -1) break;
    for (auto &column : columns) file.read_int32(column[i]);
  }
  for (int32_t &v : tail) file.read_int32(v);
  return !file.failed();
}

void plot_timed_recordst::write_file(compressed_filest &file) const
{
  file.write_int16(state);
  file.write_int32(countdown);
  file.write_int_vector(ids);
  for (int32_t v : values) file.write_int32(v);
  for (int16_t v : shorts) file.write_int16(v);
  // A null unit still takes its presence byte, which keeps the three links in their own positions
  // on loading.
  for (const unitst *unit : units) write_unit_reference(file, unit);
  file.write_byte(flag);
}

bool plot_timed_recordst::read_file(compressed_filest &file)
{
  file.read_int16(state);
  file.read_int32(countdown);
  file.read_int_vector(ids);
  for (int32_t &v : values) file.read_int32(v);
  for (int16_t &v : shorts) file.read_int16(v);
  for (unitst *&unit : units) unit = read_unit_reference(file);
  return file.read_byte(flag);
}

void hauling_stopst::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  file.write_string(name);
  file.write_int16(x);
  file.write_int16(y);
  file.write_int16(z);
  file.write_int32(value);
  file.write_int32(second_value);
  settings.write_file(file);
  file.write_int32(int32_t(rules.size()));
  for (const hauling_stop_rulest &rule : rules) {
    for (int32_t v : rule.values) file.write_int32(v);
    for (const auto &list : rule.lists) file.write_short_vector(list);
  }
  file.write_int32(int32_t(pairs.size()));
  for (const auto &[first, second] : pairs) {
    file.write_int32(first);
    file.write_int32(second);
  }
}

bool hauling_stopst::read_file(compressed_filest &file, int32_t version)
{
  file.read_int32(id);
  file.read_string(name);
  file.read_int16(x);
  file.read_int16(y);
  file.read_int16(z);
  file.read_int32(value);
  file.read_int32(second_value);
  // The settings read their own versioned block. If that fails, the place in the stream is lost,
  // so the rules and pairs aren't tried.
  if (!settings.read_file(file, version)) return false;
  int32_t count = 0;
  if (!file.read_record_count(count, "hauling stop rule")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    // The reference holds only until the vector grows again, so each rule is filled completely
    // before the next one is added.
    hauling_stop_rulest &rule = rules.emplace_back();
    for (int32_t &v : rule.values) file.read_int32(v);
    for (auto &list : rule.lists) file.read_short_vector(list);
  }
  if (!file.read_record_count(count, "hauling stop pair")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    auto &[first, second] = pairs.emplace_back(-1, 0);
    file.read_int32(first);
    file.read_int32(second);
  }
  return !file.failed();
}

hauling_routest::~hauling_routest() { clear_owned_pointer_list(stops); }

void hauling_routest::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  file.write_string(name);
  write_pointer_list(file, stops, [&](const hauling_stopst &s) { s.write_file(file); });
  file.write_int_vector(first_ids);
  file.write_int_vector(second_ids);
}

bool hauling_routest::read_file(compressed_filest &file, int32_t version)
{
  file.read_int32(id);
  file.read_string(name);
  if (!read_pointer_list(file, stops, "hauling stop", [&](hauling_stopst &s) { s.read_file(file, version); }))
    return false;
  file.read_int_vector(first_ids);
  return file.read_int_vector(second_ids);
}

void write_hauling_routes(compressed_filest &file, const plotinfo_owned_recordsst &routes)
{
  file.write_int32(int32_t(routes.list.size()));
  for (const plotinfo_owned_recordst *record : routes.list) {
    if (const auto *route = dynamic_cast<const hauling_routest *>(record)) {
      route->write_file(file);
    } else {
      // The count already written includes this record, so something has to go out for it or the
      // reader would fall out of step. A null pointer also fails the cast and is saved with id -1.
      hauling_routest empty;
      empty.id = record ? record->id : -1;
      empty.write_file(file);
    }
  }
  file.write_int32(routes.next_id);
}

bool read_hauling_routes(compressed_filest &file, int32_t version, plotinfo_owned_recordsst &routes)
{
  int32_t count = 0;
  if (!file.read_record_count(count, "hauling route")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    auto *route = new hauling_routest();
    // Listed before it is read, so a route cut short by the end of the data still belongs to the
    // list. The loop condition and the last read report the failure.
    routes.list.push_back(route);
    route->read_file(file, version);
  }
  return file.read_int32(routes.next_id);
}

plotinfo_section_valuesst::plotinfo_section_valuesst() { clear(); }

plotinfo_section_valuesst::~plotinfo_section_valuesst() { clear(); }

// Serves the constructor and destructor too, so a field added to the struct needs its line here,
// or a cleared object would keep the previous game's value.
void plotinfo_section_valuesst::clear()
{
  // Slot entries point at these slots without owning them, so the two lists have to be emptied
  // together.
  clear_owned_pointer_list(pair_slots);
  clear_owned_pointer_list(slot_entries);
  clear_owned_pointer_list(extra_recenter_locations);
  clear_owned_pointer_list(keyed_records);
  end_kind = 0;
  conqueror_entity_id = -1;
  // A fresh record brings back the countdown of 5000 and drops the three unit pointers without
  // deleting the units.
  timed_record = plot_timed_recordst{};
  state_byte = 0;
  std::fill(std::begin(flag_bytes), std::end(flag_bytes), uint8_t(0));
  std::fill(std::begin(shorts8), std::end(shorts8), int16_t(0));
  std::fill(std::begin(table9), std::end(table9), int16_t(0));
  list10.clear();
  wilderness_irritation = 0;
  value13 = 0;
  // Refilled rather than emptied, so the 6144 positions of the four tables exist from construction
  // on.
  tables14.assign(4 * 1536, 0);
  for (auto &l : lists15) l.clear();
  for (auto &series : series16)
    for (auto &l : series) l.clear();
  for (auto &l : lists17a) l.clear();
  for (auto &l : lists17b) l.clear();
  for (auto &l : lists17c) l.clear();
  value18 = 0;
  byte18 = 0;
  list20.clear();
  aid_requesters.clear();
  training_assignments.clear();
  values33[0] = values33[1] = 0;
  stockpile_settings = stockpile_settingsst{};
  list36a.clear();
  list36c.clear();
  std::fill(std::begin(values40), std::end(values40), 0);
  std::fill(std::begin(values44), std::end(values44), 0);
  short44 = 0;
  for (auto &l : lists51) l.clear();
  pairs52.clear();
  for (auto &l : lists54) l.clear();
  for (auto &l : lists55) l.clear();
  values56[0] = values56[1] = 0;
  // The tables are split over two loops because a brace list takes a single pointer type. The 10
  // is the declared length of each column and must change with it.
  for (int32_t *t : {t57_a, t57_b, t57_c, t57_g, t58_a, t58_e}) std::fill(t, t + 10, 0);
  for (int16_t *t : {t57_d, t57_e, t57_f, t58_b, t58_c, t58_d}) std::fill(t, t + 10, int16_t(0));
  value57 = 0;
  value58 = 0;
}
