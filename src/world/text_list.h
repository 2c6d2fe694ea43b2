#pragma once
// text_listst: a list of owned texts with a value kept beside each, the
// selected entry and two counters; the announcement store keeps twenty of
// them.

#include <cstdint>
#include <string>
#include <vector>

struct text_listst {
  std::vector<std::string *> texts;  // owned
  std::vector<int32_t> values;       // one beside each text
  int32_t selection = -1;
  int32_t count = 0;
  int32_t scroll = 0;

  text_listst() = default;
  ~text_listst();
  text_listst(const text_listst &) = delete;
  text_listst &operator=(const text_listst &) = delete;
};

// Deletes the texts and empties both lists; nothing selected, counters 0.
void text_list_clear(text_listst &list);
// A copy of the selected text; empty when the list is empty or the
// selection lies outside it.
std::string selected_entry_text(const text_listst &list);
