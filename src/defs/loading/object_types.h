#pragma once
// The 23 object types of the definitions, in their fixed order, and the
// tables of sources: for every identifier of every type, the content sets
// whose files defined it. One identifier defined twice (by one content set or
// by two) is a duplicate, which stops world creation.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

enum object_type : int32_t {
  OBJECT_TYPE_INORGANIC,
  OBJECT_TYPE_PLANT,
  OBJECT_TYPE_CREATUREBODY,
  OBJECT_TYPE_CREATUREBODYGLOSS,
  OBJECT_TYPE_CREATURE,
  OBJECT_TYPE_ITEM,
  OBJECT_TYPE_ENTITY,
  OBJECT_TYPE_WORD,
  OBJECT_TYPE_SYMBOL,
  OBJECT_TYPE_TRANSLATION,
  OBJECT_TYPE_COLOR,
  OBJECT_TYPE_SHAPE,
  OBJECT_TYPE_COLOR_PATTERN,
  OBJECT_TYPE_REACTION,
  OBJECT_TYPE_MATERIAL_TEMPLATE,
  OBJECT_TYPE_TISSUE_TEMPLATE,
  OBJECT_TYPE_BODY_DETAIL_PLAN,
  OBJECT_TYPE_BUILDING,
  OBJECT_TYPE_CREATURE_VARIATION,
  OBJECT_TYPE_INTERACTION,
  OBJECT_TYPE_TEXT_SET,
  OBJECT_TYPE_MUSIC,
  OBJECT_TYPE_SOUND,
  OBJECT_TYPE_COUNT
};

// The name messages use ("inorganic", "creaturebody", "color_pattern" ...).
const char *object_type_name(int32_t type);

// One table of sources: identifier to the source of each definition made
// under it, in reading order.
using object_source_tablest = std::unordered_map<std::string, std::vector<std::string>>;

struct object_sourcesst {
  object_source_tablest tables[OBJECT_TYPE_COUNT];

  void clear();
};

// The source text of a definition being read now: the identifier of the
// content set being loaded, or "unknown" outside the staged loader.
const std::string &current_definition_source();

// Appends `source` to the identifier's list in that type's table.
void record_object_source(object_sourcesst &sources, int32_t type, const std::string &identifier,
                          const std::string &source);
// The same with the current definition source, in the world's tables.
void record_object_source(int32_t type, const std::string &identifier);

// A cut directive took a definition of the identifier away: drops the
// identifier's whole entry, so that a mod may cut an object and define it again
// without the earlier definitions counting as duplicates of its own.
void remove_object_source(int32_t type, const std::string &identifier);

// "Duplicate Object: <type> <identifier>; Offending mods are a, b (x2)" for an
// identifier with two or more sources; empty when it has fewer.
std::string duplicate_object_line(int32_t type, const std::string &identifier,
                                  const std::vector<std::string> &sources);

// The world-creation check: writes one error-log line per duplicate, types in
// table order and identifiers in byte order within a type, hands the first
// line (with ". Further duplicates will be printed to errorlog; worldgen will
// abort." appended) to `warn` when one is given, and answers whether any
// duplicate exists.
bool check_duplicate_objects(const object_sourcesst &sources,
                              const std::function<void(const std::string &)> &warn = {});
