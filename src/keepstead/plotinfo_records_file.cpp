// The saved forms of the keepstead's own records: waypoints, burrows, alerts
// and routines, work details, the item index, invasions and their grids.
#include <algorithm>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/plotinfo_saved_records.h"

namespace {

// First versions of the fields the readers gate.
constexpr int32_t BURROW_FLAGS_VERSION = 2039;
// A save older than this holds neither the routine list nor the next routine id, and
// read_alert_lists then leaves both as the caller passed them in.
constexpr int32_t ROUTINES_VERSION = 2044;
constexpr int32_t WORK_DETAIL_ICON_VERSION = 2033;
constexpr int32_t INVASION_ENTRIES_VERSION = 3500;
constexpr int32_t INVASION_GRID_VERSION = 3502;
constexpr int32_t INVASION_TABLE20_VERSION = 3503;
constexpr int32_t INVASION_VALUE9_VERSION = 3508;
constexpr int32_t INVASION_TABLE22_VERSION = 3517;
constexpr int32_t INVASION_IDS24_VERSION = 3518;
constexpr int32_t INVASION_IDS25_VERSION = 3522;
// The gates don't rise in stream order. This one is 3528, yet its fields lie ahead of those gated
// at 3503, so read_file tests each gate at the place its field holds in the stream.
constexpr int32_t INVASION_VALUES18_VERSION = 3528;
constexpr int32_t INVASION_TABLE26_VERSION = 3532;
constexpr int32_t INVASION_VALUES28_VERSION = 3533;
constexpr int32_t INVASION_VALUES30_VERSION = 3537;
constexpr int32_t INVASION_VALUES29_VERSION = 3542;
constexpr int32_t ENTRY_VALUES_VERSION = 3518;
constexpr int32_t ENTRY_VALUE2_VERSION = 3525;
constexpr int32_t ENTRY_VALUE3_VERSION = 3531;

// Puts out exactly n values with no count ahead of them, so the matching read_ints call has to
// name the same n. A different length would shift everything read afterwards.
template <class T> void write_ints(compressed_filest &file, const T *values, int32_t n)
{
  for (int32_t i = 0; i < n; ++i) file.write_int32(values[i]);
}
template <class T> void read_ints(compressed_filest &file, T *values, int32_t n)
{
  for (int32_t i = 0; i < n; ++i) file.read_int32(values[i]);
}

}  // namespace

// The reader below takes the fields back in this same order with no version test. A field added or
// moved here has to change in both methods, and older saves would then need a gate.
void patrol_pointst::write_file(compressed_filest &file) const
{
  file.write_byte(character);
  file.write_int16(fore);
  file.write_int16(back);
  file.write_string(name);
  file.write_string(comment);
  file.write_int16(x);
  file.write_int16(y);
  file.write_int16(z);
  file.write_int32(id);
}

bool patrol_pointst::read_file(compressed_filest &file)
{
  file.read_byte(character);
  file.read_int16(fore);
  file.read_int16(back);
  file.read_string(name);
  file.read_string(comment);
  file.read_int16(x);
  file.read_int16(y);
  file.read_int16(z);
  return file.read_int32(id);
}

// The next point and route ids are not written; read_file works them out again from the ids in the
// two lists.
void plotinfo_waypointsst::write_file(compressed_filest &file) const
{
  write_pointer_list(file, points, [&](const patrol_pointst &p) { p.write_file(file); });
  write_pointer_list(file, routes, [&](const patrol_routest &r) {
    file.write_int32(r.id);
    file.write_string(r.name);
    file.write_int_vector(r.point_ids);
  });
  // Marks are held by value rather than through pointers, so write_pointer_list doesn't fit and
  // the count is written by hand in the same int32 form.
  file.write_int32(int32_t(marks.size()));
  for (const waypoint_markst &m : marks) {
    file.write_int32(m.first);
    file.write_int32(m.second);
    file.write_int32(m.third);
    file.write_int16(m.x);
    file.write_int16(m.y);
    file.write_int16(m.z);
  }
  file.write_byte(tail_byte);
  file.write_int16(tail_shorts[0]);
  file.write_int16(tail_shorts[1]);
  write_ints(file, tail_ints, 4);
  file.write_byte(tail_flag);
}

