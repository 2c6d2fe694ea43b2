/*
 * Reads the tags of tools, files each tool under its uses and shows its fields to scripts.
 * parse_token fills the fields from the stored tags, with flag words looked up first and the
 * remaining tags sent through a table to a switch. finalize then works out what depends on other
 * data: the handler's per-use lists and the shape indexes. It needs the tool's id settled and the
 * shape descriptors loaded. remove_tool_from_use_lists undoes the filing and reads the same
 * tool_use to do so.
 */
#include "defs/item/itemdef_tool.h"

#include <lua.hpp>

#include <algorithm>

#include "core/errorlog.h"
#include "defs/converters/improvement_converters.h"
#include "defs/converters/skill_converters.h"
#include "defs/converters/tool_lair_converters.h"
#include "defs/improvement_vocab.h"
#include "defs/item/itemdef_parse.h"
#include "defs/itemdef_flags.h"
#include "defs/misc/descriptors.h"
#include "defs/scripting/definition_list_view.h"
#include "defs/scripting/lua_tables.h"
#include "defs/skills.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

enum tool_token : int32_t {
  TT_NAME,
  TT_SHAPE_CATEGORY,
  TT_VALUE,
  TT_TILE,
  TT_TOOL_USE,
  TT_ADJECTIVE,
  TT_SIZE,
  TT_CONTAINER_CAPACITY,
  TT_SHOOT_FORCE,
  TT_SHOOT_MAXVEL,
  TT_SKILL,
  TT_RANGED,
  TT_TWO_HANDED,
  TT_MINIMUM_SIZE,
  TT_DESCRIPTION,
  TT_MATERIAL_SIZE,
  TT_ATTACK,
  TT_DEFAULT_IMPROVEMENT,
};

const token_table32 tool_tokens = {
    {"NAME", TT_NAME},
    {"SHAPE_CATEGORY", TT_SHAPE_CATEGORY},
    {"VALUE", TT_VALUE},
    {"TILE", TT_TILE},
    {"TOOL_USE", TT_TOOL_USE},
    {"ADJECTIVE", TT_ADJECTIVE},
    {"SIZE", TT_SIZE},
    {"WEIGHT", TT_SIZE},
    {"CONTAINER_CAPACITY", TT_CONTAINER_CAPACITY},
    {"SHOOT_FORCE", TT_SHOOT_FORCE},
    {"SHOOT_MAXVEL", TT_SHOOT_MAXVEL},
    {"SKILL", TT_SKILL},
    {"RANGED", TT_RANGED},
    {"TWO_HANDED", TT_TWO_HANDED},
    {"MINIMUM_SIZE", TT_MINIMUM_SIZE},
    {"DESCRIPTION", TT_DESCRIPTION},
    {"MATERIAL_SIZE", TT_MATERIAL_SIZE},
    {"ATTACK", TT_ATTACK},
    {"DEFAULT_IMPROVEMENT", TT_DEFAULT_IMPROVEMENT},
};

void did_not_find(const itemdef_toolst &tool, const char *what)
{
  errorlog_write_string(tool.token + ": Did not find " + what);
}

void read_int(tag_cursorst &tag, int32_t &field)
{
  int32_t n;
  if (tag.int_arg(n)) field = n;
}

// The material classes: the tool flags whose names end in _MAT.
int32_t material_class_from_word(const std::string &word)
{
  // The length test comes first because size() - 4 would wrap round for a shorter word. The suffix
  // test then refuses flag words that are no material class, HAS_EDGE for example.
  if (word.size() < 4 || word.compare(word.size() - 4, 4, "_MAT") != 0) return -1;
  auto bit = itemdef_tool_flag_tokens.get_value(word);
  return bit ? *bit : -1;
}

// Which improvement kinds a default improvement can be, and what follows the
// kind in the tag.
enum improvement_shape { IMPROVEMENT_NOT_DEFAULT, IMPROVEMENT_CLASS_ONLY, IMPROVEMENT_SPECIFIC, IMPROVEMENT_PIECE };

