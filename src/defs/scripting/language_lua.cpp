/*
 * Copies one word or symbol into a fresh Lua table left on the stack top, with nested tables built
 * above it and then stored by key.
 */
#include "defs/scripting/language_lua.h"

#include <lua.hpp>

#include <string>
#include <vector>

#include "defs/name_vocab.h"
#include "defs/scripting/lua_tables.h"
#include "history/language.h"
#include "history/language_files.h"

void push_lua_language_word(const language_wordst &word, lua_State *state)
{
  lua_createtable(state, 0, WORD_FORM_COUNT + 2);
  set_lua_field(state, "token", word.token);
  // A form that has no name in `word_form_tokens` gets no key.
  for (int16_t form = 0; form < WORD_FORM_COUNT; ++form)
    if (const std::string *key = word_form_tokens.find_token(form))
      set_lua_field(state, key->c_str(), word.forms[form]);
  lua_createtable(state, 0, 16);
  // A named bit that is clear is stored as false; an unnamed bit is left out.
  for (int32_t bit = 0; bit < 32; ++bit)
    if (const char *tag = language_word_flag_tag(bit)) set_lua_bool_field(state, tag, (word.flags >> bit) & 1u);
  lua_setfield(state, -2, "flags");
}

void push_lua_language_symbol(const language_symbolst &symbol, const language_tablesst &tables, lua_State *state)
{
  lua_createtable(state, 0, 2);
  set_lua_field(state, "token", symbol.token);
  // Before finalisation the symbol still holds its words by token.
  std::vector<std::string> tokens = symbol.word_tokens;
  // Ids that are negative, out of range or on an empty slot are skipped, so the array stays free
  // of gaps.
  for (int32_t id : symbol.words)
    if (id >= 0 && size_t(id) < tables.words.size() && tables.words[size_t(id)])
      tokens.push_back(tables.words[size_t(id)]->token);
  push_lua_string_array(state, tokens);
  lua_setfield(state, -2, "s_word_token");
}
