/*
 * Keeps the world's construction records sorted by position and gives them names and a saved form.
 * Lookups, insertions and removals all use the same comparison, so a record's position must not
 * change while it is listed. The list owns its records: adding hands one over, and removing
 * deletes it, which ends the use of pointers got from a lookup. The functions taking first and
 * last work on part of the list, and the shorter forms pass the whole of it.
 */
#include "world/constructions.h"

#include "core/compressed_file.h"
#include "core/text_helpers.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Orders positions as signed 16-bit values, x most significant.
int32_t compare(const constructionst &c, int16_t x, int16_t y, int16_t z)
{
  // The sign tells where the record lies: -1 before the position asked for, 1 after it.
  if (c.x != x) return c.x < x ? -1 : 1;
  if (c.y != y) return c.y < y ? -1 : 1;
  if (c.z != z) return c.z < z ? -1 : 1;
  return 0;
}

int32_t find_index(const worldst &world, int16_t x, int16_t y, int16_t z, int32_t first, int32_t last)
{
  const auto &list = world.constructions;
  // The bounds are clamped to the list, so an empty list gives last = -1 and the loop never runs.
  // Among records at an equal position, the one the halving meets first is returned.
  if (first < 0) first = 0;
  if (last >= (int32_t)list.size()) last = (int32_t)list.size() - 1;
  while (first <= last) {
    int32_t mid = (first + last) >> 1;
    int32_t c = compare(*list[mid], x, y, z);
    if (c == 0) return mid;
    if (first == last) break;
    if (c > 0) last = mid - 1;
    else first = mid + 1;
  }
  return -1;
}

void append_material_name(worldst &world, uint16_t type, int32_t index, std::string &out)
{
  int16_t t = (int16_t)type;
  // For these types the index is also looked up as a historical figure, whose name goes before the
  // material as an owner. A figure that is missing or nameless adds nothing.
  if (t >= 219 && t <= 418) {
    if (const history_figurest *figure = world.history.find_figure(index); figure && figure->name.has_name) {
      std::string name;
      figure->name.get_translated_name(name, true, false);
      out += name;
      out += "'s ";
    }
  }
  const materialst *material = decode_material(world, t, index);
  if (!material) {
    out += "unknown material";
    return;
  }
  if (!material->prefix.empty()) {
    out += material->prefix;
    out += ' ';
  }
  out += material->state_adj[MATERIAL_STATE_SOLID];
}

}  // namespace

constructionst *construction_new() { return new constructionst(); }

constructionst *find_construction_at(const worldst &world, int16_t x, int16_t y, int16_t z, int32_t first, int32_t last)
{
  int32_t at = find_index(world, x, y, z, first, last);
  return at < 0 ? nullptr : world.constructions[at];
}

constructionst *get_construction(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return find_construction_at(world, x, y, z, 0, (int32_t)world.constructions.size() - 1);
}

void add_construction(worldst &world, constructionst *record)
{
  auto &list = world.constructions;
  // Records arriving in ascending order are appended without a search. One at the same position as
  // the last entry is not appended here but goes through the sorted insertion.
  if (list.empty() || compare(*list.back(), record->x, record->y, record->z) < 0) {
    list.push_back(record);
    return;
  }
  insert_construction_sorted(world, record, 0, (int32_t)list.size() - 1);
}

void insert_construction_sorted(worldst &world, constructionst *record, int32_t first, int32_t last)
{
  auto &list = world.constructions;
  if (first < 0) first = 0;
  if (last >= (int32_t)list.size()) last = (int32_t)list.size() - 1;
  // Equal positions go after the listed one.
  while (first <= last) {
    // The loop leaves first at the earliest entry that sorts after the record. Inserting x = 3
    // into 1, 3, 5 goes mid 1 (equal, first = 2), then mid 2 (greater, last = 1), so it lands at
    // index 2. With a partial range the caller must know that the record belongs inside it.
    int32_t mid = (first + last) >> 1;
    if (compare(*list[mid], record->x, record->y, record->z) > 0) last = mid - 1;
    else first = mid + 1;
  }
  list.insert(list.begin() + first, record);
}