improvement_shape default_improvement_shape(int32_t kind)
{
  switch (kind) {
  case IMPROVEMENT_TYPE_COVERED:
  case IMPROVEMENT_TYPE_RINGS_HANGING:
  case IMPROVEMENT_TYPE_BANDS:
  case IMPROVEMENT_TYPE_SPIKES:
  case IMPROVEMENT_TYPE_PAGES:
  case IMPROVEMENT_TYPE_WRITING: return IMPROVEMENT_CLASS_ONLY;
  case IMPROVEMENT_TYPE_ITEMSPECIFIC: return IMPROVEMENT_SPECIFIC;
  case IMPROVEMENT_TYPE_INSTRUMENT_PIECE: return IMPROVEMENT_PIECE;
  default: return IMPROVEMENT_NOT_DEFAULT;
  }
}

// Builds the record apart and adds it to the tool as the last step, so a tag that fails a check
// leaves the list as it was, with nothing logged here. The material class is the second argument
// for a class-only kind and the third for ITEMSPECIFIC and INSTRUMENT_PIECE.
void parse_default_improvement(itemdef_toolst &tool, tag_cursorst &tag)
{
  std::string word;
  if (!tag.arg(word)) return;
  const int32_t kind = improvement_from_token(word);
  auto improvement = std::make_unique<tool_default_improvementst>();
  improvement->improvement_type = kind;
  switch (default_improvement_shape(kind)) {
  case IMPROVEMENT_NOT_DEFAULT: return;
  case IMPROVEMENT_CLASS_ONLY: break;
  case IMPROVEMENT_SPECIFIC:
    tag.arg(word);
    improvement->spectype = specific_improvement_from_token(word);
    break;
  case IMPROVEMENT_PIECE: tag.arg(improvement->part_token); break;
  }
  tag.arg(word);
  improvement->mat_flag = material_class_from_word(word);
  if (improvement->mat_flag < 0) return;
  // A spectype of -1 is the normal state for the other kinds, so it is refused for ITEMSPECIFIC
  // alone.
  if (kind == IMPROVEMENT_TYPE_ITEMSPECIFIC && improvement->spectype == -1) return;
  tool.default_improvement.push_back(std::move(improvement));
}

void parse_tool_use(itemdef_toolst &tool, const std::string &word)
{
  const int16_t use = tool_use_from_token(word);
  if (use < 0 || use >= TOOL_USE_COUNT) return;
  // Keeps the list ascending and free of repeats: with 3 and 7 held, 5 goes in before 7, and a
  // second 5 finds itself and is skipped.
  auto at = std::lower_bound(tool.tool_use.begin(), tool.tool_use.end(), int16_t(use));
  if (at == tool.tool_use.end() || *at != use) tool.tool_use.insert(at, int16_t(use));
}

void push_improvement(lua_State *state, const tool_default_improvementst &improvement)
{
  lua_createtable(state, 0, 4);
  set_lua_field(state, "improvement_type", lua_token_or_none(improvement_type_tokens, improvement.improvement_type));
  set_lua_field(state, "spectype", lua_token_or_none(specific_improvement_tokens, improvement.spectype));
  set_lua_field(state, "part_token", improvement.part_token);
  set_lua_field(state, "mat_flag", lua_token_or_none(itemdef_tool_flag_tokens, improvement.mat_flag));
}

using improvement_listst = std::vector<std::unique_ptr<tool_default_improvementst>>;

// The callbacks get the list as a bare pointer, so the view must be handed the address of an
// improvement_listst. The index is not checked here.
const record_list_kindst IMPROVEMENT_LIST_VIEW = {
    [](const void *list) { return static_cast<const improvement_listst *>(list)->size(); },
    [](lua_State *state, const void *list, size_t index) {
      push_improvement(state, *(*static_cast<const improvement_listst *>(list))[index]);
    },
    nullptr,
};

}  // namespace

