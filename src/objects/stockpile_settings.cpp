// The stockpile settings record: its initial state, switching categories on
// and off, and its save record with the conversions of older files.

#include "objects/stockpile_settings.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "core/compressed_file.h"
#include "defs/world_raws.h"
#include "world/world.h"

namespace {

using list_refs = std::initializer_list<stockpile_flag_list *>;

// A template because food_lists() returns an array while the other callers pass a braced list.
// Filling changes existing entries and never the length, so an empty list stays empty; that is why
// lists are sized before a set_all().
template <class Lists>
void fill_lists(const Lists &lists, bool value)
{
  for (stockpile_flag_list *list : lists) std::fill(list->begin(), list->end(), (uint8_t)(value ? 1 : 0));
}
// Needed because a template parameter can't be deduced from a bare braced list; the named type
// lets callers write one.
void fill(list_refs lists, bool value) { fill_lists(lists, value); }

// Drops the entries rather than switching them off. The difference matters:
// upgrade_color_filters() takes an empty list as a sign that its category is not in use, whereas a
// list of zeros would count as in use.
template <class Lists>
void empty_lists(const Lists &lists)
{
  for (stockpile_flag_list *list : lists) list->clear();
}
void empty(list_refs lists) { empty_lists(lists); }

// Sizes the list and sets every entry.
void size_all_on(stockpile_flag_list &list, size_t count)
{
  // Replaces the old content entirely, so a longer list from earlier is cut to count and earlier
  // choices are lost.
  list.assign(count, 1);
}

// The number k is used as an index without a check. It has to be the same number that
// get_list_state() tests the list with.
size_t organic_count(int32_t k)
{
  return (size_t)world.raws.material_registry.use_lists[k].size();
}
// This and the counts below read the world's raws at the moment of the call, so the raws have to
// be loaded before lists are sized. Lists already sized don't follow a later change.
size_t creature_count() { return world.raws.creatures.creatures.size(); }
size_t inorganic_count() { return world.raws.inorganics.inorganics.size(); }
size_t plant_count() { return world.raws.plants.plants.size(); }
size_t color_count() { return world.raws.descriptors.colors.size(); }

// The organic material list each food list indexes, in field order.
constexpr int32_t food_organic_lists[19] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 33, 34, 14, 15, 16};

// The order is a contract in two ways. Each position pairs with the same position in
// food_organic_lists: glob_paste at 14 takes material list 33, and liquid_plant at 16 takes 14. It
// is also the order in the save record, so moving an entry breaks both. The pointers lead into f
// and last only as long as it does.
std::array<stockpile_flag_list *, 19> food_lists(stockpile_settingsst::foodst &f)
{
  return {&f.meat,         &f.fish,          &f.unprepared_fish, &f.egg,          &f.plants,
          &f.drink_plant,  &f.drink_animal,  &f.cheese_plant,    &f.cheese_animal, &f.seeds,
          &f.leaves,       &f.powder_plant,  &f.powder_creature, &f.glob,         &f.glob_paste,
          &f.glob_pressed, &f.liquid_plant,  &f.liquid_animal,   &f.liquid_misc};
}

void write_list(compressed_filest &file, const stockpile_flag_list &list) { file.write_byte_vector(list); }

// Writes core before total and puts no count in front, so the number of quality levels is part of
// the save layout.
void write_bands(compressed_filest &file, const stockpile_quality_bandsst &bands)
{
  for (bool b : bands.quality_core) file.write_bool(b);
  for (bool b : bands.quality_total) file.write_bool(b);
}

// Reads as many flags as the arrays hold, in the order write_bands() used. A failure stops at once
// and leaves the bands partly replaced.
bool read_bands(compressed_filest &file, stockpile_quality_bandsst &bands)
{
  for (bool &b : bands.quality_core)
    if (!file.read_bool(b)) return false;
  for (bool &b : bands.quality_total)
    if (!file.read_bool(b)) return false;
  return true;
}

// Fills the lists in the order they are named in the call, so that order has to match
// write_file(). Lists read before a failure keep their new content.
bool read_lists(compressed_filest &file, list_refs lists)
{
  for (stockpile_flag_list *list : lists)
    if (!file.read_byte_vector(*list)) return false;
  return true;
}

