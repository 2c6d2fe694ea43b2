/*
 * Tests items against the criteria of a job requirement, counts those that match, and puts the
 * criteria into words. requirement_criteria turns a requirement into criteria, whose candidates
 * number picks a world item list; count_matching_items walks that list and puts its items to
 * job_item_matches_item. describe_job_item reads the same flag words, so a bit's test and its word
 * have to be kept in step. The two functions at the end deal with a requirement whose material has
 * been picked, keeping what was first asked so that it can be recovered.
 */
#include "objects/job_item.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The kind lists of the world item lists, in list order from their first
// number.
struct kind_list_runst {
  int32_t first_list;
  std::vector<int16_t> types;
};

// A type's place in its run is its list number, so adding or removing a type in the middle
// renumbers those after it. The runs leave gaps: the one from 12 has ten types and ends at 21, and
// the next starts at 41.
const kind_list_runst KIND_LIST_RUNS[] = {
    {3, {ITEM_TYPE_WEAPON}},
    {9, {ITEM_TYPE_SHIELD}},
    {12,
     {ITEM_TYPE_QUIVER, ITEM_TYPE_SPLINT, ITEM_TYPE_ORTHOPEDIC_CAST, ITEM_TYPE_CRUTCH, ITEM_TYPE_BACKPACK,
      ITEM_TYPE_AMMO, ITEM_TYPE_WOOD, ITEM_TYPE_BRANCH, ITEM_TYPE_BOULDER, ITEM_TYPE_ROCK}},
    {41,
     {ITEM_TYPE_DOOR, ITEM_TYPE_FLOODGATE, ITEM_TYPE_HATCH_COVER, ITEM_TYPE_GRATE, ITEM_TYPE_CAGE, ITEM_TYPE_FLASK,
      ITEM_TYPE_WINDOW, ITEM_TYPE_GOBLET, ITEM_TYPE_INSTRUMENT}},
    {51,
     {ITEM_TYPE_TOY, ITEM_TYPE_TOOL, ITEM_TYPE_BUCKET, ITEM_TYPE_BARREL, ITEM_TYPE_CHAIN, ITEM_TYPE_ANIMALTRAP,
      ITEM_TYPE_BED, ITEM_TYPE_TRACTION_BENCH, ITEM_TYPE_CHAIR, ITEM_TYPE_COFFIN, ITEM_TYPE_TABLE, ITEM_TYPE_STATUE,
      ITEM_TYPE_SLAB, ITEM_TYPE_QUERN, ITEM_TYPE_MILLSTONE, ITEM_TYPE_BOX, ITEM_TYPE_BAG, ITEM_TYPE_BIN,
      ITEM_TYPE_ARMORSTAND, ITEM_TYPE_WEAPONRACK, ITEM_TYPE_CABINET, ITEM_TYPE_ANVIL, ITEM_TYPE_CATAPULTPARTS,
      ITEM_TYPE_BALLISTAPARTS, ITEM_TYPE_BOLT_THROWER_PARTS, ITEM_TYPE_SIEGEAMMO, ITEM_TYPE_TRAPPARTS}},
    {79, {ITEM_TYPE_PIPE_SECTION}},
    {82, {ITEM_TYPE_DRINK}},
    {84, {ITEM_TYPE_LIQUID_MISC, ITEM_TYPE_POWDER_MISC}},
    {88, {ITEM_TYPE_VERMIN, ITEM_TYPE_PET}},
    {91,
     {ITEM_TYPE_COIN, ITEM_TYPE_GLOB, ITEM_TYPE_TRAPCOMP, ITEM_TYPE_BAR, ITEM_TYPE_SMALLGEM, ITEM_TYPE_BLOCKS,
      ITEM_TYPE_ROUGH}},
    {99,
     {ITEM_TYPE_CORPSE, ITEM_TYPE_BOOK, ITEM_TYPE_FIGURINE, ITEM_TYPE_AMULET, ITEM_TYPE_SCEPTER, ITEM_TYPE_CROWN,
      ITEM_TYPE_RING, ITEM_TYPE_EARRING, ITEM_TYPE_BRACELET, ITEM_TYPE_GEM, ITEM_TYPE_CORPSEPIECE, ITEM_TYPE_REMAINS,
      ITEM_TYPE_MEAT, ITEM_TYPE_FISH, ITEM_TYPE_FISH_RAW, ITEM_TYPE_EGG, ITEM_TYPE_SEEDS, ITEM_TYPE_PLANT,
      ITEM_TYPE_SKIN_TANNED, ITEM_TYPE_PLANT_GROWTH, ITEM_TYPE_THREAD, ITEM_TYPE_CLOTH, ITEM_TYPE_SHEET,
      ITEM_TYPE_TOTEM, ITEM_TYPE_PANTS, ITEM_TYPE_CHEESE, ITEM_TYPE_FOOD, ITEM_TYPE_BALLISTAARROWHEAD, ITEM_TYPE_ARMOR,
      ITEM_TYPE_SHOES, ITEM_TYPE_HELM, ITEM_TYPE_GLOVES}},
};

