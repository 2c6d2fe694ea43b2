// The keepstead information section of world.sav: the whole play state of the
// keepstead in one fixed order, read back with the gates of older versions.
// The five fixed lists (caravans, pair slots, meetings, punishments and slot
// entries) carry no count here: the space allocation section counted them and
// the load made their blank records before this section is read.
#include <algorithm>
#include <memory>
#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "keepstead/game.h"
#include "keepstead/heist.h"
#include "keepstead/meeting_text_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/script_context.h"
#include "keepstead/squad_making.h"
#include "keepstead/visit_records.h"
#include "units/actions/behaviour_ram.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// First versions of the items the reader gates.
constexpr int32_t LAST_VERSION_WITH_TWO_EXTRA_VALUES = 2058;
constexpr int32_t MEETING_VIEW_VERSION = 2055;
// Files from before this version hold no further recenter locations, and reading one leaves that
// list empty.
constexpr int32_t EXTRA_RECENTER_VERSION = 2058;
// Older files hold no difficulty, so the reader fills in `set_missing_defaults` and takes nothing
// from the stream.
constexpr int32_t DIFFICULTY_VERSION = 2059;
constexpr int32_t WILDERNESS_IRRITATION_VERSION = 2061;
// Files of 2061 to 2078 do hold the value, but it is only read past and then set to 0. A file of
// 2070, for example, loads with no irritation.
constexpr int32_t WILDERNESS_IRRITATION_KEPT_VERSION = 2079;
constexpr int32_t LISTS55_VERSION = 2067;
constexpr int32_t VALUES56_VERSION = 2075;
constexpr int32_t TABLE57_VERSION = 3523;
constexpr int32_t TABLE58_VERSION = 3526;
// Used only for site files. An older site file ends after the standing orders and leaves the flag
// word as it was.
constexpr int32_t SITE_FLAG_BITS_VERSION = 2068;
// From this version on the keepstead keeps what it has struck below and the
// battering rams its invaders work.
constexpr int32_t DISCOVERIES_AND_RAMS_VERSION = 3554;
// From this version on the keepstead keeps the races living there as residents,
// and the squad changes its military screens have yet to pick up.
constexpr int32_t RESIDENT_RACES_VERSION = 3555;
// From this version on the keepstead keeps what its civilisation knew of
// creatures and plants when it was founded, and where later arrivals enter.
constexpr int32_t FOUNDING_RECORDS_VERSION = 3556;
// From this version on the keepstead keeps its battering rams' materials.
constexpr int32_t RAM_MATERIALS_VERSION = 3562;
// From this version on the keepstead keeps the images chosen for tiles
// marked to be engraved.
constexpr int32_t ENGRAVING_CHOICES_VERSION = 3557;
// The bits of the flag word a site file carries.
constexpr uint32_t SITE_FLAG_BITS = 0x1f0;

// 4 * 1536 = 6144 values. They are moved as one raw block whose size is given as two per value,
// 12288.
constexpr int32_t TABLE14_VALUES = 4 * 1536;

// The count goes first because `read_unit_list` sizes its loop by it. The order has to be kept,
// since each price setter stands at the index of its factor.
void write_unit_list(compressed_filest &file, const std::vector<unitst *> &units)
{
  file.write_int32(int32_t(units.size()));
  for (const unitst *unit : units) write_unit_reference(file, unit);
}

// Replaces the list's contents. On a failed stream it returns false and the list may be partly
// filled, so a caller has to stop or check `failed()` before relying on it.
bool read_unit_list(compressed_filest &file, std::vector<unitst *> &units)
{
  units.clear();
  int32_t count = 0;
  if (!file.read_record_count(count, "unit reference")) return false;
  for (int32_t i = 0; i < count && !file.failed(); ++i) units.push_back(read_unit_reference(file));
  return !file.failed();
}

// Fixed lists: the records in list order, no count.
template <class T, class Write> void write_fixed(const std::vector<T *> &list, Write write)
{
  for (const T *record : list) write(*record);
}
// Fills records that exist already and adds none. The list must be as long as it was when written:
// one record too many or too few would shift every later read of the section.
template <class T, class Read> void read_fixed(compressed_filest &file, std::vector<T *> &list, Read read)
{
  for (T *record : list) {
    // There is no return value; the loop just stops at the first failure, and the caller finds it
    // through `file.failed()` later on.
    if (file.failed()) return;
    read(*record);
  }
}