// Appends to points, routes and marks without emptying them, so it expects a freshly built object.
// A second call would add the saved records after those already there.
bool plotinfo_waypointsst::read_file(compressed_filest &file)
{
  if (!read_pointer_list(file, points, "waypoint", [&](patrol_pointst &p) { p.read_file(file); })) return false;
  if (!read_pointer_list(file, routes, "waypoint route", [&](patrol_routest &r) {
        file.read_int32(r.id);
        file.read_string(r.name);
        file.read_int_vector(r.point_ids);
      }))
    return false;
  // An id at the top of the range (a damaged file) leaves the counter below it.
  const auto past = [](int32_t &next, int32_t id) {
    if (id >= next && id < INT32_MAX) next = id + 1;
  };
  // Both counters restart at 0 and end one above the highest id found: point ids 4, 7 and 2 move
  // the counter to 5, then 8, and leave it at 8. An empty list leaves 0, and negative ids don't
  // move it.
  next_point_id = next_route_id = 0;
  for (const patrol_pointst *p : points) past(next_point_id, p->id);
  for (const patrol_routest *r : routes) past(next_route_id, r->id);
  int32_t count = 0;
  if (!file.read_record_count(count, "waypoint mark")) return false;
  // The failed() test ends the loop when the data runs out before the count does. The mark being
  // read at that moment is still pushed; the caller learns of the failure from the final return.
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    waypoint_markst m;
    file.read_int32(m.first);
    file.read_int32(m.second);
    file.read_int32(m.third);
    file.read_int16(m.x);
    file.read_int16(m.y);
    file.read_int16(m.z);
    marks.push_back(m);
  }
  file.read_byte(tail_byte);
  file.read_int16(tail_shorts[0]);
  file.read_int16(tail_shorts[1]);
  read_ints(file, tail_ints, 4);
  file.read_byte(tail_flag);
  return !file.failed();
}

void plotinfo_burrowsst::write_file(compressed_filest &file) const
{
  write_pointer_list(file, list, [&](const burrowst &b) {
    file.write_int32(b.id);
    file.write_string(b.name);
    file.write_byte(b.symbol);
    file.write_int16(b.colour_fore);
    file.write_int16(b.colour_back);
    file.write_int_vector(b.block_x);
    file.write_int_vector(b.block_y);
    file.write_int_vector(b.block_z);
    file.write_int_vector(b.units);
    file.write_int32(b.burrow_flags);
    file.write_int32(b.symbol_picture);
    // The byte count comes from the array itself, so resizing or retyping either colour array
    // changes the save layout and calls for a new gate in the reader.
    file.write_data(b.symbol_color_a, int32_t(sizeof b.symbol_color_a));
    file.write_data(b.symbol_color_b, int32_t(sizeof b.symbol_color_b));
  });
  // Stored, where the waypoint counters are derived, so the value survives a load even when it
  // stands well above the highest burrow id still listed.
  file.write_int32(next_id);
}

bool plotinfo_burrowsst::read_file(compressed_filest &file, int32_t version)
{
  if (!read_pointer_list(file, list, "burrow", [&](burrowst &b) {
        file.read_int32(b.id);
        file.read_string(b.name);
        file.read_byte(b.symbol);
        file.read_int16(b.colour_fore);
        file.read_int16(b.colour_back);
        file.read_int_vector(b.block_x);
        file.read_int_vector(b.block_y);
        file.read_int_vector(b.block_z);
        file.read_int_vector(b.units);
        file.read_int32(b.burrow_flags);
        // The gate covers the symbol picture and the two colour blocks; burrow_flags above is read
        // from all versions. In a version 2038 file the next burrow's id may come here, and
        // reading a picture would swallow it.
        if (version >= BURROW_FLAGS_VERSION) {
          file.read_int32(b.symbol_picture);
          file.read_data(b.symbol_color_a, int32_t(sizeof b.symbol_color_a));
          file.read_data(b.symbol_color_b, int32_t(sizeof b.symbol_color_b));
        }
      }))
    return false;
  return file.read_int32(next_id);
}

