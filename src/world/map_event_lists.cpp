/*
 * Looks after the world's lists of heap-allocated records tied to map positions: it frees single
 * records, moves them with the map, drops those that no longer lie on it and empties the lists.
 * Culling judges the stored coordinates against the current map, so a shift has to be done before
 * it. The shared helpers take a record out of its list before deleting it. The rest creates
 * records and saves or loads them field by field, where each read must follow the order of its
 * write.
 */
#include "world/map_event_lists.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "world/constructions.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Takes the record out of its list (searching from the back) and frees it.
template <class T>
void remove_and_free(std::vector<T *> &list, T *record)
{
  if (!record) return;
  // A caller that frees the last record finds it on the first step, and the erase has nothing to
  // move.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] == record) {
      list.erase(list.begin() + (ptrdiff_t)i);
      break;
    }
  }
  // Runs even when the search found nothing, so a record missing from the list is freed as well.
  delete record;
}

// An index outside the list, negative ones included, is ignored. Later records move down by one,
// so a caller looping over indices has to run from the back.
template <class T>
void free_at_index(std::vector<T *> &list, int32_t index)
{
  if (index < 0 || index >= (int32_t)list.size()) return;
  T *record = list[index];
  list.erase(list.begin() + index);
  delete record;
}

bool position_in_map(const worldst &world, int32_t x, int32_t y, int32_t z)
{
  // The block lookup takes 16-bit coordinates. Without this test 65541 would wrap to 5 and could
  // pass for a tile on the map.
  if (x < -32768 || x > 32767 || y < -32768 || y > 32767 || z < -32768 || z > 32767) return false;
  // A position within the map's bounds whose block slot is null counts as outside too.
  return world.get_map_block((int16_t)x, (int16_t)y, (int16_t)z) != nullptr;
}

bool pos_in_map(const worldst &world, const map_posst &pos) { return position_in_map(world, pos.x, pos.y, pos.z); }

bool column_in_map(const worldst &world, int32_t x, int32_t y)
{
  if (x < 0 || y < 0 || x >= world.map_size_x || y >= world.map_size_y || world.column_index.empty()) return false;
  // Columns cover 16 x 16 tiles and are stored with y running fastest: with a block_count_y of 12,
  // tile (40, 20) lies in column (2, 1), which is entry 2 * 12 + 1 = 25.
  return world.column_index[(size_t)(x >> 4) * world.block_count_y + (size_t)(y >> 4)] != nullptr;
}

// Whether the first point of a record's coordinate lists lies on the map.
template <class T>
bool first_point_in_map(const worldst &world, const T &record)
{
  // A record without points counts as off the map, so the cull destroys it. Otherwise point 0
  // alone decides, and later points may lie outside.
  if (record.x.empty() || record.y.empty() || record.z.empty()) return false;
  return position_in_map(world, record.x[0], record.y[0], record.z[0]);
}

void shift_pos(map_posst &pos, int16_t dx, int16_t dy, int16_t dz)
{
  pos.x += dx;
  pos.y += dy;
  pos.z += dz;
}

template <class T>
void shift_xyz(T &r, int16_t dx, int16_t dy, int16_t dz)
{
  r.x += dx;
  r.y += dy;
  r.z += dz;
}

// Each sum is stored back in 16 bits, so value and shift together must stay within -32768..32767.
void shift_values(std::vector<int16_t> &values, int16_t d)
{
  for (int16_t &v : values) v += d;
}

template <class T>
void shift_point_lists(T &r, int16_t dx, int16_t dy, int16_t dz)
{
  shift_values(r.x, dx);
  shift_values(r.y, dy);
  shift_values(r.z, dz);
}

// The lists in the order in which a whole-set destroy walks them.
template <class T, class Deleter>
void delete_all(std::vector<T *> &list, Deleter deleter)
{
  while (!list.empty()) deleter(list.back());
}

}  // namespace