// The view of the meeting scripts' text.
void write_meeting_view(compressed_filest &file, const meeting_text_viewst &view,
                        const std::vector<pair_slotst *> &slots)
{
  const pair_slot_entryst *entry = view.selected;
  // Both the flag and the entry are needed. Otherwise a single 0 stands for the whole view, and
  // the reader takes nothing more.
  if (!(view.flags & MEETING_VIEW_SELECTED) || !entry) {
    file.write_int32(0);
    return;
  }
  file.write_int32(1);
  // The slot pointer is saved as its position in the slot list, so the third slot becomes 2. A
  // null slot, or one not in the list, becomes -1.
  const auto at = std::find(slots.begin(), slots.end(), entry->slot);
  file.write_int32(entry->slot && at != slots.end() ? int32_t(at - slots.begin()) : -1);
  file.write_int32(view.keys[0]);
  file.write_int32(view.keys[1]);
  view.text.write_file(file);
  file.write_bool(view.first_flag);
  file.write_bool(view.second_flag);
}

// Expects a view that has just been reset, because the early returns leave it untouched. The slots
// and entries must be read already, since the selected entry is looked up among them.
void read_meeting_view(compressed_filest &file, meeting_text_viewst &view, const std::vector<pair_slotst *> &slots,
                       const std::vector<pair_slot_entryst *> &entries)
{
  int32_t present = 0;
  if (!file.read_int32(present) || present == 0) return;
  int32_t index = -1;
  file.read_int32(index);
  file.read_int32(view.keys[0]);
  file.read_int32(view.keys[1]);
  view.text.read_file(file);
  bool flag = false;
  if (file.read_bool(flag)) view.first_flag = flag;
  if (file.read_bool(flag)) view.second_flag = flag;
  // An index of -1 or past the list leaves nothing selected. The keys and the text just read stay
  // in the view, but with the flag unset a later save writes it as absent.
  if (index < 0 || index >= int32_t(slots.size())) return;
  const pair_slotst *slot = slots[size_t(index)];
  // An entry matches by its slot and both keys together. The search goes on after a hit, so the
  // last match wins should there be several.
  for (pair_slot_entryst *entry : entries)
    if (entry->slot == slot && entry->first_key == view.keys[0] && entry->second_key == view.keys[1])
      view.selected = entry;
  // The flag is set only when an entry was found, which keeps flag and pointer in step as
  // `write_meeting_view` tests both.
  if (view.selected) view.flags |= MEETING_VIEW_SELECTED;
}

// Keeps the aid requesters that are units still in the world, last first.
void check_aid_requesters(std::vector<int32_t> &ids)
{
  // Going backwards lets an erase move only ids already looked at. With three ids, `i` takes the
  // values 2, 1 and 0; an empty list never enters the loop, as the test comes before the
  // decrement.
  for (size_t i = ids.size(); i-- > 0;) {
    // The -1 test comes first, so a blank id is dropped without a lookup.
    if (ids[i] != -1 && find_unit_by_id(world.units_all, ids[i])) continue;
    errorlog_write("NULL Aid Requester");
    ids.erase(ids.begin() + std::ptrdiff_t(i));
  }
}

// Items 39 to 43, which a site file carries too: the sixteen recenter
// locations, four values, the death records, the further recenter locations
// and the difficulty.
void write_recenter_to_difficulty(const plotinfost &p, compressed_filest &file)
{
  const plotinfo_section_valuesst &v = p.section_values;
  // The kind comes before the position, unlike in the struct, and the 16-bit coordinates are
  // widened to 32 bits in the file.
  for (const recenter_slotst &slot : p.recenter) {
    file.write_string(slot.name);
    file.write_int16(slot.kind);
    file.write_int32(slot.x);
    file.write_int32(slot.y);
    file.write_int32(slot.z);
    file.write_int32(slot.id);
  }
  file.write_int32(p.citizens_lost_recent);
  file.write_int32(p.citizens_lost_total);
  for (int32_t value : v.values40) file.write_int32(value);
  write_pointer_list(file, p.dead_citizens, [&](const death_recordst &d) { d.write_file(file); });
  write_pointer_list(file, v.extra_recenter_locations, [&](const recenter_locationst &r) { r.write_file(file); });
  p.difficulty.write_file(file);
}

