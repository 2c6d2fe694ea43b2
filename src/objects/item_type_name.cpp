/*
 * Builds the words that describe an item or a kind of item, from its type, subtype, material,
 * count and flags, and from the item itself when an id is given. The public entry point packs
 * these into one record that the helpers share, and they append to the caller's string through it.
 * Kinds with a regular noun are settled by a table; the others go to a helper for their family,
 * such as gems, meat or subtyped gear, with a material-based helper for the rest. The order of the
 * appends is the word order of the phrase. Most helpers end with the count in brackets, so nothing
 * may be appended after that.
 */
#include "objects/item_type_name.h"

#include <algorithm>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/tissue_material_vocab.h"
#include "defs/tool_instrument_vocab.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/item_size_fit.h"
#include "units/unit.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

// Job material category bits.
enum : uint32_t {
  // These bits are tested against mat_category, which can describe a class of material when no
  // exact material type is known.
  CATEGORY_PLANT = 1u << 0,
  CATEGORY_CLOTH = 1u << 2,
  CATEGORY_SILK = 1u << 3,
  CATEGORY_LEATHER = 1u << 4,
  CATEGORY_BONE = 1u << 5,
  CATEGORY_SHELL = 1u << 6,
  CATEGORY_WOOD = 1u << 7,
  CATEGORY_SOAP = 1u << 8,
  CATEGORY_TOOTH = 1u << 9,
  CATEGORY_HORN = 1u << 10,
  CATEGORY_PEARL = 1u << 11,
  CATEGORY_YARN = 1u << 12,
  CATEGORY_STRAND = 1u << 13,
};

enum noun_rule : int8_t {
  PLAIN,      // material adjective, noun, plural s
  PLURAL_ES,  // material adjective, noun, plural es
  INVARIANT,  // material adjective, noun
};

// The noun is given in the singular, except for INVARIANT rows, whose word serves for each count.
struct item_nounst {
  int16_t type;
  const char *noun;
  noun_rule rule;
};

// A kind listed here is settled before the switch in get_item_type_name is reached, so a case
// added there for the same kind would have no effect.
const item_nounst ITEM_NOUNS[] = {
    {ITEM_TYPE_FLOODGATE, "floodgate", PLAIN},
    {ITEM_TYPE_BED, "bed", PLAIN},
    {ITEM_TYPE_WINDOW, "window", PLAIN},
    {ITEM_TYPE_TABLE, "table", PLAIN},
    {ITEM_TYPE_BAG, "bag", PLAIN},
    {ITEM_TYPE_ARMORSTAND, "armor stand", PLAIN},
    {ITEM_TYPE_CABINET, "cabinet", PLAIN},
    {ITEM_TYPE_AMULET, "amulet", PLAIN},
    {ITEM_TYPE_CROWN, "crown", PLAIN},
    {ITEM_TYPE_EARRING, "earring", PLAIN},
    {ITEM_TYPE_ANVIL, "anvil", PLAIN},
    {ITEM_TYPE_QUIVER, "quiver", PLAIN},
    {ITEM_TYPE_COIN, "coin", PLAIN},
    {ITEM_TYPE_GRATE, "grate", PLAIN},
    {ITEM_TYPE_MILLSTONE, "millstone", PLAIN},
    {ITEM_TYPE_BARREL, "barrel", PLAIN},
    {ITEM_TYPE_BUCKET, "bucket", PLAIN},
    {ITEM_TYPE_ANIMALTRAP, "animal trap", PLAIN},
    {ITEM_TYPE_STATUE, "statue", PLAIN},
    {ITEM_TYPE_BIN, "bin", PLAIN},
    {ITEM_TYPE_WEAPONRACK, "weapon rack", PLAIN},
    {ITEM_TYPE_FIGURINE, "figurine", PLAIN},
    {ITEM_TYPE_SCEPTER, "scepter", PLAIN},
    {ITEM_TYPE_RING, "ring", PLAIN},
    {ITEM_TYPE_BRACELET, "bracelet", PLAIN},
    {ITEM_TYPE_BACKPACK, "backpack", PLAIN},
    {ITEM_TYPE_BALLISTAARROWHEAD, "ballista arrow head", PLAIN},
    {ITEM_TYPE_HATCH_COVER, "hatch cover", PLAIN},
    {ITEM_TYPE_QUERN, "quern", PLAIN},
    {ITEM_TYPE_SPLINT, "splint", PLAIN},
    {ITEM_TYPE_CRUTCH, "crutch", PLURAL_ES},
    {ITEM_TYPE_TRACTION_BENCH, "traction bench", PLURAL_ES},
    {ITEM_TYPE_CLOTH, "cloth", INVARIANT},
    {ITEM_TYPE_CATAPULTPARTS, "catapult parts", INVARIANT},
    {ITEM_TYPE_BALLISTAPARTS, "ballista parts", INVARIANT},
    {ITEM_TYPE_TRAPPARTS, "mechanisms", INVARIANT},
    {ITEM_TYPE_BOLT_THROWER_PARTS, "bolt thrower parts", INVARIANT},
};

// Null means that the kind has no regular noun and the switch on the type has to name it.
const item_nounst *plain_noun(int16_t type)
{
  for (const item_nounst &noun : ITEM_NOUNS)
    if (noun.type == type) return &noun;
  return nullptr;
}

// A negative type means no material and gives null without a decoding attempt, so callers need
// test only the result.
const materialst *material_of(int16_t mat_type, int32_t mat_index)
{
  return mat_type >= 0 ? decode_material(world, mat_type, mat_index) : nullptr;
}

// An unknown material has no flags, so the answer for it is false.
bool has_material_flag(int16_t mat_type, int32_t mat_index, int32_t flag)
{
  const materialst *material = material_of(mat_type, mat_index);
  return material && material->flags.is_set(flag);
}