// Weaves two objects into one stretch of the stream: the alerts and their next id, the routines
// and their next id, then the alerts' tail_value. Because that last field follows the routines,
// the alerts can't be saved or loaded on their own.
void write_alert_lists(compressed_filest &file, const plotinfo_alertsst &alerts, const plotinfo_routinesst &routines)
{
  write_pointer_list(file, alerts.list, [&](const military_alertst &a) {
    file.write_int32(a.id);
    file.write_string(a.name);
    file.write_int_vector(a.entries);
  });
  file.write_int32(alerts.next_id);
  write_pointer_list(file, routines.list, [&](const military_routinest &r) {
    file.write_int32(r.id);
    file.write_string(r.name);
  });
  file.write_int32(routines.next_id);
  file.write_int32(alerts.tail_value);
}

bool read_alert_lists(compressed_filest &file, int32_t version, plotinfo_alertsst &alerts,
                      plotinfo_routinesst &routines)
{
  if (!read_pointer_list(file, alerts.list, "alert", [&](military_alertst &a) {
        file.read_int32(a.id);
        file.read_string(a.name);
        file.read_int_vector(a.entries);
      }))
    return false;
  file.read_int32(alerts.next_id);
  // Before version 2044 tail_value follows directly on alerts.next_id, so the whole routine block
  // has to be skipped, its next id included.
  if (version >= ROUTINES_VERSION) {
    if (!read_pointer_list(file, routines.list, "routine", [&](military_routinest &r) {
          file.read_int32(r.id);
          file.read_string(r.name);
        }))
      return false;
    file.read_int32(routines.next_id);
  }
  return file.read_int32(alerts.tail_value);
}

void plotinfo_labor_settingsst::write_file(compressed_filest &file) const
{
  file.write_int32(mode);
  write_pointer_list(file, work_details, [&](const work_detailst &d) {
    file.write_string(d.name);
    file.write_int32(d.flags);
    file.write_int_vector(d.assigned);
    // One bool per labour with no count, which makes the length of the labors array part of the
    // format. A non-zero byte such as 5 is saved as true and comes back as 1.
    for (uint8_t labor : d.labors) file.write_bool(labor != 0);
    file.write_int32(d.icon);
  });
  file.write_data(options, LABOR_OPTION_COUNT);
  file.write_int_vector(extra);
}

bool plotinfo_labor_settingsst::read_file(compressed_filest &file, int32_t version)
{
  file.read_int32(mode);
  if (!read_pointer_list(file, work_details, "work detail", [&](work_detailst &d) {
        file.read_string(d.name);
        file.read_int32(d.flags);
        file.read_int_vector(d.assigned);
        for (uint8_t &labor : d.labors) {
          bool set = false;
          // The entry changes only after a successful read, so when the data runs out the
          // remaining labours keep the values the new record started with.
          if (file.read_bool(set)) labor = set ? 1 : 0;
        }
        // The icon is the last field of a detail, so the test sits inside the per-record reader.
        // In a version 2032 file the next detail or the options start here, and the icon keeps its
        // default.
        if (version >= WORK_DETAIL_ICON_VERSION) file.read_int32(d.icon);
      }))
    return false;
  file.read_data(options, LABOR_OPTION_COUNT);
  return file.read_int_vector(extra);
}

void ammunition_specst::write_file(compressed_filest &file) const
{
  file.write_int16(item_type);
  file.write_int16(item_subtype);
  file.write_int16(mat_class);
  file.write_int16(mat_type);
  file.write_int32(mat_index);
  file.write_int32(amount);
  file.write_int32(flags);
  file.write_int_vector(assigned_items);
}

bool ammunition_specst::read_file(compressed_filest &file)
{
  file.read_int16(item_type);
  file.read_int16(item_subtype);
  file.read_int16(mat_class);
  file.read_int16(mat_type);
  file.read_int32(mat_index);
  file.read_int32(amount);
  file.read_int32(flags);
  return file.read_int_vector(assigned_items);
}