// Replaces what `p` holds as it goes. After a false return part of the items are new and the rest
// old.
bool read_recenter_to_difficulty(plotinfost &p, compressed_filest &file, int32_t version)
{
  plotinfo_section_valuesst &v = p.section_values;
  for (recenter_slotst &slot : p.recenter) {
    // The file holds 32-bit coordinates, so they pass through this array and are narrowed below.
    // The unset values -1 and -30000 fit in 16 bits and come back unchanged.
    int32_t position[3] = {};
    file.read_string(slot.name);
    file.read_int16(slot.kind);
    for (int32_t &at : position) file.read_int32(at);
    file.read_int32(slot.id);
    slot.x = int16_t(position[0]);
    slot.y = int16_t(position[1]);
    slot.z = int16_t(position[2]);
  }
  file.read_int32(p.citizens_lost_recent);
  file.read_int32(p.citizens_lost_total);
  for (int32_t &value : v.values40) file.read_int32(value);
  clear_owned_pointer_list(p.dead_citizens);
  if (!read_pointer_list(file, p.dead_citizens, "death record", [&](death_recordst &d) { d.read_file(file); }))
    return false;
  // Emptied ahead of the version test, so that a file without these locations does not leave the
  // previous ones in place.
  clear_owned_pointer_list(v.extra_recenter_locations);
  if (version >= EXTRA_RECENTER_VERSION &&
      !read_pointer_list(file, v.extra_recenter_locations, "recenter location",
                         [&](recenter_locationst &r) { r.read_file(file); }))
    return false;
  if (version >= DIFFICULTY_VERSION)
    p.difficulty.read_file(file, version);
  else
    p.difficulty.set_missing_defaults();
  return !file.failed();
}

// The most blocks an invasion's grid may cover: the map's.
int64_t map_block_count()
{
  // Widening the first factor makes the whole product 64-bit. A map of 16 by 16 by 200 blocks
  // gives 51200.
  const int64_t count = int64_t(world.block_count_x) * world.block_count_y * world.block_count_z;
  // Without map dimensions the product is 0, which as a limit would leave no room for a grid, so
  // the default limit takes over.
  return count > 0 ? count : invasionst::DEFAULT_GRID_LIMIT;
}

}  // namespace

void meeting_text_viewst::reset()
{
  flags = 0;
  mode = 0;
  // The pointer is dropped and nothing is freed: on loading it is set to one of the section's slot
  // entries, which the view does not own.
  selected = nullptr;
  keys[0] = keys[1] = -1;
  text_list_clear(text);
  first_flag = second_flag = false;
}