// The material-class bits of the second word and the material flag each asks
// for.
struct class_bitst {
  uint32_t bit;
  int32_t material_flag;
};

// A bit added here must also be in the 0xC537C000 mask of job_item_matches_item. Otherwise
// criteria with that bit alone would skip the material tests and accept an item of another
// material.
const class_bitst MATERIAL_CLASS_BITS[] = {
    {0x4000, MATERIAL_FLAG_STRUCTURAL_PLANT}, {0x8000, MATERIAL_FLAG_SILK},      {0x10000, MATERIAL_FLAG_LEATHER},
    {0x20000, MATERIAL_FLAG_BONE},            {0x40000, MATERIAL_FLAG_SHELL},    {0x100000, MATERIAL_FLAG_HORN},
    {0x200000, MATERIAL_FLAG_PEARL},          {0x1000000, MATERIAL_FLAG_SOAP},   {0x4000000, MATERIAL_FLAG_TOOTH},
    {0x80000000, MATERIAL_FLAG_YARN},
};

// The five bits add up to 0x130140, the mask that job_item_matches_item uses to decide whether the
// material has to be decoded. The two must change together.
const class_bitst MATERIAL_KIND_BITS3[] = {
    {0x40, MATERIAL_FLAG_ITEMS_HARD}, {0x100, MATERIAL_FLAG_IS_METAL}, {0x10000, MATERIAL_FLAG_WOOD},
    {0x20000, MATERIAL_FLAG_IS_STONE}, {0x100000, MATERIAL_FLAG_IS_GEM},
};

bool contains_text(const std::vector<std::string> &list, const std::string &text)
{
  return std::find(list.begin(), list.end(), text) != list.end();
}

struct wordst {
  uint32_t bit;
  const char *word;
};

// The words come out in the order of the list, not of the bits, which lets "solid " (bit 20) stand
// before "extract-bearing plant " (bit 14). Words that are followed by more text bring their own
// trailing space, as nothing is put between them here.
void append_words(std::string &text, uint32_t flags, std::initializer_list<wordst> words)
{
  for (const wordst &w : words)
    if (flags & w.bit) text += w.word;
}

// Indexed by has_tool_use. The 26 names go with the bound of 25 in describe_job_item, so a longer
// table needs a higher bound. These names have no trailing space; the caller adds one if a noun
// follows.
const char *const TOOL_USE_NAMES[] = {
    "liquid cooking",     "liquid scoop",        "powder grinding receptacle", "powder grinding",
    "meat carving",       "meat boning",         "meat slicing",               "meat cleaving",
    "meat-carving holder", "meal container",     "liquid container",           "food storage",
    "hive",               "nest box",            "small object container",     "track cart",
    "heavy object hauler", "stand-and-work",     "sheet roller",               "folded sheet protector",
    "writing container",  "bookcase",            "display object",             "offering placement",
    "divination",         "games of chance",
};

struct class_wordst {
  const char *name;
  const char *word;
};

const class_wordst REACTION_CLASS_WORDS[] = {
    {"CALCIUM_CARBONATE", "calcite/limestone/chalk/marble "},
    {"CAN_GLAZE", "glazable "},
    {"FAT", "fat "},
    {"FLUX", "flux "},
    {"GYPSUM", "gypsum "},
    {"PAPER_PLANT", "paper-making "},
    {"PAPER_SLURRY", "paper-slurry "},
    {"TALLOW", "tallow "},
    {"WAX", "wax "},
};

