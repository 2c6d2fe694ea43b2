// The expedition the preparation screen opens with: the settlers, each with
// its set-up record, and what the civilisation sends along, charged to the
// embark points.
#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/personality_vocab.h"
#include "defs/plant_raw.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_equipment.h"
#include "history/entity_material_choice.h"
#include "history/histfig.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_naming.h"
#include "units/unit_soul.h"
#include "units/unit_soul_setup.h"
#include "world/calendar.h"
#include "world/world.h"
#include "world/material_reference.h"
#include "worldgen/world_data.h"

namespace {

// Which of the three fibres a cloth good is spun of: silk, yarn, or (any
// other, an unknown material too) plant fibre.
enum class fibret { plant, silk, yarn };

// Silk is tested before yarn, so a material carrying both flags counts as silk. A material that
// cannot be decoded gives a null pointer and falls through to plant.
fibret fibre_of(int16_t mat_type, int32_t mat_index)
{
  const materialst *material = decode_material(world, mat_type, mat_index);
  if (material && material->flags.is_set(MATERIAL_FLAG_SILK)) return fibret::silk;
  if (material && material->flags.is_set(MATERIAL_FLAG_YARN)) return fibret::yarn;
  return fibret::plant;
}

// The caller hands over three category numbers in the order plant, silk, yarn and gets back the
// one that fits the material. Cloth passes 1, 2 and 58, so a silk cloth is filed under 2 and a
// cloth of unknown material under 1.
int16_t by_fibre(int16_t mat_type, int32_t mat_index, int16_t plant, int16_t silk, int16_t yarn)
{
  switch (fibre_of(mat_type, mat_index)) {
  case fibret::silk: return silk;
  case fibret::yarn: return yarn;
  default: return plant;
  }
}

// Training weapons and digging implements are weapons filed apart.
int16_t weapon_category(int16_t subtype)
{
  const auto &defs = world.raws.itemdefs.weapons;
  // A subtype of -1 or one past the end of the weapon list leaves def null, and the good is then
  // filed as an ordinary weapon, 11.
  const auto *def =
      subtype >= 0 && size_t(subtype) < defs.size() ? dynamic_cast<const itemdef_weaponst *>(defs[size_t(subtype)]) : nullptr;
  // Training is tested before the mining skill, so a training weapon that uses that skill goes to
  // 12 and not to 15.
  if (def && def->weapon_flags.is_set(ITEMDEF_WEAPON_FLAG_TRAINING)) return 12;
  if (def && def->melee_skill == SKILL_MINING) return 15;
  return 11;
}

// The one table of the expedition's categories: where a good of the kind is
// filed, 51 for whatever no other category takes.
int16_t category_of_kind(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
{
  // The number returned is used directly as an index into the screen's kit_items when the starter
  // kit files a good, so a category added here must also have a list there.
  switch (type) {
  case ITEM_TYPE_SKIN_TANNED: return 0;
  case ITEM_TYPE_CLOTH: return by_fibre(mat_type, mat_index, 1, 2, 58);
  case ITEM_TYPE_AMULET: case ITEM_TYPE_BRACELET: case ITEM_TYPE_SCEPTER: case ITEM_TYPE_CROWN:
  case ITEM_TYPE_FIGURINE: case ITEM_TYPE_RING: case ITEM_TYPE_EARRING: return 3;
  case ITEM_TYPE_WOOD: return 4;
  case ITEM_TYPE_BAR: return 5;
  case ITEM_TYPE_SMALLGEM: return 6;
  case ITEM_TYPE_GEM: return 7;
  case ITEM_TYPE_BLOCKS: return 8;
  case ITEM_TYPE_SEEDS: return 9;
  case ITEM_TYPE_ANVIL: return 10;
  case ITEM_TYPE_WEAPON: return weapon_category(subtype);
  case ITEM_TYPE_AMMO: return 13;
  case ITEM_TYPE_TRAPCOMP: return 14;
  case ITEM_TYPE_ARMOR: return 16;
  case ITEM_TYPE_HELM: return 17;
  case ITEM_TYPE_GLOVES: return 18;
  case ITEM_TYPE_SHOES: return 19;
  case ITEM_TYPE_PANTS: return 20;
  case ITEM_TYPE_SHIELD: return 21;
  case ITEM_TYPE_TOY: return 22;
  case ITEM_TYPE_INSTRUMENT: return 23;
  case ITEM_TYPE_PET: return 24;
  case ITEM_TYPE_DRINK: return 25;
  case ITEM_TYPE_CHEESE: return 26;
  case ITEM_TYPE_POWDER_MISC: {
    // Sand is a powder kept apart.
    const inorganic_rawst *sand = mat_type == 0 && mat_index >= 0 &&
                                          size_t(mat_index) < world.raws.inorganics.inorganics.size()
                                      ? world.raws.inorganics.inorganics[size_t(mat_index)]
                                      : nullptr;
    // A good counts as sand only with material type 0 and an index inside the inorganic list.
    // Whatever fails that test, a null entry included, is filed with the other powders under 27.
    return sand && sand->flags.is_set(INORGANIC_SOIL_SAND) ? 49 : 27;
  }
  case ITEM_TYPE_ROUGH: {
    const materialst *material = decode_material(world, mat_type, mat_index);
    // Rough glass gets its own category; a rough good of another material, or of one that cannot
    // be decoded, goes to the miscellaneous one.
    return material && material->flags.is_set(MATERIAL_FLAG_IS_GLASS) ? 50 : EQUIPMENT_CATEGORY_MISCELLANEOUS;
  }
  case ITEM_TYPE_LIQUID_MISC: return 28;
  case ITEM_TYPE_MEAT: return 29;
  case ITEM_TYPE_FISH: return 30;
  case ITEM_TYPE_PLANT: return 31;
  case ITEM_TYPE_PLANT_GROWTH: {
    // Fruit and nuts grow on trees, vegetables in the garden.
    const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
    // The material index is read as a plant index without looking at the material type. An index
    // outside the plant list, or a null entry, counts as not a tree and gives 33.
    const bool tree = mat_index >= 0 && size_t(mat_index) < plants.size() && plants[size_t(mat_index)] &&
                      plants[size_t(mat_index)]->flags.is_set(PLANT_TREE);
    return tree ? 32 : 33;
  }
  case ITEM_TYPE_BOULDER: return 36;
  case ITEM_TYPE_CAGE: return 37;
  case ITEM_TYPE_BAG: {
    const materialst *material = decode_material(world, mat_type, mat_index);
    // Leather has to be tested before the fibres: by_fibre knows only silk and yarn, and would
    // file a leather bag without those flags under 39 with the plant fibre ones.
    if (material && material->flags.is_set(MATERIAL_FLAG_LEATHER)) return 38;
    return by_fibre(mat_type, mat_index, 39, 40, 56);
  }
  case ITEM_TYPE_THREAD: return by_fibre(mat_type, mat_index, 41, 42, 59);
  case ITEM_TYPE_CHAIN: return by_fibre(mat_type, mat_index, 43, 44, 57);
  case ITEM_TYPE_BARREL: return 45;
  case ITEM_TYPE_FLASK: return 46;
  case ITEM_TYPE_QUIVER: return 47;
  case ITEM_TYPE_BACKPACK: return 48;
  case ITEM_TYPE_BUCKET: return 52;
  case ITEM_TYPE_SPLINT: return 53;
  case ITEM_TYPE_CRUTCH: return 54;
  case ITEM_TYPE_EGG: return 55;
  case ITEM_TYPE_TOOL: return 60;
  case ITEM_TYPE_SHEET: return 62;
  case ITEM_TYPE_GOBLET: return 63;
  default: return EQUIPMENT_CATEGORY_MISCELLANEOUS;
  }
}

}  // namespace

// Asks the same table that files the goods, so a kind is accepted by exactly one category and the
// two can't disagree. Mined-skill weapons, for example, are accepted by 15 and refused by 11,
// unless they are training weapons.
bool embark_category_accepts(int16_t category, int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
{
  return category_of_kind(type, subtype, mat_type, mat_index) == category;
}

// Reads the item's present type, subtype and material, so the answer changes if the material is
// set later. Goods must have their final material before they are filed by this number.
int16_t get_equipment_category(const itemst &item)
{
  return category_of_kind(item.get_type(), item.get_subtype(), item.get_mat_type(), item.get_mat_index());
}

// Takes the whole kit off the points that are left, so it must run once, after the kit is
// complete: a second call would charge the same goods again. Null entries cost nothing.
void charge_kit_points(viewscreen_setupstoutlinggamest &screen)
{
  // The sum is kept in 64 bits because unit cost times stack size, added over the whole kit, could
  // pass the 32-bit range.
  int64_t points = screen.points;
  for (const std::vector<itemst *> &list : screen.kit_items)
    for (const itemst *item : list)
      if (item)
        points -= int64_t(get_embark_item_cost(item->get_type(), item->get_subtype(), item->get_mat_type(),
                                               item->get_mat_index())) *
                  item->get_stack_size();
  // A kit dearer than the points leaves 0 and no debt. With 100 points and one stack of 15 at 10
  // each, the sum is 100 - 150 = -50 and the screen shows 0.
  screen.points = int32_t(std::max<int64_t>(points, 0));
}

namespace {

// The entity's resource lists the starter kit draws on.
constexpr int32_t EQUIPMENT_ANVILS = 6, EQUIPMENT_LEATHERS = 7, EQUIPMENT_PLANT_FIBERS = 9, EQUIPMENT_WOODS = 12;
constexpr int32_t ORGANIC_MEATS = 22;
constexpr int16_t KIT_CATEGORY_DRINKS = 25;
constexpr int16_t TOOL_USE_STAND_AND_WORK_ABOVE = 17;

// The cultures of the settlers' own people at home: of every site the
// civilisation or one of its governments holds, the populations of the
// settlers' race born there and living free or under the site's owner.
std::vector<int32_t> home_cultural_identities(const historical_entityst &civ)
{
  std::vector<int32_t> identities;
  const world_datast *data = world.world_data;
  // An empty list is a valid answer: make_settler then leaves the unit's culture as it was
  // created.
  if (!data) return identities;
  // The civilisation itself comes first, then the type 1 entities it links to directly. Links of
  // those entities are not followed, so the search goes one level deep.
  std::vector<const historical_entityst *> holders{&civ};
  for (const entity_entity_linkst *link : civ.entity_links)
    if (link && link->type == 1)
      if (const historical_entityst *child = find_entity_by_id(world.entities, link->target); child && child->type == 1)
        holders.push_back(child);
  for (const historical_entityst *holder : holders)
    for (const entity_site_linkst *link : holder->site_links) {
      // One of the three lowest flag bits is enough for the site to count as held.
      if (!link || !(link->flags & 7)) continue;
      const world_sitest *site = data->find_site(link->site_id);
      if (!site) continue;
      const int32_t owner = get_site_owner_id(*site);
      // Entries without a culture, marked -1, are left out here, so a settler drawing from the
      // list is never handed -1.
      for (const site_population_entryst &entry : site->population_entries)
        if (entry.second_link_id == -1 && (entry.link_id == -1 || entry.link_id == owner) &&
            entry.race == plotinfo.race_id && entry.cultural_identity_id != -1)
          add_unique_to_binary_vector(entry.cultural_identity_id, identities);
    }
  return identities;
}

// The coldest the embark's world square gets; "none" off the map.
int32_t embark_square_winter(const embark_locationst &location)
{
  const world_datast *data = world.world_data;
  // The bounds are checked before the temperature is read; a missing world or a square off the map
  // gives the "none" value, which make_settler passes on to the clothing step.
  if (!data || !data->in_map(location.region_x, location.region_y)) return EMBARK_MINIMUM_NONE;
  return data->get_min_temperature(location.region_x, location.region_y);
}

// Builds one settler and returns it, or null when no unit could be created. The steps depend on
// their order: the race is set first, the soul is made before its contents are filled, and the
// civilisation is set before the unit is dressed from it. A null civ is allowed and only leaves
// the population unset.
unitst *make_settler(historical_entityst *civ, const std::vector<int32_t> &identities, int32_t winter)
{
  unitst *unit = unitst::create();
  if (!unit) return nullptr;
  // The caste goes in as -1; make_default_expedition reads the unit's caste back afterwards for
  // the set-up record.
  unit->set_race_and_caste(plotinfo.race_id, -1, false);
  unit->create_soul();
  unit->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
  unit->civ_id = plotinfo.civ_id;
  if (civ && !civ->population_ids.empty()) unit->population_id = civ->population_ids[0];
  // A single culture is taken without a random draw; with two or more, each settler draws for
  // itself, so one party can mix cultures.
  if (!identities.empty())
    unit->cultural_identity =
        identities.size() == 1 ? identities[0] : identities[random_below(uint32_t(identities.size()))];
  unit_set_up_appearance(*unit);
  // No background skills: what the settlers know is bought with the points.
  unit_set_up_soul_contents(*unit, false, false, false);
  unit_generate_name(*unit);
  // Settlers are used to sleeping rough from the journey.
  if (unit->current_soul) unit->current_soul->personality.mountain = 2;
  unit->remove_status_entry(STATUS_COUNTER_NEWLY_MADE);
  // Dressed for the coldest the embark gets; the clothes are in the world
  // with their wearer, who walks onto the map with them.
  unit->equip_from_civilization(true, false, winter, 0);
  return unit;
}

// The lowest-valued of the candidates, ties drawn at random; -1 when none.
template <class Value>
int32_t cheapest_of(size_t count, Value value_of)
{
  // Holds the positions of the candidates tied for the lowest value so far. With the values 5, 3,
  // 3, 7 it goes from {0} to {1} to {1, 2}, the 7 is ignored, and the result is drawn between 1
  // and 2.
  std::vector<int32_t> cheapest;
  int32_t lowest = 0;
  for (size_t i = 0; i < count; ++i) {
    int32_t value = 0;
    // A callback that returns false takes its candidate out of the running, and its value is not
    // looked at.
    if (!value_of(i, value)) continue;
    // The empty list marks the first accepted candidate, so the starting 0 in lowest is never
    // compared with a real value.
    if (cheapest.empty() || value < lowest) {
      cheapest.clear();
      lowest = value;
    }
    if (value == lowest) cheapest.push_back(int32_t(i));
  }
  if (cheapest.empty()) return -1;
  return cheapest.size() == 1 ? cheapest[0] : cheapest[random_below(uint32_t(cheapest.size()))];
}

// The index of the cheapest entry of a material list whose plant (the
// entry's index) bears seed; -1 when none does.
int32_t cheapest_seed_bearer(const entity_material_listst &list)
{
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  // The two columns of the list run in parallel, and the shorter one sets the limit so that
  // neither is read past its end. What comes back is a position in this list, not a plant index;
  // callers must look the plant up through mat_index.
  return cheapest_of(std::min(list.mat_type.size(), list.mat_index.size()), [&](size_t i, int32_t &value) {
    const int32_t plant = list.mat_index[i];
    if (plant < 0 || size_t(plant) >= plants.size() || !plants[size_t(plant)]) return false;
    if (!plants[size_t(plant)]->flags.is_set(PLANT_SEED)) return false;
    // The price is that of a whole plant in the entry's material, for the fibre list as well as
    // for the edible one.
    value = get_item_base_value(ITEM_TYPE_PLANT, -1, list.mat_type[i], plant);
    return true;
  });
}

// The civilisation's starter kit, each good filed in its category of the
// expedition and dressed to the civilisation's taste.
class starter_kitst {
 public:
  // Only references are kept, so the screen and the civilisation must outlive the object. It is
  // meant to be built and used in one statement, as make_default_expedition does.
  starter_kitst(viewscreen_setupstoutlinggamest &screen, historical_entityst &civ) : screen_(screen), civ_(civ) {}

  // Each step stands alone and adds nothing when the civilisation lacks the material or definition
  // it needs. Goods are added to what the screen already holds, so a second call would add a
  // second kit.
  void make()
  {
    digging_tool();
    axe();
    anvil();
    drinks();
    seeds();
    food();
    cloth_goods();
    quivers();
    wooden_goods();
  }

 private:
  viewscreen_setupstoutlinggamest &screen_;
  historical_entityst &civ_;

  itemst *create(int16_t type, int16_t mat_type, int32_t mat_index)
  {
    // The subtype is always -1 here, which is why tools, whose definition is named by the subtype,
    // are created by a direct call in wooden_goods.
    return item_handlerst_create_item(type, -1, mat_type, mat_index, civ_.id, false);
  }

  // The last step for each new good. The item must already have its final material, since the
  // category is worked out from it here. Stack size is per filed item, and charge_kit_points later
  // multiplies the cost by it.
  void file(itemst *item, int32_t stack, bool decorated)
  {
    // Lets callers pass the result of a creation call straight in; a failed creation just leaves
    // that good out.
    if (!item) return;
    item->flags |= ITEM_FLAG_SITE_FURNISHING;
    item->set_stack_size(stack);
    if (decorated) item->add_default_improvements(&civ_);
    screen_.kit_items[get_equipment_category(*item)].push_back(item);
    dress_bought_good(civ_, *item);
  }

  // Gives an existing item a material picked from the civilisation's choices of the given kind.
  // The item is used without a null check, so the caller has to test it first, as axe does.
  void make_of(itemst *item, int16_t material_kind)
  {
    int16_t type = -1;
    int32_t index = -1;
    pick_entity_material(&civ_, type, index, material_kind, true);
    item->set_mat_type(type);
    item->set_mat_index(index);
  }

  void digging_tool()
  {
    // The item is made first and its metal replaced afterwards, through a chooser of its own for
    // digging metals instead of make_of. Filing comes last, and the stack of 2 is charged as two
    // tools.
    itemst *tool = make_digger(civ_);
    if (!tool) return;
    int16_t type = -1;
    int32_t index = -1;
    pick_digging_metal(civ_, type, index);
    tool->set_mat_type(type);
    tool->set_mat_index(index);
    file(tool, 2, true);
  }

  void axe()
  {
    itemst *axe = make_weapon_for_skill(civ_, SKILL_AXE);
    if (!axe) return;
    const auto &defs = world.raws.itemdefs.weapons;
    const int16_t subtype = axe->get_subtype();
    const auto *def = subtype >= 0 && size_t(subtype) < defs.size()
                          ? dynamic_cast<const itemdef_weaponst *>(defs[size_t(subtype)])
                          : nullptr;
    // A weapon that names an ammunition is made from the ranged weapon materials. If the
    // definition can't be found, the plain weapon materials are used.
    make_of(axe, def && !def->ammo_token.empty() ? ENTITY_MATERIAL_RANGED_WEAPON : ENTITY_MATERIAL_WEAPON);
    file(axe, 2, true);
  }

  void anvil()
  {
    // Tested before picking, so a civilisation with no anvil material listed sends no anvil at
    // all.
    if (civ_.resources.equipment_materials[EQUIPMENT_ANVILS].mat_type.empty()) return;
    int16_t type = -1;
    int32_t index = -1;
    pick_entity_material(&civ_, type, index, ENTITY_MATERIAL_ANVIL, true);
    file(create(ITEM_TYPE_ANVIL, type, index), 1, false);
  }

  // Three draws of twenty, a drink drawn twice filling the same barrel's
  // worth.
  void drinks()
  {
    if (civ_.drink_mat_types.empty()) return;
    // Repeats are allowed: draws of A, B, A give one stack of 40 and one of 20.
    for (int32_t draw = 0; draw < 3; ++draw) {
      int16_t type = -1;
      int32_t index = -1;
      pick_entity_material(&civ_, type, index, ENTITY_MATERIAL_DRINK, true);
      itemst *same = nullptr;
      // This list is where category_of_kind files drinks, so the constant must stay equal to the
      // number in that table. If they drifted apart, repeats would no longer be found and would
      // become separate items.
      for (itemst *held : screen_.kit_items[KIT_CATEGORY_DRINKS])
        if (held && held->get_type() == ITEM_TYPE_DRINK && held->get_mat_type() == type &&
            held->get_mat_index() == index)
          same = held;
      // The stack already filed is enlarged in place; calling file again would put the same item
      // in the list twice and charge it twice.
      if (same) same->set_stack_size(same->get_stack_size() + 20);
      else file(create(ITEM_TYPE_DRINK, type, index), 20, false);
    }
  }

  void seeds()
  {
    const entity_material_listst &list = civ_.resources.seed_materials;
    // Seeds are not narrowed to the cheapest: five of each listed kind go along, so the cost of
    // this step grows with the civilisation's list.
    for (size_t i = 0; i < list.mat_type.size() && i < list.mat_index.size(); ++i)
      file(create(ITEM_TYPE_SEEDS, list.mat_type[i], list.mat_index[i]), 5, false);
  }

  void food()
  {
    const entity_material_listst &meats = civ_.resources.organic_materials[ORGANIC_MEATS];
    // No meat is turned down, so -1 can only mean an empty list.
    const int32_t meat = cheapest_of(std::min(meats.mat_type.size(), meats.mat_index.size()), [&](size_t i, int32_t &v) {
      v = get_item_base_value(ITEM_TYPE_MEAT, -1, meats.mat_type[i], meats.mat_index[i]);
      return true;
    });
    if (meat != -1) file(create(ITEM_TYPE_MEAT, meats.mat_type[size_t(meat)], meats.mat_index[size_t(meat)]), 15, false);

    // A fish is made of its race and caste.
    const entity_creature_listst &fish = civ_.resources.fish_castes;
    // The race and caste stand where other goods have material type and index, both for the price
    // and for the item created below.
    const int32_t catch_ = cheapest_of(std::min(fish.race.size(), fish.caste.size()), [&](size_t i, int32_t &v) {
      v = get_item_base_value(ITEM_TYPE_FISH, -1, int16_t(fish.race[i]), fish.caste[i]);
      return true;
    });
    if (catch_ != -1)
      file(create(ITEM_TYPE_FISH, int16_t(fish.race[size_t(catch_)]), fish.caste[size_t(catch_)]), 15, false);

    const int32_t plant = cheapest_seed_bearer(civ_.resources.edible_plant_materials);
    if (plant != -1) {
      // The index needs no new check, because cheapest_seed_bearer only returns entries whose
      // plant exists. The item is made of the plant's basic material, which need not be the
      // material named in the list.
      const plant_rawst &def =
          *world.raws.plants.plants[size_t(civ_.resources.edible_plant_materials.mat_index[size_t(plant)])];
      file(create(ITEM_TYPE_PLANT, def.material_types[PLANT_MAT_BASIC], def.material_indexes[PLANT_MAT_BASIC]), 15,
           false);
    }
  }

  // Thread, cloth, bags and chains of one fibre, that of the cheapest
  // seed-bearing fibre plant.
  void cloth_goods()
  {
    const entity_material_listst &fibres = civ_.resources.equipment_materials[EQUIPMENT_PLANT_FIBERS];
    const int32_t fibre = cheapest_seed_bearer(fibres);
    // Without a seed-bearing fibre plant none of the four cloth goods is made; there is no
    // fallback to silk or yarn.
    if (fibre == -1) return;
    const int16_t type = fibres.mat_type[size_t(fibre)];
    const int32_t index = fibres.mat_index[size_t(fibre)];
    file(create(ITEM_TYPE_THREAD, type, index), 5, false);
    itemst *cloth = create(ITEM_TYPE_CLOTH, type, index);
    // The cloth is touched before file can test it, so it needs its own null check.
    if (cloth) cloth->set_dimension(10000);
    file(cloth, 5, true);
    file(create(ITEM_TYPE_BAG, type, index), 5, true);
    file(create(ITEM_TYPE_CHAIN, type, index), 3, true);
  }

  void quivers()
  {
    const entity_material_listst &leathers = civ_.resources.equipment_materials[EQUIPMENT_LEATHERS];
    // Leathers are compared by the price of a finished quiver, the very good being made, and equal
    // prices are settled by a draw.
    const int32_t leather =
        cheapest_of(std::min(leathers.mat_type.size(), leathers.mat_index.size()), [&](size_t i, int32_t &v) {
          v = get_item_base_value(ITEM_TYPE_QUIVER, -1, leathers.mat_type[i], leathers.mat_index[i]);
          return true;
        });
    if (leather != -1)
      file(create(ITEM_TYPE_QUIVER, leathers.mat_type[size_t(leather)], leathers.mat_index[size_t(leather)]), 3, true);
  }

  // Buckets, splints, crutches and the hauling and standing tools, all of
  // one wood.
  void wooden_goods()
  {
    const entity_material_listst &woods = civ_.resources.equipment_materials[EQUIPMENT_WOODS];
    const size_t count = std::min(woods.mat_type.size(), woods.mat_index.size());
    if (count == 0) return;
    // Unlike the other materials, wood is drawn at random without regard to price. One draw serves
    // all the goods below, so they match.
    const size_t chosen = count == 1 ? 0 : size_t(random_below(uint32_t(count)));
    const int16_t type = woods.mat_type[chosen];
    const int32_t index = woods.mat_index[chosen];
    for (int16_t kind : {ITEM_TYPE_BUCKET, ITEM_TYPE_SPLINT, ITEM_TYPE_CRUTCH}) file(create(kind, type, index), 3, true);
    const auto &tools = world.raws.itemdefs.tools;
    for (int16_t subtype : civ_.tool_types) {
      if (subtype < 0 || size_t(subtype) >= tools.size()) continue;
      const auto *def = dynamic_cast<const itemdef_toolst *>(tools[size_t(subtype)]);
      if (!def) continue;
      const std::vector<int16_t> &uses = def->tool_use;
      // Either of the two uses is enough; a tool is skipped only when it has neither. Each tool
      // type that passes gives one item.
      if (std::find(uses.begin(), uses.end(), int16_t(ITEM_TOOL_USE_HEAVY_OBJECT_HAULING)) == uses.end() &&
          std::find(uses.begin(), uses.end(), TOOL_USE_STAND_AND_WORK_ABOVE) == uses.end())
        continue;
      file(item_handlerst_create_item(ITEM_TYPE_TOOL, subtype, type, index, civ_.id, false), 1, true);
    }
  }
};

}  // namespace

void make_default_expedition(viewscreen_setupstoutlinggamest &screen, historical_entityst *civ)
{
  // Cultures and winter temperature are the same for the whole party, so they are worked out once
  // before the loop. Without a civilisation the settlers are still made, but with no culture list
  // and no starter kit.
  const std::vector<int32_t> identities = civ ? home_cultural_identities(*civ) : std::vector<int32_t>{};
  const int32_t winter = embark_square_winter(screen.location);
  for (int32_t i = 0; i < start_stoutling_count; ++i) {
    unitst *unit = make_settler(civ, identities, winter);
    // A failed creation ends the loop and keeps the settlers made so far, so the party may be
    // smaller than start_stoutling_count.
    if (!unit) break;
    screen.units.push_back(unit);
    // One record is added for each unit, in the same order, so the same position in units and
    // unit_setups means the same settler.
    auto *setup = new character_setupst();
    setup->race = unit->race >= 0 ? int16_t(unit->race) : int16_t(-1);
    setup->caste = unit->caste;
    setup->civ = plotinfo.civ_id;
    screen.unit_setups.push_back(setup);
  }
  if (civ) starter_kitst(screen, *civ).make();
  // Comes after the whole kit is filed, because only goods already in the lists are charged.
  charge_kit_points(screen);
}

// Runs 30 passes and returns the new rapport; the caller stores it. In a pass the personality is
// rolled against rising thresholds, each success moves rapport by up to 5, and the first failure
// ends the pass, so these rolls move it by at most 25 a pass.
int32_t settle_rapport(int32_t rapport, int32_t compatibility, const personalityst &personality)
{
  static constexpr int32_t thresholds[5] = {25, 40, 60, 75, 90};
  for (int32_t pass = 0; pass < 30; ++pass) {
    if (compatibility <= -75) {
      // The target starts at -50 for a compatibility of -75 and drops by 1 for every further 10:
      // -100 gives -25 / 10 = -2, so -52. The division drops the remainder towards zero.
      const int32_t target = std::max(-100, (compatibility + 75) / 10 - 50);
      for (int32_t threshold : thresholds) {
        if (!personality.roll_facet_above(FACET_HATE_PROPENSITY, threshold)) break;
        // Rapport only falls here. One already at or below the target stays, and the last step
        // stops exactly on it.
        if (target < rapport) rapport = std::max(target, rapport - 5);
      }
    } else {
      // Below 75 the ceiling is a flat 30. From 75 it starts at 50 and gains 1 for every 10
      // points, so 125 gives 55. A rapport already above the ceiling is not pulled down.
      const int32_t ceiling = compatibility < 75 ? 30 : std::min(100, (compatibility - 75) / 10 + 50);
      // This step needs no roll. With a compatibility of 125 or more, a rapport of 0 reaches 55
      // after at most 11 of the 30 passes, whatever the personality.
      if (rapport < 55 && ceiling >= 55) rapport = std::min(55, rapport + 5);
      for (int32_t threshold : thresholds) {
        if (!personality.roll_facet_above(FACET_LOVE_PROPENSITY, threshold)) break;
        if (rapport < ceiling) rapport = std::min(ceiling, rapport + 5);
      }
    }
  }
  return rapport;
}

void introduce_default_expedition(viewscreen_setupstoutlinggamest &screen)
{
  const auto learns = [](const unitst &unit) { return unit.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS); };
  // This pass must finish before the pairs are formed, since the relationships below are stored on
  // historical figures that are first asked for here.
  for (size_t i = screen.units.size(); i-- > 0;) {
    unitst &unit = *screen.units[i];
    if (!learns(unit) || (unit.flags1 & (1u << 31)) || (unit.flags1 & UNIT_FLAGS1_INACTIVE)) continue;
    unit.get_or_make_nemesis(false, false, false);
    // Without a civilisation the settler still gets its nemesis record, but no entity link and no
    // culture.
    if (plotinfo.civ_id == -1) continue;
    unit.add_figure_entity_link(0, plotinfo.civ_id, 100);
    history_figurest *figure = unit.get_historical_figure();
    if (const historical_entityst *civ = find_entity_by_id(world.entities, plotinfo.civ_id); civ && figure)
      learn_entity_culture(*figure, *civ);
  }
  // Visits each pair once, since l stays below k: seven settlers give 21 pairs. With none or one
  // the loop body never runs.
  for (size_t k = screen.units.size(); k-- > 1;) {
    for (size_t l = k; l-- > 0;) {
      unitst &a = *screen.units[k], &b = *screen.units[l];
      if (!learns(a) || !learns(b)) continue;
      history_figurest *fa = a.get_historical_figure(), *fb = b.get_historical_figure();
      if (!fa || !fb) continue;
      // Each side keeps its own record of the other, found by the other's figure id, so both have
      // to be fetched and written.
      histfig_relationshipst *ra = fa->get_relationship(fb->global_id, true);
      histfig_relationshipst *rb = fb->get_relationship(fa->global_id, true);
      if (!ra || !rb) continue;
      for (histfig_relationshipst *r : {ra, rb}) {
        r->origin = HISTFIG_RELATIONSHIP_ORIGIN_FELLOW_SETTLER;
        r->origin_year = year;
        r->origin_tick = season_count;
      }
      // The origin and date are already stamped at this point; a missing soul only leaves the
      // rapport as it was.
      if (!a.current_soul || !b.current_soul) continue;
      const int32_t compatibility = personality_compatibility(a, b);
      // Both sides share one compatibility, but each rolls on its own personality, so the two
      // rapports of a pair can end up different.
      ra->rapport = settle_rapport(ra->rapport, compatibility, a.current_soul->personality);
      rb->rapport = settle_rapport(rb->rapport, compatibility, b.current_soul->personality);
    }
  }
}
