/*
 * Walks the save folders of both roots, reads the header at the start of each data file and builds
 * the lists that the title screen shows. One template, list_headers, serves games and exported
 * worlds; it differs only in the file name, the world marker check, the failure text and the
 * function that stores an entry. The title screen's methods then sort the lists, keep one save per
 * world in active_worlds and drop worlds that already have a save. The saves must be listed before
 * load_worlds runs, and active_worlds points into saves, so it must be rebuilt when that list
 * changes.
 */
#include "screens/save_listing.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/paths.h"
#include "core/version.h"
#include "persist/save_headers.h"
#include "screens/viewscreen_title.h"
#include "ui/modals.h"

namespace fs = std::filesystem;

namespace {

// Ends in a colon because list_headers adds the names of the failed folders below it, one a line.
constexpr const char *SAVE_FAILURE_MESSAGE =
    "Some savegame headers failed to load. This is likely due to save corruption. The following failed:";
constexpr const char *WORLD_FAILURE_MESSAGE =
    "Some region headers failed to load. This is likely due to save corruption. The following failed:";

// Where a new world entry goes: before the first entry that is greater by
// identity title, or equal to it with a greater timeline name.
void insert_world(std::vector<std::unique_ptr<region_headerst>> &worlds, std::unique_ptr<region_headerst> entry)
{
    // The reference stays good through the search, since entry gives up its object only at the
    // insert.
    const world_identityst &id = entry->identity;
    auto at = std::find_if(worlds.begin(), worlds.end(), [&id](const std::unique_ptr<region_headerst> &other) {
        const world_identityst &o = other->identity;
        return o.world_title > id.world_title ||
               (o.world_title == id.world_title && o.timeline_name > id.timeline_name);
    });
    // When nothing greater is found, the position is the end and the entry is appended.
    worlds.insert(at, std::move(entry));
}

// Reads the header of one folder's file; null when the folder is to be
// skipped, with `damaged` set when that is because the file could not be read
// (cut short, an absurd block length) rather than because it is of a version
// or kind the listing leaves out. A damaged compressed block raises an
// exception.
template <class Entry>
std::unique_ptr<Entry> read_folder_header(compressed_filest &file, bool world, bool &damaged)
{
    // Set before the first reads, so that a file too short for its two leading numbers counts as
    // damaged.
    damaged = true;
    int32_t file_version = 0, compressed = 0;
    if (!file.read_file_int32(file_version) || !file.read_file_int32(compressed))
        return nullptr;
    // The second number says whether what follows is compressed, so the flag must be set before
    // anything more is read.
    file.compressed = compressed != 0;
    damaged = false;
    // Both bounds are loadable versions. A file outside them is left out quietly, with damaged
    // already cleared.
    if (file_version > version || file_version < min_load_version)
        return nullptr;
    // A world file has one more number here. If it cannot be read the file is damaged; if it is
    // not 0 the folder is merely skipped. A save has no such number, and reading one would shift
    // the rest of its header.
    if (world) {
        int16_t marker = 0;
        damaged = !file.read_int16(marker);
        if (damaged || marker != 0)
            return nullptr;
    }
    auto entry = std::make_unique<Entry>();
    // A header that fails partway is thrown away with its entry, so no half-filled entry reaches a
    // list.
    damaged = !entry->read_file(file, file_version);
    if (damaged)
        return nullptr;
    return entry;
}

// The one file object is reused for every folder, so each successful open must be matched by the
// close at the end of the loop body.
template <class Entry, class Insert>
void list_headers(const char *file_name, bool world, const char *failure_message, Insert insert)
{
    compressed_filest file;
    file.use_save_buffers();
    file.set_threads(0);
    std::vector<std::string> failed;

    for (const root_pathst &root : path_roots_in_order(relative_pathst("save"))) {
        std::error_code ec;
        // A root without a save folder sets ec and gives no entries, and the walk goes on to the
        // next root. An error midway ends this root's walk but keeps what was found.
        for (fs::directory_iterator it(root.full_path, ec), end; !ec && it != end; it.increment(ec)) {
            // A separate error code, so that one entry whose type cannot be read does not end the
            // walk through ec.
            std::error_code type_ec;
            if (!it->is_directory(type_ec))
                continue;
            const fs::path data_file = it->path() / file_name;
            // A folder without the data file, or whose file does not open, is passed over without
            // being named as failed.
            if (!fs::is_regular_file(data_file, type_ec) || !file.open(data_file.string(), true))
                continue;
            const std::string folder_name = it->path().filename().string();
            // Any failure of one header, of whatever kind, fails only its folder.
            try {
                bool damaged = false;
                // A null entry with damaged still false is a version or kind that is not listed,
                // and neither branch runs.
                if (std::unique_ptr<Entry> entry = read_folder_header<Entry>(file, world, damaged)) {
                    entry->folder_name = folder_name;
                    entry->folder_path = it->path();
                    entry->portable = root.is_install_folder;
                    insert(std::move(entry));
                } else if (damaged) {
                    const std::string &why = file.error_text();
                    errorlog_write_string(data_file.string() + ": " +
                                          (why.empty() ? std::string("the header could not be read") : why));
                    failed.push_back(folder_name);
                }
            } catch (const std::exception &e) {
                const char *what = e.what();
                errorlog_write_string(what && *what ? what : "Unknown exception");
                failed.push_back(folder_name);
            } catch (...) {
                errorlog_write("Unknown exception");
                failed.push_back(folder_name);
            }
            // Reached after success, a skip or an exception alike, since the handlers above let
            // nothing out.
            file.close();
        }
    }

    if (failed.empty())
        return;
    // One window names every failed folder, one a line, in the order met.
    std::string message = failure_message;
    for (const std::string &name : failed)
        message += "\n" + name;
    warning_modal_ok(message, {});
}

} // namespace

