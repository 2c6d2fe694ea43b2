/*
 * Deletes files on disk in two ways: emptying a folder while keeping its directories, and removing
 * one save folder whole. The first logs failures and carries on; the second checks the path before
 * touching anything and reports why it refused.
 */
#include "persist/save_folders.h"

#include <system_error>
#include <vector>

#include "core/errorlog.h"
#include "core/paths.h"

namespace fs = std::filesystem;

void clear_folder_files(const fs::path &folder)
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(folder, ec)))
        return;
    // Paths are collected before anything is deleted, so removals cannot disturb the running
    // directory walk. If the walk breaks off, the files found so far are still removed.
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        // A link is removed as a link; the directory iterator does not follow it.
        if (!it->is_directory(type_ec) || it->is_symlink(type_ec))
            files.push_back(it->path());
    }
    if (ec)
        errorlog_write_string("Could not list " + folder.string() + ": " + ec.message());
    for (const fs::path &file : files) {
        std::error_code remove_ec;
        fs::remove(file, remove_ec);
        if (remove_ec)
            errorlog_write_string("Could not remove " + file.string() + ": " + remove_ec.message());
    }
}

void clear_working_folder(const std::string &relative_folder)
{
    clear_folder_files(path_preferred(relative_pathst(relative_folder)));
}

bool remove_save_folder(const fs::path &folder_path, std::string &error)
{
    // Normalising comes first so that dots cannot hide the real target: "save/region1/.." becomes
    // "save/", whose file name is empty, and is refused. A trailing slash is refused for the same
    // reason.
    const fs::path folder = folder_path.lexically_normal();
    const fs::path name = folder.filename();
    if (name.empty() || name == "." || name == "..") {
        error = "not a save folder: " + folder_path.string();
        return false;
    }
    bool inside_save = false;
    for (const fs::path &root : path_both_roots(relative_pathst("save")))
        if (folder.parent_path() == root.lexically_normal())
            inside_save = true;
    if (!inside_save) {
        error = "not a folder inside save: " + folder_path.string();
        return false;
    }
    std::error_code ec;
    // The link itself is examined, so one with a missing target still counts as present.
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (ec || !fs::exists(status)) {
        error = "folder not found: " + folder_path.string();
        return false;
    }
    // remove_all takes a link itself away and never follows links below it.
    fs::remove_all(folder, ec);
    if (ec) {
        error = ec.message();
        errorlog_write_string("Failed to remove " + folder.string() + ": " + error);
        return false;
    }
    return true;
}