// Goes through food_lists(), as writing does, so the two can't drift apart in order.
bool read_food_lists(compressed_filest &file, stockpile_settingsst::foodst &food)
{
  for (stockpile_flag_list *list : food_lists(food))
    if (!file.read_byte_vector(*list)) return false;
  return true;
}

bool read_bools(compressed_filest &file, std::initializer_list<bool *> values)
{
  for (bool *value : values)
    if (!file.read_bool(*value)) return false;
  return true;
}

}  // namespace

// The bands are fixed arrays, so unlike the flag lists they need no sizing before this call.
void stockpile_quality_bandsst::set_all(bool value)
{
  std::fill(std::begin(quality_core), std::end(quality_core), value);
  std::fill(std::begin(quality_total), std::end(quality_total), value);
}

// Prepared meals are a single switch outside the lists and have to be set separately.
void stockpile_settingsst::foodst::set_all(bool value)
{
  fill_lists(food_lists(*this), value);
  prepared_meals = value;
}

void stockpile_settingsst::furniturest::set_all(bool value)
{
  fill({&type, &other_mats, &mats}, value);
  quality.set_all(value);
}

// The type and creature lists may have different lengths; each is filled to its own. The two hide
// options follow the same value, although clear_categories() later leaves them alone.
void stockpile_settingsst::refusest::set_all(bool value)
{
  fill({&type, &corpses, &body_parts, &skulls, &bones, &hair, &shells, &teeth, &horns}, value);
  fresh_raw_hide = rotten_raw_hide = value;
}

void stockpile_settingsst::ammost::set_all(bool value)
{
  fill({&type, &other_mats, &mats}, value);
  quality.set_all(value);
}

void stockpile_settingsst::bars_blocksst::set_all(bool value)
{
  fill({&bars_other_mats, &blocks_other_mats, &bars_mats, &blocks_mats}, value);
}

void stockpile_settingsst::gemsst::set_all(bool value)
{
  fill({&rough_other_mats, &cut_other_mats, &rough_mats, &cut_mats}, value);
}

// Besides the lists, this covers the dyed pair and the quality bands. If one were left out,
// enabling the category would keep whatever an earlier use had left there.
void stockpile_settingsst::finished_goodsst::set_all(bool value)
{
  fill({&type, &other_mats, &mats, &color}, value);
  dyed = undyed = value;
  quality.set_all(value);
}

void stockpile_settingsst::leatherst::set_all(bool value)
{
  fill({&mats, &color}, value);
  dyed = undyed = value;
}

void stockpile_settingsst::clothst::set_all(bool value)
{
  fill({&thread_silk, &thread_plant, &thread_yarn, &thread_metal, &cloth_silk, &cloth_plant, &cloth_yarn,
        &cloth_metal, &color},
       value);
  dyed = undyed = value;
}

void stockpile_settingsst::weaponsst::set_all(bool value)
{
  fill({&weapon_type, &trapcomp_type, &other_mats, &mats}, value);
  quality.set_all(value);
  usable = unusable = value;
}

// Armor is the one category here with both pairs of switches, usable and dyed, next to its quality
// bands.
void stockpile_settingsst::armorst::set_all(bool value)
{
  fill({&body, &head, &feet, &hands, &legs, &shield, &other_mats, &mats, &color}, value);
  quality.set_all(value);
  usable = unusable = dyed = undyed = value;
}

void stockpile_settingsst::sheetst::set_all(bool value)
{
  fill({&paper, &parchment}, value);
}

// Assigning a newly built record gives every member its starting value, so a new member is covered
// without a change here.
void stockpile_settingsst::init()
{
  *this = stockpile_settingsst();
}

