/*
 * Turns the text of plant definitions into plant_rawst objects in two stages. A first pass stores
 * each plant's tags as text; parse_plant_tokens then walks those tags and offers each one to a
 * chain of parsers until one takes it. Meaning depends on order, because plant_parse_contextst
 * remembers the material and growth chosen last, and later tags fill them. Material references
 * stay as words here and get their numbers in plant_rawst::finalize, which has to run afterwards.
 */
#include "defs/plant/plant_reader.h"

#include <algorithm>

#include "core/errorlog.h"
#include "core/text_helpers.h"
#include "defs/converters/biome_converters.h"
#include "defs/converters/material_reference.h"
#include "defs/loading/definition_lookups.h"
#include "defs/loading/first_pass.h"
#include "defs/loading/object_types.h"
#include "defs/loading/tag_text.h"
#include "defs/material.h"
#include "defs/material/material_template.h"
#include "defs/plant/plant_token_groups.h"
#include "defs/plant_raw.h"
#include "defs/token_table.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

const first_pass_kindst PLANT_KIND = {
    "PLANT", "SELECT_PLANT", "CUT_PLANT", "Plant", true, OBJECT_TYPE_PLANT, false,
};

using plant_first_pass_listst = first_pass_pointer_listst<plant_rawst, &plant_rawst::id, &plant_rawst::stored_tags>;

// A group of tokens shares a base code, and the offset from it is the slot, flag or field. The
// gaps keep the groups apart: 0x40 product slots, 0x100 flag bits, and 0x10 each for tiles and
// colours. A flag bit of 0x100 or more would run into PT_BIOME. The codes from PT_FREQUENCY to
// PT_SAPLING_DROWN_LEVEL must stay next to each other, since parse_general_token tests them as one
// range.
enum plant_token : int32_t {
  PT_NAME,
  PT_NAME_PLURAL,
  PT_ADJ,
  PT_ALL_NAMES,
  PT_PREFSTRING,
  PT_PRODUCT,  // + the product slot
  PT_SEED = PT_PRODUCT + 0x40,
  PT_FLAG,  // + the plant flag bit
  PT_BIOME = PT_FLAG + 0x100,
  PT_UNDERGROUND_DEPTH,
  PT_FREQUENCY,
  PT_CLUSTERSIZE,
  PT_GROWDUR,
  PT_VALUE,
  PT_SHRUB_DROWN_LEVEL,
  PT_TREE_DROWN_LEVEL,
  PT_SAPLING_DROWN_LEVEL,
  PT_TILE,   // + the tile field, in the order of TILE_FIELDS
  PT_COLOR = PT_TILE + 0x10,  // + the colour field, in the order of COLOR_FIELDS
  PT_GRASS_TILES = PT_COLOR + 0x10,
  PT_ALT_GRASS_TILES,
  PT_ALT_PERIOD,
  PT_GRASS_COLORS,
};