void write_item_index(compressed_filest &file, const plotinfo_item_kind_listsst &index,
                      const std::vector<ammunition_specst *> &requests)
{
  // The number of kinds isn't saved. ITEM_KIND_LIST_COUNT alone fixes how many triples of lists
  // the stream holds, so changing it makes existing saves unreadable unless the reader learns to
  // tell them apart by version.
  for (int32_t i = 0; i < ITEM_KIND_LIST_COUNT; ++i) {
    file.write_int_vector(index.first[i]);
    file.write_int_vector(index.second[i]);
    file.write_int_vector(index.third[i]);
  }
  file.write_uint32(index.flags);
  file.write_int_vector(index.pair_item_ids);
  file.write_int_vector(index.pair_unit_ids);
  write_pointer_list(file, requests, [&](const ammunition_specst &r) { r.write_file(file); });
  file.write_int_vector(index.extra_a);
  file.write_int_vector(index.extra_b);
}

bool read_item_index(compressed_filest &file, plotinfo_item_kind_listsst &index,
                     std::vector<ammunition_specst *> &requests)
{
  for (int32_t i = 0; i < ITEM_KIND_LIST_COUNT && !file.failed(); ++i) {
    file.read_int_vector(index.first[i]);
    file.read_int_vector(index.second[i]);
    file.read_int_vector(index.third[i]);
  }
  file.read_int32(index.flags);
  file.read_int_vector(index.pair_item_ids);
  file.read_int_vector(index.pair_unit_ids);
  if (!read_pointer_list(file, requests, "equipment request", [&](ammunition_specst &r) {
        // Set ahead of the read, so that these replace the type's own defaults wherever the stream
        // fails to supply the two fields. A complete record overwrites both.
        r.amount = 0;
        r.flags = 3;
        r.read_file(file);
      }))
    return false;
  file.read_int_vector(index.extra_a);
  return file.read_int_vector(index.extra_b);
}

void tile_mask_gridst::clear()
{
  // The blocks list owns the memory, while cells repeats the same pointers by position with nulls
  // between. Deleting through blocks frees each one once, and cells must be emptied along with it
  // or it would keep dangling pointers.
  for (blockst *block : blocks) delete block;
  blocks.clear();
  cells.clear();
  has_array = false;
  sizes[0] = sizes[1] = sizes[2] = 0;
}

// Frees any old blocks before taking the new sizes. A 2 x 3 x 4 grid gets 24 null cells and no
// blocks. The sizes must be checked by the caller, since a negative one would turn into a huge
// unsigned count.
void tile_mask_gridst::allocate(int32_t a, int32_t b, int32_t c)
{
  clear();
  sizes[0] = a;
  sizes[1] = b;
  sizes[2] = c;
  has_array = true;
  cells.assign(size_t(a) * b * c, nullptr);
}

// The sizes go out even when there is no array, followed by the array flag. With an array, each
// cell takes a presence mark, and block bytes follow only where a block exists.
void tile_mask_gridst::write_file(compressed_filest &file) const
{
  write_ints(file, sizes, 3);
  file.write_byte(has_array ? 1 : 0);
  if (!has_array) return;
  for (const blockst *block : cells) {
    file.write_presence(block);
    if (block) file.write_data(block->data(), int32_t(block->size()));
  }
}

