/*
 * Presents inorganics and their materials to Lua scripts. push_inorganic_lua_tables() leaves a
 * table with two list views, of all inorganics and of the cheap ones, and two random pickers that
 * answer with a token. A view builds an entry's table when asked for it, through
 * inorganic_rawst::push_lua_table(), which nests the table of materialst::push_lua_table(). The
 * helpers share one stack rule: the table being filled is on top when they are called and on top
 * again when they return. Views and pickers refer to the C++ list without owning it, so it must
 * outlive their use.
 */
#include "defs/material/material_lua.h"

#include <lua.hpp>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "defs/converters/token_converter.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/inorganic_queries.h"
#include "defs/material_vocab.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/scripting/definition_list_view.h"
#include "defs/scripting/lua_tables.h"
#include "defs/spheres.h"
#include "defs/tissue_material_vocab.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

template <class T>
std::string vocabulary_name(const token_tablest<T> &table, int64_t value)
{
  std::string out;
  return token_or_none(table, value, out);
}

// Pushes the value as a Lua float. Once it is pushed the target table lies one below the top,
// hence the -2 here and in the other setters.
void set_number(lua_State *L, const char *key, double value)
{
  lua_pushnumber(L, value);
  lua_setfield(L, -2, key);
}

void set_string_array(lua_State *L, const char *key, const std::vector<std::string> &values)
{
  push_lua_string_array(L, values);
  lua_setfield(L, -2, key);
}

// A table keyed by the six matter-state names.
template <class F>
void set_state_table(lua_State *L, const char *key, F &&push_value)
{
  lua_createtable(L, 0, 6);
  for (int16_t state = 0; state < 6; ++state) {
    // The callback must push exactly one value, since lua_setfield takes one off; otherwise the
    // stack shifts and the next field goes into the wrong slot.
    push_value(state);
    lua_setfield(L, -2, vocabulary_name(material_state_tokens, state).c_str());
  }
  lua_setfield(L, -2, key);
}

// The array must hold STRAIN_TYPE_COUNT values, in the order of the stress kind vocabulary that
// names the keys.
void set_strain_table(lua_State *L, const char *key, const int32_t *values)
{
  lua_createtable(L, 0, STRAIN_TYPE_COUNT);
  for (int32_t s = 0; s < STRAIN_TYPE_COUNT; ++s) {
    lua_pushinteger(L, values[s]);
    lua_setfield(L, -2, vocabulary_name(stress_kind_table, s).c_str());
  }
  lua_setfield(L, -2, key);
}

// Every name of a flag vocabulary, true when the flag is set.
void set_flag_table(lua_State *L, const char *key, const token_table32 &names, int32_t bits,
                    const flagarrayst &flags)
{
  lua_createtable(L, 0, bits);
  for (int32_t bit = 0; bit < bits; ++bit) {
    const std::string *name = names.find_token(bit);
    // Bits without a name get no key, so a script reads nil for them, while a named bit that is
    // clear reads false.
    if (!name) continue;
    lua_pushboolean(L, flags.is_set(bit));
    lua_setfield(L, -2, name->c_str());
  }
  lua_setfield(L, -2, key);
}

const std::string &inorganic_token(int32_t index)
{
  // The function returns a reference, so the empty answer for a bad index or a null slot needs an
  // object that outlives the call.
  static const std::string none;
  const auto &list = world.raws.inorganics.inorganics;
  return index >= 0 && size_t(index) < list.size() && list[size_t(index)] ? list[size_t(index)]->token : none;
}

void set_metal_array(lua_State *L, const char *key, const inorganic_metal_listst &metals)
{
  // Index and chance are parallel arrays; taking the shorter length drops an entry that lacks its
  // partner instead of reading past the end.
  const size_t n = std::min(metals.index.size(), metals.chance.size());
  lua_createtable(L, int(n), 0);
  for (size_t i = 0; i < n; ++i) {
    lua_createtable(L, 0, 3);
    set_lua_field(L, "token", inorganic_token(metals.index[i]));
    // Positions are stored from 0 and shown to Lua from 1, so inorganic 4 appears as 5 and a
    // stored -1 as 0.
    set_lua_field(L, "index", metals.index[i] + 1);
    set_lua_field(L, "chance", metals.chance[i]);
    lua_rawseti(L, -2, lua_Integer(i + 1));
  }
  lua_setfield(L, -2, key);
}