// SEED has a code outside the product range because it takes two names and a colour before its
// material words, so parse_seed handles it instead of parse_product.
const token_table32 plant_tokens = {
    {"NAME", PT_NAME},
    {"NAME_PLURAL", PT_NAME_PLURAL},
    {"ADJ", PT_ADJ},
    {"ALL_NAMES", PT_ALL_NAMES},
    {"PREFSTRING", PT_PREFSTRING},
    {"BASIC_MAT", PT_PRODUCT + int32_t(PLANT_MAT_BASIC)},
    {"TREE", PT_PRODUCT + int32_t(PLANT_MAT_TREE)},
    {"DRINK", PT_PRODUCT + int32_t(PLANT_MAT_DRINK)},
    {"THREAD", PT_PRODUCT + int32_t(PLANT_MAT_THREAD)},
    {"MILL", PT_PRODUCT + int32_t(PLANT_MAT_MILL)},
    {"EXTRACT_VIAL", PT_PRODUCT + int32_t(PLANT_MAT_EXTRACT_VIAL)},
    {"EXTRACT_BARREL", PT_PRODUCT + int32_t(PLANT_MAT_EXTRACT_BARREL)},
    {"EXTRACT_STILL_VIAL", PT_PRODUCT + int32_t(PLANT_MAT_EXTRACT_STILL_VIAL)},
    {"SEED", PT_SEED},
    {"SPRING", PT_FLAG + int32_t(PLANT_SPRING)},
    {"SUMMER", PT_FLAG + int32_t(PLANT_SUMMER)},
    {"AUTUMN", PT_FLAG + int32_t(PLANT_AUTUMN)},
    {"WINTER", PT_FLAG + int32_t(PLANT_WINTER)},
    {"WET", PT_FLAG + int32_t(PLANT_WET)},
    {"DRY", PT_FLAG + int32_t(PLANT_DRY)},
    {"GOOD", PT_FLAG + int32_t(PLANT_GOOD)},
    {"EVIL", PT_FLAG + int32_t(PLANT_EVIL)},
    {"SAVAGE", PT_FLAG + int32_t(PLANT_SAVAGE)},
    {"SAPLING", PT_FLAG + int32_t(PLANT_SAPLING)},
    {"GRASS", PT_FLAG + int32_t(PLANT_GRASS)},
    {"TREE_HAS_MUSHROOM_CAP", PT_FLAG + int32_t(PLANT_TREE_HAS_MUSHROOM_CAP)},
    {"BIOME", PT_BIOME},
    {"UNDERGROUND_DEPTH", PT_UNDERGROUND_DEPTH},
    {"FREQUENCY", PT_FREQUENCY},
    {"CLUSTERSIZE", PT_CLUSTERSIZE},
    {"GROWDUR", PT_GROWDUR},
    {"VALUE", PT_VALUE},
    {"SHRUB_DROWN_LEVEL", PT_SHRUB_DROWN_LEVEL},
    {"TREE_DROWN_LEVEL", PT_TREE_DROWN_LEVEL},
    {"SAPLING_DROWN_LEVEL", PT_SAPLING_DROWN_LEVEL},
    {"PICKED_TILE", PT_TILE + 0},
    {"DEAD_PICKED_TILE", PT_TILE + 1},
    {"SHRUB_TILE", PT_TILE + 2},
    {"DEAD_SHRUB_TILE", PT_TILE + 3},
    {"TREE_TILE", PT_TILE + 4},
    {"DEAD_TREE_TILE", PT_TILE + 5},
    {"SAPLING_TILE", PT_TILE + 6},
    {"DEAD_SAPLING_TILE", PT_TILE + 7},
    {"PICKED_COLOR", PT_COLOR + 0},
    {"DEAD_PICKED_COLOR", PT_COLOR + 1},
    {"SHRUB_COLOR", PT_COLOR + 2},
    {"DEAD_SHRUB_COLOR", PT_COLOR + 3},
    {"TREE_COLOR", PT_COLOR + 4},
    {"DEAD_TREE_COLOR", PT_COLOR + 5},
    {"SAPLING_COLOR", PT_COLOR + 6},
    {"DEAD_SAPLING_COLOR", PT_COLOR + 7},
    {"GRASS_TILES", PT_GRASS_TILES},
    {"ALT_GRASS_TILES", PT_ALT_GRASS_TILES},
    {"ALT_PERIOD", PT_ALT_PERIOD},
    {"GRASS_COLORS", PT_GRASS_COLORS},
};

// The order must match the offsets in plant_tokens: DEAD_SHRUB_TILE is PT_TILE + 3, and entry 3
// here is dead_shrub_tile.
uint8_t plant_rawst::*const TILE_FIELDS[] = {
    &plant_rawst::picked_tile, &plant_rawst::dead_picked_tile, &plant_rawst::shrub_tile,
    &plant_rawst::dead_shrub_tile, &plant_rawst::tree_tile, &plant_rawst::dead_tree_tile,
    &plant_rawst::sapling_tile, &plant_rawst::dead_sapling_tile,
};

