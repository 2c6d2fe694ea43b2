#include "defs/converters/append_line.h"

#include <fstream>

#include "core/errorlog.h"
#include "core/paths.h"

void append_line_to_file(std::string_view relative_name, const std::string &line)
{
  if (line.empty()) return;
  const relative_pathst rel(relative_name);
  const std::filesystem::path path = portable_mode() ? path_in_install_folder(rel) : path_in_pref_folder(rel);
  std::ofstream out(path, std::ios::out | std::ios::app | std::ios::binary);
  if (out.is_open()) {
    out << line << '\n';
    out.flush();
  }
  // Dropping a line silently would leave a log that looks complete but is not.
  if (!out.is_open() || !out) errorlog_write_string("Could not append a line to " + path.string());
}
