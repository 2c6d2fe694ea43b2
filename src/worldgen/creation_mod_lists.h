#pragma once
// The content sets and mods the world creation screen chooses from: what the
// mod manager found (available), what the new world loads in load order
// (active) and the rest (inactive), each as parallel lists; and the checks
// and install that settle the active list.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct mod_headerst;

struct creation_mod_listst {
  std::vector<std::string> ids;
  std::vector<int32_t> numeric_versions;
  std::vector<int32_t> earliest_compatible_versions;
  std::vector<std::filesystem::path> paths;
  std::vector<std::string> names;
  std::vector<std::string> displayed_versions;
  std::vector<const mod_headerst *> records;  // the mod manager's, not owned

  size_t size() const { return ids.size(); }
  void clear();
  // Appends entry i of another list.
  void append_from(const creation_mod_listst &other, size_t i);
  void erase(size_t i);
};

struct creation_mod_listsst {
  creation_mod_listst available, active, inactive;

  // The mod manager's records in its order: base content at its stored
  // path, an installed mod under data/installed_mods ("<id> (<version>)/",
  // without the last "/" when trailing_slash is false), any other under mods/.
  void fill_available(const std::vector<mod_headerst> &mods, bool trailing_slash);
  // Every available entry with exactly this id, appended to the active list.
  void add_active_mods_by_id(const std::string &id);
  // The active list: the base content in its fixed load order.
  void activate_base_content();
  // The available entries whose id no active entry has.
  void fill_inactive_mods();
  // Each active mod's requirements present (before or after it where it
  // asks) and none of its conflicts active.
  bool active_requirements_met() const;
  // Active entry i lacks another active mod it requires where it must stand,
  // or meets one it conflicts with.
  bool active_entry_in_trouble(size_t i) const;
  // Every active mod installed; false when one is not (a mod that is not
  // installed cannot be installed yet).
  bool active_mods_installed() const;
};

// The base content sets in their load order.
const std::vector<std::string> &base_content_load_order();
