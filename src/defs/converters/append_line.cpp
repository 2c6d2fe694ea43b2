#include "defs/converters/append_line.h"

#include <fstream>

#include "core/paths.h"

void append_line_to_file(const std::string &file, const std::string &line)
{
  if (line.empty()) return;
  std::ofstream out = open_output_file(relative_pathst(file), std::ios::app);
  if (out) out << line << '\n';
}