void remove_construction_at(worldst &world, int16_t x, int16_t y, int16_t z, int32_t first, int32_t last)
{
  int32_t at = find_index(world, x, y, z, first, last);
  if (at < 0) return;
  // The record is freed before its slot is erased, as the list holds plain pointers.
  delete world.constructions[at];
  world.constructions.erase(world.constructions.begin() + at);
}

void remove_construction(worldst &world, int16_t x, int16_t y, int16_t z)
{
  remove_construction_at(world, x, y, z, 0, (int32_t)world.constructions.size() - 1);
}

bool make_floor_on_constructed_wall(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  uint16_t below = world.get_tiletype(x, y, z - 1);
  bool wall_below = below == TILETYPE_CONSTRUCTED_PILLAR || (tiletype_is_wall(below) && tiletype_is_construction(below));
  const constructionst *under = wall_below ? get_construction(world, x, y, z - 1) : nullptr;
  // Both conditions are settled before anything is written, so a refusal leaves the map and the
  // list untouched.
  if (!block || !under) return false;
  constructionst *record = construction_new();
  record->x = x;
  record->y = y;
  record->z = z;
  record->item_type = under->item_type;
  record->item_subtype = under->item_subtype;
  record->mat_type = under->mat_type;
  record->mat_index = under->mat_index;
  // The flags are set afresh, not copied from the wall, so the floor does not inherit its
  // reinforcement.
  record->flags = CONSTRUCTION_TOP_OF_BELOW;
  uint16_t &tile = block->tiletype[x & 15][y & 15];
  // The old type must be read before the tile is overwritten below.
  record->previous_tiletype = (int16_t)tile;
  // Insertion accepts equal positions, so without this removal the tile would end up with two
  // records.
  remove_construction(world, x, y, z);
  add_construction(world, record);
  tile = TILETYPE_CONSTRUCTED_FLOOR_TOP;
  return true;
}

void get_construction_name(worldst &world, int16_t x, int16_t y, int16_t z, std::string &out)
{
  const constructionst *c = get_construction(world, x, y, z);
  if (!c) return;
  // The name is built apart from out, so capitalizing does not touch text the caller already had
  // there.
  std::string text;
  if (c->item_type == ITEM_TYPE_BOULDER) text += "rough ";
  if (c->flags & CONSTRUCTION_REINFORCED) {
    // The reinforcement is named only when it differs: iron on granite blocks gives
    // "Iron-Reinforced Granite Block", granite on granite "Reinforced Granite Block".
    if (c->reinforcement_mat_type != c->mat_type || c->reinforcement_mat_index != c->mat_index) {
      append_material_name(world, c->reinforcement_mat_type, c->reinforcement_mat_index, text);
      text += "-";
    }
    text += "Reinforced ";
  }
  append_material_name(world, c->mat_type, c->mat_index, text);
  if (c->item_type == ITEM_TYPE_BLOCKS || c->item_type == ITEM_TYPE_BOULDER) text += " block";
  else if (c->item_type == ITEM_TYPE_WOOD) text += " log";
  capitalize_string_words(text);
  out += text;
}

bool constructionst::write(compressed_filest &file) const
{
  // The order and widths must match read. The chain stops at the first failed write.
  return file.write_int16(x) && file.write_int16(y) && file.write_int16(z) && file.write_int16(item_type) &&
         file.write_int16(item_subtype) && file.write_int16((int16_t)mat_type) && file.write_int32(mat_index) &&
         file.write_byte(flags) && file.write_int16(previous_tiletype) &&
         file.write_int16((int16_t)reinforcement_mat_type) && file.write_int32(reinforcement_mat_index);
}

bool constructionst::read(compressed_filest &file, int32_t version)
{
  if (!(file.read_int16(x) && file.read_int16(y) && file.read_int16(z) && file.read_int16(item_type) &&
        file.read_int16(item_subtype) && file.read_int16(mat_type) && file.read_int32(mat_index) &&
        file.read_byte(flags) && file.read_int16(previous_tiletype)))
    return false;
  // Older records end here, and both reinforcement fields keep the values the object had, which
  // are the "none" defaults on a new record.
  if (version < CONSTRUCTION_REINFORCEMENT_VERSION) return true;
  return file.read_int16(reinforcement_mat_type) && file.read_int32(reinforcement_mat_index);
}