// ---- Record destroys ----
void glowing_barrierst::destroy(worldst &world) { remove_and_free(world.glowing_barriers, this); }
// Like the other destroys here, this ends by deleting the object itself, so the caller must not
// touch the record afterwards.
void portal_landingst::destroy(worldst &world) { remove_and_free(world.portal_landings, this); }
void feature_hollowst::destroy(worldst &world) { remove_and_free(world.feature_hollows, this); }
void item_placementst::destroy(worldst &world) { remove_and_free(world.item_placements, this); }
void creature_placementst::destroy(worldst &world) { remove_and_free(world.creature_placements, this); }
// The list has a different name from the type: these records are in reveal_triggers, and the next
// two types are in tile_sets and extended_tile_sets.
void underworld_breachst::destroy(worldst &world) { remove_and_free(world.reveal_triggers, this); }
void treasure_pocketst::destroy(worldst &world) { remove_and_free(world.tile_sets, this); }
void horror_pocketst::destroy(worldst &world) { remove_and_free(world.extended_tile_sets, this); }
void tomb_triggerst::destroy(worldst &world)
{
  // The boxes belong to the trigger and have to go first, because the list that holds them is gone
  // once the record is deleted.
  clear_owned_pointer_list(boxes);
  remove_and_free(world.zone_box_records, this);
}

void delete_engraving(worldst &world, engravingst *engraving) { remove_and_free(world.engravings, engraving); }
// Goes straight to the record, where the pointer form above searches the list for it. The other
// pairs below divide the work in the same way.
void delete_engraving_at_index(worldst &world, int32_t index) { free_at_index(world.engravings, index); }
void delete_campfire(worldst &world, campfirest *campfire) { remove_and_free(world.campfires, campfire); }
void delete_campfire_at_index(worldst &world, int32_t index) { free_at_index(world.campfires, index); }
void delete_fire(worldst &world, firest *fire) { remove_and_free(world.fires, fire); }
void delete_fire_at_index(worldst &world, int32_t index) { free_at_index(world.fires, index); }
void delete_watched_water_tile_at_index(worldst &world, int32_t index)
{
  free_at_index(world.watched_water_tiles, index);
}

void delete_map_object(worldst &world, verminst *vermin)
{
  // Needed although remove_and_free tests for null itself, because the flags are read before that
  // call.
  if (!vermin) return;
  // A colony stands in two lists. It has to leave this one before the record is freed, or the list
  // would keep a pointer to freed memory.
  if (vermin->flags & VERMIN_FLAG_COLONY) remove_pointer_from_vector(vermin, world.vermin_colonies);
  remove_and_free(world.vermin, vermin);
}

// ---- Whole-set operations ----
void shift_map_event_lists(worldst &world, int16_t dx, int16_t dy, int16_t dz)
{
  // Each list handled here gets the same shift, so the records keep their places relative to one
  // another. Nothing is tested against the map; a record pushed off it stays until the next cull.
  for (glowing_barrierst *r : world.glowing_barriers) shift_pos(r->pos, dx, dy, dz);
  for (portal_landingst *r : world.portal_landings) shift_pos(r->pos, dx, dy, dz);
  for (feature_hollowst *r : world.feature_hollows) shift_point_lists(*r, dx, dy, dz);
  for (item_placementst *r : world.item_placements) shift_point_lists(*r, dx, dy, dz);
  for (creature_placementst *r : world.creature_placements) shift_point_lists(*r, dx, dy, dz);
  for (underworld_breachst *r : world.reveal_triggers) shift_point_lists(*r, dx, dy, dz);
  for (treasure_pocketst *r : world.tile_sets) shift_point_lists(*r, dx, dy, dz);
  for (horror_pocketst *r : world.extended_tile_sets) shift_point_lists(*r, dx, dy, dz);
  for (tomb_triggerst *r : world.zone_box_records) {
    shift_pos(r->pos, dx, dy, dz);
    for (zone_boxst *box : r->boxes) {
      // Both corners move by the same amount, so the box keeps its size.
      box->x1 += dx;
      box->x2 += dx;
      box->y1 += dy;
      box->y2 += dy;
      box->z1 += dz;
      box->z2 += dz;
    }
  }
  for (engravingst *r : world.engravings) shift_xyz(*r, dx, dy, dz);
  for (constructionst *r : world.constructions) shift_xyz(*r, dx, dy, dz);
  // Colonies also stand in this list, so a further pass over vermin_colonies would move them
  // twice.
  for (verminst *r : world.vermin) shift_xyz(*r, dx, dy, dz);
  for (watched_water_tilest *r : world.watched_water_tiles) shift_xyz(*r, dx, dy, dz);
  for (campfirest *r : world.campfires) shift_xyz(*r, dx, dy, dz);
  // A web has lists for x and y but a single z for all its points, so shift_point_lists does not
  // fit it.
  for (hidden_webst *r : world.webs) {
    shift_values(r->x, dx);
    shift_values(r->y, dy);
    r->z += dz;
  }
  for (firest *r : world.fires) shift_xyz(*r, dx, dy, dz);
  for (wave_sourcest *r : world.wave_sources) {
    shift_xyz(*r, dx, dy, dz);
    // The from and to lists hold no z, so dz reaches only the source's own position.
    shift_values(r->from_x, dx);
    shift_values(r->to_x, dx);
    shift_values(r->from_y, dy);
    shift_values(r->to_y, dy);
  }
  for (wavest *r : world.waves) {
    // Target and current position move together, which keeps the offset between them unchanged.
    r->target_x += dx;
    r->x += dx;
    r->target_y += dy;
    r->y += dy;
    r->z += dz;
  }
  for (marked_areast *r : world.marked_areas) {
    r->x1 += dx;
    r->x2 += dx;
    r->y1 += dy;
    r->y2 += dy;
    r->z += dz;
  }
}