// Each block works the same way: bring the lists to the size of what they index, then set
// everything on. The order matters, since set_all() reaches only existing entries. Enabling a
// category that is already on discards the choices made in it; categories outside the mask keep
// theirs.
void stockpile_settingsst::enable_categories(uint32_t mask)
{
  const itemdef_handlerst &defs = world.raws.itemdefs;
  if (mask & STOCKPILE_CATEGORY_ANIMALS) {
    size_all_on(animals.animals, creature_count());
    animals.empty_cages = animals.empty_traps = true;
  }
  if (mask & STOCKPILE_CATEGORY_FOOD) {
    // The counter walks food_organic_lists in step with food_lists(), giving each list the length
    // of its own material list.
    size_t i = 0;
    for (stockpile_flag_list *list : food_lists(food)) list->resize(organic_count(food_organic_lists[i++]));
    food.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_FURNITURE) {
    // The resize may keep old flags, but set_all() below overwrites them, so nothing from before
    // survives.
    furniture.type.resize(STOCKPILE_FURNITURE_KINDS);
    furniture.other_mats.resize(STOCKPILE_FURNITURE_OTHER_MATS);
    furniture.mats.resize(inorganic_count());
    furniture.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_CORPSES) size_all_on(corpses.corpses, creature_count());
  if (mask & STOCKPILE_CATEGORY_REFUSE) {
    // The type list is indexed by item type and has a fixed length, while the eight lists after it
    // have one entry per creature.
    refuse.type.resize(STOCKPILE_ITEM_TYPE_ENTRIES);
    for (stockpile_flag_list *list : {&refuse.corpses, &refuse.body_parts, &refuse.skulls, &refuse.bones, &refuse.hair,
                                      &refuse.shells, &refuse.teeth, &refuse.horns})
      list->resize(creature_count());
    refuse.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_STONE) size_all_on(stone.mats, inorganic_count());
  if (mask & STOCKPILE_CATEGORY_AMMO) {
    // Follows the number of ammo definitions in the world, whereas the length of other_mats is
    // fixed.
    ammo.type.resize(defs.ammo.size());
    ammo.other_mats.resize(2);
    ammo.mats.resize(inorganic_count());
    ammo.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_COINS) size_all_on(coins.mats, inorganic_count());
  if (mask & STOCKPILE_CATEGORY_BARS_BLOCKS) {
    // Bars and blocks have separate fixed lists of different lengths, 5 and 4, but both material
    // lists cover all the inorganics.
    bars_blocks.bars_other_mats.resize(5);
    bars_blocks.blocks_other_mats.resize(4);
    bars_blocks.bars_mats.resize(inorganic_count());
    bars_blocks.blocks_mats.resize(inorganic_count());
    bars_blocks.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_GEMS) {
    gems.rough_other_mats.resize(659);
    gems.cut_other_mats.resize(659);
    gems.rough_mats.resize(inorganic_count());
    gems.cut_mats.resize(inorganic_count());
    gems.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_FINISHED_GOODS) {
    // As long as the refuse type list. All entries are switched on, including types that
    // finished_goods_type_counted() ignores.
    finished_goods.type.resize(STOCKPILE_ITEM_TYPE_ENTRIES);
    finished_goods.other_mats.resize(STOCKPILE_FINISHED_OTHER_MATS);
    finished_goods.mats.resize(inorganic_count());
    finished_goods.color.resize(color_count());
    finished_goods.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_LEATHER) {
    leather.mats.resize(organic_count(17));
    leather.color.resize(color_count());
    leather.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_CLOTH) {
    // The four numbers appear twice because thread and cloth of one kind index the same material
    // list: thread_silk at 0 and cloth_silk at 4 both use 18. The two arrays are matched by
    // position and have to be changed together.
    const int32_t lists[8] = {18, 19, 35, 36, 18, 19, 35, 36};
    stockpile_flag_list *targets[8] = {&cloth.thread_silk, &cloth.thread_plant, &cloth.thread_yarn,
                                       &cloth.thread_metal, &cloth.cloth_silk,  &cloth.cloth_plant,
                                       &cloth.cloth_yarn,   &cloth.cloth_metal};
    for (int32_t i = 0; i < 8; ++i) targets[i]->resize(organic_count(lists[i]));
    cloth.color.resize(color_count());
    cloth.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_WOOD) size_all_on(wood.mats, plant_count());
  if (mask & STOCKPILE_CATEGORY_WEAPONS) {
    // Weapons and trap components are separate lists, each with one flag per definition of its own
    // kind.
    weapons.weapon_type.resize(defs.weapons.size());
    weapons.trapcomp_type.resize(defs.trapcomps.size());
    weapons.other_mats.resize(STOCKPILE_WEAPON_OTHER_MATS);
    weapons.mats.resize(inorganic_count());
    weapons.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_ARMOR) {
    armor.body.resize(defs.armor.size());
    armor.head.resize(defs.helms.size());
    armor.feet.resize(defs.shoes.size());
    armor.hands.resize(defs.gloves.size());
    armor.legs.resize(defs.pants.size());
    armor.shield.resize(defs.shields.size());
    // Shares its length constant with the weapons, so a change to that constant alters both
    // categories.
    armor.other_mats.resize(STOCKPILE_WEAPON_OTHER_MATS);
    armor.mats.resize(inorganic_count());
    armor.color.resize(color_count());
    armor.set_all(true);
  }
  if (mask & STOCKPILE_CATEGORY_SHEETS) {
    sheet.paper.resize(organic_count(37));
    sheet.parchment.resize(organic_count(38));
    sheet.set_all(true);
  }
  // Added with OR, so categories enabled earlier stay on. Enabling sets the bit and the lists
  // together; code that sets only the bit would leave lists empty and their states at 0.
  flags |= mask;
}

