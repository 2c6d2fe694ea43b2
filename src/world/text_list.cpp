/*
 * Frees, empties and reads a list of owned texts, copying out the selected one only after its
 * index is checked against the list.
 */
#include "world/text_list.h"

#include "core/id_vector.h"

text_listst::~text_listst() { destroy_string_vector(texts); }

void text_list_clear(text_listst &list)
{
  clear_string_vector(list.texts);
  list.values.clear();
  list.selection = -1;
  list.count = 0;
  list.scroll = 0;
}

std::string selected_entry_text(const text_listst &list)
{
  if (list.selection < 0 || list.selection >= (int32_t)list.texts.size()) return {};
  return *list.texts[(size_t)list.selection];
}