// The state of the noun a kind of item asks the material words for.
enum : int16_t { STATE_SOLID = 0, STATE_LIQUID = 1, STATE_POWDER = 3, STATE_PASTE = 4, STATE_PRESSED = 5 };

// What one description carries, with the phrase being built.
struct namingst {
  // A reference to the caller's string: each helper writes straight into the final text, which may
  // already hold earlier words.
  std::string &out;
  int16_t type, subtype, mat_type;
  int32_t mat_index, count;
  uint32_t flags, mat_category, flags2;
  const artifact_recordst *artifact;
  int16_t size_race;
  const itemst *item;  // the item named, when the description has one
  bool no_size;
  // Kept apart from the item pointer, because an id may be given whose item is not found.
  // Orthopedic casts are worded differently in that case.
  bool item_id_given;

  // Each count but 1 is plural, 0 included, while the bracketed suffix appears only above 1. A bed
  // thus reads "bed" for 1, "beds" for 0 and "beds [5]" for 5.
  bool plural() const { return count != 1; }
  // A category alone is enough, so a description with type -1 can still get a material word.
  bool has_material() const { return mat_type != -1 || mat_category != 0; }
  bool rotten() const { return (flags & ITEM_FLAG_ROTTEN) != 0; }

  // The material words (adjective or noun) and, for the adjective, a blank.
  void material(bool adjective = true, int16_t state = STATE_SOLID, bool blank = true)
  {
    // Without a material neither word nor blank is added, so callers can append their noun
    // directly afterwards.
    if (!has_material()) return;
    std::string words;
    get_material_class_word(world, words, mat_type, mat_index, mat_category, adjective, state);
    out += words;
    if (blank) out += ' ';
  }
  // Returns the noun form instead of appending it, and does not check that there is a material.
  // Callers that have a fallback word make that check themselves.
  std::string material_noun(int16_t state = STATE_SOLID) const
  {
    std::string words;
    get_material_class_word(world, words, mat_type, mat_index, mat_category, false, state);
    return words;
  }
  void s() { if (plural()) out += 's'; }
  void count_suffix()
  {
    if (count <= 1) return;
    out += " [";
    append_int(count, out);
    out += ']';
  }
  bool category(uint32_t bits) const { return (mat_category & bits) != 0; }
};

// A definition's words, whatever its kind.
struct def_wordsst {
  // Null means that no definition was found; the strings are then empty and callers use a general
  // noun.
  const itemdefst *def = nullptr;
  std::string name, name_plural, adj, preplural, placeholder;
  bool chain_metal_text = false;
  const itemdef_toolst *tool = nullptr;
};

template <class T>
bool take_words(const itemdefst *def, def_wordsst &w)
{
  // The cast fails for a definition of another class, which lets find_definition try one class
  // after another until one fits.
  const auto *d = dynamic_cast<const T *>(def);
  if (!d) return false;
  w.name = d->name;
  w.name_plural = d->name_plural;
  // These members exist only in some definition classes. As d depends on T, a missing member drops
  // its branch at compile time, and the field keeps its default.
  if constexpr (requires { d->adj; }) w.adj = d->adj;
  if constexpr (requires { d->preplural; }) {
    w.preplural = d->preplural;
    w.placeholder = d->material_placeholder;
  }
  if constexpr (requires { d->props; }) w.chain_metal_text = d->props.flags.is_set(ARMOR_PROPERTY_FLAG_CHAIN_METAL_TEXT);
  return true;
}

// The definition of the subtype, the last of its list with that number.
def_wordsst find_definition(int16_t type, int16_t subtype)
{
  def_wordsst w;
  const std::vector<itemdefst *> *list = kinds_subtype_list(type);
  if (!list || subtype < 0) return w;
  // The list is searched by the id each definition carries, not by position, and from the end, so
  // the later of two with the same number wins.
  for (size_t i = list->size(); i-- > 0;) {
    const itemdefst *def = (*list)[i];
    if (!def || def->id != subtype) continue;
    // The chain stops at the first class that accepts the definition, and the words are filled in
    // by that call.
    if (take_words<itemdef_strikerst>(def, w) || take_words<itemdef_armorst>(def, w) ||
        take_words<itemdef_pantsst>(def, w) || take_words<itemdef_handwearst>(def, w) ||
        take_words<itemdef_helmst>(def, w) || take_words<itemdef_shieldst>(def, w) ||
        take_words<itemdef_toolst>(def, w) || take_words<itemdef_toyst>(def, w) ||
        take_words<itemdef_instrumentst>(def, w) || take_words<itemdef_siegeammost>(def, w)) {
      w.def = def;
      w.tool = dynamic_cast<const itemdef_toolst *>(def);
    }
    // The search ends at the first match of the number, even if none of the classes accepted it;
    // w.def then stays null.
    break;
  }
  return w;
}

// The race whose size decides between "small" and "large" gear: the adventurer's, or the race of
// the keep. It is -1 when nobody is there to compare with.
int16_t viewer_race()
{
  if (gamemode == GAMEMODE_ADVENTURE)
    return !world.units_active.empty() && world.adventurer ? (int16_t)world.adventurer->race : (int16_t)-1;
  if (gamemode == GAMEMODE_KEEPSTEAD) return plotinfo.race_id;
  return -1;
}

// The number n picks the form of the name: callers pass 1 for the singular and 2 for the plural.
std::string creature_name(int16_t race, int32_t n)
{
  std::string name;
  world.raws.creatures.get_creature_name(name, race, n, false);
  return name;
}

void creature_or_caste_singular(namingst &n)
{
  // For creature kinds the material type holds the race and the material index the caste. A caste
  // name that is empty or "nothing" gives way to the name of the race.
  const caste_rawst *caste = world.raws.creatures.get_caste(n.mat_type, n.mat_index);
  if (caste && !caste->caste_name.empty() && caste->caste_name != "nothing") n.out += caste->caste_name;
  else n.out += creature_name(n.mat_type, 1);
}

