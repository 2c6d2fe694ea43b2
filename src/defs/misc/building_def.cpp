/*
 * Reads workshop and furnace definitions from tagged text, keeps them in the world's lists and
 * turns the names they mention into numbers. A header tag creates a definition, whose constructor
 * enters it in the common list, and the tags that follow go to that definition. Each tag is
 * offered first to the current build item and then to the building itself. References stay as text
 * while reading and are resolved by finalize, which therefore has to run after the inorganics are
 * loaded.
 */
#include "defs/misc/building_def.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "defs/converters/material_reference.h"
#include "defs/converters/skill_converters.h"
#include "defs/converters/tool_lair_converters.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/tag_text.h"
#include "defs/reaction/requirement_flags.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "input/interface_keys.h"
#include "defs/labor_names.h"
#include "world/world.h"

namespace {

constexpr int32_t TOOLTIP_WIDTH = 24;
// Stands in all three colour arrays where the text says MAT. Numeric colours are limited to 7 and
// brightness to 1, so the value cannot be mistaken for one.
constexpr uint8_t MATERIAL_COLOR = 255;

enum building_token : int32_t {
  BT_BUILD_ITEM,
  BT_NAME,
  BT_NAME_COLOR,
  BT_BUILD_LABOR,
  BT_DIM,
  BT_WORK_LOCATION,
  BT_TOOLTIP,
  BT_BUILD_KEY,
  BT_NEEDS_MAGMA,
  BT_BLOCK,
  BT_TILE,
  BT_COLOR,
};

const token_table32 building_tokens = {
    {"BUILD_ITEM", BT_BUILD_ITEM}, {"NAME", BT_NAME},           {"NAME_COLOR", BT_NAME_COLOR},
    {"BUILD_LABOR", BT_BUILD_LABOR}, {"DIM", BT_DIM},           {"WORK_LOCATION", BT_WORK_LOCATION},
    {"TOOLTIP", BT_TOOLTIP},       {"BUILD_KEY", BT_BUILD_KEY}, {"NEEDS_MAGMA", BT_NEEDS_MAGMA},
    {"BLOCK", BT_BLOCK},           {"TILE", BT_TILE},           {"COLOR", BT_COLOR},
};

enum item_modifier : int32_t {
  IM_REACTION_CLASS,
  IM_HAS_MATERIAL_REACTION_PRODUCT,
  IM_HAS_ITEM_REACTION_PRODUCT,
  IM_METAL_ORE,
  IM_MIN_DIMENSION,
  IM_HAS_TOOL_USE,
};

const token_table32 item_modifiers = {
    {"REACTION_CLASS", IM_REACTION_CLASS},
    {"HAS_MATERIAL_REACTION_PRODUCT", IM_HAS_MATERIAL_REACTION_PRODUCT},
    {"HAS_ITEM_REACTION_PRODUCT", IM_HAS_ITEM_REACTION_PRODUCT},
    {"METAL_ORE", IM_METAL_ORE},
    {"MIN_DIMENSION", IM_MIN_DIMENSION},
    {"HAS_TOOL_USE", IM_HAS_TOOL_USE},
};

// The result tells whether the word belongs to items, not whether it could be used. Requirement
// flags are tried first and take no argument here.
bool parse_item_modifier(const std::string &word, tag_cursorst &tag, building_def_itemst &item)
{
  if (const requirement_flag_wordst *row = find_requirement_flag(word, false)) {
    set_requirement_flag(item.flags, *row);
    return true;
  }
  auto kind = item_modifiers.get_value(word);
  if (!kind) return false;
  std::string text;
  // A known modifier without its argument leaves the item unchanged but still counts as handled,
  // so it is not reported as unrecognized.
  if (!tag.arg(text)) return true;
  switch (*kind) {
  case IM_REACTION_CLASS: item.reaction_class = text; break;
  // Both product modifiers write the same field, so the later one in the text wins.
  case IM_HAS_MATERIAL_REACTION_PRODUCT:
  case IM_HAS_ITEM_REACTION_PRODUCT: item.reaction_product_class = text; break;
  case IM_METAL_ORE: item.metal_ore_token = text; break;
  case IM_MIN_DIMENSION: item.min_dimension = string_to_int(text); break;
  default: item.has_tool_use = tool_use_from_token(text); break;
  }
  return true;
}

// [BUILD_ITEM:quantity:item:subtype:material words] or
// [BUILD_ITEM:quantity:METAL_ORE:inorganic]; nothing when a needed word is
// missing, and the current item stays.
void parse_build_item(building_defst &def, tag_cursorst &tag, building_def_itemst *&current_item)
{
  std::string quantity, item, subtype, words[3], ore;
  if (!tag.arg(quantity) || !tag.arg(item)) return;
  auto *made = new building_def_itemst();
  made->quantity = string_to_int(quantity);
  if (item == "METAL_ORE") {
    if (!tag.arg(ore)) {
      delete made;
      return;
    }
    // The item type is known at once here. item_token stays empty, which makes finalize skip the
    // item lookup and resolve only the ore name.
    made->item_type = ITEM_TYPE_BOULDER;
    made->metal_ore_token = ore;
  } else {
    if (!tag.arg(subtype) || !read_material_words(tag, words)) {
      delete made;
      return;
    }
    // The words are only stored here; finalize looks them up and then clears them.
    made->item_token = item;
    made->subtype_token = subtype;
    made->mat_token = words[0];
    made->mat_token2 = words[1];
    made->mat_token3 = words[2];
  }
  // The definition owns the item and frees it in its destructor; current_item merely points at it,
  // so that the modifiers that follow can reach it.
  def.build_items.push_back(made);
  current_item = made;
}

// The row argument of BLOCK, TILE and COLOR: 1 to the current height, as a
// 0-based row; false when it is missing.
bool read_row(const building_defst &def, tag_cursorst &tag, int32_t &row)
{
  if (!tag.int_arg(row)) return false;
  // The limit is the height read so far, so DIM has to stand before the rows that depend on it.
  // With height 3, row 5 becomes 3 and is stored as 2.
  row = std::clamp(row, 1, def.height) - 1;
  return true;
}

bool read_stage(building_defst &def, tag_cursorst &tag, int32_t &stage)
{
  if (!tag.int_arg(stage)) return false;
  stage = std::clamp(stage, 0, BUILDING_DEF_STAGES - 1);
  // Despite its name, stage_count keeps the highest stage number mentioned: stages 0, 1 and 3
  // leave it at 3. It is raised even if the row after the stage is missing.
  def.stage_count = std::max(def.stage_count, stage);
  return true;
}

void parse_block(building_defst &def, tag_cursorst &tag)
{
  int32_t row, value;
  if (!read_row(def, tag, row)) return;
  // Values run from left to right, with x as the first subscript. A short tag leaves the remaining
  // columns as they were, and a value such as 5 is stored as 1.
  for (int32_t x = 0; x < def.width && tag.int_arg(value); ++x)
    def.blocked[x][row] = std::min<uint8_t>(uint8_t(value), 1);
}

void parse_tile(building_defst &def, tag_cursorst &tag)
{
  int32_t stage, row;
  if (!read_stage(def, tag, stage) || !read_row(def, tag, row)) return;
  std::string value;
  for (int32_t x = 0; x < def.width && tag.arg(value); ++x) {
    // A tile is either a number or a character after a quote, so 'A' stores the code of A, 65. A
    // lone quote leaves its tile alone but still uses up the column.
    if (value[0] != '\'') def.stage_tiles[stage][x][row] = uint8_t(string_to_int(value));
    else if (value.size() >= 2) def.stage_tiles[stage][x][row] = uint8_t(value[1]);
  }
}

// A column takes either the single word MAT or three numbers, and the two forms may be mixed. With
// width 2, the words MAT:7:0:1 give column 0 the material's colour and column 1 foreground 7,
// background 0, bright 1.
void parse_color(building_defst &def, tag_cursorst &tag)
{
  int32_t stage, row;
  if (!read_stage(def, tag, stage) || !read_row(def, tag, row)) return;
  std::string first, back, bright;
  for (int32_t x = 0; x < def.width && tag.arg(first); ++x) {
    uint8_t &f = def.stage_fore[stage][x][row], &b = def.stage_back[stage][x][row],
            &br = def.stage_bright[stage][x][row];
    if (first == "MAT") {
      f = b = br = MATERIAL_COLOR;
      continue;
    }
    // An incomplete group of three ends the tag before anything is written for its column.
    if (!tag.arg(back) || !tag.arg(bright)) return;
    f = std::min<uint8_t>(uint8_t(string_to_int(first)), 7);
    b = std::min<uint8_t>(uint8_t(string_to_int(back)), 7);
    br = std::min<uint8_t>(uint8_t(string_to_int(bright)), 1);
  }
}

// Returns false only for a word outside the building vocabulary. A known tag with missing
// arguments is accepted, and apart from a stage number already read it changes nothing for want of
// them.
bool parse_building_tag(building_defst &def, const std::string &word, tag_cursorst &tag,
                        building_def_itemst *&current_item)
{
  auto kind = building_tokens.get_value(word);
  if (!kind) return false;
  std::string text;
  int32_t a, b, c;
  switch (*kind) {
  case BT_BUILD_ITEM: parse_build_item(def, tag, current_item); break;
  case BT_NAME:
    if (tag.arg(text)) def.name = text;
    break;
  case BT_NAME_COLOR:
    if (!tag.int_arg(a) || !tag.int_arg(b) || !tag.int_arg(c)) break;
    def.name_color[0] = int16_t(std::clamp(a, 0, 7));
    def.name_color[1] = int16_t(std::clamp(b, 0, 7));
    def.name_color[2] = int16_t(std::clamp(c, 0, 1));
    break;
  case BT_BUILD_LABOR:
    if (!tag.arg(text)) break;
    a = labor_from_token(text);
    // An unknown labour word gives -1 and is not stored.
    if (a != -1) add_unique_to_binary_vector(a, def.labors);
    break;
  case BT_DIM:
    if (!tag.int_arg(a) || !tag.int_arg(b)) break;
    // Both sizes are kept between 1 and the array limit, because they bound the loops and the row
    // clamp used by BLOCK, TILE and COLOR.
    def.width = std::clamp(a, 1, BUILDING_DEF_MAX_DIM);
    def.height = std::clamp(b, 1, BUILDING_DEF_MAX_DIM);
    break;
  case BT_WORK_LOCATION:
    if (!tag.int_arg(a) || !tag.int_arg(b)) break;
    // The text counts from 1 and the fields from 0, so 2:3 is stored as 1 and 2. The limit is the
    // largest size rather than the current one, so this tag does not depend on DIM coming first.
    def.work_x = std::clamp(a, 1, BUILDING_DEF_MAX_DIM) - 1;
    def.work_y = std::clamp(b, 1, BUILDING_DEF_MAX_DIM) - 1;
    break;
  case BT_TOOLTIP:
    if (tag.arg(text)) {
      owned_string_list lines;
      word_wrap_text(lines, text, TOOLTIP_WIDTH);
      // Lines are appended, so several TOOLTIP tags build one longer text, each wrapped on its
      // own.
      for (const std::string *line : lines) def.tooltip_lines.push_back(*line);
    }
    break;
  case BT_BUILD_KEY:
    if (tag.arg(text))
      if (auto key = interface_key_from_token(text)) def.hotkey = *key;
    break;
  case BT_NEEDS_MAGMA: def.needs_magma = true; break;
  case BT_BLOCK: parse_block(def, tag); break;
  case BT_TILE: parse_tile(def, tag); break;
  default: parse_color(def, tag); break;
  }
  return true;
}

void report_unrecognized(const building_defst &def, const char *kind, const std::string &word)
{
  errorlog_write_string(def.token + ":Unrecognized Building Definition (" + kind + ") Token: " + word);
}

}  // namespace

