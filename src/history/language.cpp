#include "history/language.h"

#include "core/id_vector.h"
#include "world/world.h"

language_listsst::~language_listsst() { clear(); }

void language_listsst::clear()
{
  clear_owned_pointer_list(words);
  clear_owned_pointer_list(symbols);
  clear_owned_pointer_list(translations);
}

int32_t find_language_word_index(const std::string &token)
{
  const auto &words = world.raws.language.words;
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i] && words[i]->token == token) return int32_t(i);
  return -1;
}