// Translates a row of the screen into category bits. Rows 6 and 18, and anything outside 0 to 19,
// do nothing.
void stockpile_settingsst::enable_category(int32_t screen_index)
{
  if (screen_index >= 0 && screen_index <= 5) {
    enable_categories(1u << screen_index);
  } else if (screen_index >= 7 && screen_index <= 17) {
    // Row 6 has no category, so the rows after it lie one above their bit: row 7 is bit 6 and row
    // 17 is bit 16.
    enable_categories(1u << (screen_index - 1));
  } else if (screen_index == 19) {
    // Row 19 turns on the same set of categories that accepts_everything() asks for, together with
    // the two general switches it also checks. Corpses and refuse that are already on are not
    // turned off.
    enable_categories(STOCKPILE_CATEGORY_ALL & ~(STOCKPILE_CATEGORY_CORPSES | STOCKPILE_CATEGORY_REFUSE));
    allow_organic = allow_inorganic = true;
  }
}

// Only lists are emptied here. Single switches and quality bands keep their values, which does no
// harm to a later enable_categories(), since that sets them again.
void stockpile_settingsst::clear_categories(uint32_t mask)
{
  if (mask & STOCKPILE_CATEGORY_ANIMALS) empty({&animals.animals});
  if (mask & STOCKPILE_CATEGORY_FOOD) empty_lists(food_lists(food));
  if (mask & STOCKPILE_CATEGORY_FURNITURE) empty({&furniture.type, &furniture.other_mats, &furniture.mats});
  if (mask & STOCKPILE_CATEGORY_CORPSES) empty({&corpses.corpses});
  // The refuse creature lists keep their entries.
  if (mask & STOCKPILE_CATEGORY_REFUSE) empty({&refuse.type});
  // The auxiliary stone list is emptied as well, although enabling the category doesn't size it.
  if (mask & STOCKPILE_CATEGORY_STONE) empty({&stone.mats, &stone.stone_aux});
  if (mask & STOCKPILE_CATEGORY_AMMO) empty({&ammo.type, &ammo.other_mats, &ammo.mats});
  if (mask & STOCKPILE_CATEGORY_COINS) empty({&coins.mats});
  if (mask & STOCKPILE_CATEGORY_BARS_BLOCKS)
    empty({&bars_blocks.bars_other_mats, &bars_blocks.blocks_other_mats, &bars_blocks.bars_mats,
           &bars_blocks.blocks_mats});
  if (mask & STOCKPILE_CATEGORY_GEMS)
    empty({&gems.rough_other_mats, &gems.cut_other_mats, &gems.rough_mats, &gems.cut_mats});
  // The finished goods colours stay.
  if (mask & STOCKPILE_CATEGORY_FINISHED_GOODS)
    empty({&finished_goods.type, &finished_goods.other_mats, &finished_goods.mats});
  if (mask & STOCKPILE_CATEGORY_LEATHER) empty({&leather.mats, &leather.color});
  if (mask & STOCKPILE_CATEGORY_CLOTH)
    empty({&cloth.thread_silk, &cloth.thread_plant, &cloth.thread_yarn, &cloth.thread_metal, &cloth.cloth_silk,
           &cloth.cloth_plant, &cloth.cloth_yarn, &cloth.cloth_metal, &cloth.color});
  if (mask & STOCKPILE_CATEGORY_WOOD) empty({&wood.mats});
  if (mask & STOCKPILE_CATEGORY_WEAPONS)
    empty({&weapons.weapon_type, &weapons.trapcomp_type, &weapons.other_mats, &weapons.mats});
  if (mask & STOCKPILE_CATEGORY_ARMOR)
    empty({&armor.body, &armor.head, &armor.feet, &armor.hands, &armor.legs, &armor.shield, &armor.other_mats,
           &armor.mats, &armor.color});
  if (mask & STOCKPILE_CATEGORY_SHEETS) empty({&sheet.paper, &sheet.parchment});
  // Takes away just the bits in the mask, leaving the other categories on.
  flags &= ~mask;
}