void list_save_headers(std::vector<std::unique_ptr<save_game_headerst>> &saves)
{
    list_headers<save_game_headerst>("world.sav", false, SAVE_FAILURE_MESSAGE,
                                     [&saves](std::unique_ptr<save_game_headerst> e) { saves.push_back(std::move(e)); });
}

void list_world_headers(std::vector<std::unique_ptr<region_headerst>> &worlds)
{
    list_headers<region_headerst>("world.dat", true, WORLD_FAILURE_MESSAGE,
                                  [&worlds](std::unique_ptr<region_headerst> e) { insert_world(worlds, std::move(e)); });
}

// ---- the title screen's lists ------------------------------------------------

namespace {

// Any key other than the world name sorts by folder name. The comparison is plain string order, so
// capital letters come before small ones.
template <class Entry>
void sort_entries(std::vector<std::unique_ptr<Entry>> &list, uint8_t key, bool descending)
{
    auto less = [key](const std::unique_ptr<Entry> &a, const std::unique_ptr<Entry> &b) {
        return key == TITLE_SORT_WORLD_NAME ? a->world_name < b->world_name : a->folder_name < b->folder_name;
    };
    // Sorting through reverse iterators puts the smallest entry last, which gives descending order
    // with the same comparison.
    if (descending)
        std::sort(list.rbegin(), list.rend(), less);
    else
        std::sort(list.begin(), list.end(), less);
}

} // namespace

// Choosing the current key again turns the direction round; choosing another key keeps the
// direction. After a descending sort by name, a first sort by folder is descending too.
void viewscreen_titlest::sort_save_lists(uint8_t key)
{
    if (key == sort_key)
        sort_descending = !sort_descending;
    if (key == TITLE_SORT_WORLD_NAME || key == TITLE_SORT_FOLDER) {
        sort_entries(worlds, key, sort_descending);
        sort_entries(saves, key, sort_descending);
    }
    sort_key = key;
    // The order of active_worlds follows that of saves, so it is rebuilt after each sort.
    rebuild_active_worlds();
}

// Keeps the first save of each world, in list order: saves of worlds A, B, A give two entries, the
// first A and B. The pointers are borrowed; saves owns the entries.
void viewscreen_titlest::rebuild_active_worlds()
{
    active_worlds.clear();
    for (const std::unique_ptr<save_game_headerst> &save : saves) {
        const bool known = std::any_of(active_worlds.begin(), active_worlds.end(), [&save](save_game_headerst *a) {
            return a->identity.same_world(save->identity);
        });
        if (!known)
            active_worlds.push_back(save.get());
    }
}

void viewscreen_titlest::load_worlds()
{
    worlds.clear();
    list_world_headers(worlds);
    // Going from the back, an erase moves only entries that were already checked.
    for (size_t i = worlds.size(); i-- > 0;) {
        const std::string &folder = worlds[i]->folder_name;
        // Only the folder name is compared, so a save in one root also hides a world of that
        // folder name in the other.
        const bool has_save = std::any_of(saves.begin(), saves.end(), [&folder](const auto &save) {
            return save->folder_name == folder;
        });
        if (has_save)
            worlds.erase(worlds.begin() + std::ptrdiff_t(i));
    }
}