const class_wordst PRODUCT_WORDS[] = {
    {"BAG_ITEM", "bag-processable "},        {"DRINK_MAT", "fermentable "},
    {"FIRED_MAT", "clay "},                  {"GLAZE_MAT", "glaze "},
    {"HONEYCOMB_PRESS_MAT", "honey-bearing "}, {"PARCHMENT_MAT", "parchment-producing "},
    {"PRESS_LIQUID_MAT", "oil-bearing "},    {"PRESS_PAPER_MAT", "paper-slurryable "},
    {"RENDER_MAT", "renderable "},           {"SOAP_MAT", "fatty "},
    {"TAN_MAT", "tannable "},
};

// Names must match exactly. An unlisted name gives nullptr rather than a default word, because the
// two callers build different fallbacks from the raw name.
const char *class_word(const class_wordst *table, size_t count, const std::string &name)
{
  for (size_t i = 0; i < count; ++i)
    if (name == table[i].name) return table[i].word;
  return nullptr;
}

// The description's count: whole bars, thread spools and cloth pieces.
int32_t described_count(int16_t item_type, int16_t count)
{
  // Amounts below one unit are left undivided, and division drops the remainder: 149 of a bar
  // stays 149, 300 becomes 2 and 449 is also 2. Thread of 30000 becomes 2, and cloth of 25000
  // becomes 2.
  int32_t n = count;
  if ((item_type == ITEM_TYPE_BAR || item_type == ITEM_TYPE_DRINK || item_type == ITEM_TYPE_POWDER_MISC ||
       item_type == ITEM_TYPE_LIQUID_MISC) &&
      n >= 150)
    n /= 150;
  else if (item_type == ITEM_TYPE_THREAD && n >= 15000)
    n /= 15000;
  else if ((item_type == ITEM_TYPE_CLOTH || item_type == ITEM_TYPE_SHEET) && n >= 10000)
    n /= 10000;
  return std::max(n, 1);
}

}  // namespace

// The result is the run's first number plus the type's place in the run. ITEM_TYPE_WOOD is seventh
// in the run that starts at 12, so it gives 18. A type that is in no run gives -1.
int32_t item_type_list_number(int16_t item_type)
{
  for (const kind_list_runst &run : KIND_LIST_RUNS)
    for (size_t i = 0; i < run.types.size(); ++i)
      if (run.types[i] == item_type) return run.first_list + int32_t(i);
  return -1;
}

namespace {

// First-flag bits of the item that the matching reads by number.
constexpr uint32_t ITEM_REMOVED_BIT = 1u << 4;
constexpr uint32_t ITEM_MURDERED_BIT = 1u << 13;  // set on what a murder left
constexpr uint32_t ITEM_MELT_OR_DUMP = (1u << 21) | (1u << 23);
constexpr uint32_t ITEM_ARTIFACT_BIT = 1u << 27;

// The tests on the item's own flag words, before anything is decoded.
bool flags_match(const item_match_criteriast &c, const itemst &item)
{
  const uint32_t f = item.flags, f1 = c.flags1;
  // This works both ways: criteria with the bit accept just murdered items, and criteria without
  // it refuse them.
  if (((f1 & (1u << 8)) != 0) != ((f & ITEM_MURDERED_BIT) != 0)) return false;
  // Bit 3 permits citizen remains but doesn't demand them, so other items still pass when it is
  // set.
  if (!(f1 & (1u << 3)) && (f & ITEM_FLAG_CITIZEN_REMAINS)) return false;
  if ((f1 & (1u << 4)) && (f & ITEM_FLAG_ROTTEN)) return false;
  // Bits 5 and 6 are opposites, one needing the web flag and the other refusing it. Criteria with
  // both set match nothing.
  if ((f1 & (1u << 5)) && !(f & ITEM_FLAG_WEB)) return false;
  if ((f1 & (1u << 6)) && (f & ITEM_FLAG_WEB)) return false;
  if ((f1 & (1u << 30)) && item.get_type() == ITEM_TYPE_BIN) return false;
  // Melt and dump marks, and artifacts, stand only where the criteria ask.
  if (!(c.flags2 & (1u << 12)) && (f & ITEM_MELT_OR_DUMP)) return false;
  if (!(c.flags2 & (1u << 13)) && (f & ITEM_FLAG_ARTIFACT)) return false;
  // Asks for item bit 23, which is one of the two marks refused above unless bit 12 is set.
  // Criteria for melt-marked items therefore need bits 10 and 12 together.
  if (c.use_flags2 && (c.flags2 & (1u << 10)) && !(f & (1u << 23))) return false;
  // With the second word switched off, a bit 12 left in it doesn't let marked items through.
  if (!c.use_flags2 && (f & ITEM_MELT_OR_DUMP)) return false;
  if (c.use_flags3) {
    const uint32_t f3 = c.flags3;
    if ((f3 & (1u << 13)) && !(f & ITEM_FLAG_ON_GROUND)) return false;
    if ((f3 & (1u << 15)) && !(f & ITEM_ARTIFACT_BIT)) return false;
    if ((f3 & (1u << 18)) && (f & ITEM_ARTIFACT_BIT)) return false;
    if ((f3 & (1u << 22)) && !(item.flags2 & ITEM_FLAG2_GROWN)) return false;
  }
  return true;
}

}  // namespace