void set_environment_array(lua_State *L, const char *key, const inorganic_environmentst &env, bool by_stone)
{
  const size_t n = std::min({env.location.size(), env.type.size(), env.probability.size()});
  lua_createtable(L, int(n), 0);
  for (size_t i = 0; i < n; ++i) {
    lua_createtable(L, 0, 4);
    // The same structure serves two lists: location is an inorganic's index when by_stone is set,
    // and a layer type otherwise. Layer types give a token but no index field.
    if (by_stone) {
      set_lua_field(L, "token", inorganic_token(env.location[i]));
      set_lua_field(L, "index", env.location[i] + 1);
    } else {
      set_lua_field(L, "token", vocabulary_name(layer_type_tokens, env.location[i]));
    }
    set_lua_field(L, "inclusion", vocabulary_name(inclusion_type_tokens, env.type[i]));
    set_lua_field(L, "frequency", env.probability[i]);
    lua_rawseti(L, -2, lua_Integer(i + 1));
  }
  lua_setfield(L, -2, key);
}

// The four flag arguments of the pickers; anything that is no flag name is -1.
int32_t flag_argument(lua_State *L, int index, const token_table32 &names)
{
  const int type = lua_type(L, index);
  // lua_tostring also accepts numbers, and a number is looked up by its text as a name, not used
  // as a flag's number. Missing arguments and nil end here with -1, so scripts may leave out
  // trailing arguments.
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return -1;
  return names.get_value(lua_tostring(L, index)).value_or(-1);
}

// Arguments 1 and 3 name inorganic flags, 2 and 4 material flags; each must be looked up in its
// own vocabulary. A negative pick is answered with the text NONE, so the script gets a string
// either way.
int pick_from_script(lua_State *L, bool cheap)
{
  // The list pointer travels as the closure's first upvalue, put there by
  // push_inorganic_lua_tables(); as a plain C function this has no other way to receive it.
  auto *list = static_cast<inorganic_listst *>(lua_touserdata(L, lua_upvalueindex(1)));
  const int32_t a = flag_argument(L, 1, inorganic_flag_tokens), b = flag_argument(L, 2, material_flag_tokens);
  const int32_t c = flag_argument(L, 3, inorganic_flag_tokens), d = flag_argument(L, 4, material_flag_tokens);
  const int32_t chosen = cheap ? pick_cheap_random_inorganic(*list, a, b, c, d) : pick_random_inorganic(*list, a, b, c, d);
  const std::string &token = inorganic_token(chosen);
  lua_pushstring(L, chosen >= 0 ? token.c_str() : "NONE");
  return 1;
}

int get_random_inorganic(lua_State *L) { return pick_from_script(L, false); }
int get_cheap_random_inorganic(lua_State *L) { return pick_from_script(L, true); }

// The view of the inorganics, or of the cheap ones through their positions.
class inorganic_viewst final : public definition_list_viewst {
public:
  inorganic_viewst(const inorganic_listst &list, bool cheap) : list_(list), cheap_(cheap) {}
  size_t size() const override { return cheap_ ? list_.cheap_inorganics.size() : list_.inorganics.size(); }
  void push_entry(lua_State *state, size_t index) const override
  {
    const inorganic_rawst *raw = entry(index);
    // A null slot becomes nil, so that one value is pushed in either case.
    if (raw) raw->push_lua_table(state);
    else lua_pushnil(state);
  }
  // Searches one entry after another and answers the position in this view, from 0, not the index
  // in the full list. With cheap positions {4, 9}, the token of inorganic 9 gives 1 in the cheap
  // view. The first of several equal tokens wins.
  int64_t find(const std::string &identifier) const override
  {
    for (size_t i = 0; i < size(); ++i) {
      const inorganic_rawst *raw = entry(i);
      if (raw && raw->token == identifier) return int64_t(i);
    }
    return -1;
  }

private:
  const inorganic_rawst *entry(size_t index) const
  {
    // In the cheap view the index must be below size(); the position found there is then checked
    // against the full list, and one that doesn't fit gives null.
    const int32_t at = cheap_ ? list_.cheap_inorganics[index] : int32_t(index);
    return at >= 0 && size_t(at) < list_.inorganics.size() ? list_.inorganics[size_t(at)] : nullptr;
  }
  // A reference, so the view follows later changes to the list instead of showing a snapshot.
  const inorganic_listst &list_;
  bool cheap_;
};

}  // namespace

