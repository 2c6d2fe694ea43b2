#pragma once
// Runs a converter test in its own working folder and reads back the lines the
// converters wrote to errorlog.txt there; the thread's pending header line is
// cleared afterwards.

#include <sstream>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/support/services_fixtures.h"

class errorlog_capture {
public:
  ~errorlog_capture() { errorlog_clear_context(); }

  // Every line written so far, in order.
  std::vector<std::string> lines() const
  {
    std::vector<std::string> out;
    std::istringstream in(read_text_file(cwd_.file("errorlog.txt")));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // The lines written since the previous call.
  std::vector<std::string> take()
  {
    std::vector<std::string> all = lines();
    std::vector<std::string> fresh(all.begin() + std::ptrdiff_t(std::min(seen_, all.size())), all.end());
    seen_ = all.size();
    return fresh;
  }

private:
  scratch_working_folder cwd_;
  size_t seen_ = 0;
};