// Creating a definition already changes the world: it takes the next id and enters the common
// list. The list for its kind is filled separately by add_to_kind_list.
building_defst::building_defst()
{
  building_def_listst &list = world.raws.building_defs;
  id = list.next_building_def_id++;
  id_vector_insert(this, list.building_defs);
}

building_defst::~building_defst()
{
  remove_pointer_from_vector(this, world.raws.building_defs.building_defs);
  clear_owned_pointer_list(build_items);
}

bool building_defst::parse_token(const std::string &word, tag_cursorst &tag, building_def_itemst *&current_item)
{
  // While an item is current its modifiers are tried first; a word that is not a modifier falls
  // through to the building tags.
  if (current_item && parse_item_modifier(word, tag, *current_item)) return true;
  return parse_building_tag(*this, word, tag, current_item);
}

// Can be run again without harm to the results: resolved words are cleared, and an empty word
// skips its lookup, so the numbers found the first time stay.
void building_defst::finalize()
{
  std::string names[3];
  const size_t n = labors.size();
  // At most three names are fetched. Four or more labours show the first three followed by "Etc.".
  for (size_t i = 0; i < std::min<size_t>(n, 3); ++i) get_labor_name(labors[i], names[i]);
  if (n == 0) labor_text = "Furniture Hauling";
  else if (n == 1) labor_text = names[0];
  else if (n == 2) labor_text = names[0] + " Or " + names[1];
  else if (n == 3) labor_text = names[0] + ", " + names[1] + " Or " + names[2];
  else labor_text = names[0] + ", " + names[1] + ", " + names[2] + ", Etc.";

  const auto &inorganics = world.raws.inorganics.inorganics;
  for (building_def_itemst *item : build_items) {
    if (!item) continue;
    if (!item->metal_ore_token.empty()) {
      item->metal_ore = find_definition_index(inorganics, item->metal_ore_token);
      item->metal_ore_token.clear();
    }
    if (!item->item_token.empty()) {
      // The lookup writes a 32-bit index, while the item keeps 16 bits, hence the local variable
      // and the cast below.
      int32_t index = -1;
      parse_item_reference(item->item_token, item->subtype_token, item->mat_token, item->mat_token2,
                           item->mat_token3, item->item_type, item->item_subtype, item->mat_type, index, -1, token);
      item->mat_index = int16_t(index);
      item->item_token.clear();
      item->subtype_token.clear();
      item->mat_token.clear();
      item->mat_token2.clear();
      item->mat_token3.clear();
    }
  }
}