// The order of these writes is the file format, and the numbers at the right count its items.
// `read_file` has to take the same items in the same order; an item added later needs a version
// gate there, or older files would be read out of step.
void plotinfost::write_file(compressed_filest &file) const
{
  const plotinfo_section_valuesst &v = section_values;
  file.write_int16(v.end_kind);                               // 1
  file.write_int32(v.conqueror_entity_id);                    // 2
  v.timed_record.write_file(file);                            // 3
  write_fixed(caravans, [&](const caravan_recordst &c) { c.write_file(file); });  // 4
  file.write_byte(v.state_byte);                              // 5
  file.write_int16(keepstead_rank);                           // 6
  for (int16_t r : rank_values) file.write_int16(r);
  file.write_byte(is_capital);                                // 7
  for (uint8_t b : v.flag_bytes) file.write_byte(b);
  for (int16_t s : v.shorts8) file.write_int16(s);            // 8
  for (int16_t s : v.table9) file.write_int16(s);             // 9
  file.write_int_vector(v.list10);                            // 10
  // Held as 64 bits in memory but saved as 32, which is why the reader goes through a 32-bit
  // local.
  file.write_int32(int32_t(trees_removed));                   // 11
  file.write_int32(v.wilderness_irritation);                  // 12
  file.write_int32(v.value13);                                // 13
  // Takes the full block straight from the vector's memory, so `tables14` must hold all 6144
  // values whenever a save is made.
  file.write_data(v.tables14.data(), TABLE14_VALUES * 2);     // 14
  for (const auto &l : v.lists15) file.write_short_vector(l); // 15
  // The position is the outer loop: the file has list 0 of every series, then list 1 of every
  // series, and so on. The reader nests its loops the same way.
  for (int32_t position = 0; position < 6; ++position)        // 16
    for (const auto &series : v.series16) file.write_short_vector(series[position]);
  for (const auto &l : v.lists17a) file.write_short_vector(l);  // 17
  for (const auto &l : v.lists17b) file.write_int_vector(l);
  for (const auto &l : v.lists17c) file.write_short_vector(l);
  file.write_int32(v.value18);                                // 18
  file.write_byte(v.byte18);
  activity_statistics.write_file(file);                       // 19
  file.write_int_vector(v.list20);                            // 20
  file.write_int_vector(v.aid_requesters);                    // 21
  write_pointer_list(file, invasions.list, [&](const invasionst &i) { i.write_file(file); });  // 22
  file.write_int32(invasions.next_id);                        // 23
  file.write_int32(int32_t(v.training_assignments.size()));   // 24
  for (const auto &entry : v.training_assignments)
    for (int32_t value : entry) file.write_int32(value);
  // The slots come before the slot entries and the meeting view because both of those are read
  // back by reference to this list.
  write_fixed(v.pair_slots, [&](const pair_slotst &s) { s.write_file(file); });  // 25
  write_fixed(diplomat_meetings, [&](const diplomat_meetingst &m) { m.write_file(file, meeting_scripts); });  // 26
  write_fixed(punishments, [&](const punishmentst &p) { p.write_file(file); });  // 27
  write_fixed(v.slot_entries, [&](const pair_slot_entryst &e) { e.write_file(file, v.pair_slots); });  // 28
  // This view belongs to the main interface and not to this object, so saving and loading the
  // section also touch `game`.
  write_meeting_view(file, game.main_interface.meeting_text_view, v.pair_slots);  // 29
  file.write_short_vector(kitchen_item_types);                // 30
  file.write_short_vector(kitchen_item_subtypes);
  file.write_short_vector(kitchen_mat_types);
  file.write_int_vector(kitchen_mat_indices);
  file.write_byte_vector(kitchen_exc_types);
  file.write_byte_vector(economic_stone);                     // 31
  // The whole flag word is kept here, whereas a site file carries only the bits of
  // `SITE_FLAG_BITS`.
  file.write_uint32(progress_flags);                          // 32
  for (int32_t value : v.values33) file.write_int32(value);   // 33
  v.stockpile_settings.write_file(file);                      // 34
  file.write_int16(strange_mood_cooldown);                    // 35
  file.write_int32(civ_id);
  file.write_int32(site_id);
  file.write_int32(group_id);
  file.write_int16(race_id);
  file.write_int_vector(v.list36a);                           // 36
  file.write_short_vector(citizens_lost_by_profession);
  file.write_byte_vector(v.list36c);
  for (const auto &l : price_factors) file.write_int_vector(l);  // 37
  // The running totals beside the factors are not written. The reader only sizes them to match the
  // factor lists.
  for (const auto &l : price_setters) write_unit_list(file, l);  // 38
  write_recenter_to_difficulty(*this, file);                  // 39 to 43
  for (int32_t value : v.values44) file.write_int32(value);   // 44
  file.write_int16(v.short44);
  waypoints.write_file(file);                                 // 45
  burrows.write_file(file);                                   // 46
  write_alert_lists(file, squad_alerts, squad_routines);      // 47
  write_item_index(file, item_kind_lists, hunter_ammunition); // 48
  write_hauling_routes(file, hauling_routes);                 // 49
  standing_orders.write_file(file);                           // 50
  for (const auto &l : v.lists51) file.write_int_vector(l);   // 51
  file.write_int32(int32_t(v.pairs52.size()));                // 52
  for (const auto &[first, second] : v.pairs52) {
    file.write_int32(first);
    file.write_int32(second);
  }
  write_pointer_list(file, v.keyed_records, [&](const keyed_recordst &k) { k.write_file(file); });  // 53
  for (const auto &l : v.lists54) file.write_int_vector(l);   // 54
  for (const auto &l : v.lists55) file.write_int_vector(l);   // 55
  for (int32_t value : v.values56) file.write_int32(value);   // 56
  // Ten rows gathered from parallel arrays, one row at a time. A row takes 4+4+4+2+2+2+4 = 22
  // bytes, so the ten take 220. All ten are written whatever `value57` holds.
  for (int32_t i = 0; i < 10; ++i) {                          // 57
    file.write_int32(v.t57_a[i]);
    file.write_int32(v.t57_b[i]);
    file.write_int32(v.t57_c[i]);
    file.write_int16(v.t57_d[i]);
    file.write_int16(v.t57_e[i]);
    file.write_int16(v.t57_f[i]);
    file.write_int32(v.t57_g[i]);
  }
  file.write_int32(v.value57);
  // The same layout with shorter rows: 4+2+2+2+4 = 14 bytes each, 140 for the ten.
  for (int32_t i = 0; i < 10; ++i) {                          // 58
    file.write_int32(v.t58_a[i]);
    file.write_int16(v.t58_b[i]);
    file.write_int16(v.t58_c[i]);
    file.write_int16(v.t58_d[i]);
    file.write_int32(v.t58_e[i]);
  }
  file.write_int32(v.value58);
  // From here to the end of the heists everything falls under one gate in the reader,
  // `DISCOVERIES_AND_RAMS_VERSION`.
  file.write_uint32(discovery_flags);
  file.write_int_vector(known_inorganics);
  file.write_int32(int32_t(invasions.ram_crews.size()));
  for (const auto &ram : invasions.ram_crews) ram->write_file(file);
  file.write_int32(int32_t(heists.size()));
  for (const heistst &h : heists) {
    // The braced list fixes the order of the fields, which the reader repeats with pointers to the
    // same members. The `v` of these inner loops hides the section values of the same name.
    for (int32_t v : {h.item_id, h.master_figure_id, h.plot_id, h.master_unit_id, h.thief_unit_id, h.linked_id})
      file.write_int32(v);
    file.write_uint32(h.flags);
    for (int16_t v : {h.pickup_x, h.pickup_y, h.pickup_z}) file.write_int16(v);
    for (int32_t v : {h.theft_incident_id, h.theft_crime_id, h.handoff_incident_id, h.handoff_crime_id})
      file.write_int32(v);
  }
  file.write_int_vector(resident_races);
  // The military screens' pending refreshes: a game saved before they look
  // again would otherwise show stale squads until the next change.
  file.write_uint32(squad_change_flags);
  for (const std::vector<uint8_t> *flags : {&civ_knowledge.creature_food_known, &civ_knowledge.creatures_seen,
                                            &civ_knowledge.plant_food_known, &civ_knowledge.plants_discovered})
    file.write_byte_vector(*flags);
  // Each of the six entry lists is saved as its x, y and z lists in turn, eighteen lists without
  // an outer count. Changing `LAYER_ENTRY_LISTS` therefore changes the file format.
  for (int32_t k = 0; k < LAYER_ENTRY_LISTS; ++k)
    for (const std::vector<int16_t> *list : {&layer_entry_x[k], &layer_entry_y[k], &layer_entry_z[k]})
      file.write_short_vector(*list);
  file.write_int32(int32_t(engraving_image_choices.size()));
  for (const engraving_image_choicest &c : engraving_image_choices) {
    for (int32_t v : {c.image_id, c.image_kind, c.image_subid}) file.write_int32(v);
    for (int16_t v : {c.x, c.y, c.z}) file.write_int16(v);
  }
  // The rams' materials, one block per ram in the order of the rams above.
  file.write_int32(int32_t(invasions.ram_crews.size()));
  for (const auto &ram : invasions.ram_crews) ram->write_materials(file);
}