void materialst::push_lua_table(lua_State *L) const
{
  lua_newtable(L);
  set_lua_field(L, "token", token);
  set_lua_field(L, "gem_name", gem_name);
  set_lua_field(L, "gem_plural", gem_plural);
  set_lua_field(L, "stone_name", stone_name);
  set_lua_field(L, "temp_spec_heat", temp_spec_heat);
  set_lua_field(L, "temp_heatdam_point", temp_heatdam_point);
  set_lua_field(L, "temp_colddam_point", temp_colddam_point);
  set_lua_field(L, "temp_ignite_point", temp_ignite_point);
  set_lua_field(L, "temp_melting_point", temp_melting_point);
  set_lua_field(L, "temp_boiling_point", temp_boiling_point);
  set_lua_field(L, "temp_fixed", temp_fixed);
  set_lua_field(L, "solid_density", solid_density);
  set_lua_field(L, "liquid_density", liquid_density);
  set_lua_field(L, "molar_mass", molar_mass);
  // Shifted to count from 1 like the other indices given to Lua; a color of -1 becomes 0.
  set_state_table(L, "color_pattern", [&](int16_t s) { lua_pushinteger(L, state_color[s] + 1); });
  set_state_table(L, "name", [&](int16_t s) { lua_pushstring(L, state_name[s].c_str()); });
  set_state_table(L, "adj", [&](int16_t s) { lua_pushstring(L, state_adj[s].c_str()); });
  set_lua_field(L, "absorption", absorption);
  set_strain_table(L, "yield", yield);
  set_strain_table(L, "fracture", fracture);
  set_strain_table(L, "elasticity", elasticity);
  set_lua_field(L, "max_edge", max_edge);
  set_lua_field(L, "base_value", base_value);
  set_flag_table(L, "flags", material_flag_tokens, MATERIAL_FLAG_COUNT, flags);
  set_lua_field(L, "extract_storage_item", vocabulary_name(item_type_tokens, extract_storage_item));
  set_lua_field(L, "butcher_special_type", vocabulary_name(item_type_tokens, butcher_special_type));
  set_lua_field(L, "butcher_special_subtype", butcher_special_subtype);
  set_lua_field(L, "meat_name", meat_name);
  set_lua_field(L, "meat_name_plural", meat_name_plural);
  set_lua_field(L, "meat_prefix", meat_prefix);
  set_lua_field(L, "meat_category", vocabulary_name(meat_category_table, meat_category));
  set_lua_field(L, "block_name", block_name);
  set_lua_field(L, "block_name_plural", block_name_plural);
  set_string_array(L, "reaction_product_class", reaction_product_class);
  set_lua_field(L, "hardens_with_water_mat1", hardens_with_water_mat1);
  set_lua_field(L, "hardens_with_water_mat2", hardens_with_water_mat2);
  set_lua_field(L, "hardens_with_water_mat3", hardens_with_water_mat3);
  set_string_array(L, "reaction_class", reaction_class);
  set_lua_field(L, "tile", tile);
  set_lua_field(L, "color_f", color_f);
  set_lua_field(L, "color_br", color_br);
  set_lua_field(L, "build_color_f", build_color_f);
  set_lua_field(L, "build_color_b", build_color_b);
  set_lua_field(L, "build_color_br", build_color_br);
  set_lua_field(L, "tile_color_f", tile_color_f);
  set_lua_field(L, "tile_color_b", tile_color_b);
  set_lua_field(L, "tile_color_br", tile_color_br);
  set_lua_field(L, "item_symbol", item_symbol);
  set_number(L, "r", r);
  set_number(L, "g", g);
  set_number(L, "b", b);
  const auto &colors = world.raws.descriptors.colors;
  // The dye color is given by its token rather than its index; an unset index, one out of range or
  // a null slot leaves NONE.
  std::string dye = "NONE";
  if (powder_dye_color >= 0 && size_t(powder_dye_color) < colors.size() && colors[size_t(powder_dye_color)])
    dye = colors[size_t(powder_dye_color)]->token;
  set_lua_field(L, "powder_dye_color", dye);
  set_lua_field(L, "temp_diet_info", vocabulary_name(temp_diet_info_table, temp_diet_info));
  set_lua_field(L, "soap_level", soap_level);
  // Spheres form a set keyed by name with the value true, so a script tests one by key, and a
  // repeated sphere makes no second entry.
  lua_createtable(L, 0, int(sphere.size()));
  for (int16_t s : sphere) {
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, vocabulary_name(sphere_tokens, s).c_str());
  }
  lua_setfield(L, -2, "sphere");
  set_lua_field(L, "prefix", prefix);
}

