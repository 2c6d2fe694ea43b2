#include "units/unit_chunk_file.h"

#include <exception>
#include <filesystem>
#include <vector>

#include "core/compressed_file.h"
#include "core/crash_context.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/version.h"
#include "core/warning_window.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_load.h"
#include "units/unit.h"
#include "units/unit_store.h"
#include "world/world.h"
#include "world/world_records.h"

namespace {

// One line in the error log, and the same text in a warning window.
void report_failure(const std::string &line)
{
    errorlog_write_string(line);
    show_warning_window(line);
}

std::string error_text(const compressed_filest &file, const char *fallback)
{
    return file.failed() && !file.error_text().empty() ? file.error_text() : std::string(fallback);
}

// The lists of records being saved or loaded point only at records a save
// or load is working on; a chunk's records leave memory right after.
void clear_record_lists(worldst &world)
{
    world.units_saved.clear();
    world.items_saved.clear();
    world.items_saved_values.clear();
}

// Reads one occupied slot; false (with the stream's failure set or a thrown
// error) when the file is damaged. What was registered stays in the slot so
// that the caller can take it out again.
bool read_slot(compressed_filest &file, worldst &world, unit_chunkst::slotst &slot, int32_t version)
{
    world.units_saved.clear();
    int32_t unit_id = -1;
    if (!file.read_int32(unit_id)) return false;
    unitst *unit = unit_pool_take_slot();
    unit->id = unit_id;
    // A unit already in play under that id keeps its place in the id list.
    id_vector_insert(unit, world.units_all);
    world.units_saved.push_back(unit);
    slot.unit = unit;

    world.items_saved.clear();
    world.items_saved_values.clear();
    int32_t count = 0;
    if (!file.read_record_count(count, "unit chunk item")) return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t item_id = -1;
        if (!file.read_int32(item_id)) return false;
        itemst *item = load_item_by_type(file);
        if (!item) return false;
        item->id = item_id;
        id_vector_insert(item, world.items.all_items);
        world.items_saved.push_back(item);
        world.items_saved_values.push_back(-1);
        slot.items.push_back(item);
    }
    // Every item exists before any record is read, so that the records can
    // name each other and the unit can name what it carries.
    for (itemst *item : world.items_saved)
        if (!item->read_file(file, version) || file.failed()) return false;
    return unit->read_file(file, version, false) && !file.failed();
}

}  // namespace

std::string unit_chunk_file_name(int32_t id)
{
    return "unit-" + std::to_string(id) + ".dat";
}

unit_chunkst *new_unit_chunk(worldst &world)
{
    auto *chunk = new unit_chunkst();
    world.unit_chunks.push_back(chunk);
    return chunk;
}

