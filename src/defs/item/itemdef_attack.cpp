/*
 * Turns ATTACK tags into entries of a definition's attack list and shows that list to scripts.
 * Parsing an ATTACK appends an entry and leaves a plain pointer to it in the parse state, through
 * which the modifier parser can be handed the same attack for the tags that follow. Script access
 * goes the other way, building a fresh Lua table from an entry when the list view asks for one.
 */
#include "defs/item/itemdef_attack.h"

#include <lua.hpp>

#include <algorithm>

#include "core/text_helpers.h"
#include "defs/itemdef.h"
#include "defs/loading/tag_text.h"
#include "defs/scripting/definition_list_view.h"
#include "defs/scripting/lua_tables.h"

bool parse_itemdef_attack(itemdef_parse_statest &state, tag_cursorst &tag, itemdef_attack_listst &attacks)
{
  // All seven arguments are read before anything is made, so a short tag leaves both the list and
  // the current attack as they were.
  std::string args[7];
  for (std::string &arg : args)
    if (!tag.arg(arg)) return false;
  auto attack = std::make_unique<itemdef_attackst>();
  attack->edge = args[0] == "EDGE" ? 1 : 0;
  attack->contact_area = string_to_int(args[1]);
  attack->penetration_size = string_to_int(args[2]);
  attack->verb_second = args[3];
  attack->verb_third = args[4];
  attack->sub_noun = args[5];
  attack->velocity_modifier = string_to_int(args[6]);
  // Taken before the move empties `attack`. The pointer survives growth of the list, because the
  // vector moves only the owning pointers and not the attacks themselves.
  state.current_attack = attack.get();
  attacks.push_back(std::move(attack));
  return attacks.back()->edge != 0;
}

bool parse_itemdef_attack_modifier(itemdef_attackst &attack, const std::string &token, tag_cursorst &tag)
{
  if (token == "ATTACK_PREPARE_AND_RECOVER") {
    int32_t prepare, recover;
    // Both numbers must be read before either is stored; with only one given, both times keep
    // their old values and the token still counts as handled. Negative times become 0.
    if (tag.int_arg(prepare) && tag.int_arg(recover)) {
      attack.time_to_strike = std::max(prepare, 0);
      attack.time_to_recover = std::max(recover, 0);
    }
  } else if (token == "ATTACK_FLAG_INDEPENDENT_MULTIATTACK") {
    attack.attack_flags |= ITEMDEF_ATTACK_FLAG_INDEPENDENT_MULTIATTACK;
  } else if (token == "ATTACK_FLAG_BAD_MULTIATTACK") {
    attack.attack_flags |= ITEMDEF_ATTACK_FLAG_BAD_MULTIATTACK;
  } else {
    return false;
  }
  return true;
}

namespace {

void push_attack(lua_State *state, const itemdef_attackst &a)
{
  lua_createtable(state, 0, 11);
  lua_pushboolean(state, a.edge != 0);
  lua_setfield(state, -2, "edge");
  lua_pushinteger(state, a.contact_area);
  lua_setfield(state, -2, "contact_area");
  lua_pushinteger(state, a.penetration_size);
  lua_setfield(state, -2, "penetration_size");
  lua_pushinteger(state, a.velocity_modifier);
  lua_setfield(state, -2, "velocity_modifier");
  lua_pushstring(state, a.verb_second.c_str());
  lua_setfield(state, -2, "verb_second");
  lua_pushstring(state, a.verb_third.c_str());
  lua_setfield(state, -2, "verb_third");
  lua_pushstring(state, a.sub_noun.c_str());
  lua_setfield(state, -2, "sub_noun");
  lua_pushinteger(state, a.time_to_strike);
  lua_setfield(state, -2, "time_to_strike");
  lua_pushinteger(state, a.time_to_recover);
  lua_setfield(state, -2, "time_to_recover");
  lua_pushboolean(state, (a.attack_flags & ITEMDEF_ATTACK_FLAG_INDEPENDENT_MULTIATTACK) != 0);
  lua_setfield(state, -2, "independent_multiattack");
  lua_pushboolean(state, (a.attack_flags & ITEMDEF_ATTACK_FLAG_BAD_MULTIATTACK) != 0);
  lua_setfield(state, -2, "bad_multiattack");
}

// The callbacks get the list as an untyped pointer, so this view may only be paired with an
// itemdef_attack_listst. The last entry, a lookup by token, is null because attacks have no token.
const record_list_kindst ATTACK_LIST_VIEW = {
    [](const void *list) { return static_cast<const itemdef_attack_listst *>(list)->size(); },
    [](lua_State *state, const void *list, size_t index) {
      push_attack(state, *(*static_cast<const itemdef_attack_listst *>(list))[index]);
    },
    nullptr,
};

}  // namespace

void push_itemdef_attack_list(lua_State *state, const itemdef_attack_listst &attacks)
{
  push_record_list_view(state, &attacks, ATTACK_LIST_VIEW);
}