// Removes the object from the workshop list; the base destructor, which runs next, takes it out of
// the common list and frees its items.
building_def_workshopst::~building_def_workshopst()
{
  remove_pointer_from_vector<building_defst>(this, world.raws.building_defs.workshop_defs);
}

bool building_def_workshopst::parse_token(const std::string &word, tag_cursorst &tag,
                                          building_def_itemst *&current_item)
{
  if (building_defst::parse_token(word, tag, current_item)) return true;
  // Reporting is left to the derived classes so that the message can name the kind of building.
  report_unrecognized(*this, "Workshop", word);
  return false;
}

void building_def_workshopst::add_to_kind_list()
{
  id_vector_insert<building_defst>(this, world.raws.building_defs.workshop_defs);
}

building_def_furnacest::~building_def_furnacest()
{
  remove_pointer_from_vector<building_defst>(this, world.raws.building_defs.furnace_defs);
}

bool building_def_furnacest::parse_token(const std::string &word, tag_cursorst &tag,
                                         building_def_itemst *&current_item)
{
  if (building_defst::parse_token(word, tag, current_item)) return true;
  report_unrecognized(*this, "Furnace", word);
  return false;
}

void building_def_furnacest::add_to_kind_list()
{
  id_vector_insert<building_defst>(this, world.raws.building_defs.furnace_defs);
}