bool write_unit_chunk_file(worldst &world, const unit_chunkst &chunk)
{
    const std::string relative = "save/current/" + unit_chunk_file_name(chunk.id);
    compressed_filest file;
    file.use_save_buffers();
    std::string error;
    try {
        create_folder(relative_pathst("save/current"));
        const std::filesystem::path path = path_preferred(relative_pathst(relative));
        if (!file.open(path.string(), false)) {
            error = "Error saving file: cannot open the file";
        } else {
            const bool compressed = init.media_flags.is_set(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
            file.write_file_int32(CURRENT_SAVE_VERSION);
            file.write_file_int32(compressed ? 1 : 0);
            file.compressed = compressed;
            file.write_int32(chunk.id);
            for (const unit_chunkst::slotst &slot : chunk.slots) {
                if (!slot.unit) {
                    file.write_byte(0);
                    continue;
                }
                clear_record_lists(world);
                world.units_saved.push_back(slot.unit);
                file.write_byte(1);
                file.write_int32(slot.unit->id);
                file.write_int32(int32_t(slot.items.size()));
                for (itemst *item : slot.items) {
                    file.write_int32(item->id);
                    file.write_int32(int32_t(item->get_type()));
                    world.items_saved.push_back(item);
                    world.items_saved_values.push_back(-1);
                }
                for (const itemst *item : slot.items) item->write_file(file);
                slot.unit->write_file(file, false);
            }
            if (file.failed()) error = file.error_text();
        }
    } catch (const std::exception &e) {
        error = e.what();
        if (error.empty()) error = "Unknown exception";
    } catch (...) {
        error = "Unknown exception";
    }
    clear_record_lists(world);
    if (file.is_open()) {
        file.flush();
        const bool closed = file.close();
        if (error.empty() && !closed) error = "Error saving file: the file could not be completed";
    }
    if (!error.empty()) {
        report_failure(error + " while saving unit chunk file " + relative);
        return false;
    }
    return true;
}

unit_chunkst *read_unit_chunk_file(worldst &world, int32_t id, bool report, const std::string &save_folder)
{
    crash_context_guard phase(crash_phase::loading_unit_chunk);
    const std::string name = unit_chunk_file_name(id);
    const std::filesystem::path first = std::filesystem::path("save/current") / name;
    // Without a save being played there is no second place to look.
    const std::filesystem::path second =
        save_folder.empty() ? first : std::filesystem::path("save") / save_folder / name;

    compressed_filest file;
    file.use_save_buffers();
    bool opened = false;
    for (const std::filesystem::path &candidate : {first, second}) {
        resolved_pathst resolved = path_resolve_existing(relative_pathst(candidate));
        if (resolved.found && file.open(resolved.full_path.string(), true)) {
            opened = true;
            break;
        }
    }
    if (!opened) {
        if (report) errorlog_write_string("Expected unit file missing or corrupted: " + second.generic_string());
        return nullptr;
    }

    int32_t version = 0, compressed = 0;
    if (!file.read_file_int32(version) || !file.read_file_int32(compressed)) {
        file.close();
        if (report) errorlog_write_string("Expected unit file missing or corrupted: " + second.generic_string());
        return nullptr;
    }
    if (version > CURRENT_SAVE_VERSION) {
        file.close();
        if (report) errorlog_write_string("Outdated unit file ignored: " + second.generic_string());
        return nullptr;
    }
    file.compressed = compressed != 0;

    unit_chunkst *chunk = new_unit_chunk(world);
    std::string error;
    int32_t slot = -1;
    try {
        // The id in the file is taken as it stands.
        if (!file.read_int32(chunk->id)) {
            error = error_text(file, "Error loading file: the file is too short");
        } else {
            world.units_all.reserve(world.units_all.size() + UNIT_CHUNK_SLOTS);
            unit_poolst &pool = unit_pool();
            const int64_t in_use = pool.total_records - int64_t(pool.free_slots.size());
            unit_pool_reserve(in_use + UNIT_CHUNK_SLOTS);
            for (slot = 0; slot < UNIT_CHUNK_SLOTS; ++slot) {
                uint8_t present = 0;
                if (!file.read_byte(present)) {
                    error = error_text(file, "Error loading file: the file is too short");
                    break;
                }
                if (!present) continue;
                if (!read_slot(file, world, chunk->slots[slot], version)) {
                    error = error_text(file, "Error loading file: damaged unit record");
                    break;
                }
            }
        }
    } catch (const std::exception &e) {
        error = e.what();
        if (error.empty()) error = "Unknown exception";
    } catch (...) {
        error = "Unknown exception";
    }
    file.close();
    clear_record_lists(world);
    if (!error.empty()) {
        // A half-read unit or item is never handed out; nothing of it is
        // linked to anything else yet, so it leaves without undoing links.
        if (slot >= 0 && slot < UNIT_CHUNK_SLOTS) discard_unit_chunk_slot(world, *chunk, int16_t(slot));
        report_failure(error + " while loading unit chunk file " + name);
    }
    return chunk;
}

void discard_unit_chunk_slot(worldst &world, unit_chunkst &chunk, int16_t slot)
{
    if (slot < 0 || slot >= UNIT_CHUNK_SLOTS) return;
    unit_chunkst::slotst &entry = chunk.slots[slot];
    for (itemst *item : entry.items) {
        // Its links lead only to what leaves with it.
        item->flags |= ITEM_FLAG_UNLISTED;
        world.items.pending_deletion.insert(item);
        item->destroy();
    }
    entry.items.clear();
    if (entry.unit) {
        entry.unit->flags2 |= UNIT_FLAGS2_LEFT_WORLD_LISTS;
        unit_pool_release_unit(entry.unit);
        entry.unit = nullptr;
    }
}