// Empties the grid, then reads the sizes into a local array, so the members change only once the
// header has been accepted. A failure among the cells leaves the blocks read so far in the grid,
// still owned by it.
bool tile_mask_gridst::read_file(compressed_filest &file, int64_t max_cells)
{
  clear();
  int32_t s[3] = {0, 0, 0};
  read_ints(file, s, 3);
  uint8_t present = 0;
  if (!file.read_byte(present)) return false;
  if (!present) {
    std::copy(s, s + 3, sizes);
    return true;
  }
  // Tested before allocate() because the sizes come from the file. The product may equal
  // max_cells: with a limit of 2560, 16 x 16 x 10 passes, while 16 x 16 x 11 makes 2816 and is
  // refused with the grid left empty.
  if (s[0] < 0 || s[1] < 0 || s[2] < 0 || int64_t(s[0]) * s[1] * s[2] > max_cells)
    return file.fail_damaged("tile mask grid of " + std::to_string(s[0]) + " x " + std::to_string(s[1]) + " x " +
                             std::to_string(s[2]) + " blocks out of range");
  allocate(s[0], s[1], s[2]);
  for (blockst *&cell : cells) {
    if (!file.read_presence()) {
      // A false presence can mean an empty cell or a stream that has failed, and only failed()
      // tells the two apart.
      if (file.failed()) return false;
      continue;
    }
    cell = new blockst{};
    // Recorded as owned before its bytes are read, so a block cut short by the end of the data is
    // still freed by clear().
    blocks.push_back(cell);
    if (!file.read_data(cell->data(), int32_t(cell->size()))) return false;
  }
  return !file.failed();
}

void invasion_entryst::write_file(compressed_filest &file) const
{
  file.write_int32(value);
  for (const auto &list : lists) file.write_short_vector(list);
  write_ints(file, values, 6);
  file.write_int32(value2);
  file.write_int32(value3);
}

bool invasion_entryst::read_file(compressed_filest &file, int32_t version)
{
  file.read_int32(value);
  for (auto &list : lists) file.read_short_vector(list);
  if (version >= ENTRY_VALUES_VERSION) {
    read_ints(file, values, 6);
  } else {
    // Files before 3518 hold none of the six values, so the first four become 0 and the last two,
    // with value2, become -1. From 3518 to 3524 the six are read, but value2 keeps what the entry
    // already had.
    std::fill(values, values + 4, 0);
    values[4] = values[5] = -1;
    value2 = -1;
  }
  if (version >= ENTRY_VALUE2_VERSION) file.read_int32(value2);
  if (version >= ENTRY_VALUE3_VERSION) file.read_int32(value3);
  return !file.failed();
}

// Marks the table rows as unset, with -1 for ids and -30000 for coordinates. read_file skips the
// tables an older save lacks, so these values are what such an invasion is left with; zeros would
// look like a position.
invasionst::invasionst()
{
  t22_id.fill(-1);
  for (auto *column : {&t20_x, &t20_y, &t20_z}) column->fill(-30000);
  for (auto *column : {&t22_x, &t22_y, &t22_z}) column->fill(-30000);
  for (auto *column : {&t26_x, &t26_y, &t26_z}) column->fill(-30000);
  t26_first.fill(-1);
  t26_second.fill(-1);
}

invasionst::~invasionst() { clear_owned_pointer_list(entries); }

// Takes no version and writes the newest layout only. The save therefore has to carry a version of
// at least 3542, the highest gate in read_file, or fields written here would be skipped on
// loading.
void invasionst::write_file(compressed_filest &file) const
{
  file.write_int32(id);
  file.write_int32(civ_id);
  file.write_int32(value3);
  file.write_int32(value4);
  file.write_int32(value5);
  // The flags are unsigned but pass through a signed 16-bit write. A value of 40000 is stored as
  // -25536, and the reader's cast to uint16_t turns it back into 40000.
  file.write_int16(int16_t(flags));
  file.write_int32(value7);
  file.write_int16(value8);
  file.write_int32(value9);
  file.write_int32(value10);
  write_ints(file, values11, 5);
  write_pointer_list(file, entries, [&](const invasion_entryst &e) { e.write_file(file); });
  file.write_int32(value13);
  file.write_int16(x);
  file.write_int16(y);
  file.write_int16(z);
  grid.write_file(file);
  write_ints(file, values18, 2);
  file.write_int32(value19);
  // Held by column in memory but saved row by row, so the reader has to loop over rows in the same
  // way.
  for (int32_t i = 0; i < TABLE20; ++i) {
    file.write_int32(t20_value[i]);
    file.write_int16(t20_x[i]);
    file.write_int16(t20_y[i]);
    file.write_int16(t20_z[i]);
  }
  file.write_int32(value21);
  for (int32_t i = 0; i < TABLE22; ++i) {
    file.write_int32(t22_id[i]);
    file.write_int16(t22_x[i]);
    file.write_int16(t22_y[i]);
    file.write_int16(t22_z[i]);
  }
  file.write_int32(value23);
  file.write_int_vector(ids24);
  file.write_int_vector(ids25);
  for (int32_t i = 0; i < TABLE26; ++i) {
    // In this table the position comes before the two ids, the reverse of the two tables above.
    file.write_int16(t26_x[i]);
    file.write_int16(t26_y[i]);
    file.write_int16(t26_z[i]);
    file.write_int32(t26_first[i]);
    file.write_int32(t26_second[i]);
  }
  write_ints(file, values27, 2);
  write_ints(file, values28, 2);
  write_ints(file, values29, 2);
  write_ints(file, values30, 4);
}

