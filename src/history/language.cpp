#include "history/language.h"

#include "core/id_vector.h"

namespace {

template <class T>
int32_t find_first(const std::vector<T *> &list, const std::string &token)
{
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] && list[i]->token == token) return int32_t(i);
  return -1;
}

}  // namespace

language_tablesst::~language_tablesst() { clear(); }

void language_tablesst::clear()
{
  clear_owned_pointer_list(words);
  clear_owned_pointer_list(symbols);
  clear_owned_pointer_list(translations);
}

int32_t language_tablesst::find_symbol(const std::string &token) const { return find_first(symbols, token); }

int32_t language_tablesst::find_word(const std::string &token) const { return find_first(words, token); }