void stockpile_settingsst::clear_all()
{
  clear_categories(STOCKPILE_CATEGORY_ALL);
  // Also removes any bit that lies outside STOCKPILE_CATEGORY_ALL, which the call above would
  // leave set.
  flags = 0;
}

// Goes further than clear_all(): the switches, the quality bands and the lists that clearing
// spares also return to their starting values.
void stockpile_settingsst::release()
{
  *this = stockpile_settingsst();
}

// The sequence of writes is the file layout, with no names or tags between the fields. A field
// added, moved or dropped here needs the same change in read_file(), with a version check so that
// older files still read correctly.
void stockpile_settingsst::write_file(compressed_filest &file) const
{
  file.write_uint32(flags);
  file.write_bool(animals.empty_cages);
  file.write_bool(animals.empty_traps);
  write_list(file, animals.animals);
  // The cast is needed because food_lists() takes a reference it could modify. The lists are only
  // read here, so the record stays unchanged.
  for (stockpile_flag_list *list : food_lists(const_cast<foodst &>(food))) write_list(file, *list);
  file.write_bool(food.prepared_meals);
  for (const stockpile_flag_list *list : {&furniture.type, &furniture.other_mats, &furniture.mats})
    write_list(file, *list);
  write_bands(file, furniture.quality);
  write_list(file, corpses.corpses);
  for (const stockpile_flag_list *list : {&refuse.type, &refuse.corpses, &refuse.body_parts, &refuse.skulls,
                                          &refuse.bones, &refuse.hair, &refuse.shells, &refuse.teeth, &refuse.horns})
    write_list(file, *list);
  file.write_bool(refuse.fresh_raw_hide);
  file.write_bool(refuse.rotten_raw_hide);
  write_list(file, stone.mats);
  write_list(file, stone.stone_aux);
  for (const stockpile_flag_list *list : {&ammo.type, &ammo.other_mats, &ammo.mats}) write_list(file, *list);
  write_bands(file, ammo.quality);
  write_list(file, coins.mats);
  for (const stockpile_flag_list *list : {&bars_blocks.bars_other_mats, &bars_blocks.blocks_other_mats,
                                          &bars_blocks.bars_mats, &bars_blocks.blocks_mats})
    write_list(file, *list);
  for (const stockpile_flag_list *list : {&gems.rough_other_mats, &gems.cut_other_mats, &gems.rough_mats, &gems.cut_mats})
    write_list(file, *list);
  // The colours belong to this group when writing, but read_file() takes them in a separate step
  // because older files don't have them.
  for (const stockpile_flag_list *list :
       {&finished_goods.type, &finished_goods.other_mats, &finished_goods.mats, &finished_goods.color})
    write_list(file, *list);
  file.write_bool(finished_goods.dyed);
  file.write_bool(finished_goods.undyed);
  write_bands(file, finished_goods.quality);
  write_list(file, leather.mats);
  write_list(file, leather.color);
  file.write_bool(leather.dyed);
  file.write_bool(leather.undyed);
  for (const stockpile_flag_list *list : {&cloth.thread_silk, &cloth.thread_plant, &cloth.thread_yarn,
                                          &cloth.thread_metal, &cloth.cloth_silk, &cloth.cloth_plant, &cloth.cloth_yarn,
                                          &cloth.cloth_metal, &cloth.color})
    write_list(file, *list);
  file.write_bool(cloth.dyed);
  file.write_bool(cloth.undyed);
  write_list(file, wood.mats);
  for (const stockpile_flag_list *list : {&weapons.weapon_type, &weapons.trapcomp_type, &weapons.other_mats, &weapons.mats})
    write_list(file, *list);
  file.write_bool(weapons.usable);
  file.write_bool(weapons.unusable);
  write_bands(file, weapons.quality);
  for (const stockpile_flag_list *list : {&armor.body, &armor.head, &armor.feet, &armor.hands, &armor.legs,
                                          &armor.shield, &armor.other_mats, &armor.mats, &armor.color})
    write_list(file, *list);
  // All four go out in one run. The reader splits them into two pairs, as the dyed pair is missing
  // from older files, so usable and unusable have to stay in front.
  for (bool b : {armor.usable, armor.unusable, armor.dyed, armor.undyed}) file.write_bool(b);
  write_bands(file, armor.quality);
  write_list(file, sheet.paper);
  write_list(file, sheet.parchment);
  file.write_bool(allow_organic);
  file.write_bool(allow_inorganic);
}

