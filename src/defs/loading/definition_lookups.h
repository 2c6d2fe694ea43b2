#pragma once
// The world's lists of definitions and their searches by token. Every
// definition kind held in a list begins with its `token`, so one search serves
// them all; comparisons are exact (case and blanks count).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/id_vector.h"

// The definitions of one kind: owned, in reading order. Tokens are not made
// unique; lookups say which of two equal ones they take.
template <class T>
struct definition_listst {
  std::vector<T *> definitions;

  definition_listst() = default;
  ~definition_listst() { clear(); }
  definition_listst(const definition_listst &) = delete;
  definition_listst &operator=(const definition_listst &) = delete;
  void clear() { clear_owned_pointer_list(definitions); }
};

// The position of the last definition of the list with that token (the one
// read last wins), or -1.
template <class T>
int32_t find_definition_index(const std::vector<T *> &list, std::string_view token)
{
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] && list[i]->token == token) return int32_t(i);
  return -1;
}

// The same for definitions whose identifier is another field (a plant's `id`).
template <class T>
int32_t find_definition_index(const std::vector<T *> &list, std::string T::*identifier, std::string_view token)
{
  for (size_t i = list.size(); i-- > 0;)
    if (list[i] && list[i]->*identifier == token) return int32_t(i);
  return -1;
}

// The first definition of the list with that token, or null.
template <class T>
T *find_definition_by_token(const std::vector<T *> &list, std::string_view token)
{
  for (T *definition : list)
    if (definition && definition->token == token) return definition;
  return nullptr;
}

// The last definition of the list with that token (the one read last wins), or
// null.
template <class T>
T *find_last_definition_by_token(const std::vector<T *> &list, std::string_view token)
{
  const int32_t at = find_definition_index(list, token);
  return at < 0 ? nullptr : list[size_t(at)];
}

// Deletes the last definition with that token and takes it out of the list,
// the ones after it moving down; false when there is none.
template <class T>
bool remove_last_definition_by_token(std::vector<T *> &list, std::string_view token)
{
  for (size_t i = list.size(); i-- > 0;) {
    if (!list[i] || list[i]->token != token) continue;
    delete list[i];
    list.erase(list.begin() + std::ptrdiff_t(i));
    return true;
  }
  return false;
}

// Whether some string of the list equals the text (searched from the last).
bool string_list_contains(const std::vector<std::string> &list, std::string_view text);

// The position of the first shape descriptor with that token, or -1.
int32_t find_shape_descriptor_index(std::string_view token);

// The position of the first interaction definition with that token, or -1.
int32_t find_interaction_index(std::string_view token);

// The position of the first text set with that name, or -1.
int32_t find_text_set_index(std::string_view name);