bool itemdef_toolst::parse_token(itemdef_parse_statest &state, const std::string &token, tag_cursorst &tag)
{
  // HAS_EDGE is set by a parsed ATTACK, not by a tag. Written as a tag it is passed over here, is
  // absent from tool_tokens too, and so is refused.
  if (token != "HAS_EDGE") {
    if (auto flag = itemdef_tool_flag_tokens.get_value(token)) {
      flags.set_flag(*flag);
      return true;
    }
  }
  auto which = tool_tokens.get_value(token);
  // False passes the tag on to the caller's next taker; past this point a known tag counts as
  // taken even if its arguments are missing or bad.
  if (!which) return false;
  std::string text;
  int32_t n;
  switch (*which) {
  case TT_NAME:
    if (!tag.arg(name)) did_not_find(*this, "token following NAME");
    else if (!tag.arg(name_plural)) did_not_find(*this, "plural token following NAME");
    break;
  case TT_SHAPE_CATEGORY:
    if (!tag.arg(text)) did_not_find(*this, "token following SHAPE_CATEGORY");
    else if (std::find(shape_category.begin(), shape_category.end(), text) == shape_category.end())
      shape_category.push_back(text);
    break;
  case TT_VALUE:
    if (!tag.int_arg(value)) did_not_find(*this, "token following VALUE");
    break;
  case TT_TILE:
    if (!tag.arg(text)) did_not_find(*this, "token following TILE");
    else if (parse_character_argument(text, n)) tile = uint8_t(n);
    break;
  case TT_TOOL_USE:
    if (!tag.arg(text)) did_not_find(*this, "token following TOOL_USE");
    else parse_tool_use(*this, text);
    break;
  case TT_ADJECTIVE: tag.arg(adj); break;
  case TT_SIZE:
    if (tag.int_arg(n)) size = itemdef_size_from_number(n);
    break;
  case TT_CONTAINER_CAPACITY:
    // Capacities of 1 or less, zero and negatives included, are stored as written; larger ones are
    // converted the way SIZE is.
    if (tag.int_arg(n)) container_capacity = n > 1 ? itemdef_size_from_number(n) : n;
    break;
  case TT_SHOOT_FORCE: read_int(tag, shoot_force); break;
  case TT_SHOOT_MAXVEL: read_int(tag, shoot_maxvel); break;
  case TT_SKILL:
    if (tag.arg(text)) melee_skill = int16_t(skill_from_token(text, true));
    break;
  case TT_RANGED:
    // The class is read only after the skill, and range_skill changes only when both are there.
    if (tag.arg(text) && tag.arg(ammo_token)) range_skill = int16_t(skill_from_token(text, true));
    break;
  case TT_TWO_HANDED:
    // Tenths with the remainder dropped: 50000 gives 5000, the default, and 9 gives 0.
    // MINIMUM_SIZE below works alike.
    if (tag.int_arg(n)) twohandsize = n / 10;
    break;
  case TT_MINIMUM_SIZE:
    if (tag.int_arg(n)) size_lim = n / 10;
    break;
  case TT_DESCRIPTION: tag.arg(description); break;
  case TT_MATERIAL_SIZE: read_int(tag, material_size); break;
  case TT_ATTACK:
    if (parse_itemdef_attack(state, tag, attack)) flags.set_flag(ITEMDEF_TOOL_FLAG_HAS_EDGE);
    break;
  case TT_DEFAULT_IMPROVEMENT: parse_default_improvement(*this, tag); break;
  default: return false;
  }
  return true;
}