// The version selects which fields are expected in the file. The first failed read returns false,
// and nothing is rolled back, so the record is then a mixture of new and previous values.
bool stockpile_settingsst::read_file(compressed_filest &file, int32_t version)
{
  // The operands of || run from left to right and stop at the first failure, so their order is the
  // reading order. Swapping two of them would shift every field that follows.
  if (!file.read_int32(flags) || !read_bools(file, {&animals.empty_cages, &animals.empty_traps}) ||
      !read_lists(file, {&animals.animals}) || !read_food_lists(file, food) ||
      !read_bools(file, {&food.prepared_meals}) ||
      !read_lists(file, {&furniture.type, &furniture.other_mats, &furniture.mats}) ||
      !read_bands(file, furniture.quality))
    return false;
  // Files before the bolt thrower parts: they follow the catapult parts.
  if (version < STOCKPILE_VERSION_BOLT_THROWER && furniture.type.size() == 34)
    furniture.type.push_back(furniture.type[4]);
  // Older files go straight from furniture to refuse. Their corpse list is made up at the end of
  // this function.
  if (version >= STOCKPILE_VERSION_CORPSES && !read_lists(file, {&corpses.corpses})) return false;
  if (!read_lists(file, {&refuse.type, &refuse.corpses, &refuse.body_parts, &refuse.skulls, &refuse.bones,
                         &refuse.hair, &refuse.shells, &refuse.teeth, &refuse.horns}) ||
      !read_bools(file, {&refuse.fresh_raw_hide, &refuse.rotten_raw_hide}) ||
      !read_lists(file, {&stone.mats, &stone.stone_aux}) ||
      !read_lists(file, {&ammo.type, &ammo.other_mats, &ammo.mats}) || !read_bands(file, ammo.quality) ||
      !read_lists(file, {&coins.mats}) ||
      !read_lists(file, {&bars_blocks.bars_other_mats, &bars_blocks.blocks_other_mats, &bars_blocks.bars_mats,
                         &bars_blocks.blocks_mats}) ||
      !read_lists(file, {&gems.rough_other_mats, &gems.cut_other_mats, &gems.rough_mats, &gems.cut_mats}) ||
      !read_lists(file, {&finished_goods.type, &finished_goods.other_mats, &finished_goods.mats}))
    return false;
  // Two separate thresholds, because a file can have the leather and cloth colours and still lack
  // the dyed options. Each optional field below has to test the one it arrived with.
  const bool dyed_present = version >= STOCKPILE_VERSION_DYED;
  const bool leather_color_present = version >= STOCKPILE_VERSION_LEATHER_COLOR;
  if (dyed_present) {
    if (!read_lists(file, {&finished_goods.color}) ||
        !read_bools(file, {&finished_goods.dyed, &finished_goods.undyed}))
      return false;
  } else {
    // The file says nothing about these, so they are set off here rather than keeping what the
    // record held before. upgrade_color_filters() switches them on where the category is in use.
    finished_goods.dyed = finished_goods.undyed = false;
  }
  if (!read_bands(file, finished_goods.quality) || !read_lists(file, {&leather.mats})) return false;
  if (leather_color_present && !read_lists(file, {&leather.color})) return false;
  if (dyed_present) {
    if (!read_bools(file, {&leather.dyed, &leather.undyed})) return false;
  } else {
    leather.dyed = leather.undyed = false;
  }
  if (!read_lists(file, {&cloth.thread_silk, &cloth.thread_plant, &cloth.thread_yarn, &cloth.thread_metal,
                         &cloth.cloth_silk, &cloth.cloth_plant, &cloth.cloth_yarn, &cloth.cloth_metal}))
    return false;
  // Cloth colours depend on the same threshold as the leather colours, while the colours of
  // finished goods and armor depend on the dyed one.
  if (leather_color_present && !read_lists(file, {&cloth.color})) return false;
  if (dyed_present) {
    if (!read_bools(file, {&cloth.dyed, &cloth.undyed})) return false;
  } else {
    cloth.dyed = cloth.undyed = false;
  }
  if (!read_lists(file, {&wood.mats}) ||
      !read_lists(file, {&weapons.weapon_type, &weapons.trapcomp_type, &weapons.other_mats, &weapons.mats}) ||
      !read_bools(file, {&weapons.usable, &weapons.unusable}) || !read_bands(file, weapons.quality) ||
      !read_lists(file, {&armor.body, &armor.head, &armor.feet, &armor.hands, &armor.legs, &armor.shield,
                         &armor.other_mats, &armor.mats}))
    return false;
  // The colour list precedes the usable pair in the file and the dyed pair follows it, so the
  // version has to be tested twice around a field that is always present.
  if (dyed_present && !read_lists(file, {&armor.color})) return false;
  if (!read_bools(file, {&armor.usable, &armor.unusable})) return false;
  if (dyed_present) {
    if (!read_bools(file, {&armor.dyed, &armor.undyed})) return false;
  } else {
    armor.dyed = armor.undyed = false;
  }
  if (!read_bands(file, armor.quality) || !read_lists(file, {&sheet.paper, &sheet.parchment}) ||
      !read_bools(file, {&allow_organic, &allow_inorganic}))
    return false;
  // An old file can have the corpses bit without a list. All creatures are then switched on,
  // because an empty list would show the category as accepting none. This needs the flags read
  // above and loaded creature raws.
  if (version < STOCKPILE_VERSION_CORPSES && (flags & STOCKPILE_CATEGORY_CORPSES))
    size_all_on(corpses.corpses, creature_count());
  return true;
}