// Matched by offset in the same way: SAPLING_COLOR is PT_COLOR + 6, and entry 6 is sapling_color.
plant_colorst plant_rawst::*const COLOR_FIELDS[] = {
    &plant_rawst::picked_color, &plant_rawst::dead_picked_color, &plant_rawst::shrub_color,
    &plant_rawst::dead_shrub_color, &plant_rawst::tree_color, &plant_rawst::dead_tree_color,
    &plant_rawst::sapling_color, &plant_rawst::dead_sapling_color,
};

// Reads `count` numbers; false when one is missing.
bool read_numbers(tag_cursorst &tag, int32_t *out, int count)
{
  // On failure the numbers before the missing one are already written, so callers read into a
  // local array and copy from it only on success.
  for (int i = 0; i < count; ++i)
    if (!tag.int_arg(out[i])) return false;
  return true;
}

// Reads `count` characters; false when one is missing.
bool read_characters(tag_cursorst &tag, int32_t *out, int count)
{
  for (int i = 0; i < count; ++i)
    if (!read_plant_character(tag, out[i])) return false;
  return true;
}

// The new material becomes both the current one and the selected one, so the material tokens that
// follow fill it. Selecting does not empty the selection here; parse_material_choice has done so
// beforehand.
materialst &append_material(plant_parse_contextst &context, const std::string &token)
{
  auto *material = new materialst();
  material->token = token;
  context.plant->materials.push_back(material);
  context.material = material;
  context.selection.select(*material);
  return *material;
}

materialst *last_material_named(const plant_rawst &plant, const std::string &token)
{
  const int32_t at = find_definition_index(plant.materials, token);
  return at >= 0 ? plant.materials[size_t(at)] : nullptr;
}

// MATERIAL, USE_MATERIAL, USE_MATERIAL_TEMPLATE and SELECT_MATERIAL: each
// first empties the selection, whatever follows.
bool parse_material_choice(const std::string &token, tag_cursorst &tag, plant_parse_contextst &context)
{
  const bool make = token == "MATERIAL", copy = token == "USE_MATERIAL";
  const bool from_template = token == "USE_MATERIAL_TEMPLATE", select = token == "SELECT_MATERIAL";
  if (!make && !copy && !from_template && !select) return false;
  // Only the selection is emptied, while context.material keeps its old value. After a choice that
  // fails, later tokens are therefore still offered to parse_material_token, but with nothing
  // selected.
  context.selection.clear();
  plant_rawst &plant = *context.plant;
  std::string id, source;
  if (!tag.arg(id)) return true;
  if (make) {
    append_material(context, id);
  } else if (select) {
    if (materialst *found = last_material_named(plant, id)) {
      context.material = found;
      context.selection.select(*found);
    }
  } else if (tag.arg(source)) {
    if (copy) {
      // The source is looked up before the new material is appended, so a copy under the same name
      // finds the older material and not itself. An unknown source makes nothing and logs nothing,
      // unlike an unknown template.
      if (materialst *found = last_material_named(plant, source)) append_material(context, id).copy_from(*found);
    } else if (const material_templatest *found = world.raws.material_templates.find(source)) {
      materialst &material = append_material(context, id);
      material.apply_template(*found);
      // The prefix is the plant's name as read so far, so the name tag has to come before this
      // one; a later name does not reach a prefix already set. Setting it after the template keeps
      // the template from replacing it.
      material.prefix = plant.name;
    } else {
      errorlog_write_string(plant.id + ": Could not locate material template " + source);
    }
  }
  return true;
}

// A repeated product tag overwrites the words of the earlier one, so the last tag for a slot
// counts.
void set_product(plant_rawst &plant, int32_t slot, const std::string words[3])
{
  for (int i = 0; i < 3; ++i) plant.material_words[slot][i] = words[i];
}

// One word can stand for several biomes, and each sets its own plant flag. Flags only add up here,
// so several biome tags widen the plant's range.
void apply_biome(plant_rawst &plant, std::string_view biome)
{
  std::vector<int16_t> biomes;
  biome_list_from_token(biomes, biome, true);
  for (int16_t kind : biomes) plant.flags.set_flag(biome_plant_flag(kind));
}

