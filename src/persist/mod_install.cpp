/*
 * Puts a mod from the mods folder into its own versioned folder and records the result in its
 * header. install_mod works out the destination, then either unpacks the archive entry by entry or
 * copies the folder tree, and touches the header only after that step. The folder name joins id
 * and numeric version, so it is the same on each install of that version.
 */
#include "persist/mod_install.h"

#include <unzip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "core/errorlog.h"
#include "core/paths.h"
#include "persist/mod_manager.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t INSTALL_CHUNK = 8192;

// The relative destination of the installed copy.
std::string installed_relative_folder(const mod_headerst &mod)
{
    // refresh_installed_flags builds this same path by itself to look for installed mods, so a
    // change of format has to be made in both places.
    return "data/installed_mods/" + installed_mod_folder_name(mod);
}

bool extract_archive(const fs::path &archive, const fs::path &destination)
{
    unzFile zip = unzOpen(archive.string().c_str());
    if (!zip) return false;
    fs::create_directories(destination);
    unz_global_info global{};
    bool ok = unzGetGlobalInfo(zip, &global) == UNZ_OK;
    for (uLong i = 0; ok && i < global.number_entry; ++i) {
        char name[256] = {};
        unz_file_info info{};
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) {
            ok = false;
            break;
        }
        const std::string stored = name;
        // An entry whose name ends in a slash is a directory: "art/" leaves nothing after the cut,
        // while "art/a.png" leaves "a.png" and is written as a file.
        const size_t cut = stored.find_last_of("/\\");
        const std::string own = cut == std::string::npos ? stored : stored.substr(cut + 1);
        if (own.empty()) {
            fs::create_directories(destination / stored);
        } else {
            if (unzOpenCurrentFile(zip) != UNZ_OK) {
                ok = false;
                break;
            }
            const fs::path target = destination / stored;
            std::ofstream out(target, std::ios::binary | std::ios::trunc);
            // An archive need not list its directories ahead of their files, so a failed open is
            // tried once more after the parent folders have been made.
            if (!out && cut != std::string::npos) {
                fs::create_directories(destination / stored.substr(0, cut));
                out.open(target, std::ios::binary | std::ios::trunc);
            }
            if (!out) {
                unzCloseCurrentFile(zip);
                ok = false;
                break;
            }
            std::vector<char> buffer(INSTALL_CHUNK);
            bool whole = true;
            for (;;) {
                const int got = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
                if (got == 0) break;
                // A negative count is a read error and zero, handled above, is the end of the
                // entry. Either a read or a write error ends the copy of this entry.
                if (got < 0 || !out.write(buffer.data(), got)) {
                    whole = false;
                    break;
                }
            }
            out.close();
            // A damaged entry (its check sum does not match) fails the install;
            // a short copy only leaves its partial file.
            if (unzCloseCurrentFile(zip) != UNZ_OK && whole) {
                ok = false;
                break;
            }
        }
        // Stepping past the last entry returns an end-of-list code rather than UNZ_OK, so the step
        // is skipped there to keep a complete extraction from counting as failed.
        if (i + 1 < global.number_entry && unzGoToNextFile(zip) != UNZ_OK) ok = false;
    }
    // Failures inside the loop break out instead of returning, so the archive handle is closed on
    // those paths too.
    unzClose(zip);
    return ok;
}

void copy_mod_folder(const std::string &source, const fs::path &destination)
{
    const resolved_pathst found = path_resolve_existing(relative_pathst(source));
    if (!found.found) {
        errorlog_write_string("File not found: " + source);
        return;
    }
    std::error_code error;
    // Files already at the destination are overwritten, but ones the source lacks are not removed.
    // Passing the error code makes file system errors come back as a value instead of an
    // exception.
    fs::copy(found.full_path, destination, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
             error);
    if (error) errorlog_write_string("Could not copy " + source + ": " + error.message());
}

} // namespace

std::string installed_mod_folder_name(const mod_headerst &mod)
{
    return mod.id + " (" + std::to_string(mod.numeric_version) + ")";
}

int32_t install_mod(mod_headerst &mod)
{
    const std::string relative = installed_relative_folder(mod);
    const fs::path destination = path_preferred(relative_pathst(relative));
    // The archive takes precedence when a header carries both names.
    if (!mod.archive_name.empty()) {
        if (!extract_archive(fs::path("mods") / mod.archive_name, destination)) return 0;
    } else {
        fs::create_directories(destination);
        copy_mod_folder("mods/" + mod.folder_name, destination);
    }
    // With the flag set, a later entry that needs this header finds it installed and does not
    // install it again.
    mod.flags |= MOD_FLAG_INSTALLED;
    mod.path = relative;
    return INSTALL_OK;
}