void file_tool_under_use(itemdef_handlerst &handler, itemdef_toolst &tool, int16_t use)
{
  if (use < 0 || use >= ITEMDEF_TOOL_USE_LISTS) return;
  std::vector<itemdefst *> &list = handler.tools_by_use[use];
  // The search relies on the list being in id order without null entries, so an id must not change
  // while the tool is listed. With ids 4 and 9 there, tool 6 lands between them.
  auto at = std::lower_bound(list.begin(), list.end(), tool.id,
                             [](const itemdefst *def, int16_t id) { return def->id < id; });
  if (at == list.end() || (*at)->id != tool.id) list.insert(at, &tool);
}

void remove_tool_from_use_lists(itemdef_handlerst &handler, const itemdef_toolst &tool)
{
  for (int16_t use : tool.tool_use) {
    if (use < 0 || use >= ITEMDEF_TOOL_USE_LISTS) continue;
    std::vector<itemdefst *> &list = handler.tools_by_use[use];
    // Searches by address, not id, so it does not depend on the order. The uses come from the tool
    // itself; one taken out of tool_use earlier would leave its listing behind.
    auto at = std::find(list.begin(), list.end(), &tool);
    if (at != list.end()) list.erase(at);
  }
}

void itemdef_toolst::finalize()
{
  // Both steps of finalize skip what is already there, so running it again adds no repeats.
  for (int16_t use : tool_use) file_tool_under_use(world.raws.itemdefs, *this, use);
  const std::vector<descriptor_shape_rawst *> &shapes = world.raws.descriptors.shapes;
  for (const std::string &category : shape_category) {
    for (size_t i = 0; i < shapes.size(); ++i) {
      if (!shapes[i]) continue;
      const std::vector<std::string> &categories = shapes[i]->category;
      if (std::find(categories.begin(), categories.end(), category) == categories.end()) continue;
      // Each category walks the shapes from 0 again, so an index cannot simply be appended. If the
      // first category gives 2 and 5 and the second 3 and 5, the result is 2, 3, 5.
      auto at = std::lower_bound(shape_index.begin(), shape_index.end(), int32_t(i));
      if (at == shape_index.end() || *at != int32_t(i)) shape_index.insert(at, int32_t(i));
    }
  }
}

void itemdef_toolst::push_lua_fields(lua_State *state) const
{
  // The numbers 0 and 52 only reserve room; the table stays on the stack as the result.
  lua_createtable(state, 0, 52);
  push_base_lua_fields(state);
  set_lua_field(state, "name", name);
  set_lua_field(state, "name_plural", name_plural);
  set_lua_flag_fields(state, itemdef_tool_flag_tokens, flags);
  set_lua_field(state, "value", value);
  set_lua_field(state, "tile", tile);
  push_lua_token_set(state, tool_use_table, tool_use);
  // The push leaves the set above the table, so the table is at -2 and lua_setfield pops the set
  // into it.
  lua_setfield(state, -2, "tool_use");
  set_lua_field(state, "adj", adj);
  set_lua_field(state, "size", size);
  set_lua_field(state, "melee_skill", lua_token_or_none(skill_table, melee_skill));
  set_lua_field(state, "range_skill", lua_token_or_none(skill_table, range_skill));
  set_lua_field(state, "ammo_token", ammo_token);
  set_lua_field(state, "twohandsize", twohandsize);
  set_lua_field(state, "size_lim", size_lim);
  set_lua_field(state, "material_size", material_size);
  push_itemdef_attack_list(state, attack);
  lua_setfield(state, -2, "attack");
  set_lua_field(state, "shoot_force", shoot_force);
  set_lua_field(state, "shoot_maxvel", shoot_maxvel);
  set_lua_field(state, "container_capacity", container_capacity);
  push_lua_string_array(state, shape_category);
  lua_setfield(state, -2, "shape_category");
  push_lua_integer_array(state, shape_index);
  lua_setfield(state, -2, "shape_index");
  set_lua_field(state, "description", description);
  push_record_list_view(state, &default_improvement, IMPROVEMENT_LIST_VIEW);
  lua_setfield(state, -2, "default_improvement");
}
