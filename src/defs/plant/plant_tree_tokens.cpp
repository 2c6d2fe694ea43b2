// The tree tokens of a plant: the numbers that shape a tree on the map, the
// names of its parts, where twigs grow and the text-mode character of each of
// the 104 tree parts. Every plant accepts them, tree or not.

#include "core/text_helpers.h"
#include "defs/d_init.h"
#include "defs/loading/tag_text.h"
#include "defs/plant/plant_token_groups.h"
#include "defs/plant_raw.h"
#include "defs/token_table.h"

namespace {

// The values form ranges, so one number carries both the kind of token and an offset into it.
// Shape fields start at 0, names at 32, the standard names are 64, and twigs start at 65 plus a
// flag bit: bit 85 gives 150. The twig range has no upper bound and must stay last.
enum tree_token : int32_t {
  TT_NUMBER,  // + the shape field, in the order of SHAPE_FIELDS
  TT_NAME = TT_NUMBER + 0x20,  // + the name field, in the order of NAME_FIELDS
  TT_STANDARD_TILE_NAMES = TT_NAME + 0x20,
  TT_TWIGS,  // + the plant flag bit
};

// The position of a field is the number added to TT_NUMBER in the table below, 0 to 12. Moving or
// inserting an entry means renumbering the table with it.
int32_t plant_rawst::*const SHAPE_FIELDS[] = {
    &plant_rawst::trunk_period,        &plant_rawst::heavy_branch_density, &plant_rawst::branch_density,
    &plant_rawst::max_trunk_height,    &plant_rawst::heavy_branch_radius,  &plant_rawst::branch_radius,
    &plant_rawst::trunk_branching,     &plant_rawst::max_trunk_diameter,   &plant_rawst::trunk_width_period,
    &plant_rawst::cap_period,          &plant_rawst::cap_radius,           &plant_rawst::root_density,
    &plant_rawst::root_radius,
};

// Indexed 0 to 5 by the offsets added to TT_NAME, so the same care with the order applies.
std::string plant_rawst::*const NAME_FIELDS[] = {
    &plant_rawst::root_name,         &plant_rawst::trunk_name, &plant_rawst::heavy_branch_name,
    &plant_rawst::light_branch_name, &plant_rawst::twig_name,  &plant_rawst::cap_name,
};

// Two spellings of one field share a value, as HEAVY_BRANCH_DENSITY and DIRECTED_BRANCH_DENSITY
// do; when a plant has both, the later one read wins.
const token_table32 tree_tokens = {
    {"TRUNK_PERIOD", TT_NUMBER + 0},
    {"HEAVY_BRANCH_DENSITY", TT_NUMBER + 1},
    {"DIRECTED_BRANCH_DENSITY", TT_NUMBER + 1},
    {"BRANCH_DENSITY", TT_NUMBER + 2},
    {"LIGHT_BRANCH_DENSITY", TT_NUMBER + 2},
    {"MAX_TRUNK_HEIGHT", TT_NUMBER + 3},
    {"HEAVY_BRANCH_RADIUS", TT_NUMBER + 4},
    {"DIRECTED_BRANCH_RADIUS", TT_NUMBER + 4},
    {"LIGHT_BRANCH_RADIUS", TT_NUMBER + 5},
    {"BRANCH_RADIUS", TT_NUMBER + 5},
    {"TRUNK_BRANCHING", TT_NUMBER + 6},
    {"MAX_TRUNK_DIAMETER", TT_NUMBER + 7},
    {"TRUNK_WIDTH_PERIOD", TT_NUMBER + 8},
    {"CAP_PERIOD", TT_NUMBER + 9},
    {"CAP_RADIUS", TT_NUMBER + 10},
    {"ROOT_DENSITY", TT_NUMBER + 11},
    {"ROOT_RADIUS", TT_NUMBER + 12},
    {"ROOT_NAME", TT_NAME + 0},
    {"ROOTS_NAME", TT_NAME + 0},
    {"TRUNK_NAME", TT_NAME + 1},
    {"DIRECTED_BRANCHES_NAME", TT_NAME + 2},
    {"HEAVY_BRANCHES_NAME", TT_NAME + 2},
    {"BRANCHES_NAME", TT_NAME + 3},
    {"LIGHT_BRANCHES_NAME", TT_NAME + 3},
    {"TWIGS_NAME", TT_NAME + 4},
    {"CAP_NAME", TT_NAME + 5},
    {"STANDARD_TILE_NAMES", TT_STANDARD_TILE_NAMES},
    {"TWIGS_SIDE_BRANCHES", TT_TWIGS + int32_t(PLANT_TWIGS_SIDE_BRANCHES)},
    {"TWIGS_ABOVE_BRANCHES", TT_TWIGS + int32_t(PLANT_TWIGS_ABOVE_BRANCHES)},
    {"TWIGS_BELOW_BRANCHES", TT_TWIGS + int32_t(PLANT_TWIGS_BELOW_BRANCHES)},
    {"TWIGS_SIDE_HEAVY_BRANCHES", TT_TWIGS + int32_t(PLANT_TWIGS_SIDE_HEAVY_BRANCHES)},
    {"TWIGS_ABOVE_HEAVY_BRANCHES", TT_TWIGS + int32_t(PLANT_TWIGS_ABOVE_HEAVY_BRANCHES)},
    {"TWIGS_BELOW_HEAVY_BRANCHES", TT_TWIGS + int32_t(PLANT_TWIGS_BELOW_HEAVY_BRANCHES)},
    {"TWIGS_SIDE_TRUNK", TT_TWIGS + int32_t(PLANT_TWIGS_SIDE_TRUNK)},
    {"TWIGS_ABOVE_TRUNK", TT_TWIGS + int32_t(PLANT_TWIGS_ABOVE_TRUNK)},
    {"TWIGS_BELOW_TRUNK", TT_TWIGS + int32_t(PLANT_TWIGS_BELOW_TRUNK)},
};

// Builds the names from the plant's name as it stands at this moment, so a name set later does not
// reach them. It replaces part names read earlier, while a part name read afterwards replaces the
// standard one. The name "oak" gives "thick oak branches".
void standard_tile_names(plant_rawst &plant)
{
  const std::string &n = plant.name;
  plant.trunk_name = n + " trunk";
  plant.root_name = n + " roots";
  plant.heavy_branch_name = "thick " + n + " branches";
  plant.light_branch_name = n + " branches";
  plant.twig_name = n + " twigs";
  plant.cap_name = n + " cap";
}

}  // namespace