// The name stays singular for each count, so only the brackets show the number.
void name_fish(namingst &n, bool raw)
{
  if (n.rotten()) n.out += "rotten ";
  if (raw) n.out += "raw ";
  if (n.mat_type < 0) {
    n.out += "fish";
  } else {
    creature_or_caste_singular(n);
    // The sex is added as a single sign after a comma; a value other than 0 or 1 adds nothing.
    const uint8_t sex = world.raws.creatures.get_caste_sex(n.mat_type, n.mat_index);
    if (sex == 0) n.out += ", \x0c";
    else if (sex == 1) n.out += ", \x0b";
  }
  n.count_suffix();
}

// The words come in the order rotten, preserved, prefix, creature, cut. A missing or undecodable
// material leaves just "meat" after the first two.
void name_meat(namingst &n)
{
  if (n.rotten()) n.out += "rotten ";
  if (n.flags & ITEM_FLAG_PRESERVED) n.out += "preserved ";
  const materialst *m = n.mat_index == -1 ? nullptr : material_of(n.mat_type, n.mat_index);
  if (!m) {
    n.out += "meat";
    n.count_suffix();
    return;
  }
  if (!m->meat_prefix.empty()) n.out += m->meat_prefix + " ";
  int16_t race = -1;
  // In the first range the material index is the race itself, while in the second it is a
  // historical figure's id and the race comes from the figure. If the figure is not found, the
  // race stays -1 and no creature is named.
  if (n.mat_type >= 19 && n.mat_type <= 218) race = (int16_t)n.mat_index;
  else if (n.mat_type >= 219 && n.mat_type <= 418)
    if (const history_figurest *figure = world.history.find_figure(n.mat_index)) race = (int16_t)figure->race;
  if (race != -1) {
    const std::string creature = creature_name(race, 1);
    if (!creature.empty()) n.out += creature + " ";
  }
  if (!m->meat_name.empty()) {
    // The material's own word for its meat has a stored plural. Without such a word the material
    // noun is combined with "chop" or "chops".
    n.out += n.count == 1 ? m->meat_name : m->meat_name_plural;
  } else {
    n.out += n.material_noun();
    n.out += n.count <= 1 ? " chop" : " chops";
  }
  n.count_suffix();
}

// The adjectives that the contaminants of a liquid or glob lend it, and the
// materials laced into it.
void name_contaminated(namingst &n)
{
  if (n.rotten()) n.out += "rotten ";
  // The enumerators index WORDS, so both lists must keep the same order. That order is also the
  // one in which the words appear in the phrase.
  enum { FILTHY, STICKY, VOMITOUS, SLIMY, STAGNANT, DIRTY, GOOEY, PURULENT, ICHOROUS, BLOODY, WORD_COUNT };
  static const char *WORDS[WORD_COUNT] = {"filthy ", "sticky ", "vomitous ", "slimy ", "stagnant ",
                                          "dirty ",  "gooey ",  "purulent ", "ichorous ", "bloody "};
  // Marking words instead of appending them at once gives each word at most once, however many
  // contaminants call for it.
  bool found[WORD_COUNT] = {};
  std::vector<const contaminantst *> others;
  const auto *actual = dynamic_cast<const item_actualst *>(n.item);
  // Contaminants can be read only from an actual item, so a description by kind alone gets none of
  // these words.
  if (actual)
    for (const contaminantst *c : actual->contaminants) {
      // These material types settle the word by number alone. The continue goes on to the next
      // contaminant and skips the look at the material below.
      switch (c->mat_type) {
      case 13: found[VOMITOUS] = true; continue;
      case 15:
      case 16: found[FILTHY] = true; continue;
      case 17: found[STICKY] = true; continue;
      // The same material makes a liquid stagnant but a glob dirty.
      case 18: found[n.type == ITEM_TYPE_LIQUID_MISC ? STAGNANT : DIRTY] = true; continue;
      default: break;
      }
      const materialst *m = decode_material(world, c->mat_type, c->mat_index);
      // A material that cannot be decoded counts as having no diet information, so it falls to the
      // default and is listed after "laced with".
      switch (m ? m->temp_diet_info : (int16_t)TEMP_DIET_INFO_NONE) {
      case TEMP_DIET_INFO_BLOOD: found[BLOODY] = true; break;
      case TEMP_DIET_INFO_SLIME: found[SLIMY] = true; break;
      case TEMP_DIET_INFO_VOMIT: found[VOMITOUS] = true; break;
      case TEMP_DIET_INFO_ICHOR: found[ICHOROUS] = true; break;
      case TEMP_DIET_INFO_PUS: found[PURULENT] = true; break;
      case TEMP_DIET_INFO_GOO: found[GOOEY] = true; break;
      case TEMP_DIET_INFO_GRIME: found[DIRTY] = true; break;
      case TEMP_DIET_INFO_FILTH: found[FILTHY] = true; break;
      default: others.push_back(c); break;
      }
    }
  for (int w = 0; w < WORD_COUNT; ++w)
    if (found[w]) n.out += WORDS[w];
  if (n.type == ITEM_TYPE_LIQUID_MISC) {
    const auto *liquid = dynamic_cast<const item_liquid_miscst *>(n.item);
    if (!n.has_material()) n.out += "liquid";
    else if (liquid && (liquid->liquid_flags2 & 1) && n.mat_type >= 19 && n.mat_type <= 218)
      n.out += creature_name((int16_t)n.mat_index, 1) + " paste";
    else n.out += n.material_noun(STATE_LIQUID);
  } else {
    const auto *glob = dynamic_cast<const item_globst *>(n.item);
    int16_t state = STATE_SOLID;
    // Bit 4 is tested before bit 2, so a glob with both is named as a paste.
    if (glob && (glob->glob_flags & 4)) state = STATE_PASTE;
    else if (glob && (glob->glob_flags & 2)) state = STATE_PRESSED;
    n.out += n.has_material() ? n.material_noun(state) : "glob";
  }
  if (!others.empty()) {
    n.out += " laced with ";
    for (size_t i = 0; i < others.size(); ++i) {
      std::string words;
      // Each contaminant is named in its own state, which may differ from that of the item it is
      // laced into.
      get_material_class_word(world, words, others[i]->mat_type, others[i]->mat_index, 0, false,
                              others[i]->mat_state);
      n.out += words;
      // The number still to come picks the separator. Three entries leave 2, 1 and 0, which gives
      // "a, b and c".
      const size_t left = others.size() - i - 1;
      if (left >= 2) n.out += ", ";
      else if (left == 1) n.out += " and ";
    }
  }
  n.count_suffix();
}

