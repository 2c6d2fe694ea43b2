#pragma once
// The side files of offloaded units: save/current/unit-<n>.dat holds one unit
// chunk (up to 100 units, each with the items it carries). Making a chunk,
// writing it, reading it back (looked for in save/current, then in the folder
// of the save being played) and discarding a slot's contents.

#include <cstdint>
#include <string>

struct unit_chunkst;
struct worldst;

// "unit-<id>.dat".
std::string unit_chunk_file_name(int32_t id);

// An empty chunk, entered in the world's list of unit chunks, which owns it
// (worldst::delete_unit_chunk frees it). The caller sets the id.
unit_chunkst *new_unit_chunk(worldst &world);

// Writes the chunk to save/current/unit-<id>.dat. While a slot is written the
// world's lists of units and items being saved hold exactly that slot's unit
// and items. A failure goes to the error log and a warning window; false then.
bool write_unit_chunk_file(worldst &world, const unit_chunkst &chunk);

// Reads chunk `id` and returns it, entered in the world's chunk list, with
// its units and items registered in the world's id lists; null when no
// readable file exists (written to the error log when `report` is set) or the
// file comes from a newer program. A file damaged part way gives the chunk as
// far as it was read whole: the damaged slot and those after it stay empty,
// and the error goes to the error log and a warning window. `save_folder` is
// the folder of the save being played (empty when there is none).
unit_chunkst *read_unit_chunk_file(worldst &world, int32_t id, bool report,
                                   const std::string &save_folder = std::string());

// Destroys the items and the unit of the slot (0-99) and leaves it empty.
void discard_unit_chunk_slot(worldst &world, unit_chunkst &chunk, int16_t slot);