// An item has to pass each test that the criteria switch on, and -1 in a number field leaves that
// test out. Tests on the item itself come first, so the material is decoded just for items that
// got through them.
bool job_item_matches_item(const item_match_criteriast &criteria, const itemst &item)
{
  const int16_t type = item.get_type();
  if (criteria.item_type != -1) {
    if (type != criteria.item_type) return false;
    // Subtype and material type are looked at only together with an item type. With item_type at
    // -1 they have no effect, while the material index has its own switch further down.
    if (criteria.item_subtype != -1 && item.get_subtype() != criteria.item_subtype) return false;
    if (criteria.mat_type != -1 && item.get_actual_mat_type() != criteria.mat_type) return false;
  }
  if (item.flags & ITEM_REMOVED_BIT) return false;
  // An item whose total amount equals the minimum passes.
  if (criteria.min_dimension != -1 && item.get_total_amount() < criteria.min_dimension) return false;
  if (!flags_match(criteria, item)) return false;
  if ((criteria.flags1 & (1u << 2)) && !item.is_millable()) return false;
  if ((criteria.flags1 & (1u << 23)) && !item.is_sand()) return false;
  if ((criteria.flags1 & (1u << 26)) && !item.is_milkable(true, true)) return false;
  if (criteria.use_flags3 && (criteria.flags3 & (1u << 7)) && !item.is_food_storage()) return false;
  if (criteria.use_flags3 && (criteria.flags3 & (1u << 3)) && item.is_pressed()) return false;
  if (criteria.use_mat_index && criteria.mat_index != -1 && item.get_actual_mat_index() != criteria.mat_index)
    return false;
  if (criteria.use_metal_ore && criteria.metal_ore != -1 && !item.is_ore_of(int16_t(criteria.metal_ore))) return false;
  // Raw materials: bars, boulders, powders and globs; crafts: figurines to
  // bracelets except ammunition.
  if (criteria.use_flags3 && (criteria.flags3 & 0x2) &&
      !(type == ITEM_TYPE_BAR || type == ITEM_TYPE_BOULDER || type == ITEM_TYPE_POWDER_MISC || type == ITEM_TYPE_GLOB))
    return false;
  // The range depends on the numeric order of the item types, so a type numbered between figurine
  // and bracelet counts as a craft unless it is excluded by name.
  if (criteria.use_flags3 && (criteria.flags3 & 0x20) &&
      !(type >= ITEM_TYPE_FIGURINE && type <= ITEM_TYPE_BRACELET && type != ITEM_TYPE_AMMO))
    return false;

  // Gathers the conditions under which a test below needs the material. A new material test needs
  // its condition here too, or it is skipped when nothing else asks for the material. The
  // 0x1000000 bit of the first word is the glass bit.
  const bool needs_material = (criteria.use_reaction_class && !criteria.reaction_class.empty()) ||
                              (criteria.use_reaction_product && !criteria.has_material_reaction_product.empty()) ||
                              (criteria.flags1 & 0x1000000) ||
                              (criteria.use_flags2 && (criteria.flags2 & 0xC537C000)) ||
                              (criteria.use_flags3 && (criteria.flags3 & 0x130140));
  if (!needs_material) return true;
  const materialst *material = decode_material(world, item.get_actual_mat_type(), item.get_actual_mat_index());
  // An item whose material can't be decoded fails once a material property is asked for. Without
  // such a demand it has already matched above.
  if (!material) return false;
  if (criteria.use_reaction_class && !criteria.reaction_class.empty() &&
      !contains_text(material->reaction_class, criteria.reaction_class))
    return false;
  if (criteria.use_reaction_product && !criteria.has_material_reaction_product.empty() &&
      !contains_text(material->reaction_product_class, criteria.has_material_reaction_product))
    return false;
  if ((criteria.flags1 & 0x1000000) && !material->flags.is_set(MATERIAL_FLAG_IS_GLASS)) return false;
  // The bits add up rather than offer alternatives: with both the bone and the horn bit set, the
  // material must carry both flags.
  if (criteria.use_flags2)
    for (const class_bitst &c : MATERIAL_CLASS_BITS)
      if ((criteria.flags2 & c.bit) && !material->flags.is_set(c.material_flag)) return false;
  if (criteria.use_flags3)
    for (const class_bitst &c : MATERIAL_KIND_BITS3)
      if ((criteria.flags3 & c.bit) && !material->flags.is_set(c.material_flag)) return false;
  return true;
}

