// The saved forms of the local map's small records: barriers, breaches,
// pockets, tomb triggers, engravings, vermin and hidden webs, and the lists
// of the embark tile builder's records.
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "objects/item.h"
#include "world/map_event_lists.h"
#include "world/world.h"

namespace {

// First version whose horror pockets carry their entity key.
constexpr int32_t HORROR_ENTITY_KEY_VERSION = 2063;

// Three int16 in the order x, y, z. read_pos must take them in the same order, or every field
// saved after a position is read from the wrong bytes.
void write_pos(compressed_filest &file, const map_posst &pos)
{
  file.write_int16(pos.x);
  file.write_int16(pos.y);
  file.write_int16(pos.z);
}
void read_pos(compressed_filest &file, map_posst &pos)
{
  file.read_int16(pos.x);
  file.read_int16(pos.y);
  file.read_int16(pos.z);
}

// The coordinates are not interleaved: all of x goes out as one vector, then y, then z. Three
// tiles give a count of 3 and three x values, then the same for y and for z.
void write_tiles(compressed_filest &file, const std::vector<int16_t> &x, const std::vector<int16_t> &y,
                 const std::vector<int16_t> &z)
{
  file.write_short_vector(x);
  file.write_short_vector(y);
  file.write_short_vector(z);
}
void read_tiles(compressed_filest &file, std::vector<int16_t> &x, std::vector<int16_t> &y, std::vector<int16_t> &z)
{
  file.read_short_vector(x);
  file.read_short_vector(y);
  file.read_short_vector(z);
}

}  // namespace

void glowing_barrierst::write_file(compressed_filest &file) const
{
  file.write_byte(flags);
  file.write_int32(count);
  file.write_int_vector(ids);
  write_pos(file, pos);
}

// The reads run on unchecked and the stream is asked once at the end whether anything failed. On
// false the record may be partly filled, so its fields mean nothing then. The breach, pocket and
// tomb readers work the same way.
bool glowing_barrierst::read_file(compressed_filest &file)
{
  file.read_byte(flags);
  file.read_int32(count);
  file.read_int_vector(ids);
  read_pos(file, pos);
  return !file.failed();
}

void underworld_breachst::write_file(compressed_filest &file) const
{
  file.write_byte(flags);
  file.write_int32(value);
  write_tiles(file, x, y, z);
  write_pos(file, trigger);
}

bool underworld_breachst::read_file(compressed_filest &file)
{
  file.read_byte(flags);
  file.read_int32(value);
  read_tiles(file, x, y, z);
  read_pos(file, trigger);
  return !file.failed();
}

void treasure_pocketst::write_file(compressed_filest &file) const
{
  file.write_int32(value_a);
  for (int16_t v : value_b) file.write_int16(v);
  file.write_int32(value_c);
  file.write_byte(flag);
  write_tiles(file, x, y, z);
  write_pos(file, pos);
}

bool treasure_pocketst::read_file(compressed_filest &file)
{
  file.read_int32(value_a);
  for (int16_t &v : value_b) file.read_int16(v);
  file.read_int32(value_c);
  file.read_byte(flag);
  read_tiles(file, x, y, z);
  read_pos(file, pos);
  return !file.failed();
}

void horror_pocketst::write_file(compressed_filest &file) const
{
  for (int32_t v : values) file.write_int32(v);
  file.write_byte(flag);
  write_tiles(file, x, y, z);
  write_pos(file, pos);
}

bool horror_pocketst::read_file(compressed_filest &file, int32_t version)
{
  for (int32_t i = 0; i < 7; ++i) {
    // The key has slot 3 of the seven values. For version 2062 nothing is read for it, so six
    // int32 are taken and the stream stays in step; from 2063 on all seven are. The writer has no
    // such branch and puts out all seven.
    if (i == 3 && version < HORROR_ENTITY_KEY_VERSION) {
      values[i] = -1;
      continue;
    }
    file.read_int32(values[i]);
  }
  file.read_byte(flag);
  read_tiles(file, x, y, z);
  read_pos(file, pos);
  return !file.failed();
}

void tomb_triggerst::write_file(compressed_filest &file) const
{
  file.write_byte(triggered);
  file.write_int_vector(list_a);
  file.write_int32(value);
  file.write_int_vector(list_b);
  file.write_int32(site_id);
  file.write_int32(structure_id);
  file.write_int32(int32_t(boxes.size()));
  // The corner order x1, y1, z1, x2, y2, z2 is repeated in read_file and must change in both.
  // Every entry is dereferenced, so the list may not hold null.
  for (const zone_boxst *box : boxes)
    for (int32_t v : {box->x1, box->y1, box->z1, box->x2, box->y2, box->z2}) file.write_int32(v);
  write_pos(file, pos);
}

// Boxes are appended to those the record already has, so it expects a newly made record with an
// empty box list.
bool tomb_triggerst::read_file(compressed_filest &file)
{
  file.read_byte(triggered);
  file.read_int_vector(list_a);
  file.read_int32(value);
  file.read_int_vector(list_b);
  file.read_int32(site_id);
  file.read_int32(structure_id);
  int32_t count = 0;
  if (!file.read_record_count(count, "tomb box")) return false;
  // The loop also ends when the stream fails, so a file cut short does not go on allocating boxes
  // up to the saved count.
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    auto *box = new zone_boxst();
    // The box joins the list before its fields are read, so the record owns it even when one of
    // those reads fails.
    boxes.push_back(box);
    for (int32_t *v : {&box->x1, &box->y1, &box->z1, &box->x2, &box->y2, &box->z2}) file.read_int32(*v);
  }
  read_pos(file, pos);
  return !file.failed();
}