// Most single reads ignore their result; failure is asked for at checkpoints and again at the end.
// Nothing is rolled back on false, so the object then holds a mixture of new and earlier values.
bool plotinfost::read_file(compressed_filest &file, int32_t version)
{
  plotinfo_section_valuesst &v = section_values;
  meeting_text_viewst &view = game.main_interface.meeting_text_view;
  // Done before anything is read, since files older than `MEETING_VIEW_VERSION`, and those that
  // saved no view, never fill it and would otherwise leave the previous game's selection pointing
  // at its entries.
  view.reset();

  file.read_int16(v.end_kind);
  file.read_int32(v.conqueror_entity_id);
  v.timed_record.read_file(file);
  read_fixed(file, caravans, [&](caravan_recordst &c) { c.read_file(file, version); });
  file.read_byte(v.state_byte);
  file.read_int16(keepstead_rank);
  for (int16_t &r : rank_values) file.read_int16(r);
  file.read_byte(is_capital);
  for (uint8_t &b : v.flag_bytes) file.read_byte(b);
  for (int16_t &s : v.shorts8) file.read_int16(s);
  // Older files have two more 32-bit values at this place. They are read and dropped; skipping the
  // reads would start `table9` eight bytes too early.
  if (version <= LAST_VERSION_WITH_TWO_EXTRA_VALUES) {
    int32_t dropped = 0;
    file.read_int32(dropped);
    file.read_int32(dropped);
  }
  for (int16_t &s : v.table9) file.read_int16(s);
  file.read_int_vector(v.list10);
  int32_t trees = 0;
  if (file.read_int32(trees)) trees_removed = trees;
  if (version >= WILDERNESS_IRRITATION_VERSION) {
    file.read_int32(v.wilderness_irritation);
    // The read above still has to happen to keep the stream in step, even though the value is not
    // kept for these versions.
    if (version < WILDERNESS_IRRITATION_KEPT_VERSION) v.wilderness_irritation = 0;
  }
  file.read_int32(v.value13);
  // `read_data` fills raw memory, so the vector must have its full size first.
  v.tables14.resize(TABLE14_VALUES);
  file.read_data(v.tables14.data(), TABLE14_VALUES * 2);
  for (auto &l : v.lists15) file.read_short_vector(l);
  for (int32_t position = 0; position < 6; ++position)
    for (auto &series : v.series16) file.read_short_vector(series[position]);
  for (auto &l : v.lists17a) file.read_short_vector(l);
  for (auto &l : v.lists17b) file.read_int_vector(l);
  for (auto &l : v.lists17c) file.read_short_vector(l);
  file.read_int32(v.value18);
  file.read_byte(v.byte18);
  activity_statistics.read_file(file, version);
  file.read_int_vector(v.list20);
  file.read_int_vector(v.aid_requesters);
  if (file.failed()) return false;

  // Handed to each invasion's reader as the bound for its grid. It is taken from the world's block
  // counts, so those have to be set before this section is loaded.
  const int64_t grid_limit = map_block_count();
  if (!read_pointer_list(file, invasions.list, "invasion",
                         [&](invasionst &i) { i.read_file(file, version, grid_limit); }))
    return false;
  file.read_int32(invasions.next_id);
  int32_t count = 0;
  if (!file.read_record_count(count, "training assignment")) return false;
  v.training_assignments.clear();
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    // The entry is added with blank values and then filled in place, so a stream that breaks
    // midway leaves -1, -1, 0 where nothing was read. The reference is used only until the next
    // entry is added.
    std::array<int32_t, 3> &entry = v.training_assignments.emplace_back(std::array<int32_t, 3>{-1, -1, 0});
    for (int32_t &value : entry) file.read_int32(value);
  }
  // The slots must be complete before the slot entries and the view below, which resolve their
  // saved slot against this list.
  read_fixed(file, v.pair_slots, [&](pair_slotst &s) { s.read_file(file, version); });
  read_fixed(file, diplomat_meetings, [&](diplomat_meetingst &m) { m.read_file(file, version, meeting_scripts); });
  read_fixed(file, punishments, [&](punishmentst &p) { p.read_file(file); });
  read_fixed(file, v.slot_entries, [&](pair_slot_entryst &e) { e.read_file(file, version, v.pair_slots); });
  if (version >= MEETING_VIEW_VERSION) read_meeting_view(file, view, v.pair_slots, v.slot_entries);
  file.read_short_vector(kitchen_item_types);
  file.read_short_vector(kitchen_item_subtypes);
  file.read_short_vector(kitchen_mat_types);
  file.read_int_vector(kitchen_mat_indices);
  file.read_byte_vector(kitchen_exc_types);
  file.read_byte_vector(economic_stone);
  file.read_int32(progress_flags);
  for (int32_t &value : v.values33) file.read_int32(value);
  if (!v.stockpile_settings.read_file(file, version)) return false;
  // Needs the world's units to be loaded; with an empty unit list every requester would be
  // dropped.
  check_aid_requesters(v.aid_requesters);

  file.read_int16(strange_mood_cooldown);
  file.read_int32(civ_id);
  file.read_int32(site_id);
  file.read_int32(group_id);
  file.read_int16(race_id);
  file.read_int_vector(v.list36a);
  file.read_short_vector(citizens_lost_by_profession);
  file.read_byte_vector(v.list36c);
  for (auto &l : price_factors) file.read_int_vector(l);
  for (int32_t k = 0; k < PRICE_LIST_COUNT && !file.failed(); ++k) {
    read_unit_list(file, price_setters[k]);
    // One total per factor. New places start at 0, while totals already there within the new size
    // keep their value, because `resize` does not overwrite them.
    price_totals[k].resize(price_factors[k].size(), 0);
  }
  if (!read_recenter_to_difficulty(*this, file, version)) return false;
  for (int32_t &value : v.values44) file.read_int32(value);
  file.read_int16(v.short44);
  // The chain runs in file order and stops at the first part that fails, so the order of the
  // operands must not change.
  if (file.failed() || !waypoints.read_file(file) || !burrows.read_file(file, version) ||
      !read_alert_lists(file, version, squad_alerts, squad_routines) ||
      !read_item_index(file, item_kind_lists, hunter_ammunition) ||
      !read_hauling_routes(file, version, hauling_routes) || !standing_orders.read_file(file, version))
    return false;
  for (auto &l : v.lists51) file.read_int_vector(l);
  if (!file.read_record_count(count, "keepstead pair")) return false;
  v.pairs52.clear();
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    auto &[first, second] = v.pairs52.emplace_back(-1, -1);
    file.read_int32(first);
    file.read_int32(second);
  }
  if (!read_pointer_list(file, v.keyed_records, "keyed record", [&](keyed_recordst &k) { k.read_file(file); }))
    return false;
  for (auto &l : v.lists54) file.read_int_vector(l);
  // Older files leave these lists, and `values56` below, as they were before the call, so their
  // blank state has to be set up beforehand.
  if (version >= LISTS55_VERSION)
    for (auto &l : v.lists55) file.read_int_vector(l);
  if (version >= VALUES56_VERSION)
    for (int32_t &value : v.values56) file.read_int32(value);
  if (version >= TABLE57_VERSION) {
    for (int32_t i = 0; i < 10; ++i) {
      file.read_int32(v.t57_a[i]);
      file.read_int32(v.t57_b[i]);
      file.read_int32(v.t57_c[i]);
      file.read_int16(v.t57_d[i]);
      file.read_int16(v.t57_e[i]);
      file.read_int16(v.t57_f[i]);
      file.read_int32(v.t57_g[i]);
    }
    file.read_int32(v.value57);
  } else {
    // Only this value is cleared for an older file; the ten rows of the table keep what they held.
    v.value57 = 0;
  }
  if (version >= TABLE58_VERSION) {
    for (int32_t i = 0; i < 10; ++i) {
      file.read_int32(v.t58_a[i]);
      file.read_int16(v.t58_b[i]);
      file.read_int16(v.t58_c[i]);
      file.read_int16(v.t58_d[i]);
      file.read_int32(v.t58_e[i]);
    }
    file.read_int32(v.value58);
  } else {
    v.value58 = 0;
  }
  // These four are emptied ahead of the gate, so a file without them yields an empty state and
  // nothing is carried over from an earlier game.
  discovery_flags = 0;
  known_inorganics.clear();
  invasions.ram_crews.clear();
  heists.clear();
  if (version >= DISCOVERIES_AND_RAMS_VERSION) {
    file.read_int32(discovery_flags);
    file.read_int_vector(known_inorganics);
    int32_t rams = 0;
    if (!file.read_record_count(rams, "battering ram")) return false;
    for (int32_t i = 0; i < rams && !file.failed(); ++i) {
      auto ram = std::make_unique<ram_crewst>();
      // A ram joins the list only once it has been read in full. On failure the local pointer
      // frees it.
      if (!ram->read_file(file)) return false;
      invasions.ram_crews.push_back(std::move(ram));
    }
    // This `count` hides the outer one and is limited to the heists.
    int32_t count = 0;
    if (!file.read_record_count(count, "heist")) return false;
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
      heistst &h = heists.emplace_back();
      for (int32_t *f : {&h.item_id, &h.master_figure_id, &h.plot_id, &h.master_unit_id, &h.thief_unit_id,
                         &h.linked_id})
        file.read_int32(*f);
      file.read_int32(h.flags);
      for (int16_t *f : {&h.pickup_x, &h.pickup_y, &h.pickup_z}) file.read_int16(*f);
      for (int32_t *f : {&h.theft_incident_id, &h.theft_crime_id, &h.handoff_incident_id, &h.handoff_crime_id})
        file.read_int32(*f);
    }
  }
  resident_races.clear();
  if (version >= RESIDENT_RACES_VERSION) {
    file.read_int_vector(resident_races);
    // Lookups halve the list; a hand-edited or damaged list is put back in order.
    std::sort(resident_races.begin(), resident_races.end());
    // `unique` removes only equal neighbours, so it depends on the sort before it. A list of 7, 3,
    // 7 becomes 3, 7, 7 and then 3, 7.
    resident_races.erase(std::unique(resident_races.begin(), resident_races.end()), resident_races.end());
  }
  // Not a member of this object but shared with the squad code. It is set to 0 first, so that
  // loading an older file does not keep refreshes pending from before.
  squad_change_flags = 0;
  if (version >= RESIDENT_RACES_VERSION) file.read_int32(squad_change_flags);
  // Replaced as a whole, so files from before the founding records load with no known creatures or
  // plants here.
  civ_knowledge = known_materialsst{};
  if (version >= FOUNDING_RECORDS_VERSION)
    for (std::vector<uint8_t> *flags : {&civ_knowledge.creature_food_known, &civ_knowledge.creatures_seen,
                                        &civ_knowledge.plant_food_known, &civ_knowledge.plants_discovered})
      file.read_byte_vector(*flags);
  for (int32_t k = 0; k < LAYER_ENTRY_LISTS; ++k)
    for (std::vector<int16_t> *list : {&layer_entry_x[k], &layer_entry_y[k], &layer_entry_z[k]}) {
      // The clearing stands outside the gate: older files end up with eighteen empty lists.
      list->clear();
      if (version >= FOUNDING_RECORDS_VERSION) file.read_short_vector(*list);
    }
  engraving_image_choices.clear();
  if (version >= ENGRAVING_CHOICES_VERSION) {
    int32_t count = 0;
    if (!file.read_record_count(count, "engraving image choice")) return false;
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
      engraving_image_choicest &c = engraving_image_choices.emplace_back();
      for (int32_t *v : {&c.image_id, &c.image_kind, &c.image_subid}) file.read_int32(*v);
      for (int16_t *v : {&c.x, &c.y, &c.z}) file.read_int16(*v);
    }
  }
  // Rams of older files keep no materials and are drawn plain.
  if (version >= RAM_MATERIALS_VERSION) {
    int32_t count = 0;
    if (!file.read_record_count(count, "battering ram material")) return false;
    // The material blocks carry no ram id and are matched by order alone, so the counts must
    // agree. With two rams read and a count of 3, the load fails with "for 3 rams, not 2".
    if (count != int32_t(invasions.ram_crews.size()))
      return file.fail_damaged("Battering ram materials for " + std::to_string(count) + " rams, not " +
                               std::to_string(invasions.ram_crews.size()));
    for (const auto &ram : invasions.ram_crews) ram->read_materials(file);
  }
  // Catches a failure in any of the reads above whose result was not looked at.
  return !file.failed();
}