bool invasionst::read_file(compressed_filest &file, int32_t version, int64_t grid_limit)
{
  file.read_int32(id);
  file.read_int32(civ_id);
  file.read_int32(value3);
  file.read_int32(value4);
  file.read_int32(value5);
  int16_t flag_word = 0;
  if (file.read_int16(flag_word)) flags = uint16_t(flag_word);
  file.read_int32(value7);
  file.read_int16(value8);
  if (version >= INVASION_VALUE9_VERSION) {
    file.read_int32(value9);
    file.read_int32(value10);
  }
  read_ints(file, values11, 5);
  // Such a record ends after values11; reading on would take data belonging to whatever follows
  // it.
  if (version < INVASION_ENTRIES_VERSION) return !file.failed();
  if (!read_pointer_list(file, entries, "invasion entry", [&](invasion_entryst &e) { e.read_file(file, version); }))
    return false;
  file.read_int32(value13);
  file.read_int16(x);
  file.read_int16(y);
  file.read_int16(z);
  // Versions 3500 and 3501 end after the position. Only value19 is set by hand here; the later
  // fields keep what the object already held.
  if (version < INVASION_GRID_VERSION) {
    value19 = 0;
    return !file.failed();
  }
  if (!grid.read_file(file, grid_limit)) return false;
  // A version 3510 file goes from the grid straight to value19, which is present whenever the grid
  // is.
  if (version >= INVASION_VALUES18_VERSION) read_ints(file, values18, 2);
  file.read_int32(value19);
  if (version >= INVASION_TABLE20_VERSION) {
    for (int32_t i = 0; i < TABLE20; ++i) {
      file.read_int32(t20_value[i]);
      file.read_int16(t20_x[i]);
      file.read_int16(t20_y[i]);
      file.read_int16(t20_z[i]);
    }
    file.read_int32(value21);
  }
  if (version >= INVASION_TABLE22_VERSION) {
    for (int32_t i = 0; i < TABLE22; ++i) {
      file.read_int32(t22_id[i]);
      file.read_int16(t22_x[i]);
      file.read_int16(t22_y[i]);
      file.read_int16(t22_z[i]);
    }
    file.read_int32(value23);
  }
  if (version >= INVASION_IDS24_VERSION) file.read_int_vector(ids24);
  if (version >= INVASION_IDS25_VERSION) file.read_int_vector(ids25);
  if (version >= INVASION_TABLE26_VERSION) {
    for (int32_t i = 0; i < TABLE26; ++i) {
      file.read_int16(t26_x[i]);
      file.read_int16(t26_y[i]);
      file.read_int16(t26_z[i]);
      file.read_int32(t26_first[i]);
      file.read_int32(t26_second[i]);
    }
    read_ints(file, values27, 2);
  }
  if (version >= INVASION_VALUES28_VERSION) read_ints(file, values28, 2);
  // Gated later than values30 but placed ahead of it: a version 3540 file has values28 followed
  // directly by values30.
  if (version >= INVASION_VALUES29_VERSION) read_ints(file, values29, 2);
  if (version >= INVASION_VALUES30_VERSION) read_ints(file, values30, 4);
  return !file.failed();
}