// Returns the number of distinct matching items and puts the sum of their amounts in total_amount.
// That sum is reset first, so it is 0 when there is no candidate list.
int32_t count_matching_items(const item_match_criteriast &criteria, int32_t &total_amount)
{
  total_amount = 0;
  std::vector<const itemst *> seen;
  const std::vector<itemst *> *candidates = world.items.list(criteria.candidates);
  if (!candidates) return 0;
  for (const itemst *item : *candidates) {
    // An item that stands in the list twice must not be counted twice. Matches alone are
    // remembered, so a repeated item that failed is simply tested again. The search is linear, and
    // its cost grows with the number of matches.
    if (!item || std::find(seen.begin(), seen.end(), item) != seen.end()) continue;
    if (!job_item_matches_item(criteria, *item)) continue;
    seen.push_back(item);
    total_amount += item->get_total_amount();
  }
  return int32_t(seen.size());
}

// Fields not assigned here, such as min_dimension and reaction_class, keep the defaults of
// item_match_criteriast. A flag word of 0 switches its group of tests off, and a material index of
// -1 does the same for the index test.
item_match_criteriast requirement_criteria(const job_item_requirementst &req)
{
  item_match_criteriast c;
  c.item_type = req.item_type;
  c.item_subtype = req.item_subtype;
  c.mat_type = req.mat_type;
  c.mat_index = req.mat_index;
  c.use_mat_index = req.mat_index != -1;
  c.flags1 = req.flags1;
  c.flags2 = req.flags2;
  c.use_flags2 = req.flags2 != 0;
  c.flags3 = req.flags3;
  c.use_flags3 = req.flags3 != 0;
  // The requirement's own list wins over the one for its item type. If it names no list and its
  // type is in no run, candidates is -1.
  c.candidates = req.item_list != -1 ? req.item_list : item_type_list_number(req.item_type);
  return c;
}

