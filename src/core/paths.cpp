/*
 * Turns relative paths into full ones under the install or per-user folder and runs file
 * operations on the results. Both roots are worked out on first use and kept in one record behind
 * a mutex. Lookups try the preferred root first and then the other, while new files go to the
 * preferred root, so a file read from one root may be saved to the other. Full paths are built
 * anew on each call, so a change of portable mode counts from the next lookup.
 */
#include "core/paths.h"

#include <SDL.h>

#include <mutex>

#include "core/errorlog.h"
#include "core/init.h"
#include "core/warning_window.h"
#include "platform/file_manager.h"
#include "platform/message_box.h"

namespace fs = std::filesystem;

namespace {

// A root whose known flag is clear is looked up again on its next use.
struct rootsst {
  std::mutex mutex;
  fs::path install;
  fs::path pref;
  bool install_known = false;
  bool install_guessed = false;
  bool pref_known = false;
};

// Built on the first call, so it is ready even if a static initialiser elsewhere asks for a path.
rootsst& roots() {
  static rootsst r;
  return r;
}

// Takes over the string SDL allocated and frees it once the path holds a copy; null gives an empty
// path.
fs::path take_sdl_path(char* p) {
  if (!p) return {};
  fs::path result = fs::path(p).lexically_normal();
  SDL_free(p);
  return result;
}

// The relative part never replaces the root: a rooted path is taken as relative.
fs::path join_root(const fs::path& root, const relative_pathst& rel) {
  // Joining a rooted path would discard the root, so "/data/a.txt" is first cut to "data/a.txt".
  return (root / rel.path.relative_path()).lexically_normal();
}

bool exists_at(const fs::path& p) {
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as existing.
  // A path that cannot be examined counts as absent.
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

}  // namespace

bool portable_mode() { return init.media_flags.is_set(INIT_MEDIA_FLAG_PORTABLE_MODE); }

void set_portable_mode(bool on) {
  if (on) init.media_flags.set_flag(INIT_MEDIA_FLAG_PORTABLE_MODE);
  else init.media_flags.clear_flag(INIT_MEDIA_FLAG_PORTABLE_MODE);
}

void set_path_roots(const fs::path& install_folder, const fs::path& pref_folder, bool install_guessed) {
  rootsst& r = roots();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.install = install_folder.lexically_normal();
  r.install_known = !install_folder.empty();
  // The mark is kept only for a root that was given; an empty one is looked up later, and that
  // lookup sets the mark itself.
  r.install_guessed = r.install_known && install_guessed;
  r.pref = pref_folder.lexically_normal();
  r.pref_known = !pref_folder.empty();
}

const fs::path& install_folder_root() {
  rootsst& r = roots();
  std::lock_guard<std::mutex> lock(r.mutex);
  if (!r.install_known) {
    r.install = take_sdl_path(SDL_GetBasePath());
    // Without a platform answer the working folder is the best guess.
    r.install_guessed = r.install.empty();
    if (r.install_guessed) r.install = fs::current_path();
    r.install_known = true;
  }
  return r.install;
}

bool install_folder_guessed() {
  // Called for its effect, since the guessed mark means nothing until the root is worked out. It
  // locks the same mutex, so it must run before the lock below.
  install_folder_root();
  rootsst& r = roots();
  std::lock_guard<std::mutex> lock(r.mutex);
  return r.install_guessed;
}

const fs::path& pref_folder_root() {
  rootsst& r = roots();
  {
    // This lock ends with the block because install_folder_root takes the same non-recursive
    // mutex; calling it with the lock held would deadlock.
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.pref_known) return r.pref;
    r.pref = take_sdl_path(SDL_GetPrefPath(PREF_PATH_ORGANISATION, PREF_PATH_APPLICATION));
    r.pref_known = !r.pref.empty();
    if (r.pref_known) return r.pref;
  }
  // No per-user folder on this system: keep everything beside the program.
  const fs::path& install = install_folder_root();
  std::lock_guard<std::mutex> lock(r.mutex);
  r.pref = install;
  r.pref_known = true;
  return r.pref;
}

fs::path path_in_install_folder(const relative_pathst& rel) {
  return join_root(install_folder_root(), rel);
}

fs::path path_in_pref_folder(const relative_pathst& rel) { return join_root(pref_folder_root(), rel); }

// Portable mode prefers the install folder for every path, the install flag for that one path
// alone.
static bool install_preferred(const relative_pathst& rel) { return rel.install || portable_mode(); }

fs::path path_preferred(const relative_pathst& rel) {
  return install_preferred(rel) ? path_in_install_folder(rel) : path_in_pref_folder(rel);
}

std::array<fs::path, 2> path_both_roots(const relative_pathst& rel) {
  std::array<root_pathst, 2> order = path_roots_in_order(rel);
  return {order[0].full_path, order[1].full_path};
}