void cull_map_event_lists(worldst &world)
{
  // This loop and the ones below run backwards because destroying entry i closes the gap behind
  // it. Only entries already visited move; running forwards, removing entry 2 would put entry 3 in
  // its place and the next step would pass over it.
  for (size_t i = world.glowing_barriers.size(); i-- > 0;)
    if (!pos_in_map(world, world.glowing_barriers[i]->pos)) world.glowing_barriers[i]->destroy(world);
  for (size_t i = world.portal_landings.size(); i-- > 0;)
    if (!pos_in_map(world, world.portal_landings[i]->pos)) world.portal_landings[i]->destroy(world);
  for (size_t i = world.feature_hollows.size(); i-- > 0;)
    if (!first_point_in_map(world, *world.feature_hollows[i])) world.feature_hollows[i]->destroy(world);
  for (size_t i = world.item_placements.size(); i-- > 0;)
    if (!first_point_in_map(world, *world.item_placements[i])) world.item_placements[i]->destroy(world);
  for (size_t i = world.creature_placements.size(); i-- > 0;)
    if (!first_point_in_map(world, *world.creature_placements[i])) world.creature_placements[i]->destroy(world);
  for (size_t i = world.reveal_triggers.size(); i-- > 0;)
    if (!first_point_in_map(world, *world.reveal_triggers[i])) world.reveal_triggers[i]->destroy(world);
  for (size_t i = world.tile_sets.size(); i-- > 0;)
    if (!first_point_in_map(world, *world.tile_sets[i])) world.tile_sets[i]->destroy(world);
  for (size_t i = world.extended_tile_sets.size(); i-- > 0;)
    if (!first_point_in_map(world, *world.extended_tile_sets[i])) world.extended_tile_sets[i]->destroy(world);
  // The trigger's own position decides; its boxes are not looked at.
  for (size_t i = world.zone_box_records.size(); i-- > 0;)
    if (!pos_in_map(world, world.zone_box_records[i]->pos)) world.zone_box_records[i]->destroy(world);
  for (size_t i = world.engravings.size(); i-- > 0;) {
    engravingst *r = world.engravings[i];
    if (!position_in_map(world, r->x, r->y, r->z)) delete_engraving_at_index(world, (int32_t)i);
  }
  for (size_t i = world.constructions.size(); i-- > 0;) {
    constructionst *r = world.constructions[i];
    if (!position_in_map(world, r->x, r->y, r->z)) {
      // The slot holds a freed pointer until the erase on the next line, which moves pointers
      // without following them.
      delete r;
      world.constructions.erase(world.constructions.begin() + (ptrdiff_t)i);
    }
  }
  for (size_t i = world.vermin.size(); i-- > 0;) {
    verminst *v = world.vermin[i];
    if (position_in_map(world, v->x, v->y, v->z)) continue;
    // The vermin go back to the population they came from.
    for (local_populationst *p : world.local_populations) {
      // The first population with an equal key takes the vermin back. Without a match the count
      // goes nowhere and the vermin is still deleted.
      if (!(p->key == v->population)) continue;
      // An unlimited count is a marker and must not be added to. The sum is made in 64 bits so
      // that it cannot overflow before the cap is applied: a count 3 below POPULATION_MAX that
      // gets 10 back ends at POPULATION_MAX.
      if (p->count != POPULATION_UNLIMITED) p->count = std::min<int64_t>((int64_t)p->count + v->count, POPULATION_MAX);
      break;
    }
    // Has to come after the loop, which still reads the key and count from v.
    delete_map_object(world, v);
  }
  for (size_t i = world.watched_water_tiles.size(); i-- > 0;) {
    watched_water_tilest *r = world.watched_water_tiles[i];
    if (!position_in_map(world, r->x, r->y, r->z)) delete_watched_water_tile_at_index(world, (int32_t)i);
  }
  for (size_t i = world.wave_sources.size(); i-- > 0;) {
    wave_sourcest *r = world.wave_sources[i];
    if (!position_in_map(world, r->x, r->y, r->z)) remove_and_free(world.wave_sources, r);
  }
  for (size_t i = world.waves.size(); i-- > 0;) {
    wavest *r = world.waves[i];
    // A wave is judged by its target, not by where it is now: one that is still off the map stays
    // as long as its target tile has a block.
    if (!position_in_map(world, r->target_x, r->target_y, r->z)) remove_and_free(world.waves, r);
  }
  for (size_t i = world.campfires.size(); i-- > 0;) {
    campfirest *r = world.campfires[i];
    if (!position_in_map(world, r->x, r->y, r->z)) delete_campfire_at_index(world, (int32_t)i);
  }
  for (size_t i = world.webs.size(); i-- > 0;) {
    hidden_webst *r = world.webs[i];
    bool outside = false;
    // A single point off the map removes the whole web, unlike the point-list records above, where
    // the first point decides. A web without points is kept.
    for (size_t k = 0; k < r->x.size() && k < r->y.size(); ++k)
      if (!position_in_map(world, r->x[k], r->y[k], r->z)) outside = true;
    if (outside) remove_and_free(world.webs, r);
  }
  for (size_t i = world.fires.size(); i-- > 0;) {
    firest *r = world.fires[i];
    if (!position_in_map(world, r->x, r->y, r->z)) delete_fire_at_index(world, (int32_t)i);
  }
  for (size_t i = world.marked_areas.size(); i-- > 0;) {
    marked_areast *r = world.marked_areas[i];
    // The first corner decides, so an area that reaches over the map's edge with its second corner
    // stays.
    if (!position_in_map(world, r->x1, r->y1, r->z)) remove_and_free(world.marked_areas, r);
  }
  for (size_t i = world.column_span_records.size(); i-- > 0;) {
    column_span_recordst *r = world.column_span_records[i];
    // These records are tested against the column index instead of the blocks, and their z_low and
    // z_high play no part.
    if (!column_in_map(world, r->x, r->y)) remove_and_free(world.column_span_records, r);
  }
}

