/*
 * Replaces a save folder by building the new content beside it and renaming it into place.
 * sync_save_folder fills the temporary folder from the world's previous save folder and then from
 * the working folder, deletes the old destination and renames. Afterwards it merges in files from
 * the other path root and deletes files of sites that should have none. It also updates
 * world.current_save, from which the next call takes its side files.
 */
#include "persist/save/folder_sync.h"

#include <fstream>
#include <system_error>

#include "core/errorlog.h"
#include "core/paths.h"
#include "history/world_site.h"
#include "persist/current_save.h"
#include "persist/save_folders.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace fs = std::filesystem;

namespace {

bool is_side_file(const fs::path &file)
{
    // The main world.dat is left out because the working folder supplies the world file itself.
    return file.extension() == ".dat" && file.filename() != "world.dat";
}

// Deletes the folder with everything in it, retrying while the system still
// reports it as not empty or in use; a missing folder is no error.
std::error_code remove_folder_tree(const fs::path &folder)
{
    std::error_code ec;
    // The link itself is tested rather than what it points to, so a dangling link still counts as
    // present and gets removed.
    if (!fs::exists(fs::symlink_status(folder, ec))) return {};
    for (int attempt = 0; attempt <= 10; ++attempt) {
        ec.clear();
        fs::remove_all(folder, ec);
        if (!ec) return {};
        // Only these two errors are tried again, for eleven attempts in all; another kind ends the
        // loop and is returned.
        if (ec != std::errc::directory_not_empty && ec != std::errc::permission_denied) break;
    }
    return ec;
}

// Files only the other root's copy of the save folder holds join the
// preferred root's copy, byte for byte; files in both stay as they are.
void merge_from_other_root(const std::string &folder_name)
{
    const auto roots = path_roots_in_order(relative_pathst("save/" + folder_name));
    const fs::path &preferred = roots[0].full_path;
    const fs::path &other = roots[1].full_path;
    if (preferred == other || !fs::exists(preferred) || !fs::exists(other)) return;
    for (const fs::directory_entry &entry : fs::directory_iterator(other)) {
        const fs::path target = preferred / entry.path().filename();
        // Subfolders are skipped along with names the preferred copy already has.
        if (fs::exists(target) || !entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) continue;
        std::ofstream out(target, std::ios::binary);
        if (!out) continue;
        out << in.rdbuf();
    }
}

// For a flagged site with id 12, this deletes site-12.dat from the save folder. A file that is
// already gone, or cannot be deleted, is passed over.
void remove_stale_site_files(const std::string &folder_name)
{
    if (!world.world_data) return;
    for (const world_sitest *site : world.world_data->sites) {
        if (!site || !(site->flags & WORLD_SITE_FLAG_NO_SITE_FILE)) continue;
        std::error_code ignored;
        fs::remove(path_preferred(relative_pathst("save/" + folder_name + "/site-" + std::to_string(site->id) +
                                                  ".dat")),
                   ignored);
    }
}

} // namespace

bool sync_save_folder(const std::string &name, bool is_game_save)
{
    std::error_code ec;
    const fs::path save_root = path_preferred(relative_pathst("save"));
    fs::create_directory(save_root, ec);
    if (report_fs_error(ec, "Failed to create save directory; game will not continue with saving: ", false))
        return false;

    const fs::path destination = save_root / name;
    const fs::path temporary = save_root / (name + "_tmp");
    fs::create_directory(temporary, ec);
    if (report_fs_error(ec, "Failed to create temporary save dir; game will not continue with saving: ", false))
        return false;

    bool all_copied = true;
    current_savest &current = world.current_save;
    // The path is empty when the world has no earlier save folder, and then there are no side
    // files to bring along.
    if (!current.save_folder_path.empty()) {
        std::error_code list_ec;
        for (fs::directory_iterator it(current.save_folder_path, list_ec), end; !list_ec && it != end;
             it.increment(list_ec)) {
            if (!is_side_file(it->path())) continue;
            std::error_code copy_ec;
            const bool copied = fs::copy_file(it->path(), temporary / it->path().filename(), copy_ec);
            if (report_fs_error(copy_ec, "Failed to copy a file during saving: " + it->path().string() + ": ",
                                false))
                return false;
            if (!copied) all_copied = false;
        }
    }

    // Set only after the loop above, which still needs the path of the folder the world came from.
    current.save_folder_name = name;
    current.save_folder_path = destination;

    for (const fs::directory_entry &entry : fs::directory_iterator(save_root / "current")) {
        const fs::path extension = entry.path().extension();
        if (extension != ".dat" && extension != ".sav") continue;
        const fs::path target = temporary / entry.path().filename();
        // copy_file refuses to overwrite, so a side file of the same name goes first and the
        // working folder's newer copy takes its place.
        fs::remove(target);
        if (!fs::copy_file(entry.path(), target)) all_copied = false;
    }
    // A save folder keeps one kind of world file, and the other may have come along from the
    // working folder. Removing a missing file is no error.
    fs::remove(temporary / (is_game_save ? "world.dat" : "world.sav"));

    bool replaced = false;
    // The old save is deleted only when the temporary folder is complete; otherwise the temporary
    // folder is dropped and the old save stays.
    if (all_copied) {
        report_fs_error(remove_folder_tree(destination),
                        "Could not remove destination directory when synchronizing save!", false);
        std::error_code rename_ec;
        // Tried even if the deletion above reported an error. Its own result alone decides what
        // the function returns.
        fs::rename(temporary, destination, rename_ec);
        replaced = !report_fs_error(rename_ec, "Could not rename temp folder when synchronizing save!", false);
    } else {
        remove_folder_tree(temporary);
        errorlog_write_string("Save failed: " + destination.string());
    }

    merge_from_other_root(current.save_folder_name);
    // Runs after the merge, which could bring a stale site file back from the other root.
    remove_stale_site_files(current.save_folder_name);
    return replaced;
}
