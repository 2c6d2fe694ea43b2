/*
 * Turns a list of spheres into words and the words into a name. The spheres' symbols are gathered
 * into a select and a cull list, from which the word set is collected; generate_name then draws on
 * it. One builder uses that set for the whole name, the other takes the first words from a fixed
 * set of the tables when the name type has one.
 */
#include "history/sphere_names.h"

#include <algorithm>

#include "core/random.h"
#include "defs/converters/sphere_converters.h"
#include "defs/name_vocab.h"
#include "history/language.h"
#include "history/name.h"

namespace {

// Keeps the first place of a value and skips repeats, including those already in the list.
void append_new(std::vector<int32_t> &list, const std::vector<int32_t> &values)
{
  for (int32_t v : values)
    if (std::find(list.begin(), list.end(), v) == list.end()) list.push_back(v);
}

}  // namespace

void build_sphere_word_set(const language_tablesst &tables, name_word_setst &set, const std::vector<int16_t> &spheres)
{
  std::vector<int32_t> select, cull;
  // The spheres are taken from last to first, so the last one's symbols lead the select list.
  for (size_t i = spheres.size(); i-- > 0;) {
    std::vector<int32_t> s, c;
    get_sphere_symbol_ids(spheres[i], s, c);
    append_new(select, s);
    append_new(cull, c);
  }
  // A symbol one sphere selects is never culled by another.
  for (size_t i = cull.size(); i-- > 0;)
    if (std::find(select.begin(), select.end(), cull[i]) != select.end()) cull.erase(cull.begin() + std::ptrdiff_t(i));
  name_word_setst unused;
  collect_symbol_words(tables, set, unused, select, {}, cull);
}

void build_name_from_spheres(const language_tablesst &tables, namest &name, int16_t type, int32_t language,
                             const std::vector<int16_t> &spheres)
{
  name_word_setst set;
  build_sphere_word_set(tables, set, spheres);
  // The same set serves for both word sources. Each call works on the same name, so the order of
  // two calls in a row matters.
  auto make = [&](int16_t t) { generate_name(tables, name, language, t, set, set); };
  if (type == NAME_TYPE_UNIT) {
    // One name in ten is of the OFTHE type alone. Of the rest a third start as UNIT and two thirds
    // as UNIT_FRONT, and a third of either get an OFTHE step on top.
    if (random_below(10) == 0) {
      make(NAME_TYPE_UNIT_OFTHE);
      return;
    }
    make(random_below(3) == 0 ? NAME_TYPE_UNIT : NAME_TYPE_UNIT_FRONT);
    if (random_below(3) == 0) make(NAME_TYPE_UNIT_OFTHE);
    return;
  }
  if (type == NAME_TYPE_TRUE_NAME) {
    switch (random_below(10)) {
    case 0:
    case 1: make(NAME_TYPE_UNIT_REAR); break;
    case 2: make(NAME_TYPE_UNIT_FRONT); break;
    case 3: make(NAME_TYPE_UNIT); break;
    case 4:
    case 5: make(NAME_TYPE_UNIT_OFTHE); break;
    case 6: make(NAME_TYPE_UNIT_REAR); make(NAME_TYPE_UNIT_OFTHE); break;
    case 7:
    case 8: make(NAME_TYPE_UNIT_FRONT); make(NAME_TYPE_UNIT_OFTHE); break;
    default: make(NAME_TYPE_UNIT); make(NAME_TYPE_UNIT_OFTHE); break;
    }
    return;
  }
  make(type);
}

void build_name_words_from_spheres(const language_tablesst &tables, namest &name, int16_t type, int32_t language,
                                   const std::vector<int16_t> &spheres)
{
  name_word_setst set;
  build_sphere_word_set(tables, set, spheres);
  // An index into the tables' first word sets. Types not listed keep -1 and take their first words
  // from the spheres as well.
  int32_t context = -1;
  switch (type) {
  case NAME_TYPE_ENTITY_RELIGION: context = 42; break;
  case NAME_TYPE_BUILDING_TEMPLE: context = 43; break;
  case NAME_TYPE_BUILDING_KEEP: context = 44; break;
  case NAME_TYPE_BUILDING_TOMB: context = 58; break;
  case NAME_TYPE_MONUMENT_VAULT: context = 59; break;
  case NAME_TYPE_BUILDING_LIBRARY: context = 60; break;
  case NAME_TYPE_FESTIVAL: context = 61; break;
  case NAME_TYPE_ENTITY_MERCHANT_COMPANY: context = 62; break;
  case NAME_TYPE_ENTITY_CRAFT_GUILD: context = 64; break;
  case NAME_TYPE_BUILDING_HOSPITAL: context = 67; break;
  default: break;
  }
  const name_word_setst &first = context >= 0 ? tables.first_word_sets[context] : set;
  generate_name(tables, name, language, type, first, set);
}