void name_gem_like(namingst &n)
{
  const int16_t t = n.mat_type;
  // The shape is known only for an actual item; -1 asks for a name without one.
  const int32_t shape = n.item ? n.item->get_shape() : -1;
  std::string text;
  switch (n.type) {
  case ITEM_TYPE_SMALLGEM:
    // The most exact name is tried first: shape, then glass, then the material's gem name. The
    // count passed is -1, as small gems are named as a group and their number shows only in the
    // brackets.
    if (get_gem_shape_name(world, text, t, n.mat_index, shape, -1, n.mat_category)) n.out += text;
    else if (!n.has_material()) n.out += "cut gems";
    else if (t == 3) n.out += "cut green glass gems";
    else if (t == 4) n.out += "cut clear glass gems";
    else if (t == 5) n.out += "cut crystal glass gems";
    else if (n.mat_index == -1) n.out += t == 0 ? "gems" : "";
    else if (get_material_gem_name(world, text, t, n.mat_index, true)) n.out += text;
    break;
  case ITEM_TYPE_ROUGH:
    // Rough gems have no shape, so the chain starts with the missing material and the glasses.
    if (!n.has_material()) n.out += "rough gems";
    else if (t == 3) n.out += "raw green glass";
    else if (t == 4) n.out += "raw clear glass";
    else if (t == 5) n.out += "raw crystal glass";
    else if (n.mat_index == -1) n.out += t == 0 ? "rough gems" : "";
    else if (get_material_gem_name(world, text, t, n.mat_index, true)) n.out += "rough " + text;
    break;
  default:  // GEM
    n.out += n.artifact ? "perfect " : "large ";
    // Unlike small gems, a large gem passes its count, so the name can agree with it.
    if (get_gem_shape_name(world, text, t, n.mat_index, shape, n.count, n.mat_category)) {
      n.out += text;
    } else if (t >= 3 && t <= 5) {
      n.out += t == 3 ? "green glass gem" : t == 4 ? "clear glass gem" : "crystal glass gem";
      n.s();
    } else if (!n.has_material()) {
      n.out += "gem";
      // Only material type 0 is asked for a gem name. Anything else, or a failed lookup, becomes
      // the material adjective followed by "gem".
      n.s();
    } else if (t == 0 && get_material_gem_name(world, text, t, n.mat_index, n.plural())) {
      n.out += text;
    } else {
      // The blank is left out here because " gem" brings its own.
      n.material(true, STATE_SOLID, false);
      n.out += " gem";
      n.s();
    }
  }
  n.count_suffix();
}

void name_bar(namingst &n)
{
  // Only type 0 chooses between "bars" and "wafers". The index is checked against the list, and
  // the entry for null, before its flags are read.
  if (n.mat_type == 0) {
    const auto &inorganics = world.raws.inorganics.inorganics;
    if (n.mat_index == -1) {
      n.out += "metal bars";
    } else {
      const bool wafers = n.mat_index >= 0 && size_t(n.mat_index) < inorganics.size() &&
                          inorganics[size_t(n.mat_index)] &&
                          inorganics[size_t(n.mat_index)]->flags.is_set(INORGANIC_WAFERS);
      n.out += n.material_noun() + (wafers ? " wafers" : " bars");
    }
  } else if (n.mat_type == 7) {
    // For this type the index tells the fuels apart: 1 is charcoal and 0 is coke, while other
    // values get the general name.
    n.out += n.mat_index == 1 ? "charcoal" : n.mat_index == 0 ? "coke" : "refined coal";
  } else if (!n.has_material()) {
    n.out += "bars";
  } else {
    // Other materials are named by their noun alone, without "bars".
    n.out += n.material_noun();
  }
  n.count_suffix();
}

void name_corpse_piece(namingst &n)
{
  if (n.rotten()) n.out += "rotten ";
  // Teeth are handled first because their plural is irregular and does not fit the table below.
  if (n.category(CATEGORY_TOOTH)) {
    n.out += n.count == 1 ? "tooth" : "teeth";
    n.count_suffix();
    return;
  }
  // The table order is the precedence: a piece with both the bone and the shell bit is called a
  // bone. A category without a row, such as cloth, stays a "body part".
  static const struct {
    uint32_t bit;
    const char *noun;
  } NOUNS[] = {{CATEGORY_BONE, "bone"},
               {CATEGORY_SHELL, "shell"},
               {CATEGORY_PLANT, "plant part"},
               {CATEGORY_SILK, "silk body part"},
               {CATEGORY_LEATHER, "leather body part"},
               {CATEGORY_WOOD, "wooden body part"},
               {CATEGORY_SOAP, "soap body part"},
               {CATEGORY_HORN, "horn"},
               {CATEGORY_PEARL, "pearl"},
               {CATEGORY_YARN, "yarn body part"},
               {CATEGORY_STRAND, "strand body part"}};
  const char *noun = "body part";
  for (const auto &entry : NOUNS)
    if (n.category(entry.bit)) {
      noun = entry.noun;
      break;
    }
  n.out += noun;
  n.s();
  n.count_suffix();
}

