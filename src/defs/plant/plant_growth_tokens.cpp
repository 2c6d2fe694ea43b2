// The growth tokens of a plant: GROWTH and SELECT_GROWTH choose the current
// growth, and the tokens after them fill it: names, the item it yields, where
// on a tree and when in the year it grows, whether it falls, and its prints.

#include "core/text_helpers.h"
#include "defs/converters/material_reference.h"
#include "defs/loading/tag_text.h"
#include "defs/plant/plant_reader.h"
#include "defs/plant/plant_token_groups.h"
#include "defs/plant_raw.h"
#include "defs/token_table.h"

namespace {

// The switch in parse_plant_growth_token sends GT_PRINT to its default branch, so a new enumerator
// without a case of its own would be read as a print.
enum growth_token : int32_t {
  GT_NAME,
  GT_ITEM,
  GT_HOST_TILE,
  GT_TRUNK_HEIGHT_PERC,
  GT_DENSITY,
  GT_TIMING,
  GT_DROPS_OFF,
  GT_DROPS_OFF_NO_CLOUD,
  GT_HAS_SEED,
  GT_PRINT,
};

const token_table32 growth_tokens = {
    {"GROWTH_NAME", GT_NAME},
    {"GROWTH_ITEM", GT_ITEM},
    {"GROWTH_HOST_TILE", GT_HOST_TILE},
    {"GROWTH_TRUNK_HEIGHT_PERC", GT_TRUNK_HEIGHT_PERC},
    {"GROWTH_DENSITY", GT_DENSITY},
    {"GROWTH_TIMING", GT_TIMING},
    {"GROWTH_DROPS_OFF", GT_DROPS_OFF},
    {"GROWTH_DROPS_OFF_NO_CLOUD", GT_DROPS_OFF_NO_CLOUD},
    {"GROWTH_HAS_SEED", GT_HAS_SEED},
    {"GROWTH_PRINT", GT_PRINT},
};

constexpr uint32_t TWIGS = GROWTH_HOST_TWIGS, LIGHT = GROWTH_HOST_LIGHT_BRANCHES,
                   HEAVY = GROWTH_HOST_HEAVY_BRANCHES, TRUNK = GROWTH_HOST_TRUNK;

// Several words share one set of bits, so BRANCHES equals LIGHT_BRANCHES and DIRECTED_BRANCHES
// equals HEAVY_BRANCHES. ALL covers every host bit named here except SAPLING, which has to be
// given by itself.
const token_table32 host_tile_words = {
    {"TWIGS", TWIGS},
    {"BRANCHES", LIGHT},
    {"LIGHT_BRANCHES", LIGHT},
    {"HEAVY_BRANCHES", HEAVY},
    {"DIRECTED_BRANCHES", HEAVY},
    {"TRUNK", TRUNK},
    {"ROOTS", GROWTH_HOST_ROOTS},
    {"CAP", GROWTH_HOST_CAP},
    {"SAPLING", GROWTH_HOST_SAPLING},
    {"ALL_BRANCHES", LIGHT | HEAVY},
    {"BRANCHES_AND_TWIGS", TWIGS | LIGHT},
    {"LIGHT_BRANCHES_AND_TWIGS", TWIGS | LIGHT},
    {"ALL_BRANCHES_AND_TWIGS", TWIGS | LIGHT | HEAVY},
    {"ALL_BRANCHES_AND_TRUNK", LIGHT | HEAVY | TRUNK},
    {"HEAVY_BRANCHES_AND_TRUNK", HEAVY | TRUNK},
    {"DIRECTED_BRANCHES_AND_TRUNK", HEAVY | TRUNK},
    {"ALL", TWIGS | LIGHT | HEAVY | TRUNK | GROWTH_HOST_ROOTS | GROWTH_HOST_CAP},
};

bool read_two_numbers(tag_cursorst &tag, int32_t &a, int32_t &b) { return tag.int_arg(a) && tag.int_arg(b); }

// [GROWTH_PRINT:c1:c2:f:b:br:NONE], [...:ALL:priority] (or ANY), or
// [...:start:end:priority]; nothing is made when a needed argument is missing.
void parse_print(tag_cursorst &tag, plant_growthst &growth)
{
  // Arguments go into locals first, so an early return has nothing to release. The start and end
  // stay at -1 unless the sixth argument is a number: a tail of ALL:2 gives -1, -1 and priority 2,
  // while 100:200:3 gives start 100, end 200 and priority 3.
  int32_t tile, tile2, color[3], start = -1, end = -1, priority = 0;
  std::string sixth;
  if (!read_plant_character(tag, tile) || !read_plant_character(tag, tile2)) return;
  for (int32_t &c : color)
    if (!tag.int_arg(c)) return;
  // This argument is read as text because it may be a word or the first number of a time range.
  // NONE ends the tag with priority 0, whereas ALL and ANY still need a priority.
  if (!tag.arg(sixth)) return;
  if (sixth == "ALL" || sixth == "ANY") {
    if (!tag.int_arg(priority)) return;
  } else if (sixth != "NONE") {
    start = string_to_int(sixth);
    if (!tag.int_arg(end) || !tag.int_arg(priority)) return;
  }
  auto *print = new plant_growth_printst();
  store_plant_character(print->tile, tile);
  store_plant_character(print->tile2, tile2);
  print->color_f = int16_t(color[0]);
  print->color_b = int16_t(color[1]);
  print->color_br = int16_t(color[2]);
  print->timing_start = start;
  print->timing_end = end;
  print->priority = priority;
  growth.prints.push_back(print);
}

}  // namespace