void inorganic_rawst::push_lua_table(lua_State *L) const
{
  lua_newtable(L);
  set_lua_field(L, "token", token);
  set_string_array(L, "current_definition", current_definition);
  // The number of bits comes from the bytes this object's array holds, so a vocabulary flag beyond
  // them is absent from the table rather than false.
  set_flag_table(L, "flags", inorganic_flag_tokens, flags.byte_count * 8, flags);
  set_lua_field(L, "source_hfid", source_hfid);
  set_lua_field(L, "source_enid", source_enid);
  set_metal_array(L, "smelt_inorganic", smelt_inorganic);
  set_metal_array(L, "thread_inorganic", thread_inorganic);
  const auto &reactions = world.raws.reactions.reactions;
  lua_createtable(L, int(involved_reaction.size()), 0);
  for (size_t i = 0; i < involved_reaction.size(); ++i) {
    const int32_t r = involved_reaction[i];
    // Skips an index that leads to no reaction. The key below follows the position in
    // involved_reaction, so {3, -1, 5} fills keys 1 and 3 when 3 and 5 are valid.
    if (r < 0 || size_t(r) >= reactions.size() || !reactions[size_t(r)]) continue;
    lua_pushstring(L, reactions[size_t(r)]->name.c_str());
    lua_rawseti(L, -2, lua_Integer(i + 1));
  }
  lua_setfield(L, -2, "involved_reaction");
  // environment_spec holds inorganic indices and environment holds layer types, which is what the
  // last argument tells the helper.
  set_environment_array(L, "environment_spec", environment_spec, true);
  set_environment_array(L, "environment", environment, false);
  // Leaves the material's table on top of this one, where the next line takes it as the field's
  // value.
  material.push_lua_table(L);
  lua_setfield(L, -2, "material");
}

void push_inorganic_lua_tables(inorganic_listst &list, lua_State *L)
{
  lua_newtable(L);
  push_definition_list_view(L, std::make_unique<inorganic_viewst>(list, false));
  lua_setfield(L, -2, "inorganic");
  // Refreshes the positions that the cheap view reads; without it that view would show whatever
  // the last rebuild left.
  list.rebuild_cheap_list();
  push_definition_list_view(L, std::make_unique<inorganic_viewst>(list, true));
  lua_setfield(L, -2, "cheap_inorganic");
  // Light userdata is a bare pointer that Lua neither copies nor frees. Each picker gets its own
  // as its one upvalue, matching the index that pick_from_script() reads.
  lua_pushlightuserdata(L, &list);
  lua_pushcclosure(L, get_random_inorganic, 1);
  lua_setfield(L, -2, "get_random_inorganic");
  lua_pushlightuserdata(L, &list);
  lua_pushcclosure(L, get_cheap_random_inorganic, 1);
  lua_setfield(L, -2, "get_cheap_random_inorganic");
}