void destroy_map_event_lists(worldst &world)
{
  // delete_all passes the last record until the list is empty, so each callback must take that
  // record out of the list; one that did not would make the loop run forever.
  delete_all(world.glowing_barriers, [&](glowing_barrierst *r) { r->destroy(world); });
  delete_all(world.portal_landings, [&](portal_landingst *r) { r->destroy(world); });
  delete_all(world.feature_hollows, [&](feature_hollowst *r) { r->destroy(world); });
  delete_all(world.item_placements, [&](item_placementst *r) { r->destroy(world); });
  delete_all(world.creature_placements, [&](creature_placementst *r) { r->destroy(world); });
  delete_all(world.reveal_triggers, [&](underworld_breachst *r) { r->destroy(world); });
  delete_all(world.tile_sets, [&](treasure_pocketst *r) { r->destroy(world); });
  delete_all(world.extended_tile_sets, [&](horror_pocketst *r) { r->destroy(world); });
  delete_all(world.zone_box_records, [&](tomb_triggerst *r) { r->destroy(world); });
  delete_all(world.engravings, [&](engravingst *r) { delete_engraving(world, r); });
  // Goes through delete_map_object so that colonies leave vermin_colonies as well.
  delete_all(world.vermin, [&](verminst *r) { delete_map_object(world, r); });
  // Whatever is still listed here did not leave with its vermin above; only the pointers are
  // dropped.
  world.vermin_colonies.clear();
  delete_all(world.watched_water_tiles, [&](watched_water_tilest *r) { remove_and_free(world.watched_water_tiles, r); });
  delete_all(world.campfires, [&](campfirest *r) { delete_campfire(world, r); });
  delete_all(world.webs, [&](hidden_webst *r) { remove_and_free(world.webs, r); });
  delete_all(world.fires, [&](firest *r) { delete_fire(world, r); });
  delete_all(world.wave_sources, [&](wave_sourcest *r) { remove_and_free(world.wave_sources, r); });
  delete_all(world.waves, [&](wavest *r) { remove_and_free(world.waves, r); });
  delete_all(world.marked_areas, [&](marked_areast *r) { remove_and_free(world.marked_areas, r); });
  delete_all(world.column_span_records, [&](column_span_recordst *r) { remove_and_free(world.column_span_records, r); });
  // Freed in one sweep without erasing, so the list holds dangling pointers until the clear and
  // must not be read in between.
  for (size_t i = world.constructions.size(); i-- > 0;) delete world.constructions[i];
  world.constructions.clear();
}