// Builds the text from left to right: count, adjectives, then noun. A count of 1 or less puts no
// number in front. The use_ switches aren't consulted, so a bit set in a flag word shows up even
// where matching would ignore it.
void describe_job_item(const item_match_criteriast &criteria, std::string &text, int16_t count)
{
  text.clear();
  const int16_t type = criteria.item_type;
  if (count > 1) {
    append_int(described_count(type, count), text);
    text += ' ';
  }
  const int32_t d = criteria.min_dimension;
  // The dimensions are the same whole units that described_count divides by. Thread asked for at
  // 15000 is called unused, at 14999 it is not.
  if (d > 1 && ((type == ITEM_TYPE_THREAD && d == 15000) ||
                ((type == ITEM_TYPE_CLOTH || type == ITEM_TYPE_SHEET) && d == 10000)))
    text += "unused ";

  // Words for a class of material appear just when no particular material index is given.
  // Otherwise the index goes to get_item_type_name along with the noun.
  const bool any_material = criteria.mat_index == -1;
  const uint32_t f1 = criteria.flags1, f2 = criteria.flags2, f3 = criteria.flags3;
  append_words(text, f1, {{1u << 0, "improvable "}, {1u << 1, "butcherable "}, {1u << 2, "millable "},
                          {1u << 3, "possibly buriable "}, {1u << 4, "unrotten "}, {1u << 5, "undisturbed "},
                          {1u << 6, "collected "}});
  if (any_material) append_words(text, f1, {{1u << 7, "sharpenable "}});
  append_words(text, f1,
               {{1u << 8, "murdered "}, {1u << 10, "empty "}, {1u << 11, "processable "}, {1u << 13, "cookable "},
                {1u << 20, "solid "}, {1u << 14, "extract-bearing plant "}, {1u << 15, "extract-bearing fish "},
                {1u << 16, "extract-bearing small creature "}, {1u << 17, "processable (to vial) "},
                {1u << 19, "processable (to barrel) "}, {1u << 21, "tameable small creature "},
                {1u << 22, "nearby "}, {1u << 23, "sand-bearing "}, {1u << 24, "glass "},
                {1u << 31, "lye-bearing "}, {1u << 25, "milk "}, {1u << 26, "milkable "},
                {1u << 27, "finished good "}, {1u << 28, "ammo "}, {1u << 29, "furniture "}});

  const auto &colors = world.raws.descriptors.colors;
  // The color is an index into the raws, so range and entry are checked before its name is read. A
  // bad index leaves the color out of the text.
  const bool valid_color = criteria.color >= 0 && size_t(criteria.color) < colors.size() && colors[size_t(criteria.color)];
  // With the dye bit the color comes before that word, as in "red dye ". Without it the color is
  // added near the end as "color red ", and the opposite test there keeps it from appearing twice.
  if ((f2 & 1) && valid_color) text += colors[size_t(criteria.color)]->name + " ";
  append_words(text, f2, {{1u << 0, "dye "}, {1u << 1, "dyeable "}, {1u << 19, "totemable "},
                          {1u << 4, "glass-making "}, {1u << 2, "dyed "}, {1u << 10, "melt-designated "}});
  if (any_material) append_words(text, f2, {{1u << 9, "deep material "}});
  append_words(text, f2, {{1u << 3, "sewn-imageless "}, {1u << 5, "screw "}});
  if (any_material)
    append_words(text, f2,
                 {{1u << 7, "fire-safe "}, {1u << 8, "magma-safe "}, {1u << 6, "building material "},
                  {1u << 11, "non-economic "}, {1u << 14, "plant "}, {1u << 15, "silk "}, {1u << 31, "yarn "},
                  {1u << 16, "leather "}, {1u << 17, "bone "}, {1u << 30, "hair/wool "}, {1u << 18, "shell "},
                  {1u << 20, "horn "}, {1u << 21, "pearl "}});
  append_words(text, f2, {{1u << 22, "plaster-containing "}});
  if (any_material) append_words(text, f2, {{1u << 24, "soap "}, {1u << 26, "ivory/tooth "}});
  append_words(text, f2, {{1u << 27, "lye/milk-free "}, {1u << 28, "blunt "}, {1u << 29, "unengraved "}});

  append_words(text, f3, {{1u << 0, "unimproved "}, {1u << 11, "written-on "}, {1u << 2, "non-absorbent "},
                          {1u << 7, "food storage "}, {1u << 3, "non-pressed "}});
  if (any_material)
    append_words(text, f3, {{1u << 19, "woven "}, {1u << 6, "hard "}, {1u << 8, "metal "}, {1u << 9, "sand "}});
  append_words(text, f3, {{1u << 12, "edged "}, {1u << 13, "on-ground "}, {1u << 14, "divine "},
                          {1u << 15, "artifact "}, {1u << 18, "non-artifact "}, {1u << 16, "wooden "},
                          {1u << 17, "stone "}, {1u << 20, "gem "}, {1u << 22, "grown "}});

  if (any_material) {
    // The ore is looked up as an index under material type 0, and its name gets "-bearing "
    // attached.
    if (criteria.metal_ore != -1) text += material_state_words(0, criteria.metal_ore, 0, false) + "-bearing ";
    if (!criteria.reaction_class.empty()) {
      const char *word = class_word(REACTION_CLASS_WORDS, std::size(REACTION_CLASS_WORDS), criteria.reaction_class);
      // A listed class such as "FLUX" becomes "flux ", while an unlisted one is shown by its raw
      // name and a space.
      text += word ? std::string(word) : criteria.reaction_class + " ";
    }
    if (!criteria.has_material_reaction_product.empty()) {
      const char *word =
          class_word(PRODUCT_WORDS, std::size(PRODUCT_WORDS), criteria.has_material_reaction_product);
      text += word ? std::string(word) : criteria.has_material_reaction_product + "-producing ";
    }
  }

  const auto &reactions = world.raws.reactions.reactions;
  if (criteria.reaction_id >= 0 && size_t(criteria.reaction_id) < reactions.size() &&
      reactions[size_t(criteria.reaction_id)]) {
    const reactionst &reaction = *reactions[size_t(criteria.reaction_id)];
    // The numbers in contains are positions among this reaction's reagents, so they mean nothing
    // without a valid reaction_id. Positions out of range or without a reagent are passed over.
    for (int32_t reagent : criteria.contains)
      if (reagent >= 0 && size_t(reagent) < reaction.reagents.size() && reaction.reagents[size_t(reagent)])
        text += reaction.reagents[size_t(reagent)]->code + "-containing ";
  }
  if (valid_color && !(f2 & 1)) text += "color " + colors[size_t(criteria.color)]->name + " ";

  const bool tool_use = criteria.has_tool_use >= 0 && criteria.has_tool_use <= 25;
  if (tool_use) text += TOOL_USE_NAMES[criteria.has_tool_use];
  // "body part" takes the place of the item noun, even when an item type is given.
  if (f2 & (1u << 25)) {
    if (tool_use) text += ' ';
    // The branch below leaves the noun out when the tool use says enough: a tool with no subtype
    // or material reads "bookcase" alone. Once a subtype or material is given, the noun follows
    // after a space.
    text += "body part";
  } else if (!(tool_use && type == ITEM_TYPE_TOOL && criteria.item_subtype == -1 && criteria.mat_type == -1 &&
               criteria.mat_index == -1)) {
    if (tool_use) text += ' ';
    std::string noun;
    get_item_type_name(noun, type, criteria.item_subtype, criteria.mat_type, criteria.mat_index,
                       count == 1 ? 1 : -1);
    text += noun;
  }
  // This comes after the noun because it is a clause and not an adjective. It goes with the bin
  // test in flags_match.
  if (f1 & (1u << 30)) text += " that isn't a bin";
}

