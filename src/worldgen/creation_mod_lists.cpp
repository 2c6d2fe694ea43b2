/*
 * Sorts the known mods into the lists of a world being created and checks the chosen ones against
 * each other. Data runs from the mod headers into the available list, from there by id into the
 * active list, and what remains becomes the inactive list, so they must be filled in that order.
 * An entry is one index across seven parallel vectors, which have to grow and shrink together. The
 * checks read requirements and conflicts through the stored record pointers.
 */
#include "worldgen/creation_mod_lists.h"

#include <algorithm>

#include "persist/mod_manager.h"

void creation_mod_listst::clear() { *this = creation_mod_listst(); }

void creation_mod_listst::append_from(const creation_mod_listst &other, size_t i)
{
  ids.push_back(other.ids[i]);
  numeric_versions.push_back(other.numeric_versions[i]);
  earliest_compatible_versions.push_back(other.earliest_compatible_versions[i]);
  paths.push_back(other.paths[i]);
  names.push_back(other.names[i]);
  displayed_versions.push_back(other.displayed_versions[i]);
  records.push_back(other.records[i]);
}

// The index must be below size(). Later entries move down by one, so a loop that erases has to run
// from the back.
void creation_mod_listst::erase(size_t i)
{
  const auto at = std::ptrdiff_t(i);
  ids.erase(ids.begin() + at);
  numeric_versions.erase(numeric_versions.begin() + at);
  earliest_compatible_versions.erase(earliest_compatible_versions.begin() + at);
  paths.erase(paths.begin() + at);
  names.erase(names.begin() + at);
  displayed_versions.erase(displayed_versions.begin() + at);
  records.erase(records.begin() + at);
}

const std::vector<std::string> &base_content_load_order()
{
  static const std::vector<std::string> ORDER = {
      "vanilla_text",          "vanilla_languages",      "vanilla_descriptors",         "vanilla_materials",
      "vanilla_environment",   "vanilla_plants",         "vanilla_items",               "vanilla_buildings",
      "vanilla_bodies",        "vanilla_creatures",      "vanilla_entities",            "vanilla_reactions",
      "vanilla_interactions",  "vanilla_descriptors_graphics", "vanilla_plants_graphics", "vanilla_items_graphics",
      "vanilla_buildings_graphics", "vanilla_creatures_graphics", "vanilla_interactions_graphics",
      "vanilla_world_map",     "vanilla_interface",      "vanilla_music",               "vanilla_procedural"};
  return ORDER;
}

// The records kept here point into the given vector, so it must outlive these lists and not be
// resized while they are in use. Active and inactive entries are copies holding the same pointers
// and are not refreshed here.
void creation_mod_listsst::fill_available(const std::vector<mod_headerst> &mods, bool trailing_slash)
{
  available.clear();
  for (const mod_headerst &mod : mods) {
    std::filesystem::path path;
    if (mod.is_base_content()) {
      path = mod.path;
    } else if (mod.installed()) {
      // For id "abc" and version 12 this gives "data/installed_mods/abc (12)/" with the slash.
      path = "data/installed_mods/" + mod.id + " (" + std::to_string(mod.numeric_version) + ")" +
             (trailing_slash ? "/" : "");
    } else {
      path = std::filesystem::path("mods") / (!mod.folder_name.empty() ? mod.folder_name : mod.archive_name);
    }
    available.ids.push_back(mod.id);
    available.numeric_versions.push_back(mod.numeric_version);
    available.earliest_compatible_versions.push_back(mod.earliest_compatible_numeric_version);
    available.paths.push_back(path);
    available.names.push_back(mod.name);
    available.displayed_versions.push_back(mod.displayed_version);
    available.records.push_back(&mod);
  }
}

void creation_mod_listsst::add_active_mods_by_id(const std::string &id)
{
  for (size_t i = 0; i < available.size(); ++i)
    if (available.ids[i] == id) active.append_from(available, i);
}

// An id that is not available adds nothing, so a missing set leaves no gap and raises no error.
void creation_mod_listsst::activate_base_content()
{
  active.clear();
  for (const std::string &id : base_content_load_order()) add_active_mods_by_id(id);
}

void creation_mod_listsst::fill_inactive_mods()
{
  inactive = available;
  for (size_t i = inactive.size(); i-- > 0;)
    if (std::find(active.ids.begin(), active.ids.end(), inactive.ids[i]) != active.ids.end()) inactive.erase(i);
}

// Position in the active list is the load order, so with i = 3 a requirement that must come before
// it is met by j = 0 to 2. An entry without a record counts as free of trouble.
bool creation_mod_listsst::active_entry_in_trouble(size_t i) const
{
  const mod_headerst *mod = active.records[i];
  if (!mod) return false;
  for (const mod_requirementst &need : mod->requirements) {
    bool found = false;
    for (size_t j = 0; j < active.size() && !found; ++j) {
      if (j == i || active.ids[j] != need.id) continue;
      found = need.kind == MOD_REQUIRES_ID || (need.kind == MOD_REQUIRES_ID_BEFORE_ME && j < i) ||
              (need.kind == MOD_REQUIRES_ID_AFTER_ME && j > i);
    }
    if (!found) return true;
  }
  for (const std::string &conflict : mod->conflicts)
    for (size_t j = 0; j < active.size(); ++j)
      if (j != i && active.ids[j] == conflict) return true;
  return false;
}

bool creation_mod_listsst::active_requirements_met() const
{
  for (size_t i = 0; i < active.size(); ++i)
    if (active_entry_in_trouble(i)) return false;
  return true;
}

bool creation_mod_listsst::active_mods_installed() const
{
  for (const mod_headerst *mod : active.records)
    if (mod && !mod->is_base_content() && !mod->installed()) return false;
  return true;
}