void name_remains(namingst &n)
{
  if (n.rotten()) n.out += "Rotten ";
  // As with live creatures, type and index are race and caste. The caste may be missing, in which
  // case only the creature's name and a blank are written.
  const caste_rawst *caste = world.raws.creatures.get_caste(n.mat_type, n.mat_index);
  if (n.mat_type < 0) {
    n.out += "remains";
  } else {
    n.out += creature_name(n.mat_type, 1);
    n.out += ' ';
    std::string word = caste ? (n.count == 1 ? caste->remains : caste->remains_plural) : std::string();
    // Only a plain lowercase ASCII letter is raised; the test for an empty word guards the access
    // to its first character.
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = char(word[0] - 'a' + 'A');
    n.out += word;
  }
  n.count_suffix();
}

// Serves live and tame small animals alike. The prefix goes only before a named creature, since
// the general wording already says live or tame: two of a race read "tame ", its plural name and "
// [2]".
void name_critter(namingst &n, const char *none, const char *prefix)
{
  if (n.mat_type < 0) {
    n.out += none;
    n.s();
  } else {
    n.out += prefix;
    n.out += creature_name(n.mat_type, n.count == 1 ? 1 : 2);
  }
  n.count_suffix();
}

void name_plant_kinds(namingst &n)
{
  const auto &plants = world.raws.plants.plants;
  // The plant stays null unless the material type is a plant's and the index lies in the list, so
  // the cases below need test only the pointer.
  const plant_rawst *plant = is_plant_material_type(n.mat_type) && n.mat_index >= 0 && size_t(n.mat_index) < plants.size()
                                 ? plants[size_t(n.mat_index)]
                                 : nullptr;
  switch (n.type) {
  case ITEM_TYPE_SEEDS:
    // Seeds use the plural word even for a count of 1.
    if (plant) n.out += plant->seed_plural;
    else if (!n.has_material()) n.out += "seeds";
    else {
      n.material();
      n.out += "seeds";
    }
    break;
  case ITEM_TYPE_PLANT:
    if (n.rotten()) n.out += "withered ";
    if (n.mat_type == -1 || n.mat_index == -1) {
      n.out += "plant";
      n.s();
    } else if (plant) {
      n.out += n.count == 1 ? plant->name : plant->name_plural;
    }
    break;
  default:  // PLANT_GROWTH
    if (n.rotten()) n.out += "withered ";
    if (plant) {
      // For growths the subtype is an index into the plant's own list, so it is checked against
      // that list's size.
      if (n.subtype >= 0 && size_t(n.subtype) < plant->growths.size()) {
        const plant_growthst &g = *plant->growths[size_t(n.subtype)];
        n.out += n.plural() ? g.name_plural : g.name;
      }
    } else if (!n.has_material()) {
      n.out += n.count == 1 ? "leaf or fruit" : "leaves and fruit";
      if (n.count == 1) return;
    } else {
      n.material(true, STATE_SOLID, false);
    }
  }
  n.count_suffix();
}

// The kinds with a subtype definition.
void name_defined(namingst &n)
{
  const def_wordsst d = find_definition(n.type, n.subtype);
  const bool found = d.def != nullptr;
  // This binds to a string inside d, so d has to live as long as the name is used.
  const std::string &def_name = n.plural() ? d.name_plural : d.name;
  auto adj = [&] {
    if (found && !d.adj.empty()) n.out += d.adj + " ";
  };
  auto chain = [&] {
    // The word needs both sides: the definition must ask for it and the material must be a metal.
    // The same garment in leather is not called "chain".
    if (found && d.chain_metal_text && has_material_flag(n.mat_type, n.mat_index, MATERIAL_FLAG_IS_METAL))
      n.out += "chain ";
  };
  std::string size_word;
  // Only worn kinds get a size word. It depends on who is looking, so one item can be "small" to
  // one race and have no size word for another.
  if (!n.no_size && (n.type == ITEM_TYPE_ARMOR || n.type == ITEM_TYPE_SHOES || n.type == ITEM_TYPE_HELM ||
                     n.type == ITEM_TYPE_GLOVES || n.type == ITEM_TYPE_PANTS)) {
    const int32_t word = relative_size_word(n.size_race, viewer_race());
    if (word == 1) size_word = "small ";
    else if (word == 2) size_word = "large ";
  }
  switch (n.type) {
  case ITEM_TYPE_INSTRUMENT:
  case ITEM_TYPE_TOY:
    n.material();
    if (found) n.out += def_name;
    else {
      n.out += n.type == ITEM_TYPE_TOY ? "toy" : "musical instrument";
      n.s();
    }
    break;
  case ITEM_TYPE_WEAPON:
  case ITEM_TYPE_TRAPCOMP:
    adj();
    n.material();
    if (found) n.out += def_name;
    else {
      n.out += n.type == ITEM_TYPE_WEAPON ? "weapon" : "trap component";
      n.s();
    }
    break;
  case ITEM_TYPE_SHIELD:
    adj();
    n.material();
    if (found) n.out += def_name;
    else n.out += n.count == 1 ? "shield/buckler" : "shields/bucklers";
    break;
  case ITEM_TYPE_AMMO:
    adj();
    n.material();
    // The fallback nouns here and for siege ammunition do not change with the count.
    n.out += found ? def_name : "ammunition";
    break;
  case ITEM_TYPE_SIEGEAMMO:
    n.material();
    n.out += found ? def_name : "siege ammo";
    break;
  case ITEM_TYPE_ARMOR:
  case ITEM_TYPE_PANTS: {
    const bool armor = n.type == ITEM_TYPE_ARMOR;
    // Armour puts the size word first, legwear after the words that precede a plural. With "pairs
    // of" as those words, two large leggings read "pairs of large ...", whereas armour would read
    // "large pairs of ...".
    if (armor) n.out += size_word;
    if (found) {
      if (n.count > 1 && !d.preplural.empty()) n.out += d.preplural + " ";
      if (!armor) n.out += size_word;
      adj();
      // The definition's placeholder word fills the material's position only when no material is
      // known.
      if (n.has_material()) n.material();
      else if (!d.placeholder.empty()) n.out += d.placeholder + " ";
      chain();
      n.out += def_name;
    } else {
      if (!armor) n.out += size_word;
      n.material();
      if (armor) n.out += n.count > 1 ? "suits of armor" : "armor";
      else n.out += "legwear";
    }
    break;
  }
  case ITEM_TYPE_SHOES:
  case ITEM_TYPE_HELM:
  case ITEM_TYPE_GLOVES:
    n.out += size_word;
    adj();
    n.material();
    if (n.type == ITEM_TYPE_GLOVES)
      if (const auto *gloves = dynamic_cast<const item_glovesst *>(n.item)) {
        // The two bits are independent: a glove with neither gets no word, and one with both reads
        // "right left ".
        if (gloves->handedness & 1) n.out += "right ";
        if (gloves->handedness & 2) n.out += "left ";
      }
    if (found) {
      chain();
      n.out += def_name;
    } else {
      n.out += n.type == ITEM_TYPE_SHOES ? "footwear" : n.type == ITEM_TYPE_HELM ? "headwear" : "handwear";
    }
    break;
  default: {  // TOOL
    adj();
    if (n.has_material()) {
      // The binary search relies on tool_use being sorted in ascending order; an unsorted list
      // could hide the use.
      const bool holds_liquid = d.tool && std::binary_search(d.tool->tool_use.begin(), d.tool->tool_use.end(),
                                                             (int16_t)TOOL_USE_LIQUID_CONTAINER);
      // The word "unglazed" needs an actual item, because only its improvements can show whether
      // it was glazed.
      if (holds_liquid && has_material_flag(n.mat_type, n.mat_index, MATERIAL_FLAG_DISPLAY_UNGLAZED) && n.item) {
        bool glazed = false;
        if (const auto *made = dynamic_cast<const item_constructedst *>(n.item))
          for (const itemimprovementst *imp : made->improvements)
            if (const auto *cover = dynamic_cast<const itemimprovement_coveredst *>(imp))
              glazed |= (cover->cover_flags & 1) != 0;
        if (!glazed) n.out += "unglazed ";
      }
      n.material();
    }
    if (n.item) {
      const int32_t shape = n.item->get_shape();
      const auto &shapes = world.raws.descriptors.shapes;
      // The shape is an index into the shape list; -1 or a value beyond the list adds no word.
      if (shape >= 0 && size_t(shape) < shapes.size()) n.out += shapes[size_t(shape)]->name + " ";
    }
    if (found) n.out += def_name;
    else {
      n.out += "tool";
      n.s();
    }
  }
  }
  n.count_suffix();
}