void engravingst::write_file(compressed_filest &file) const
{
  file.write_int32(artist);
  file.write_int32(skill);
  file.write_int16(x);
  file.write_int16(y);
  file.write_int16(z);
  file.write_int32(flags);
  file.write_byte(glyph);
  file.write_int32(art_chunk_id);
  file.write_int16(art_index);
  file.write_int16(quality);
  file.write_int32(masterpiece_event);
  file.write_int32(entity_id);
  file.write_int32(site_id);
}

bool engravingst::read_file(compressed_filest &file)
{
  file.read_int32(artist);
  file.read_int32(skill);
  file.read_int16(x);
  file.read_int16(y);
  file.read_int16(z);
  file.read_int32(flags);
  file.read_byte(glyph);
  file.read_int32(art_chunk_id);
  file.read_int16(art_index);
  file.read_int16(quality);
  file.read_int32(masterpiece_event);
  file.read_int32(entity_id);
  // Only the last read's result is returned. It can answer for the whole record only because a
  // stream that has failed goes on reporting failure.
  return file.read_int32(site_id);
}

void verminst::write_file(compressed_filest &file) const
{
  file.write_int16(race);
  file.write_int16(caste);
  file.write_int16(x);
  file.write_int16(y);
  file.write_int16(z);
  file.write_byte(active);
  file.write_int16(countdown);
  file.write_uint32(flags);
  file.write_int32(count);
  // The id is written only after a presence byte that says there is an item; read_file branches on
  // the same byte, so a null item costs no id field.
  if (file.write_presence(item)) file.write_int32(item->id);
  population.write_file(file);
  file.write_int16(origin);
}

bool verminst::read_file(compressed_filest &file)
{
  file.read_int16(race);
  file.read_int16(caste);
  file.read_int16(x);
  file.read_int16(y);
  file.read_int16(z);
  file.read_byte(active);
  file.read_int16(countdown);
  file.read_int32(flags);
  file.read_int32(count);
  // Cleared first, so a record without an item does not keep an old pointer. The id below is
  // looked up in world.items.all_items, so the items have to be loaded before the vermin.
  item = nullptr;
  if (file.read_presence()) {
    // The id is read even when it names no item, so the stream stays in step.
    int32_t id = -1;
    if (file.read_int32(id)) item = find_item_by_id(world.items.all_items, id);
  }
  population.read_file(file);
  return file.read_int16(origin);
}

void hidden_webst::write_file(compressed_filest &file) const
{
  file.write_short_vector(x);
  file.write_short_vector(y);
  // The bounds are saved as they stand and not worked out again from the tiles on loading. The
  // reader lists the same seven fields by address, in this order.
  for (int16_t v : {z, race, caste, min_x, min_y, max_x, max_y}) file.write_int16(v);
  file.write_int_vector(spinner_ids);
}

bool hidden_webst::read_file(compressed_filest &file)
{
  file.read_short_vector(x);
  file.read_short_vector(y);
  for (int16_t *v : {&z, &race, &caste, &min_x, &min_y, &max_x, &max_y}) file.read_int16(*v);
  return file.read_int_vector(spinner_ids);
}

namespace {

template <typename T> void write_list(compressed_filest &file, const std::vector<T *> &list)
{
  file.write_int32(int32_t(list.size()));
  for (const T *record : list) record->write(file);
}

// Empties the list from the back, then makes and reads the saved number of records. The emptying
// loop ends only because destroy takes the record out of this very list, so make and list must
// belong to the same record type and world list.
template <typename T>
bool read_list(worldst &world, compressed_filest &file, std::vector<T *> &list, T *(*make)(worldst &),
               const char *what)
{
  while (!list.empty()) list.back()->destroy(world);
  int32_t count = 0;
  if (!file.read_record_count(count, what)) return false;
  // The factory appends the record before it is read, so after a failure the half-read one is
  // still in the world list and is freed along with the others.
  for (int32_t i = 0; i < count; ++i)
    if (!make(world)->read(file)) {
      // A record may refuse its data while the stream itself is fine; the stream is then marked
      // damaged, so false always comes with a failure set. A failure already there is left as it
      // is.
      if (!file.failed()) file.fail_damaged(what);
      return false;
    }
  return true;
}

}  // namespace

void write_builder_records(const worldst &world, compressed_filest &file)
{
  write_list(file, world.creature_placements);
  write_list(file, world.item_placements);
  write_list(file, world.portal_landings);
  write_list(file, world.feature_hollows);
}

bool read_builder_records(worldst &world, compressed_filest &file)
{
  // The order must match write_builder_records. The first list that fails ends the chain, and the
  // lists after it are not touched and keep the records they had.
  return read_list(world, file, world.creature_placements, new_creature_placement, "creature placement") &&
         read_list(world, file, world.item_placements, new_item_placement, "item placement") &&
         read_list(world, file, world.portal_landings, new_portal_landing, "portal landing") &&
         read_list(world, file, world.feature_hollows, new_feature_hollow, "feature hollow");
}
