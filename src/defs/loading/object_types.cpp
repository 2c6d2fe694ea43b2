/*
 * Keeps a record of which content set defined each identifier and reports those defined more than
 * once. Readers add a source for each definition, a cut removes the whole entry, and
 * check_duplicate_objects later looks for entries with two or more sources. The tables live in
 * world.object_load, though the check and one form of recording take any tables given to them.
 */
#include "defs/loading/object_types.h"

#include <algorithm>
#include <iterator>

#include "core/errorlog.h"
#include "defs/loading/object_loader.h"
#include "world/world.h"

namespace {

constexpr const char *OBJECT_TYPE_NAMES[] = {
    "inorganic", "plant",        "creaturebody",      "creaturebodygloss", "creature",
    "item",      "entity",       "word",              "symbol",            "translation",
    "color",     "shape",        "color_pattern",     "reaction",          "material_template",
    "tissue_template", "body_detail_plan", "building", "creature_variation", "interaction",
    "text_set",  "music",        "sound",
};
// The names are found by enum value, so a new type needs its name at the same position; only the
// count is checked here.
static_assert(std::size(OBJECT_TYPE_NAMES) == OBJECT_TYPE_COUNT);

// A lasting object, because current_definition_source returns a reference to it.
const std::string UNKNOWN_SOURCE = "unknown";

}  // namespace

const char *object_type_name(int32_t type)
{
  return type >= 0 && type < OBJECT_TYPE_COUNT ? OBJECT_TYPE_NAMES[type] : "";
}

void object_sourcesst::clear()
{
  for (object_source_tablest &table : tables) table.clear();
}

// The reference points into the list of content set ids otherwise, so it holds only while that
// list is unchanged.
const std::string &current_definition_source()
{
  const object_loadst &load = world.object_load;
  int32_t at = load.content_set_index;
  if (at < 0 || size_t(at) >= load.content_set_ids.size()) return UNKNOWN_SOURCE;
  return load.content_set_ids[size_t(at)];
}

void record_object_source(object_sourcesst &sources, int32_t type, const std::string &identifier,
                          const std::string &source)
{
  if (type < 0 || type >= OBJECT_TYPE_COUNT) return;
  // The first definition creates the entry and a later one lengthens it; repeats from the same
  // source are kept, since they count as duplicates too.
  sources.tables[type][identifier].push_back(source);
}

void record_object_source(int32_t type, const std::string &identifier)
{
  record_object_source(world.object_load.object_sources, type, identifier, current_definition_source());
}

void remove_object_source(int32_t type, const std::string &identifier)
{
  if (type < 0 || type >= OBJECT_TYPE_COUNT) return;
  world.object_load.object_sources.tables[type].erase(identifier);
}

std::string duplicate_object_line(int32_t type, const std::string &identifier,
                                  const std::vector<std::string> &sources)
{
  if (sources.size() < 2) return {};
  // Distinct sources in the order they first appear, each with its count.
  std::vector<std::pair<std::string, int32_t>> counts;
  // Sources a, b, b become the pairs (a, 1) and (b, 2), which print as "a, b (x2)". The linear
  // search keeps the order of first appearance.
  for (const std::string &source : sources) {
    auto same = std::find_if(counts.begin(), counts.end(), [&](const auto &c) { return c.first == source; });
    if (same == counts.end()) counts.emplace_back(source, 1);
    else ++same->second;
  }
  std::string line = "Duplicate Object: ";
  line += object_type_name(type);
  line += ' ';
  line += identifier;
  line += "; Offending mods are ";
  for (size_t i = 0; i < counts.size(); ++i) {
    if (i > 0) line += ", ";
    line += counts[i].first;
    if (counts[i].second >= 2) line += " (x" + std::to_string(counts[i].second) + ")";
  }
  return line;
}

bool check_duplicate_objects(const object_sourcesst &sources, const std::function<void(const std::string &)> &warn)
{
  bool any = false;
  for (int32_t type = 0; type < OBJECT_TYPE_COUNT; ++type) {
    // The hash table has no fixed order, so the identifiers are sorted. Pointers to the keys
    // suffice because the tables do not change during the check.
    std::vector<const std::string *> identifiers;
    for (const auto &[identifier, list] : sources.tables[type])
      if (list.size() >= 2) identifiers.push_back(&identifier);
    std::sort(identifiers.begin(), identifiers.end(),
              [](const std::string *a, const std::string *b) { return *a < *b; });
    for (const std::string *identifier : identifiers) {
      std::string line = duplicate_object_line(type, *identifier, sources.tables[type].at(*identifier));
      errorlog_write_string(line);
      // The flag is still false for the first duplicate only, so one warning is shown however many
      // lines go to the log.
      if (!any && warn) warn(line + ". Further duplicates will be printed to errorlog; worldgen will abort.");
      any = true;
    }
  }
  return any;
}
