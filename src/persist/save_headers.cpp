/*
 * Reads and writes the headers of world.sav and world.dat, both of which end in a
 * world_identityst. Fields are stored without tags, so each read_file must mirror its write_file
 * in order and width. Files older than WORLD_IDENTITY_VERSION have no identity, and one is built
 * from the world's name instead.
 */
#include "persist/save_headers.h"

#include <algorithm>
#include <iterator>

#include "core/compressed_file.h"
#include "history/language.h"

// The year, the game counters, the extra text and the kind are left out, so files of one world
// still match when these differ.
bool world_identityst::same_world(const world_identityst &other) const
{
    return world_id == other.world_id && world_stamp == other.world_stamp && world_title == other.world_title &&
           timeline_name == other.timeline_name;
}

// The chain stops at the first failed read, leaving the later fields with their former values; on
// false the identity is only partly filled.
bool world_identityst::read_file(compressed_filest &file)
{
    return file.read_int32(world_id) && file.read_int32(world_stamp) && file.read_string(world_title) &&
           file.read_string(timeline_name) && file.read_int32(year) && file.read_int32(year_tick) &&
           file.read_int32(keepstead_games) && file.read_int32(adventure_games) && file.read_string(extra_text) &&
           file.read_int32(kind);
}

bool world_identityst::write_file(compressed_filest &file) const
{
    return file.write_int32(world_id) && file.write_int32(world_stamp) && file.write_string(world_title) &&
           file.write_string(timeline_name) && file.write_int32(year) && file.write_int32(year_tick) &&
           file.write_int32(keepstead_games) && file.write_int32(adventure_games) && file.write_string(extra_text) &&
           file.write_int32(kind);
}

// Multiplies one factor per byte, its signed value plus 256 times its index, so the order of
// letters counts. "AB" gives 65 * (66 + 256) = 20930. The int8_t cast gives the same id whether
// char is signed or not, and the unsigned product wraps without undefined behaviour.
int32_t world_id_from_name(const std::string &world_name)
{
    if (world_name.empty())
        return 0;
    uint32_t id = 1;
    for (size_t i = 0; i < world_name.size(); ++i) {
        const int32_t factor = int32_t(int8_t(world_name[i])) + int32_t(256 * i);
        id *= uint32_t(factor);
    }
    return int32_t(id);
}

// ---- world.sav ---------------------------------------------------------------

save_game_headerst::save_game_headerst() { std::fill(std::begin(last_ids), std::end(last_ids), -1); }

bool save_game_headerst::read_file(compressed_filest &file, int32_t file_version)
{
    for (int32_t &id : last_ids)
        if (!file.read_int32(id))
            return false;
    if (!file.read_int16(game_type) || !file.read_string(game_title) || !file.read_string(world_name) ||
        !file.read_int32(year))
        return false;
    if (file_version >= WORLD_IDENTITY_VERSION)
        return identity.read_file(file);

    // Starting from a fresh identity keeps values of an earlier read out. Its year of -1 differs
    // from the header's own year, which was read above and goes into the extra text.
    identity = world_identityst();
    identity.world_id = world_id_from_name(world_name);
    identity.world_title = world_name;
    identity.extra_text = game_title + ", " + std::to_string(year);
    identity.kind = WORLD_FILE_MANUAL_SAVE;
    identity.year = -1;
    return true;
}

// Takes no version, since the identity is always written; the file must therefore carry a version
// of at least WORLD_IDENTITY_VERSION.
bool save_game_headerst::write_file(compressed_filest &file) const
{
    for (int32_t id : last_ids)
        if (!file.write_int32(id))
            return false;
    return file.write_int16(game_type) && file.write_string(game_title) && file.write_string(world_name) &&
           file.write_int32(year) && identity.write_file(file);
}

// ---- world.dat ---------------------------------------------------------------

region_headerst::region_headerst() { std::fill(std::begin(last_ids), std::end(last_ids), -1); }

bool region_headerst::read_file(compressed_filest &file, int32_t file_version)
{
    for (int32_t &id : last_ids)
        if (!file.read_int32(id))
            return false;
    // Clears the record first so that nothing from a previous read survives in it.
    namest_clear(world_name_record);
    if (!world_name_record.read_file(file))
        return false;
    if (!file.read_data(world_flags, REGION_WORLD_FLAG_BYTES) || !file.read_string(world_name))
        return false;
    if (file_version >= WORLD_IDENTITY_VERSION)
        return identity.read_file(file);

    identity = world_identityst();
    identity.world_id = world_id_from_name(world_name);
    identity.world_title = world_name;
    identity.kind = WORLD_FILE_EXPORTED_WORLD;
    identity.year = -1;
    return true;
}

bool region_headerst::write_file(compressed_filest &file) const
{
    for (int32_t id : last_ids)
        if (!file.write_int32(id))
            return false;
    // The result of writing the name is not used here, so the stream's failure state is checked
    // before going on.
    world_name_record.write_file(file);
    return !file.failed() && file.write_data(world_flags, REGION_WORLD_FLAG_BYTES) &&
           file.write_string(world_name) && identity.write_file(file);
}
