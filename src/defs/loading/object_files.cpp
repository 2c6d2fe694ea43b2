/*
 * Fills the loader's file list for one kind and reads the listed files one at a time. Both
 * functions work on the shared world.object_load: the search replaces the list and rewinds the
 * index, and each read takes the file at the index and moves it on. A search has to come before
 * the reads that use its list.
 */
#include "defs/loading/object_files.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/errorlog.h"
#include "core/paths.h"
#include "core/textfile.h"
#include "defs/loading/object_dispatch.h"
#include "defs/loading/object_loader.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

void report_walk_error(const fs::path &folder, const std::error_code &code)
{
  errorlog_write_string("Error reading object files from directory: " + folder.string() + code.message());
}

bool wanted_file(const fs::path &path, const std::string &prefix)
{
  // Only the last extension counts, so "creature_a.txt.bak" has ".bak" and is left out.
  if (path.extension().string() != ".txt") return false;
  std::string name = path.filename().string();
  return name.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void find_object_files(const fs::path &content_folder, const std::string &prefix)
{
  object_loadst &load = world.object_load;
  // Emptied before anything can fail, so that an early return never leaves the files of the
  // previous kind to be read as this one.
  load.object_files.clear();
  load.object_file_index = 0;

  resolved_pathst root = path_resolve_existing(relative_pathst(content_folder));
  if (!root.found) return;
  const fs::path objects = root.full_path / "objects";
  std::error_code code;
  fs::file_status status = fs::status(objects, code);
  // A missing folder may show up in the code as well as in the status; that one error passes here
  // and the exists test ends the search quietly.
  if (code && code != std::errc::no_such_file_or_directory) {
    report_walk_error(objects, code);
    return;
  }
  if (!fs::exists(status)) return;

  // Every file-system failure is caught here as an error code: the search of
  // this kind ends with what it found, and loading goes on.
  fs::recursive_directory_iterator walk(objects, code);
  if (code) {
    report_walk_error(objects, code);
    return;
  }
  std::vector<fs::path> found;
  for (; walk != fs::recursive_directory_iterator(); walk.increment(code)) {
    if (code) break;
    std::error_code entry_code;
    bool regular = walk->is_regular_file(entry_code);
    // An entry that cannot be examined costs only itself; the walk goes on.
    if (entry_code) {
      report_walk_error(walk->path(), entry_code);
      continue;
    }
    if (regular && wanted_file(walk->path(), prefix)) found.push_back(walk->path());
  }
  if (code) report_walk_error(objects, code);
  // The platform's walk order varies; sorted paths read the same every time.
  std::sort(found.begin(), found.end());
  load.object_files = std::move(found);
}

void read_object_file(const fs::path &content_folder, const std::string &kind)
{
  object_loadst &load = world.object_load;
  if (load.object_file_index < 0 || size_t(load.object_file_index) >= load.object_files.size()) return;
  const fs::path path = load.object_files[size_t(load.object_file_index)];
  std::vector<std::string> lines;
  read_text_file_lines(lines, path);
  // The header must be cleared again after the dispatch, or later errors would be listed under
  // this file.
  errorlog_set_context("*** Error(s) found in the file \"" + path.filename().string() + "\"");
  dispatch_object_file(lines, kind, content_folder);
  errorlog_clear_context();
  ++load.object_file_index;
}