// Turns a slab's engraving number into its noun. Numbers without a case, such as 1 to 6, read as a
// plain "slab".
const char *slab_word(int16_t engraving)
{
  switch (engraving) {
  case 0: return "memorial";
  case 7: return "food imports sign";
  case 8: return "clothing imports sign";
  case 9: return "general imports sign";
  case 10: return "cloth shop sign";
  case 11: return "leather shop sign";
  case 12: return "woven clothing shop sign";
  case 13: return "leather clothing shop sign";
  case 14: return "bone carver's shop sign";
  case 15: return "gem cutter's shop sign";
  case 16: return "weaponsmith's shop sign";
  case 17: return "bowyer's shop sign";
  case 18: return "blacksmith's shop sign";
  case 19: return "armorsmith's shop sign";
  case 20: return "metal craft shop sign";
  case 21: return "leather goods shop sign";
  case 22: return "carpenter's shop sign";
  case 23: return "stone furniture shop sign";
  case 24: return "metal furniture shop sign";
  case 25: return "tavern sign";
  default: return "slab";
  }
}

// The kinds whose noun follows from the material alone, and the rest.
void name_by_material(namingst &n)
{
  const int16_t t = n.mat_type;
  const int32_t i = n.mat_index;
  const bool glass = has_material_flag(t, i, MATERIAL_FLAG_IS_GLASS);
  const bool metal = has_material_flag(t, i, MATERIAL_FLAG_IS_METAL);
  // Material flags cover exact materials and the category bits cover descriptions without one, so
  // both have to be asked for "rope" and "waterskin".
  const bool ropy = has_material_flag(t, i, MATERIAL_FLAG_THREAD_PLANT) ||
                    has_material_flag(t, i, MATERIAL_FLAG_LEATHER) || has_material_flag(t, i, MATERIAL_FLAG_SILK) ||
                    has_material_flag(t, i, MATERIAL_FLAG_YARN) ||
                    n.category(CATEGORY_CLOTH | CATEGORY_LEATHER | CATEGORY_SILK | CATEGORY_YARN);
  switch (n.type) {
  case ITEM_TYPE_DOOR:
  case ITEM_TYPE_CAGE:
    n.material();
    // Glass changes the noun as well as the adjective: a door becomes a portal and a cage a
    // terrarium.
    n.out += n.type == ITEM_TYPE_DOOR ? (glass ? "portal" : "door") : (glass ? "terrarium" : "cage");
    n.s();
    break;
  case ITEM_TYPE_CHAIR:
    n.material();
    // Whatever is not of a plant material is a throne, including a chair of unknown material.
    n.out += is_plant_material_type(t) ? "chair" : "throne";
    n.s();
    break;
  case ITEM_TYPE_COFFIN:
    n.material();
    // Plant materials are tested first, then metals; stone, glass and unknown materials are left
    // with "coffin".
    if (is_plant_material_type(t)) {
      n.out += "casket";
      n.s();
    } else if (metal) {
      n.out += n.count == 1 ? "sarcophagus" : "sarcophagi";
    } else {
      n.out += "coffin";
      n.s();
    }
    break;
  case ITEM_TYPE_GOBLET:
    n.material();
    // A mug needs a known inorganic material that is not a metal. With index -1 the stone is
    // unknown, so the vessel stays a goblet.
    n.out += is_plant_material_type(t) ? "cup" : (t == 0 && !metal && i != -1) ? "mug" : "goblet";
    n.s();
    break;
  case ITEM_TYPE_CHAIN:
    n.material();
    n.out += ropy ? "rope" : "chain";
    n.s();
    break;
  case ITEM_TYPE_FLASK:
    n.material();
    n.out += ropy ? "waterskin" : glass ? "vial" : "flask";
    n.s();
    break;
  case ITEM_TYPE_BOX:
    n.material();
    // Glass and unknown materials give a box; otherwise inorganic materials that are not metal
    // give a coffer, and the rest a chest.
    if (glass || !n.has_material()) n.out += n.count == 1 ? "box" : "boxes";
    else {
      n.out += t == 0 && !metal ? "coffer" : "chest";
      n.s();
    }
    break;
  case ITEM_TYPE_PIPE_SECTION:
    n.material();
    n.out += glass ? "tube" : "pipe section";
    break;
  case ITEM_TYPE_THREAD:
    n.material();
    // Being marked as a web is not enough: the material or the category must also be silk,
    // otherwise the item is named as thread.
    if ((n.flags & ITEM_FLAG_WEB) && (has_material_flag(t, i, MATERIAL_FLAG_SILK) || n.category(CATEGORY_SILK))) {
      n.out += "web";
      n.s();
    } else {
      n.out += metal ? "strands" : has_material_flag(t, i, MATERIAL_FLAG_YARN) ? "yarn" : "thread";
    }
    break;
  case ITEM_TYPE_BLOCKS: {
    const materialst *m = material_of(t, i);
    // The material's own block word replaces the whole name, and without one the result is just
    // "blocks", with no material adjective.
    n.out += m && !m->block_name_plural.empty() ? m->block_name_plural : "blocks";
    break;
  }
  case ITEM_TYPE_BOOK:
    if (n.has_material()) {
      // No blank follows the material here, because "-bound" is joined straight to it.
      n.material(true, STATE_SOLID, false);
      n.out += "-bound ";
    }
    n.out += n.count == 1 ? "codex" : "codices";
    break;
  case ITEM_TYPE_SHEET: {
    int16_t state = STATE_SOLID;
    // Bit 1 is tested before bit 2, so a sheet with both takes the paste wording. Without an item
    // the solid state is used.
    if (const auto *sheet = dynamic_cast<const item_sheetst *>(n.item))
      state = (sheet->sheet_flags & 1) ? STATE_PASTE : (sheet->sheet_flags & 2) ? STATE_PRESSED : STATE_SOLID;
    n.material(true, state);
    n.out += "sheet";
    break;
  }
  case ITEM_TYPE_TOTEM:
    n.out += "totem";
    n.s();
    break;
  case ITEM_TYPE_FOOD:
    n.out += "prepared meal";
    n.s();
    break;
  case ITEM_TYPE_BRANCH:
    n.material(false);
    n.out += "branch";
    if (n.plural()) n.out += "es";
    break;
  case ITEM_TYPE_BOULDER: {
    std::string stone;
    // The lookup fills stone and reports whether it found a name, so stone is used only on success
    // and the material noun otherwise.
    if (t == 0) n.out += i == -1 ? "stone boulders" : get_material_stone_name(world, stone, t, i) ? stone : n.material_noun();
    else if (!n.has_material()) n.out += "boulders";
    else n.out += n.material_noun();
    break;
  }
  case ITEM_TYPE_ROCK: {
    const auto &inorganics = world.raws.inorganics.inorganics;
    const bool remnant = t == 0 && i >= 0 && size_t(i) < inorganics.size() && inorganics[size_t(i)] &&
                         inorganics[size_t(i)]->flags.is_set(INORGANIC_MYTHICAL_REMNANT);
    // The length is remembered instead of testing for an empty string, as the caller may have
    // appended to existing text. It catches a remnant whose material noun is empty and gives it
    // the general name.
    const size_t start = n.out.size();
    if (remnant) n.out += n.material_noun();
    else if (!n.has_material()) n.out += "small rock";
    else n.out += "small " + n.material_noun() + " rock";
    if (n.out.size() == start) n.out += "small rock";
    break;
  }
  case ITEM_TYPE_WOOD:
    n.out += n.material_noun();
    // Wood that is part of a building is named by its material alone.
    if (!(n.flags & ITEM_FLAG_IN_BUILDING)) n.out += " logs";
    break;
  case ITEM_TYPE_CORPSE:
    if (n.rotten()) n.out += "rotten ";
    n.out += "corpse";
    n.s();
    break;
  case ITEM_TYPE_EGG:
    if (n.rotten()) n.out += "rotten ";
    if (n.mat_type >= 0) {
      creature_or_caste_singular(n);
      n.out += ' ';
    }
    n.out += "egg";
    break;
  case ITEM_TYPE_SKIN_TANNED:
    // The general name is used only when both index and category are missing; otherwise the
    // material words alone name the hide.
    if (n.mat_index == -1 && !n.mat_category) {
      n.out += "tanned hide";
      n.s();
    } else {
      n.material(true, STATE_SOLID, false);
    }
    break;
  case ITEM_TYPE_DRINK:
    if (n.rotten()) n.out += "rotten ";
    if (!n.has_material()) {
      n.out += "drink";
      n.s();
    } else {
      n.out += n.material_noun(STATE_LIQUID);
    }
    break;
  case ITEM_TYPE_CHEESE:
    if (n.rotten()) n.out += "rotten ";
    n.out += n.has_material() ? n.material_noun() : "cheese";
    break;
  case ITEM_TYPE_POWDER_MISC: {
    if (n.rotten()) n.out += "rotten ";
    const auto *powder = dynamic_cast<const item_powder_miscst *>(n.item);
    const auto &colors = world.raws.descriptors.colors;
    // A valid dye colour takes precedence over the powder's material. The index is checked against
    // the colour list first.
    if (powder && powder->dye_colors.color >= 0 && size_t(powder->dye_colors.color) < colors.size())
      n.out += colors[size_t(powder->dye_colors.color)]->name + " dye mix";
    else if (!n.has_material()) n.out += "powder";
    else n.out += n.material_noun(STATE_POWDER);
    break;
  }
  case ITEM_TYPE_ORTHOPEDIC_CAST:
    // A cast's own words describe what it covers, the second stored word coming before the first.
    // If an id was given but leads to no cast, the general wording drops the material; only a
    // description without an id keeps it.
    if (const auto *cast = dynamic_cast<const item_orthopedic_castst *>(n.item)) {
      if (!cast->cast_word_b.empty()) n.out += cast->cast_word_b + " ";
      if (!cast->cast_word_a.empty()) n.out += cast->cast_word_a + " ";
    } else if (n.item || n.item_id_given) {
      n.out += "limb/body ";
    } else {
      n.material();
      n.out += "limb/body ";
    }
    n.out += "cast";
    n.s();
    break;
  case ITEM_TYPE_SLAB: {
    n.material();
    const auto *slab = dynamic_cast<const item_slabst *>(n.item);
    // The engraving can be read only from an actual item, so a slab described by kind alone is
    // called a "slab".
    n.out += slab ? slab_word(slab->engraving_type) : "slab";
    n.s();
    break;
  }
  // A kind that none of the cases knows still gets a usable name from its material and the word
  // "item".
  default:
    n.material();
    n.out += "item";
    n.s();
  }
  n.count_suffix();
}

}  // namespace

