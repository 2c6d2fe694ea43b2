#pragma once
// Test scaffolding for the settings, paths and logs: two scratch path roots, a
// scratch working folder, and saving and restoring the global settings.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/init.h"
#include "core/paths.h"
#include "core/support/scratch_folder.h"

inline void write_text_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points the install and per-user roots at two fresh folders and keeps the
// global settings object as it was found.
class scratch_roots {
public:
  scratch_roots() : saved_init_(init) {
    install_ = base_.path() / "install";
    pref_ = base_.path() / "pref";
    std::filesystem::create_directories(install_);
    std::filesystem::create_directories(pref_);
    set_path_roots(install_, pref_);
    set_portable_mode(false);
  }
  ~scratch_roots() {
    set_path_roots({}, {});
    init = saved_init_;
  }
  const std::filesystem::path& install() const { return install_; }
  const std::filesystem::path& pref() const { return pref_; }
  const std::filesystem::path& base() const { return base_.path(); }

private:
  scratch_folder base_;
  std::filesystem::path install_, pref_;
  initst saved_init_;
};

// Runs the test inside a fresh working folder (the logs are written there).
class scratch_working_folder {
public:
  scratch_working_folder() : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder_.path());
  }
  ~scratch_working_folder() { std::filesystem::current_path(old_); }
  std::filesystem::path file(const std::string& name) const { return folder_.path() / name; }

private:
  scratch_folder folder_;
  std::filesystem::path old_;
};
