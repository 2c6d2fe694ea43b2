#pragma once
// The script tables of one language word and one language symbol, as the
// views `world.language.word` and `.symbol` hand them to the generator
// scripts: copies built on each read, never read back.

struct language_symbolst;
struct language_tablesst;
struct language_wordst;
struct lua_State;

// {token, NOUN_SING = ..., ADJ = ..., ... (every form, empty when the word
// has none), flags = {FRONT_COMPOUND_NOUN_SING = true/false, ...}}.
void push_lua_language_word(const language_wordst &word, lua_State *state);
// {token, s_word_token = {word tokens in tag order}}; a finalised symbol's
// words are named through `tables`.
void push_lua_language_symbol(const language_symbolst &symbol, const language_tablesst &tables, lua_State *state);