// Compares two races by the armour fit rule without a subtype, for each worn kind alike. Its
// caller reads 1 as small and 2 as large and gives other results no word.
int32_t relative_size_word(int16_t item_race, int16_t viewer)
{
  return get_size_fit_by_kind(ITEM_TYPE_ARMOR, -1, item_race, viewer);
}

// Names a material in a given state, with no category involved. A state outside the valid range or
// a material that cannot be decoded gives "unknown material", so the result can be shown as it is.
std::string material_state_words(int16_t mat_type, int32_t mat_index, int32_t state, bool adjective)
{
  std::string words;
  if (state < 0 || state >= MATERIAL_STATE_COUNT || !decode_material(world, mat_type, mat_index))
    return "unknown material";
  get_material_class_word(world, words, mat_type, mat_index, 0, adjective, (int16_t)state);
  return words;
}

void get_item_type_name(std::string &out, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index,
                        int32_t count, uint32_t flags, bool append, const artifact_recordst *artifact,
                        int16_t size_race, int32_t item_id, bool no_size, uint32_t mat_category, uint32_t flags2)
{
  // In append mode the text already present is kept, and the helpers add to its end.
  if (!append) out.clear();
  // This comes before the dispatch so that it precedes the other words, for table kinds and helper
  // kinds alike.
  if (flags2 & (1u << 2)) out += "grown ";
  // An id of -1 skips the search. Without an item the name is built from the parameters alone, and
  // details such as contaminants, shape or glazing are left out.
  const itemst *item = item_id == -1 ? nullptr : find_item_by_id(world.items.all_items, item_id);
  namingst n{out, type, subtype, mat_type, mat_index, count, flags, mat_category, flags2, artifact, size_race, item,
             no_size, item_id != -1};
  // The table is consulted first, and its kinds return here after material, noun, plural ending
  // and count.
  if (const item_nounst *noun = plain_noun(type)) {
    n.material();
    out += noun->noun;
    if (n.plural() && noun->rule == PLAIN) out += 's';
    else if (n.plural() && noun->rule == PLURAL_ES) out += "es";
    n.count_suffix();
    return;
  }
  switch (type) {
  case ITEM_TYPE_BAR: name_bar(n); break;
  case ITEM_TYPE_SMALLGEM:
  case ITEM_TYPE_ROUGH:
  case ITEM_TYPE_GEM: name_gem_like(n); break;
  case ITEM_TYPE_CORPSEPIECE: name_corpse_piece(n); break;
  case ITEM_TYPE_REMAINS: name_remains(n); break;
  case ITEM_TYPE_MEAT: name_meat(n); break;
  case ITEM_TYPE_FISH: name_fish(n, false); break;
  case ITEM_TYPE_FISH_RAW: name_fish(n, true); break;
  case ITEM_TYPE_VERMIN: name_critter(n, "small live animal", "live "); break;
  case ITEM_TYPE_PET: name_critter(n, "small tame animal", "tame "); break;
  case ITEM_TYPE_SEEDS:
  case ITEM_TYPE_PLANT:
  case ITEM_TYPE_PLANT_GROWTH: name_plant_kinds(n); break;
  case ITEM_TYPE_LIQUID_MISC:
  case ITEM_TYPE_GLOB: name_contaminated(n); break;
  case ITEM_TYPE_INSTRUMENT:
  case ITEM_TYPE_TOY:
  case ITEM_TYPE_WEAPON:
  case ITEM_TYPE_SHIELD:
  case ITEM_TYPE_AMMO:
  case ITEM_TYPE_SIEGEAMMO:
  case ITEM_TYPE_TRAPCOMP:
  case ITEM_TYPE_ARMOR:
  case ITEM_TYPE_PANTS:
  case ITEM_TYPE_SHOES:
  case ITEM_TYPE_HELM:
  case ITEM_TYPE_GLOVES:
  case ITEM_TYPE_TOOL: name_defined(n); break;
  // Every kind without a row in the table or a case above ends here, including types that have no
  // wording of their own.
  default: name_by_material(n); break;
  }
}