std::array<root_pathst, 2> path_roots_in_order(const relative_pathst& rel) {
  root_pathst install{true, path_in_install_folder(rel)};
  root_pathst pref{false, path_in_pref_folder(rel)};
  if (install_preferred(rel)) return {install, pref};
  return {pref, install};
}

resolved_pathst path_resolve_existing(const relative_pathst& rel) {
  // The first root that has the path wins, so a per-user copy hides the install one unless the
  // install folder is preferred.
  for (const root_pathst& r : path_roots_in_order(rel)) {
    if (exists_at(r.full_path)) return {r.full_path, true};
  }
  return {};
}

fs::path path_resolve(const relative_pathst& rel) {
  resolved_pathst found = path_resolve_existing(rel);
  // With no copy in either root this is the place where a new file would be created.
  return found.found ? found.full_path : path_preferred(rel);
}

std::ifstream open_input_file(const relative_pathst& rel, std::ios::openmode mode) {
  resolved_pathst found = path_resolve_existing(rel);
  if (!found.found) return std::ifstream();
  return std::ifstream(found.full_path, mode | std::ios::in);
}

std::ofstream open_output_file(const relative_pathst& rel, std::ios::openmode mode) {
  fs::path target = path_preferred(rel);
  // A fresh per-user folder has none of the sub-folders yet (prefs/ on the first
  // run); without them every first write would fail.
  std::error_code ec;
  // A failure here is not reported itself, but the stream then fails to open and the caller can
  // test for that.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  return std::ofstream(target, mode | std::ios::out);
}

bool copy_file(const relative_pathst& source, const relative_pathst& destination) {
  resolved_pathst src = path_resolve_existing(source);
  if (!src.found) {
    errorlog_write_string("File not found: " + source.path.string());
    return false;
  }
  std::error_code ec;
  fs::copy_file(src.full_path, path_preferred(destination), fs::copy_options::none, ec);
  if (ec) {
    errorlog_write_string("Could not copy file " + src.full_path.string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool replace_file(const relative_pathst& source, const relative_pathst& destination) {
  resolved_pathst src = path_resolve_existing(source);
  if (!src.found) {
    errorlog_write_string("File not found: " + source.path.string());
    return false;
  }
  fs::path dst = path_preferred(destination);
  std::string prefix = "Failed to copy " + src.full_path.string() + " to " + dst.string() + ": ";
  // A rename replaces the destination in one step, so the old file is never gone
  // before the new one is in place.
  std::error_code ec;
  fs::rename(src.full_path, dst, ec);
  if (!ec) return true;
  // Only a move across volumes goes on to the copy below; other errors are shown and end the call.
  if (ec != std::errc::cross_device_link) {
    report_fs_error(ec, prefix, false);
    return false;
  }
  // Across volumes: copy beside the destination first, then rename over it.
  fs::path staging = dst;
  // Staging in the destination's own folder keeps the final rename on one volume: "a.dat" is
  // staged as "a.dat.replacing".
  staging += ".replacing";
  fs::copy_file(src.full_path, staging, fs::copy_options::overwrite_existing, ec);
  if (!ec) fs::rename(staging, dst, ec);
  if (ec) {
    std::error_code ignore;
    fs::remove(staging, ignore);
    report_fs_error(ec, prefix, false);
    return false;
  }
  // The new file is already in place, so a source that cannot be removed stays behind without
  // changing the result.
  fs::remove(src.full_path, ec);
  return true;
}

bool remove_everywhere(const relative_pathst& rel) {
  bool removed = false, failed = false;
  for (const fs::path& p : path_both_roots(rel)) {
    std::error_code ec;
    // A missing path gives a count of 0 and no error, so a root without the item is no failure. If
    // both roots are the same folder, the second pass simply finds nothing.
    std::uintmax_t count = fs::remove_all(p, ec);
    if (ec) {
      failed = true;
      errorlog_write_string("Failed to remove " + p.string() + ": " + ec.message());
    } else if (count > 0) {
      removed = true;
    }
  }
  return removed && !failed;
}

void create_folder(const relative_pathst& rel) {
  fs::path p = path_preferred(rel);
  std::error_code ec;
  // A folder that already exists is not an error here.
  fs::create_directories(p, ec);
  if (ec) report_fs_error(ec, "Failed to create directory " + p.string() + ": ", false);
}

bool report_fs_error(std::error_code code, std::string_view prefix, bool fatal) {
  if (!code) return false;
  std::string text = std::string(prefix) + code.message();
  if (fatal) {
    show_message_box("FATAL ERROR", text, message_box_icon::warning);
  } else {
    show_warning_window(text);
  }
  return true;
}

void open_in_file_manager(const fs::path& full_path) {
  show_in_file_manager(full_path.lexically_normal().string());
}
