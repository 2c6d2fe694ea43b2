#include "history/language.h"

#include "core/id_vector.h"

language_tablesst::~language_tablesst() { clear(); }

void language_tablesst::clear() { clear_owned_pointer_list(symbols); }

int32_t language_tablesst::find_symbol(const std::string &token) const
{
  for (size_t i = 0; i < symbols.size(); ++i)
    if (symbols[i] && symbols[i]->token == token) return int32_t(i);
  return -1;
}