// Works on a copy, so the requirement keeps its picked material. The initial_ fields are read just
// when bit 0 says they were filled in. The copy keeps that bit, so requirement_leaves_detail still
// says yes to it.
job_item_requirementst requirement_as_first_asked(const job_item_requirementst &requirement)
{
  job_item_requirementst asked = requirement;
  if (requirement.detail_flags & 0x1u) {
    asked.mat_type = requirement.initial_mat_type;
    asked.mat_index = requirement.initial_mat_index;
    asked.flags2 = requirement.initial_flags2;
  }
  return asked;
}

void choose_requirement_material(job_item_requirementst &requirement, int16_t mat_type, int32_t mat_index)
{
  // The first pick alone saves the original, and it must do so before the material is overwritten
  // below. Asked as type 0, index -1, then picked as index 5 and later 7, the requirement ends at
  // 7 with -1 still saved; saving on the second pick would have stored 5.
  if (!(requirement.detail_flags & 0x1u)) {
    requirement.detail_flags |= 0x1u;
    requirement.initial_mat_type = requirement.mat_type;
    requirement.initial_mat_index = requirement.mat_index;
    // flags2 isn't changed here, but it is saved with the material because
    // requirement_as_first_asked restores the three together.
    requirement.initial_flags2 = requirement.flags2;
  }
  requirement.mat_type = mat_type;
  requirement.mat_index = mat_index;
}
