#pragma once
// The two path roots (install folder and per-user folder), portable mode, the
// lookup order of relative paths, and the file and folder operations built on it.

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

// A path relative to one of the two roots. The install flag makes the install
// folder the preferred root (the data/init/ defaults use it); otherwise the
// per-user folder is preferred unless the copy is portable.
struct relative_pathst {
  std::filesystem::path path;
  bool install = false;

  relative_pathst() = default;
  relative_pathst(const char* p) : path(p) {}
  relative_pathst(std::string_view p) : path(p) {}
  relative_pathst(const std::string& p) : path(p) {}
  relative_pathst(const std::filesystem::path& p, bool in_install = false)
      : path(p), install(in_install) {}
};

struct root_pathst {
  bool is_install_folder = false;
  std::filesystem::path full_path;
};

struct resolved_pathst {
  std::filesystem::path full_path;
  bool found = false;
};

// Organisation and application names under which the platform keeps the
// per-user folder.
inline constexpr const char* PREF_PATH_ORGANISATION = "Quorrel Games";
inline constexpr const char* PREF_PATH_APPLICATION = "Delvenhall";

// Portable mode lives in the engine settings (media flag bit 1); read at every lookup.
bool portable_mode();
void set_portable_mode(bool on);

// Replaces both roots for the rest of the run (tests, tools); an empty path
// restores the platform's folder for that root on its next use. install_guessed
// marks an install root that the platform did not confirm.
void set_path_roots(const std::filesystem::path& install_folder,
                    const std::filesystem::path& pref_folder, bool install_guessed = false);
const std::filesystem::path& install_folder_root();
// True when the platform could not name the program's folder and the working
// folder stands in for it: reading data from there is fine, running code is not.
bool install_folder_guessed();
const std::filesystem::path& pref_folder_root();

std::filesystem::path path_in_install_folder(const relative_pathst& rel);
std::filesystem::path path_in_pref_folder(const relative_pathst& rel);
std::filesystem::path path_preferred(const relative_pathst& rel);
std::array<std::filesystem::path, 2> path_both_roots(const relative_pathst& rel);
std::array<root_pathst, 2> path_roots_in_order(const relative_pathst& rel);
resolved_pathst path_resolve_existing(const relative_pathst& rel);
std::filesystem::path path_resolve(const relative_pathst& rel);

// Opened at the existing path; not open when the file is in neither root.
std::ifstream open_input_file(const relative_pathst& rel,
                              std::ios::openmode mode = std::ios::in);
// Opened at the preferred path only; missing parent folders are created there.
std::ofstream open_output_file(const relative_pathst& rel,
                               std::ios::openmode mode = std::ios::out);

// Copies the existing source to the destination's preferred path without
// overwriting; false (with an error-log line) when the source is missing or the
// copy fails.
bool copy_file(const relative_pathst& source, const relative_pathst& destination);
// Moves the existing source over the destination's preferred path. The old
// destination stays in place until the new one has fully arrived; false on failure.
bool replace_file(const relative_pathst& source, const relative_pathst& destination);
// Removes the file or folder tree under both roots; true when something was
// removed and nothing failed.
bool remove_everywhere(const relative_pathst& rel);
void create_folder(const relative_pathst& rel);

// Shows a file-system error (message box when fatal, warning window otherwise);
// false, showing nothing, when the code means success.
bool report_fs_error(std::error_code code, std::string_view prefix, bool fatal);
// Opens the folder holding the item in the desktop's file manager.
void open_in_file_manager(const std::filesystem::path& full_path);