// The product tokens: the words of a material reference into their slot.
void parse_product(plant_rawst &plant, int32_t slot, tag_cursorst &tag)
{
  // Indexed by product slot, with -1 for the basic material, which has no flag. The seed entry is
  // not reached from the token table, because parse_seed sets that flag itself.
  static const int32_t SLOT_FLAGS[PLANT_MAT_SLOT_COUNT] = {
      -1, PLANT_TREE, PLANT_DRINK, PLANT_SEED, PLANT_THREAD, PLANT_MILL, PLANT_EXTRACT_VIAL,
      PLANT_EXTRACT_BARREL, PLANT_EXTRACT_STILL_VIAL,
  };
  std::string words[3];
  if (!read_material_words(tag, words)) return;
  // The flag is set before the NONE test below, so a tree without wood still goes into the tree
  // list at finalisation, while its wood slot keeps no words from this tag.
  if (SLOT_FLAGS[slot] >= 0) plant.flags.set_flag(SLOT_FLAGS[slot]);
  // [TREE:NONE:NONE] makes a tree without wood.
  if (slot == PLANT_MAT_TREE && words[0] == "NONE") return;
  set_product(plant, slot, words);
}

void parse_seed(plant_rawst &plant, tag_cursorst &tag)
{
  std::string singular, plural, words[3];
  int32_t color[3];
  // Everything is read before anything is stored, so a tag that ends early leaves the seed names,
  // colour, words and flag as they were.
  if (!tag.arg(singular) || !tag.arg(plural) || !read_numbers(tag, color, 3) || !read_material_words(tag, words))
    return;
  plant.seed_singular = singular;
  plant.seed_plural = plural;
  plant.seed_color = {uint8_t(color[0]), uint8_t(color[1]), uint8_t(color[2])};
  set_product(plant, PLANT_MAT_SEED, words);
  plant.flags.set_flag(PLANT_SEED);
}

void parse_grass_tiles(uint8_t *tiles, int rows, tag_cursorst &tag)
{
  int32_t chars[4];
  if (!read_characters(tag, chars, 4)) return;
  // The same four characters are repeated in every row. Character 1 of row 2 lands in cell 4 * 2 +
  // 1 = 9. The caller's array must hold 4 * rows cells: 16 for the grass tiles, 12 for the
  // alternative ones.
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < 4; ++k) store_plant_character(tiles[4 * r + k], chars[k]);
}

void parse_grass_colors(plant_rawst &plant, tag_cursorst &tag)
{
  // Twelve numbers make four colours of three parts each, and the arrays hold five rows of four
  // cells. Colour 2 comes from values 6, 7 and 8; it fills cells 8 to 11 as a row of its own and
  // then cell 18 in the mixed row.
  int32_t values[12];
  if (!read_numbers(tag, values, 12)) return;
  for (int k = 0; k < 4; ++k) {
    for (int column = 0; column < 4; ++column) {
      plant.grass_colors_f[4 * k + column] = uint8_t(values[3 * k]);
      plant.grass_colors_b[4 * k + column] = uint8_t(values[3 * k + 1]);
      plant.grass_colors_br[4 * k + column] = uint8_t(values[3 * k + 2]);
    }
    // The fifth row holds the four colours side by side.
    plant.grass_colors_f[16 + k] = uint8_t(values[3 * k]);
    plant.grass_colors_b[16 + k] = uint8_t(values[3 * k + 1]);
    plant.grass_colors_br[16 + k] = uint8_t(values[3 * k + 2]);
  }
}

void parse_alt_period(plant_rawst &plant, tag_cursorst &tag)
{
  int32_t values[2];
  if (!read_numbers(tag, values, 2)) return;
  // The period is limited first because the offset's limit is half of the limited period.
  // Arguments 1 and 5 give a period of 2 and an offset of 1. A period of at least 2 also keeps the
  // upper bound from falling below 0, which std::clamp requires.
  plant.alt_period = std::clamp(values[0], 2, 100000);
  plant.alt_offset = std::clamp(values[1], 0, plant.alt_period / 2);
}

