// The map block's save record, and the burrow masks it carries.

#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "keepstead/plotinfo_records.h"
#include "world/block_square_events.h"
#include "world/map_block.h"

// The order and width of the fields here are the save format, and read() takes them back in the
// same sequence, so a change in one needs the same change in the other. The first failed write
// ends the record with false, leaving what was already written in the file.
bool map_blockst::write(compressed_filest &file, bool world_form) const
{
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      if (!(file.write_int16((int16_t)tiletype[x][y]) && file.write_uint32(designation[x][y]) &&
            file.write_uint32(occupancy[x][y]) && file.write_byte(fog_of_war[x][y]) &&
            file.write_int16((int16_t)tile_word[x][y])))
        return false;
    }
  }
  // Nothing in the record says whether this part is present, so the reader must be called with the
  // same world_form as the writer.
  if (world_form) {
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 16; ++y) {
        if (!(file.write_int16((int16_t)ambient_temperature[x][y]) && file.write_int16((int16_t)temperature[x][y]) &&
              file.write_int16((int16_t)further_word[x][y]) && file.write_int16((int16_t)liquid_current[x][y])))
          return false;
      }
    }
  }
  if (!file.write_uint32(flags)) return false;
  for (int8_t offset : biome_offsets)
    if (!file.write_byte((uint8_t)offset)) return false;
  if (!file.write_int16((int16_t)block_events.size())) return false;
  // The type goes ahead of the event's own data so that the load can create the right kind of
  // event before filling it.
  for (const block_square_eventst *event : block_events)
    if (!file.write_int16(event->get_type()) || !event->write(file)) return false;
  if (!(file.write_int32(local_feature) && file.write_int32(global_feature) &&
        file.write_int32(global_feature_layer) && file.write_int32(saved_value_2)))
    return false;
  if (!file.write_int32((int32_t)block_burrows.size())) return false;
  for (const block_burrowst *burrow : block_burrows) {
    if (!file.write_int32(burrow->id)) return false;
    for (uint16_t row : burrow->rows)
      if (!file.write_int16((int16_t)row)) return false;
  }
  return file.write_int32(edge_value);
}

// Fills the block in place. A false return can leave it partly loaded, with some fields new and
// others still old.
bool map_blockst::read(compressed_filest &file, int32_t version, bool world_form)
{
  for (int x = 0; x < 16; ++x) {
    for (int y = 0; y < 16; ++y) {
      if (!(file.read_int16(tiletype[x][y]) && file.read_int32(designation[x][y]) &&
            file.read_int32(occupancy[x][y]) && file.read_byte(fog_of_war[x][y]) && file.read_int16(tile_word[x][y])))
        return false;
    }
  }
  if (world_form) {
    for (int x = 0; x < 16; ++x) {
      for (int y = 0; y < 16; ++y) {
        if (!(file.read_int16(ambient_temperature[x][y]) && file.read_int16(temperature[x][y]) &&
              file.read_int16(further_word[x][y]) && file.read_int16(liquid_current[x][y])))
          return false;
      }
    }
  }
  if (!file.read_int32(flags)) return false;
  for (int8_t &offset : biome_offsets)
    if (!file.read_byte(offset)) return false;

  int16_t event_count;
  if (!file.read_int16(event_count)) return false;
  // Zero is a valid count; a negative one can only come from a damaged record and is refused
  // before the old events are freed.
  if (event_count < 0) return file.fail_damaged("square event count " + std::to_string(event_count) + " out of range");
  // Events the block held before are its own: freed, not dropped.
  for (block_square_eventst *event : block_events) delete event;
  block_events.clear();
  block_events.reserve((size_t)event_count);
  for (int16_t i = 0; i < event_count; ++i) {
    block_square_eventst *event = block_square_event_new_from_stream(file);
    if (!event) return false;
    // The event joins the list before its data is read, so if that read fails the block already
    // owns it and it isn't leaked.
    block_events.push_back(event);
    if (!event->read(file, version)) return false;
  }

  if (!(file.read_int32(local_feature) && file.read_int32(global_feature) &&
        file.read_int32(global_feature_layer) && file.read_int32(saved_value_2)))
    return false;

  int32_t burrow_count;
  if (!file.read_int32(burrow_count)) return false;
  if (burrow_count < 0) return file.fail_damaged("burrow record count " + std::to_string(burrow_count) + " out of range");
  // Like the events, burrow masks the block held before are replaced.
  clear_owned_pointer_list(block_burrows);
  for (int32_t i = 0; i < burrow_count; ++i) {
    auto *burrow = new block_burrowst();
    bool ok = file.read_int32(burrow->id);
    // After the first failure `ok` stays false and no further rows are read.
    for (uint16_t &row : burrow->rows) ok = ok && file.read_int16(row);
    if (!ok) {
      // Unlike an event, the mask isn't in the block's list yet, so it has to be freed here.
      delete burrow;
      return false;
    }
    // In the written order: the first mask in the list decides what the map
    // view shows for a tile, so a load must not turn the list round.
    block_burrows.push_back(burrow);
  }
  return file.read_int32(edge_value);
}

