#pragma once
// The pieces by which a saved world finds its definitions again: bringing a
// kind's loaded list into the save's order of identifiers, dropping repeated
// identifiers read from a save, and the text a generated definition is kept
// as (a small definition file of its own).

#include <cstddef>
#include <string>
#include <vector>

#include "core/warning_window.h"

// Puts the definitions of `list` into the order of `saved_ids` (each taken by
// its identifier, the later of two equal ones first); the definitions the
// save does not name are freed. A saved identifier without a definition shows
// `missing` followed by the identifier and answers false, with the list left
// whole; with `skip_missing` such an identifier is passed over instead.
template <class T, class IdOf>
bool remap_to_saved_order(std::vector<T *> &list, const std::vector<std::string> &saved_ids, IdOf id_of,
                          const std::string &missing, bool skip_missing = false)
{
  std::vector<T *> ordered;
  ordered.reserve(saved_ids.size());
  for (const std::string &id : saved_ids) {
    size_t at = list.size();
    while (at-- > 0)
      if (list[at] && id_of(*list[at]) == id) break;
    if (at == size_t(-1)) {
      if (skip_missing) continue;
      show_warning_window(missing + id);
      // Nothing is lost: the definitions taken so far go back to the list,
      // which the next load frees and reads again.
      list.insert(list.end(), ordered.begin(), ordered.end());
      return false;
    }
    ordered.push_back(list[at]);
    list.erase(list.begin() + std::ptrdiff_t(at));
  }
  for (T *left : list) delete left;
  list = std::move(ordered);
  return true;
}

// Removes every later occurrence of an identifier, writing "Duplicate Object:
// <type name> <identifier>" for each; true when one was removed.
bool remove_duplicate_tokens(std::vector<std::string> &list, const std::string &type_name);

// The text a generated definition is kept as: its layer name, the object
// line, its header tag and its stored tags.
std::vector<std::string> generated_definition_text(const std::string &layer, const std::string &object_kind,
                                                   const std::string &header_token, const std::string &id,
                                                   const std::vector<std::string> &tags);

// One text per generated definition of each kind, in list order.
void write_generated_creatures(std::vector<std::vector<std::string>> &out);
void write_generated_inorganics(std::vector<std::vector<std::string>> &out);
void write_generated_plants(std::vector<std::vector<std::string>> &out);
void write_generated_reactions(std::vector<std::vector<std::string>> &out);
void write_generated_entities(std::vector<std::vector<std::string>> &out);