// A name field: a missing argument empties it.
void set_name(std::string &field, tag_cursorst &tag) { tag.arg(field); }

// As with the growth tokens, true means the word is known, even when its arguments are missing, so
// a short tag is not reported as unrecognized. Codes are matched by range, and the offset from the
// base picks the slot, flag or field.
bool parse_general_token(const std::string &token, tag_cursorst &tag, plant_rawst &plant)
{
  auto kind = plant_tokens.get_value(token);
  if (!kind) return false;
  const int32_t k = *kind;
  int32_t values[3];
  std::string text;
  if (k == PT_NAME) set_name(plant.name, tag);
  else if (k == PT_NAME_PLURAL) set_name(plant.name_plural, tag);
  else if (k == PT_ADJ) set_name(plant.adj, tag);
  else if (k == PT_ALL_NAMES) {
    // One word fills all three names. A later NAME_PLURAL or ADJ tag can still replace its own
    // field, so the general tag should come first.
    if (tag.arg(plant.name)) {
      plant.name_plural = plant.name;
      plant.adj = plant.name;
    }
  } else if (k == PT_PREFSTRING) {
    if (tag.arg(text)) plant.prefstrings.push_back(text);
  } else if (k >= PT_PRODUCT && k < PT_PRODUCT + int32_t(PLANT_MAT_SLOT_COUNT)) {
    parse_product(plant, k - PT_PRODUCT, tag);
  } else if (k == PT_SEED) {
    parse_seed(plant, tag);
  } else if (k >= PT_FLAG && k < PT_BIOME) {
    plant.flags.set_flag(k - PT_FLAG);
  } else if (k == PT_BIOME) {
    if (tag.arg(text)) apply_biome(plant, text);
  } else if (k == PT_UNDERGROUND_DEPTH) {
    if (read_numbers(tag, values, 2)) {
      plant.underground_depth_min = values[0];
      plant.underground_depth_max = values[1];
    }
  } else if (k >= PT_FREQUENCY && k <= PT_SAPLING_DROWN_LEVEL) {
    // The number is read once for the whole range, and a missing one leaves the field alone. The
    // casts below keep only the low bits for the narrow fields, so a drown level of 256 is stored
    // as 0.
    if (!tag.int_arg(values[0])) return true;
    switch (k) {
    case PT_FREQUENCY: plant.frequency = int16_t(values[0]); break;
    case PT_CLUSTERSIZE: plant.clustersize = int16_t(values[0]); break;
    case PT_GROWDUR: plant.growdur = values[0]; break;
    case PT_VALUE: plant.value = values[0]; break;
    case PT_SHRUB_DROWN_LEVEL: plant.shrub_drown_level = uint8_t(values[0]); break;
    case PT_TREE_DROWN_LEVEL: plant.tree_drown_level = uint8_t(values[0]); break;
    default: plant.sapling_drown_level = uint8_t(values[0]); break;
    }
  } else if (k >= PT_TILE && k < PT_COLOR) {
    if (read_plant_character(tag, values[0])) store_plant_character(plant.*TILE_FIELDS[k - PT_TILE], values[0]);
  } else if (k >= PT_COLOR && k < PT_GRASS_TILES) {
    if (read_numbers(tag, values, 3))
      plant.*COLOR_FIELDS[k - PT_COLOR] = {uint8_t(values[0]), uint8_t(values[1]), uint8_t(values[2])};
  } else if (k == PT_GRASS_TILES) {
    parse_grass_tiles(plant.grass_tiles, 4, tag);
  } else if (k == PT_ALT_GRASS_TILES) {
    parse_grass_tiles(plant.alt_grass_tiles, 3, tag);
  } else if (k == PT_ALT_PERIOD) {
    parse_alt_period(plant, tag);
  } else if (k == PT_GRASS_COLORS) {
    parse_grass_colors(plant, tag);
  }
  return true;
}