building_def_listst::~building_def_listst() { clear(); }

void building_def_listst::clear()
{
  // Each definition takes itself out of the world's lists as it goes.
  while (!building_defs.empty()) {
    building_defst *def = building_defs.back();
    delete def;
    // Normally the destructor has already removed the entry. This check covers a null entry, which
    // no destructor removes and which would otherwise keep the loop running forever. Only the
    // pointer value is compared.
    if (!building_defs.empty() && building_defs.back() == def) building_defs.pop_back();
  }
  workshop_defs.clear();
  furnace_defs.clear();
  // Ids may start at 0 again only because no definition is left that could share one.
  next_building_def_id = 0;
}

void read_building_file(const std::vector<std::string> &lines)
{
  building_defst *current = nullptr;
  building_def_itemst *current_item = nullptr;
  std::string id;
  // The first line of the file is skipped.
  for (size_t l = 1; l < lines.size(); ++l) {
    tag_cursorst tag(lines[l]);
    while (tag.next_tag()) {
      const std::string &word = tag.token();
      if (word == "OBJECT") {
        tag.arg(id);
        continue;
      }
      const bool workshop = word == "BUILDING_WORKSHOP";
      if (workshop || word == "BUILDING_FURNACE") {
        // A header without a name creates nothing, and the previous definition stays current.
        if (!tag.arg(id)) continue;
        building_defst *made;
        if (workshop) made = new building_def_workshopst();
        else made = new building_def_furnacest();
        made->token = id;
        made->building_type = workshop ? 13 : 5;
        made->building_subtype = workshop ? 23 : 7;
        made->add_to_kind_list();
        current = made;
        continue;
      }
      // The result can be ignored, because the workshop and furnace versions log unknown words
      // themselves.
      if (current) current->parse_token(word, tag, current_item);
      else errorlog_write_string("Unrecognized Building Definition Type: " + word);
      tag.rewind_to_tag_start();
    }
  }
}

// Must follow the loading of the inorganics, whose list finalize searches for ore names. Null
// entries are skipped and not counted in the result.
int32_t finalize_building_defs(building_def_listst &list)
{
  int32_t count = 0;
  for (building_defst *def : list.building_defs) {
    if (!def) continue;
    def->finalize();
    ++count;
  }
  return count;
}