// Writes a selection of the play state, in an order of its own that `read_site_settings` follows.
// Of the statistics only `last_ids` and `last_value` go along.
void write_site_settings(const plotinfost &p, compressed_filest &file)
{
  write_recenter_to_difficulty(p, file);
  file.write_int_vector(p.activity_statistics.last_ids);
  file.write_int32(p.activity_statistics.last_value);
  p.waypoints.write_file(file);
  p.burrows.write_file(file);
  write_alert_lists(file, p.squad_alerts, p.squad_routines);
  // The reader stores this number in the flags of the item kind lists, so loading a site file
  // written here sets those flags to 0.
  file.write_int32(0);  // the equipment value
  write_hauling_routes(file, p.hauling_routes);
  p.standing_orders.write_file(file);
  // The mask keeps bits 4 to 8. Flags of 0x31 are saved as 0x30: the ruler and capital bits go
  // along and `PLOTINFO_PROGRESS_RESET` stays behind.
  file.write_uint32(p.progress_flags & SITE_FLAG_BITS);
}

bool read_site_settings(plotinfost &p, compressed_filest &file, int32_t version)
{
  if (!read_recenter_to_difficulty(p, file, version)) return false;
  file.read_int_vector(p.activity_statistics.last_ids);
  file.read_int32(p.activity_statistics.last_value);
  // The lists held so far are cleared before the file's are read. This comes after the first block
  // has succeeded, but a failure further down still leaves them empty or partly filled.
  plotinfo_clear_waypoints(p.waypoints);
  plotinfo_clear_burrows(p.burrows);
  plotinfo_clear_alerts(p.squad_alerts);
  plotinfo_clear_routines(p.squad_routines);
  plotinfo_clear_owned_records(p.hauling_routes);
  clear_owned_pointer_list(p.standing_orders.work_details);
  int32_t equipment_value = 0;
  if (file.failed() || !p.waypoints.read_file(file) || !p.burrows.read_file(file, version) ||
      !read_alert_lists(file, version, p.squad_alerts, p.squad_routines) || !file.read_int32(equipment_value) ||
      !read_hauling_routes(file, version, p.hauling_routes) || !p.standing_orders.read_file(file, version))
    return false;
  // Stored only after all the parts above have been read, so a failed load leaves these flags
  // alone.
  p.item_kind_lists.flags = uint32_t(equipment_value);
  if (version >= SITE_FLAG_BITS_VERSION) {
    uint32_t bits = 0;
    if (!file.read_int32(bits)) return false;
    // Merged with OR, so a site file can set bits but never clear one: 0x01 in memory and 0x30 in
    // the file give 0x31.
    p.progress_flags |= bits;
  }
  return !file.failed();
}