// The result says whether the token belongs here, not whether it worked. A missing id still
// returns true, so parse_plant_tag stops there and logs no unrecognized token. The context must
// already hold a plant.
bool parse_plant_growth_choice(const std::string &token, tag_cursorst &tag, plant_parse_contextst &context)
{
  std::string id;
  if (token == "GROWTH") {
    if (!tag.arg(id)) return true;
    auto *growth = new plant_growthst();
    growth->id = id;
    // The plant's vector and the context hold the same pointer, so the tokens that follow fill the
    // growth in place. An id already in use is not checked for and simply makes another growth.
    context.plant->growths.push_back(growth);
    context.growth = growth;
    return true;
  }
  if (token != "SELECT_GROWTH") return false;
  if (!tag.arg(id)) return true;
  // The first growth with the id wins. When none matches, the current growth stays as it was, and
  // later growth tokens keep filling that one.
  for (plant_growthst *growth : context.plant->growths) {
    if (growth && growth->id == id) {
      context.growth = growth;
      break;
    }
  }
  return true;
}

// False means only that the word is not in the table, which lets parse_plant_tag try the general
// tokens. A known token with missing arguments returns true and leaves the growth unchanged, since
// arguments are read into locals before being stored.
bool parse_plant_growth_token(const std::string &token, tag_cursorst &tag, plant_growthst &growth)
{
  auto kind = growth_tokens.get_value(token);
  if (!kind) return false;
  std::string a, b, words[3];
  int32_t x, y;
  switch (*kind) {
  case GT_NAME:
    if (!tag.arg(a) || !tag.arg(b)) break;
    growth.name = a;
    growth.name_plural = plural_from_shorthand(a, b);
    break;
  case GT_ITEM:
    if (!tag.arg(a) || !tag.arg(b) || !read_material_words(tag, words)) break;
    // The five words are item type, item subtype and three material words. They are kept as text,
    // and plant_rawst::finalize turns them into numbers later.
    growth.item_words[0] = a;
    growth.item_words[1] = b;
    for (int i = 0; i < 3; ++i) growth.item_words[2 + i] = words[i];
    break;
  case GT_HOST_TILE:
    if (!tag.arg(a)) break;
    // Bits add up over repeated tags, so TWIGS followed by TRUNK keeps both. An unknown word is
    // passed over without a message.
    if (auto bits = host_tile_words.get_value(a)) growth.host_tiles |= uint32_t(*bits);
    break;
  case GT_TRUNK_HEIGHT_PERC:
    if (!read_two_numbers(tag, x, y)) break;
    growth.trunk_height_perc_min = x;
    growth.trunk_height_perc_max = y;
    break;
  case GT_DENSITY:
    if (tag.int_arg(x)) growth.density = x;
    break;
  case GT_TIMING:
    if (!read_two_numbers(tag, x, y)) break;
    growth.timing_start = x;
    growth.timing_end = y;
    break;
  case GT_DROPS_OFF: growth.behavior |= GROWTH_DROPS_OFF; break;
  // Both bits are set, so code that tests only GROWTH_DROPS_OFF sees this growth as falling too.
  case GT_DROPS_OFF_NO_CLOUD: growth.behavior |= GROWTH_DROPS_OFF | GROWTH_DROPS_OFF_NO_CLOUD; break;
  case GT_HAS_SEED: growth.behavior |= GROWTH_HAS_SEED; break;
  default: parse_print(tag, growth); break;
  }
  return true;
}