bool parse_plant_tree_token(const std::string &token, tag_cursorst &tag, plant_rawst &plant)
{
  std::string text;
  // The tree-part characters: unlike the other characters of a plant, a lone
  // quote reads as the number 0.
  int32_t part = tree_tile_index(token);
  // The range check keeps the write inside tree_tiles; a token outside it goes on to the table.
  if (part >= 0 && part < PLANT_TREE_TILE_COUNT) {
    if (!tag.arg(text)) return true;
    int32_t value = 0;
    if (!parse_character_argument(text, value)) value = 0;
    // Only the low 8 bits are kept, so 256 is stored as 0.
    plant.tree_tiles[part] = uint8_t(value);
    return true;
  }

  auto kind = tree_tokens.get_value(token);
  // The one exit that disowns the token.
  if (!kind) return false;
  const int32_t k = *kind;
  int32_t number;
  // The tests run from the lowest range up, so each needs only the upper bound of its range.
  if (k < TT_NAME) {
    if (tag.int_arg(number)) plant.*SHAPE_FIELDS[k - TT_NUMBER] = number;
  } else if (k < TT_STANDARD_TILE_NAMES) {
    if (tag.arg(text)) plant.*NAME_FIELDS[k - TT_NAME] = text;
  } else if (k == TT_STANDARD_TILE_NAMES) {
    standard_tile_names(plant);
  } else if (tag.int_arg(number)) {
    // Zero has to clear the bit because a new plant starts with twigs beside and above its light
    // branches.
    if (number != 0) plant.flags.set_flag(k - TT_TWIGS);
    else plant.flags.clear_flag(k - TT_TWIGS);
  }
  return true;
}