// ---- Saved records ----
bool wave_sourcest::write(compressed_filest &file) const
{
  // The chain stops at the first failed write, so false means that the record may be partly
  // written.
  return file.write_byte(countdown) && file.write_int16(x) && file.write_int16(y) && file.write_int16(z) &&
         file.write_short_vector(from_x) && file.write_short_vector(from_y) && file.write_short_vector(to_x) &&
         file.write_short_vector(to_y);
}

bool wave_sourcest::read(compressed_filest &file)
{
  // Fields are filled in as they are read. After a failure the ones before it already hold new
  // values, so the record should not be used.
  return file.read_byte(countdown) && file.read_int16(x) && file.read_int16(y) && file.read_int16(z) &&
         file.read_short_vector(from_x) && file.read_short_vector(from_y) && file.read_short_vector(to_x) &&
         file.read_short_vector(to_y);
}

bool marked_areast::write(compressed_filest &file) const
{
  return file.write_int16(x1) && file.write_int16(y1) && file.write_int16(x2) && file.write_int16(y2) &&
         file.write_int16(z);
}

bool column_span_recordst::write(compressed_filest &file) const
{
  // No count is written with the values. The reader fills as many as its own member holds, so
  // changing that number changes the record's format.
  for (int16_t v : values)
    if (!file.write_int16(v)) return false;
  return file.write_int32(value_a) && file.write_int32(value_b) && file.write_int16(value_c) && file.write_int16(x) &&
         file.write_int16(y) && file.write_int16(z_low) && file.write_int16(z_high);
}

bool column_span_recordst::read(compressed_filest &file)
{
  for (int16_t &v : values)
    if (!file.read_int16(v)) return false;
  return file.read_int32(value_a) && file.read_int32(value_b) && file.read_int16(value_c) && file.read_int16(x) &&
         file.read_int16(y) && file.read_int16(z_low) && file.read_int16(z_high);
}

// ---- Small list helpers ----
void register_water_tile(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  uint32_t d = block->designation[x & 15][y & 15];
  // Only water is registered: magma is turned away, and so is a tile whose depth bits are 0.
  if ((d & DESIG_MAGMA) || !(d & DESIG_LIQUID_DEPTH)) return;
  // Keeps the list to one entry per tile, so calling this again for the same tile changes nothing.
  for (const watched_water_tilest *w : world.watched_water_tiles)
    if (w->x == x && w->y == y && w->z == z) return;
  auto *w = new watched_water_tilest();
  w->x = x;
  w->y = y;
  w->z = z;
  // The list owns the record from here on; the delete and cull functions above free it.
  world.watched_water_tiles.push_back(w);
}

void remove_vermin_colony_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // The loop goes on after a hit, so several colonies on one tile are all removed. It runs
  // backwards because delete_map_object takes the colony out of this same list.
  for (size_t i = world.vermin_colonies.size(); i-- > 0;) {
    verminst *v = world.vermin_colonies[i];
    if (v->x != x || v->y != y || v->z != z) continue;
    // A colony that the vermin list lost is left where it is.
    if (std::find(world.vermin.begin(), world.vermin.end(), v) == world.vermin.end()) {
      errorlog_write_string("failed vermin colony deletion");
      continue;
    }
    delete_map_object(world, v);
  }
}

// Depth is left out although it is saved with the key: two keys that differ only in depth name the
// same population.
bool population_keyst::names_same_population(const population_keyst &other) const
{
  return square_x == other.square_x && square_y == other.square_y && feature_index == other.feature_index &&
         underground_region == other.underground_region && layer_id == other.layer_id &&
         population_index == other.population_index;
}

bool population_keyst::write_file(compressed_filest &file) const
{
  // The reader must take the same widths in the same order: three 16-bit values, three 32-bit
  // ones, then the 16-bit depth.
  return file.write_int16(square_x) && file.write_int16(square_y) && file.write_int16(feature_index) &&
         file.write_int32(underground_region) && file.write_int32(layer_id) && file.write_int32(population_index) &&
         file.write_int16(depth);
}

