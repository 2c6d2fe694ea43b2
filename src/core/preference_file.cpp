/*
 * Saves a settings file through a sibling renamed into place, and tries again elsewhere when that
 * fails. Portable mode picks the root for paths without the install flag, so flipping it redirects
 * the second attempt; it stays flipped only if that attempt succeeds.
 */
#include "core/preference_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string system_reason(int error) {
  return error ? std::string(std::strerror(error)) : std::string("unknown error");
}

}  // namespace

bool write_whole_file(const relative_pathst& rel, const std::string& text, std::string& reason) {
  const fs::path target = path_preferred(rel);
  fs::path partial = target;
  partial += ".partial";
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);

  // Cleared so that an old error is not reported as the reason for this failure.
  errno = 0;
  std::FILE* out = std::fopen(partial.string().c_str(), "wb");
  if (!out) {
    reason = system_reason(errno);
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  int error = ok ? 0 : errno;
  // A full device often refuses only when the buffer is flushed.
  if (std::fflush(out) != 0 && !error) error = errno, ok = false;
  // The close comes first in the test, so it also runs after a failed write, while the earlier
  // error is kept as the reason.
  if (std::fclose(out) != 0 && ok) error = errno, ok = false;
  if (ok) {
    fs::rename(partial, target, ec);
    if (!ec) return true;
    error = ec.value();
  }
  reason = system_reason(error);
  std::error_code ignored;
  fs::remove(partial, ignored);
  return false;
}

preference_write_resultst write_preference_file_text(const relative_pathst& rel, const std::string& text) {
  preference_write_resultst result;
  std::string first_reason;
  if (write_whole_file(rel, text, first_reason)) {
    result.written = true;
    return result;
  }
  // Taken before the flip, after which path_preferred answers with the other root.
  const std::string first_path = path_preferred(rel).string();
  const bool was_portable = portable_mode();
  set_portable_mode(!was_portable);
  const std::string second_folder = path_preferred(rel).parent_path().string();
  std::string second_reason;
  if (write_whole_file(rel, text, second_reason)) {
    result.written = true;
    result.message = "Could not write " + first_path + ": " + first_reason + "; settings are now kept " +
                     (was_portable ? "in " : "beside the program in ") + second_folder + ".";
    return result;
  }
  // Must be read before portable mode is restored, or the message would name the first path twice.
  const std::string second_path = path_preferred(rel).string();
  set_portable_mode(was_portable);
  result.message = "Could not write " + first_path + ": " + first_reason + ".\nCould not write " + second_path +
                   ": " + second_reason + ".\nThe changed settings last only until the program ends.";
  return result;
}