// The order of the parsers decides who gets a word that several know. Choice tokens come before
// the tokens that fill the choice, and a current material is asked before a current growth, which
// is asked before the plant itself. Material and growth stay current until another choice or a
// reset, so plant tokens further down reach parse_general_token only after both have refused them.
void parse_plant_tag(const std::string &token, tag_cursorst &tag, plant_parse_contextst &context, bool generated)
{
  plant_rawst &plant = *context.plant;
  if (parse_material_choice(token, tag, context)) return;
  if (context.material && parse_material_token(token, tag, context.selection)) return;
  if (parse_plant_growth_choice(token, tag, context)) return;
  if (context.growth && parse_plant_growth_token(token, tag, *context.growth)) return;
  if (parse_general_token(token, tag, plant) || parse_plant_tree_token(token, tag, plant)) return;
  // This is the joined spelling of the BIOME tag: whatever follows the six characters is treated
  // like that tag's argument. It is tried after the tables, so a full word listed there wins over
  // the prefix. A shorter token simply compares unequal.
  if (token.compare(0, 6, "BIOME_") == 0) {
    apply_biome(plant, std::string_view(token).substr(6));
    return;
  }
  // These tokens are accepted only for plants made by register_plants. In a plant read from a file
  // they fall through to the error below.
  if (generated && parse_generated_definition_token(token, tag, plant.flags, PLANT_GENERATED, plant.source_hfid,
                                                    plant.source_enid))
    return;
  errorlog_write_string(plant.id + ":Unrecognized Plant Token: " + token);
}

}  // namespace

// False means the argument is missing. Text that is present but cannot be read gives true with -1,
// so the remaining arguments keep their places. A readable value is cut to one byte, 0 to 255.
bool read_plant_character(tag_cursorst &tag, int32_t &value)
{
  std::string text;
  if (!tag.arg(text)) return false;
  if (!parse_character_argument(text, value)) value = -1;
  else value = uint8_t(value);
  return true;
}

// Needed between plants: without it, the next plant's tokens could still fill the material or
// growth of the one before.
void plant_parse_contextst::reset()
{
  plant = nullptr;
  material = nullptr;
  selection.clear();
  growth = nullptr;
}

void read_plant_file(const std::vector<std::string> &lines)
{
  // The list works on the world's own plant vector, so plants found by the first pass are added
  // there directly. register_plants depends on this when it looks for the new ones by position.
  plant_first_pass_listst list(world.raws.plants.plants);
  read_first_pass_file(PLANT_KIND, list, lines);
}

void parse_plant_tokens(plant_parse_contextst &context, bool generated)
{
  // A null plant is passed over here, which is why register_plants needs no check of its own.
  if (!context.plant) return;
  for (const std::string &text : context.plant->stored_tags) {
    tag_cursorst tag(text);
    while (tag.next_tag()) {
      parse_plant_tag(tag.token(), tag, context, generated);
      // The parsers take differing numbers of arguments, or stop halfway through. Going back to
      // the tag's start gives the next search the same starting point in every case.
      tag.rewind_to_tag_start();
    }
  }
}

void parse_all_plants()
{
  plant_parse_contextst context;
  for (plant_rawst *plant : world.raws.plants.plants) {
    if (!plant) continue;
    // Reset comes before the plant is set, because it clears the plant pointer as well.
    context.reset();
    context.plant = plant;
    parse_plant_tokens(context, false);
  }
}

// The new plants are read and parsed but not finalised. They join no category list and have no
// resolved materials until finalize_plants runs over their range.
void register_plants(const std::vector<std::string> &lines)
{
  // The two lines in front give the generated text the shape of a plant file, so the same first
  // pass can read it.
  std::vector<std::string> file{"plant_generated", "[OBJECT:PLANT]"};
  file.insert(file.end(), lines.begin(), lines.end());
  auto &plants = world.raws.plants.plants;
  // Taken before reading, so the loop below parses only the added plants. Parsing an older plant
  // again would append its materials and growths a second time.
  const size_t first = plants.size();
  read_plant_file(file);
  plant_parse_contextst context;
  for (size_t i = first; i < plants.size(); ++i) {
    context.reset();
    context.plant = plants[i];
    parse_plant_tokens(context, true);
  }
}