// Completes a record after read_file(), using the lists it has read: a list with entries shows
// that its category was in use. The colour raws must be loaded by then, or the colour lists would
// get length 0.
void stockpile_settingsst::upgrade_color_filters(int32_t version)
{
  // From this version on the file holds the player's own choices, which must not be overwritten.
  if (version >= STOCKPILE_VERSION_DYED) return;
  // Stands for the whole cloth category. The thread lists are enough to tell, as enabling gives
  // them the same lengths as the cloth lists.
  const bool any_thread = !cloth.thread_silk.empty() || !cloth.thread_plant.empty() || !cloth.thread_yarn.empty() ||
                          !cloth.thread_metal.empty();
  // Only files below this threshold lack the cloth and leather colours. For a version between the
  // two thresholds the colours were read from the file and are kept, and only the dyed pairs at
  // the end are switched on.
  if (version < STOCKPILE_VERSION_LEATHER_COLOR) {
    if (any_thread) size_all_on(cloth.color, color_count());
    if (!leather.mats.empty()) size_all_on(leather.color, color_count());
  }
  // Not nested under the check above: armor colours came with the dyed options, so every version
  // that gets this far lacks them.
  if (!armor.body.empty()) {
    size_all_on(armor.color, color_count());
    armor.dyed = armor.undyed = true;
  }
  // Tests the type list and not the colour list, because clearing the category empties the types
  // but leaves the colours.
  if (!finished_goods.type.empty()) {
    size_all_on(finished_goods.color, color_count());
    finished_goods.dyed = finished_goods.undyed = true;
  }
  // Without this, read_file() would leave both switches off in old records, so neither dyed nor
  // undyed cloth would be selected.
  if (any_thread) cloth.dyed = cloth.undyed = true;
  if (!leather.mats.empty()) leather.dyed = leather.undyed = true;
}