bool population_keyst::read_file(compressed_filest &file)
{
  return file.read_int16(square_x) && file.read_int16(square_y) && file.read_int16(feature_index) &&
         file.read_int32(underground_region) && file.read_int32(layer_id) && file.read_int32(population_index) &&
         file.read_int16(depth);
}

namespace {
// The list owns the new record. The returned pointer stays good while the list grows, since the
// vector moves only its pointers, and ends with the record's destroy.
template <typename T> T *append_new(std::vector<T *> &list)
{
  list.push_back(new T());
  return list.back();
}

// The three lists must be equally long, because read_points refuses a record in which they differ.
bool write_points(compressed_filest &file, const std::vector<int16_t> &x, const std::vector<int16_t> &y,
                  const std::vector<int16_t> &z)
{
  return file.write_short_vector(x) && file.write_short_vector(y) && file.write_short_vector(z);
}

// Point i is made of x[i], y[i] and z[i], so the lists have to match in length. With 3, 3 and 2
// values the result is false although each list was read, and the lists keep what they got.
bool read_points(compressed_filest &file, std::vector<int16_t> &x, std::vector<int16_t> &y, std::vector<int16_t> &z)
{
  return file.read_short_vector(x) && file.read_short_vector(y) && file.read_short_vector(z) &&
         x.size() == y.size() && x.size() == z.size();
}
}  // namespace

// The record starts without a position of its own choosing, so the caller has to fill it in before
// the next cull. One whose point lists are still empty would be destroyed there.
creature_placementst *new_creature_placement(worldst &world) { return append_new(world.creature_placements); }
item_placementst *new_item_placement(worldst &world) { return append_new(world.item_placements); }
portal_landingst *new_portal_landing(worldst &world) { return append_new(world.portal_landings); }
feature_hollowst *new_feature_hollow(worldst &world) { return append_new(world.feature_hollows); }

bool portal_landingst::write(compressed_filest &file) const
{
  return file.write_byte(active) && file.write_int32(value) && file.write_int_vector(building_ids) &&
         file.write_int16(pos.x) && file.write_int16(pos.y) && file.write_int16(pos.z);
}

// The position is taken as it was saved; whether it lies on the map is tested in
// cull_map_event_lists.
bool portal_landingst::read(compressed_filest &file)
{
  return file.read_byte(active) && file.read_int32(value) && file.read_int_vector(building_ids) &&
         file.read_int16(pos.x) && file.read_int16(pos.y) && file.read_int16(pos.z);
}

bool feature_hollowst::write(compressed_filest &file) const
{
  return file.write_byte(active) && file.write_int32(value) && write_points(file, x, y, z);
}

bool feature_hollowst::read(compressed_filest &file)
{
  // The points come last, so lists of unequal length fail the whole read after active and value
  // have been set.
  return file.read_byte(active) && file.read_int32(value) && read_points(file, x, y, z);
}

bool item_placementst::write(compressed_filest &file) const
{
  // The material index is 32 bits wide while the type numbers around it are 16, and the read has
  // to keep to that.
  return file.write_int32(value) && file.write_int16(item_type) && file.write_int16(item_subtype) &&
         file.write_int16(mat_type) && file.write_int32(mat_index) && file.write_byte(flag) &&
         write_points(file, x, y, z);
}

bool item_placementst::read(compressed_filest &file)
{
  return file.read_int32(value) && file.read_int16(item_type) && file.read_int16(item_subtype) &&
         file.read_int16(mat_type) && file.read_int32(mat_index) && file.read_byte(flag) && read_points(file, x, y, z);
}

bool creature_placementst::write(compressed_filest &file) const
{
  // Seven 32-bit values and a flag byte come before the points. The two spares hold their places
  // in the record, so leaving one out would displace everything after it.
  return file.write_int32(kind) && file.write_int32(race) && file.write_int32(caste) && file.write_int32(figure) &&
         file.write_int32(code) && file.write_int32(spare_a) && file.write_int32(spare_b) && file.write_byte(flag) &&
         write_points(file, x, y, z);
}

bool creature_placementst::read(compressed_filest &file)
{
  // The terms run from left to right and each consumes its part of the file. Reordering them would
  // change the format, even though the condition would look the same.
  return file.read_int32(kind) && file.read_int32(race) && file.read_int32(caste) && file.read_int32(figure) &&
         file.read_int32(code) && file.read_int32(spare_a) && file.read_int32(spare_b) && file.read_byte(flag) &&
         read_points(file, x, y, z);
}