namespace {

// A mask has one 16-bit word per y, in which bit x stands for the tile at x.
bool mask_empty(const block_burrowst &b)
{
  for (uint16_t row : b.rows)
    if (row) return false;
  return true;
}

block_burrowst *find_burrow_record(const std::vector<block_burrowst *> &list, int32_t id)
{
  for (block_burrowst *b : list)
    if (b->id == id) return b;
  return nullptr;
}

burrowst *find_burrow(std::vector<burrowst *> &burrows, int32_t id)
{
  int32_t at = id_vector_search(burrows, id);
  return at < 0 ? nullptr : burrows[at];
}

}  // namespace

// Membership is kept on two sides: the block's tile mask, and the burrow's list of the blocks it
// reaches into. The burrow gets an entry when the block gains its first tile, not for each tile. x
// and y must be 0 to 15.
void map_blockst::add_tile_to_burrow(std::vector<burrowst *> &burrows, int32_t burrow_id, int16_t x, int16_t y)
{
  // The three coordinate vectors run in parallel, so an entry is pushed to all of them at once.
  // Positions count blocks of 16 tiles, three to a region step: region_x 10 and map_pos.x 32 give
  // 30 + 2 = 32. If no burrow has the id, only the mask is kept.
  auto enter_block = [&]() {
    if (burrowst *burrow = find_burrow(burrows, burrow_id)) {
      burrow->block_x.push_back(world.region_x * 3 + map_pos.x / 16);
      burrow->block_y.push_back(world.region_y * 3 + map_pos.y / 16);
      burrow->block_z.push_back(map_pos.z + world.region_z);
    }
  };
  block_burrowst *record = find_burrow_record(block_burrows, burrow_id);
  if (!record) {
    record = new block_burrowst();
    record->id = burrow_id;
    // A new mask goes to the front, where it takes precedence in what the map view shows.
    block_burrows.insert(block_burrows.begin(), record);
    enter_block();
  } else if (mask_empty(*record)) {
    enter_block();
  }
  record->rows[y] |= (uint16_t)(1u << x);
}

bool map_blockst::tile_in_burrow(int32_t burrow_id, int16_t x, int16_t y) const
{
  // Outside the block the answer is no; the check also keeps the row index and the shift in range.
  if (x < 0 || x > 15 || y < 0 || y > 15) return false;
  for (const block_burrowst *record : block_burrows)
    if (record->id == burrow_id) return (record->rows[y] >> x) & 1;
  return false;
}

// Undoes add_tile_to_burrow: clears the tile's bit, and once the mask is empty drops both the
// burrow's entry for this block and the mask itself.
void map_blockst::remove_tile_from_burrow(std::vector<burrowst *> &burrows, int32_t burrow_id, int16_t x, int16_t y)
{
  block_burrowst *record = find_burrow_record(block_burrows, burrow_id);
  if (!record) return;
  // For x = 3 the bit is 0x0008, so a row of 0x000C becomes 0x0004. Clearing a bit that isn't set
  // changes nothing.
  record->rows[y] &= (uint16_t)~(1u << x);
  if (!mask_empty(*record)) return;
  if (burrowst *burrow = find_burrow(burrows, burrow_id)) {
    // Must be worked out exactly as in add_tile_to_burrow, or the entry made there won't be found.
    int32_t bx = world.region_x * 3 + map_pos.x / 16, by = world.region_y * 3 + map_pos.y / 16,
            bz = map_pos.z + world.region_z;
    for (size_t i = 0; i < burrow->block_x.size() && i < burrow->block_y.size() && i < burrow->block_z.size(); ++i) {
      if (burrow->block_x[i] == bx && burrow->block_y[i] == by && burrow->block_z[i] == bz) {
        // The same index is erased from all three vectors so that the remaining entries still line
        // up. The loop ends at once, since the later entries have moved down.
        burrow->block_x.erase(burrow->block_x.begin() + (ptrdiff_t)i);
        burrow->block_y.erase(burrow->block_y.begin() + (ptrdiff_t)i);
        burrow->block_z.erase(burrow->block_z.begin() + (ptrdiff_t)i);
        break;
      }
    }
  }
  // The mask goes even if no burrow with the id was found. It leaves the list before it is freed,
  // so the list holds no dangling pointer.
  remove_pointer_from_vector(record, block_burrows);
  delete record;
}
