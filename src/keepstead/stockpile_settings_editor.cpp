// The stockpile settings window's list model: which rows each category and
// sub-list shows, how they are named and ordered, the search filter, and the
// group operations that set a whole category.

#include "keepstead/stockpile_settings_editor.h"

#include <algorithm>
#include <functional>

#include "core/text_helpers.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material/material_registry.h"
#include "defs/material_vocab.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "keepstead/game.h"
#include "objects/building_stockpile.h"
#include "objects/item_type_name.h"
#include "objects/stockpile_settings.h"
#include "world/material_reference.h"
#include "world/world.h"

// A reference points at a list byte or at a plain bool, and this writes through whichever pointer
// is set. It can be const because it changes the pointed-to setting and not the reference. With
// both pointers null it does nothing, which is how the middle column's sub-list entries behave.
// The byte is normalised to 0 or 1.
void stockpile_allow_ref::set(bool value) const
{
    if (byte) *byte = value ? 1 : 0;
    if (flag) *flag = value;
}

namespace {

using list = stockpile_flag_list;
using panel_t = stockpile_settings_interfacest;

struct categoryst {
    // Category codes and the codes in SUB_LIST_LABELS share one number space.
    // stockpile_settings_select uses the code alone to tell a category from a sub-list, so a new
    // entry must not reuse a number from either table.
    int32_t code;
    const char *label;
    // A single STOCKPILE_CATEGORY flag, tested against the settings' flags and passed to
    // group_set, whose switch matches one exact bit.
    uint32_t bit;
};

// The left column, in its order.
constexpr categoryst CATEGORIES[17] = {
    {44, "Ammo", STOCKPILE_CATEGORY_AMMO},
    {0, "Animals", STOCKPILE_CATEGORY_ANIMALS},
    {94, "Armor", STOCKPILE_CATEGORY_ARMOR},
    {51, "Bars/blocks", STOCKPILE_CATEGORY_BARS_BLOCKS},
    {75, "Cloth", STOCKPILE_CATEGORY_CLOTH},
    {50, "Coins", STOCKPILE_CATEGORY_COINS},
    {63, "Finished goods", STOCKPILE_CATEGORY_FINISHED_GOODS},
    {1, "Food", STOCKPILE_CATEGORY_FOOD},
    {21, "Furniture/siege ammo", STOCKPILE_CATEGORY_FURNITURE},
    {57, "Gems", STOCKPILE_CATEGORY_GEMS},
    {72, "Leather", STOCKPILE_CATEGORY_LEATHER},
    {28, "Corpses", STOCKPILE_CATEGORY_CORPSES},
    {29, "Refuse", STOCKPILE_CATEGORY_REFUSE},
    {106, "Sheet", STOCKPILE_CATEGORY_SHEETS},
    {39, "Stone", STOCKPILE_CATEGORY_STONE},
    {86, "Weapons/trap comps", STOCKPILE_CATEGORY_WEAPONS},
    {85, "Wood", STOCKPILE_CATEGORY_WOOD},
};

// The position is the quality band: entry q names bands[q] in add_quality_rows. Quality lists are
// not sorted afterwards, so this order is also the one shown.
const char *const QUALITY_NAMES[STOCKPILE_QUALITY_LEVELS] = {
    "Standard", "Well-crafted", "Finely-crafted", "Superior quality", "Exceptional", "Masterwork", "Artifact"};

// Position is meaning in these name tables: add_fixed_rows ties entry i to byte i of the settings
// list. For example "Bone" is entry 2 here and controls other_mats[2]. Inserting or reordering a
// name would make the rows after it switch a different material. The order shown is not affected,
// since the rows are sorted by name later.
const char *const FURNITURE_OTHER[] = {"Wood",  "Plant cloth", "Bone",        "Tooth",        "Horn",
                                       "Pearl", "Shell",       "Leather",     "Silk",         "Amber",
                                       "Coral", "Green glass", "Clear glass", "Crystal glass", "Yarn"};
const char *const FINISHED_OTHER[] = {"Wood",  "Plant Cloth", "Bone",        "Tooth",         "Horn", "Pearl",
                                      "Shell", "Leather",     "Silk",        "Amber",         "Coral", "Green Glass",
                                      "Clear Glass", "Crystal Glass", "Yarn", "Wax"};
// Used for both the weapon and the armor "Other materials" lists (codes 91 and 102), so a change
// here moves the rows of both.
const char *const WEAPON_OTHER[] = {"Wood", "Plant Cloth", "Bone",          "Shell", "Leather",
                                    "Silk", "Green Glass", "Clear Glass", "Crystal Glass", "Yarn"};
const char *const AMMO_OTHER[] = {"Wood", "Bone"};
const char *const BAR_OTHER[] = {"Coal", "Potash", "Ash", "Pearlash", "Soap"};
const char *const BLOCK_OTHER[] = {"Green Glass", "Clear Glass", "Crystal Glass", "Wood"};

// The furniture list's entries: an item type, or -1 with a label of its own.
struct furniture_kindst {
    int16_t type;
    const char *label;
};
// The position is the index into furniture.type, so entries must stay in place. Counting from 0,
// "large pots/food storage" is entry 29 and controls furniture.type[29], whatever its item type
// is. If STOCKPILE_FURNITURE_KINDS grew without a new entry here, the extra slots would be
// zero-filled and would be named as item type 0.
const furniture_kindst FURNITURE_KINDS[STOCKPILE_FURNITURE_KINDS] = {
    {ITEM_TYPE_FLOODGATE, nullptr},      {ITEM_TYPE_HATCH_COVER, nullptr},    {ITEM_TYPE_GRATE, nullptr},
    {ITEM_TYPE_DOOR, nullptr},           {ITEM_TYPE_CATAPULTPARTS, nullptr},  {ITEM_TYPE_BALLISTAPARTS, nullptr},
    {ITEM_TYPE_TRAPPARTS, nullptr},      {ITEM_TYPE_BED, nullptr},            {ITEM_TYPE_TRACTION_BENCH, nullptr},
    {ITEM_TYPE_WINDOW, nullptr},         {ITEM_TYPE_CHAIR, nullptr},          {ITEM_TYPE_TABLE, nullptr},
    {ITEM_TYPE_COFFIN, nullptr},         {ITEM_TYPE_STATUE, nullptr},         {ITEM_TYPE_SLAB, nullptr},
    {ITEM_TYPE_QUERN, nullptr},          {ITEM_TYPE_MILLSTONE, nullptr},      {ITEM_TYPE_ARMORSTAND, nullptr},
    {ITEM_TYPE_WEAPONRACK, nullptr},     {ITEM_TYPE_CABINET, nullptr},        {ITEM_TYPE_ANVIL, nullptr},
    {ITEM_TYPE_BUCKET, nullptr},         {ITEM_TYPE_BIN, nullptr},            {ITEM_TYPE_BOX, nullptr},
    {ITEM_TYPE_BAG, nullptr},            {ITEM_TYPE_SIEGEAMMO, nullptr},      {ITEM_TYPE_BARREL, nullptr},
    {ITEM_TYPE_BALLISTAARROWHEAD, nullptr}, {ITEM_TYPE_PIPE_SECTION, nullptr},
    {-1, "large pots/food storage"},     {-1, "minecarts"},                   {-1, "wheelbarrows"},
    {-1, "other large tools"},           {-1, "sand bags"},                   {ITEM_TYPE_BOLT_THROWER_PARTS, nullptr},
};

// Unlike the furniture table, the position here carries no meaning: the item type itself is the
// index into finished_goods.type. Entries can be reordered freely, and a type missing here has no
// row although its byte may exist.
const int16_t FINISHED_GOODS_TYPES[] = {
    ITEM_TYPE_CHAIN,    ITEM_TYPE_FLASK,    ITEM_TYPE_GOBLET,   ITEM_TYPE_INSTRUMENT, ITEM_TYPE_TOY,
    ITEM_TYPE_ARMOR,    ITEM_TYPE_SHOES,    ITEM_TYPE_HELM,     ITEM_TYPE_GLOVES,     ITEM_TYPE_FIGURINE,
    ITEM_TYPE_AMULET,   ITEM_TYPE_SCEPTER,  ITEM_TYPE_CROWN,    ITEM_TYPE_RING,       ITEM_TYPE_EARRING,
    ITEM_TYPE_BRACELET, ITEM_TYPE_GEM,      ITEM_TYPE_TOTEM,    ITEM_TYPE_PANTS,      ITEM_TYPE_BACKPACK,
    ITEM_TYPE_QUIVER,   ITEM_TYPE_SPLINT,   ITEM_TYPE_CRUTCH,   ITEM_TYPE_TOOL,       ITEM_TYPE_BOOK};

struct sub_listst {
    int32_t code;
    const char *label;
};
// Labels repeat between categories ("Type", "Color", "Core quality"), so a sub-list can be
// identified by its code but not by its label. A code without an entry here gets an empty label
// from stockpile_settings_list_label.
const sub_listst SUB_LIST_LABELS[] = {
    {2, "Meat"}, {3, "Fish"}, {4, "Unprepared fish"}, {5, "Egg"}, {6, "Plants"}, {7, "Drink (plant)"},
    {8, "Drink (animal)"}, {9, "Cheese (plant)"}, {10, "Cheese (animal)"}, {11, "Seeds"}, {12, "Fruit/leaves"},
    {13, "Milled plant"}, {14, "Bone meal"}, {15, "Fat"}, {16, "Paste"}, {17, "Pressed material"},
    {18, "Extract (plant)"}, {19, "Extract (animal)"}, {20, "Misc. liquid"}, {22, "Type"}, {23, "Stone/clay"},
    {24, "Metal"}, {25, "Other materials"}, {26, "Core quality"}, {27, "Total quality"}, {30, "Item types"},
    {31, "Corpses"}, {32, "Body parts"}, {33, "Skulls"}, {34, "Bones"}, {35, "Shells"}, {36, "Teeth"},
    {37, "Horns/hooves"}, {38, "Hair/wool"}, {40, "Metal ores"}, {41, "Economic"}, {42, "Other stone"},
    {43, "Clay"}, {45, "Type"}, {46, "Other materials"}, {47, "Metal"}, {48, "Core quality"},
    {49, "Total quality"}, {52, "Bars: metal"}, {53, "Bars: other materials"}, {54, "Blocks: stone/clay"},
    {55, "Blocks: metal"}, {56, "Blocks: other materials"}, {58, "Rough glass"}, {59, "Cut glass"},
    {60, "Rough gem"}, {61, "Cut gem"}, {62, "Cut stone"}, {64, "Type"}, {65, "Stone/clay"}, {66, "Metal"},
    {67, "Gem"}, {68, "Other materials"}, {69, "Core quality"}, {70, "Total quality"}, {71, "Color"},
    {73, "Type"}, {74, "Color"}, {76, "Thread (silk)"}, {77, "Thread (plant)"}, {78, "Thread (yarn)"},
    {79, "Thread (metal)"}, {80, "Cloth (silk)"}, {81, "Cloth (plant)"}, {82, "Cloth (yarn)"},
    {83, "Cloth (metal)"}, {84, "Color"}, {87, "Weapons"}, {88, "Trap components"}, {89, "Metal"},
    {90, "Stone"}, {91, "Other materials"}, {92, "Core quality"}, {93, "Total quality"}, {95, "Body"},
    {96, "Head"}, {97, "Feet"}, {98, "Hands"}, {99, "Legs"}, {100, "Shield"}, {101, "Metal"},
    {102, "Other materials"}, {103, "Core quality"}, {104, "Total quality"}, {105, "Color"}, {107, "Paper"},
    {108, "Parchment"},
};

// ---- the world's definitions, as the rows name them ----

const inorganic_rawst *inorganic_at(int32_t i)
{
    const auto &all = world.raws.inorganics.inorganics;
    // An index outside the table, negative ones included, gives null, which the name functions
    // below turn into an empty string.
    return i >= 0 && i < int32_t(all.size()) ? all[size_t(i)] : nullptr;
}

bool has_material_flag(const inorganic_rawst &raw, int32_t flag) { return raw.material.flags.is_set(flag); }

std::string material_name(int16_t type, int32_t index)
{
    // A pair that does not decode to a material yields an empty name. add_entry drops rows with
    // empty labels, so such a material disappears from the list and does not show as a blank line.
    if (!decode_material(world, type, index)) return {};
    return material_state_words(type, index, MATERIAL_STATE_SOLID, false);
}

std::string stone_name(int32_t i)
{
    const inorganic_rawst *raw = inorganic_at(i);
    if (!raw) return {};
    // The definition's own stone name wins, and the solid-state material name is the fallback.
    if (!raw->material.stone_name.empty()) return raw->material.stone_name;
    return material_name(MATERIAL_TYPE_INORGANIC, i);
}

std::string gem_name(int32_t i)
{
    const inorganic_rawst *raw = inorganic_at(i);
    if (!raw) return {};
    // The fallbacks chain: gem name, then stone name, then the solid material name. This lets the
    // "Cut stone" list use the same function for stones that have no gem name.
    if (!raw->material.gem_name.empty()) return raw->material.gem_name;
    return stone_name(i);
}

std::string item_name(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
{
    std::string out;
    // The name is built in an out parameter. Callers that want a name for the item type alone,
    // such as the furniture and refuse lists, pass -1 for subtype and material.
    get_item_type_name(out, type, subtype, mat_type, mat_index, 1);
    return out;
}

const plant_rawst *plant_at(int32_t i)
{
    const auto &all = world.raws.plants.plants;
    return i >= 0 && i < int32_t(all.size()) ? all[size_t(i)] : nullptr;
}

bool creature_listed(int32_t i)
{
    // There is no range check here, so the index must be valid; add_creature_rows calls this from
    // a loop over the same table.
    const flagarrayst &f = world.raws.creatures.creatures[size_t(i)]->flags;
    for (int32_t flag : {CREATURE_RAW_FLAG_EQUIPMENT_WAGON, CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST,
                         CREATURE_RAW_FLAG_HAS_ANY_TITAN, CREATURE_RAW_FLAG_HAS_ANY_DEMON,
                         CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE})
        if (f.is_set(flag)) return false;
    return true;
}

// One of the three soil flags is enough. Combined with fires_to_something it picks out the clays
// for list 43 and keeps them out of list 42.
bool is_soil(const inorganic_rawst &raw)
{
    return raw.flags.is_set(INORGANIC_SOIL) || raw.flags.is_set(INORGANIC_SOIL_OCEAN) ||
           raw.flags.is_set(INORGANIC_SOIL_SAND);
}

bool fires_to_something(const inorganic_rawst &raw)
{
    // A material can name several reaction product classes; one equal to "FIRED_MAT" is enough,
    // and a material with none fails the test.
    for (const std::string &id : raw.material.reaction_product_class)
        if (id == "FIRED_MAT") return true;
    return false;
}

// An adjective and a blank before the name where the definition has one.
template <class Def>
std::string adjective_and_name(const Def &def)
{
    return def.adj.empty() ? def.name : def.adj + " " + def.name;
}

std::string itemdef_label(const itemdefst *def)
{
    // The two definition families keep their adjective in different base classes, so each is tried
    // by cast. A null pointer or another kind of definition fails both casts and returns an empty
    // label, which means no row.
    if (const auto *s = dynamic_cast<const itemdef_strikerst *>(def)) return adjective_and_name(*s);
    if (const auto *w = dynamic_cast<const itemdef_wearablest *>(def)) return adjective_and_name(*w);
    return {};
}

// ---- filling the right column ----

// A row for entry `i` of `target`, when the list is long enough to hold it.
void add_entry(panel_t &panel, const std::string &label, list &target, int32_t i)
{
    // All list-backed rows pass through this check. An empty label, a negative index or an index
    // past the end is skipped silently, so a settings list shorter than the world's table shows
    // fewer rows and is never written past its end.
    if (label.empty() || i < 0 || i >= int32_t(target.size())) return;
    stockpile_allow_ref ref;
    // The row keeps a raw pointer into the settings list. Anything that moves the list's storage
    // while rows are up leaves them pointing at the old place, so the rows must be refilled after
    // such a change.
    ref.byte = &target[size_t(i)];
    stockpile_settings_add_row(panel, label, ref);
}

void add_flag_row(panel_t &panel, const std::string &label, bool &flag)
{
    stockpile_allow_ref ref;
    // The row refers to the caller's bool itself, so the settings object must outlive the row.
    ref.flag = &flag;
    stockpile_settings_add_row(panel, label, ref);
}

// Entries of organic use list `kind`, named by `name` from the entry's
// material; entries without a material are left out.
void add_organic_rows(panel_t &panel, int32_t kind, list &target,
                      const std::function<std::string(int16_t, int32_t)> &name,
                      const std::function<bool(int16_t, int32_t)> &keep = nullptr)
{
    // The use list and the target run in parallel: entry i of one is the permission byte i of the
    // other. The kind must therefore be the one that belongs to the target.
    const material_use_listst &uses = world.raws.material_registry.use_lists[kind];
    for (int32_t i = 0; i < uses.size(); ++i) {
        const int16_t type = uses.mat_type[size_t(i)];
        const int32_t index = uses.mat_index[size_t(i)];
        // Skipping leaves the numbering alone. If entry 1 of three has no material, the two rows
        // made refer to bytes 0 and 2, not 0 and 1.
        if (type == -1) continue;
        // The default argument makes an empty function, which tests false, so callers that give no
        // filter keep all entries that have a material.
        if (keep && !keep(type, index)) continue;
        add_entry(panel, name(type, index), target, i);
    }
}

void add_organic_item_rows(panel_t &panel, int32_t kind, list &target, int16_t item_type,
                           const std::string &prefix = std::string())
{
    // The item name is asked for with the entry's own material, so the same item type gives a
    // different label per entry. The prefix goes in front before the row is capitalised and
    // sorted, so "unprepared " also decides where those rows sort.
    add_organic_rows(panel, kind, target,
                     [&](int16_t type, int32_t index) { return prefix + item_name(item_type, -1, type, index); });
}

void add_organic_state_rows(panel_t &panel, int32_t kind, list &target, int32_t state)
{
    add_organic_rows(panel, kind, target, [state](int16_t type, int32_t index) -> std::string {
        // These lists are named by the material's state name and not by an item name. A material
        // that fails to decode gives an empty string, and add_entry then leaves it out.
        const materialst *m = decode_material(world, type, index);
        return m ? m->state_name[state] : std::string();
    });
}

void add_inorganic_rows(panel_t &panel, list &target, const std::function<bool(const inorganic_rawst &)> &keep,
                        const std::function<std::string(int32_t)> &name)
{
    const auto &all = world.raws.inorganics.inorganics;
    // The filter skips rows but the index stays the position in the world's inorganic table. Two
    // sub-lists with different filters can therefore share one target list, as the stone and metal
    // lists of furniture do with furniture.mats.
    for (int32_t i = 0; i < int32_t(all.size()); ++i)
        if (keep(*all[size_t(i)])) add_entry(panel, name(i), target, i);
}

void add_material_rows(panel_t &panel, list &target, int32_t material_flag)
{
    // The material flag is the whole filter. A material carrying two of the flags would be listed
    // under both sub-lists, and its two rows would change the same byte.
    add_inorganic_rows(
        panel, target, [material_flag](const inorganic_rawst &r) { return has_material_flag(r, material_flag); },
        [](int32_t i) { return material_name(MATERIAL_TYPE_INORGANIC, i); });
}

template <size_t N>
void add_fixed_rows(panel_t &panel, list &target, const char *const (&names)[N])
{
    // The length comes from the array's type, so adding a name to a table needs no change here.
    // Names past the end of the target list are dropped by add_entry.
    for (int32_t i = 0; i < int32_t(N); ++i) add_entry(panel, names[i], target, i);
}

void add_quality_rows(panel_t &panel, bool (&bands)[STOCKPILE_QUALITY_LEVELS])
{
    // Bands are taken as an array reference of exactly STOCKPILE_QUALITY_LEVELS, so the names and
    // the flags cannot differ in length.
    for (int32_t q = 0; q < STOCKPILE_QUALITY_LEVELS; ++q) add_flag_row(panel, QUALITY_NAMES[q], bands[q]);
}

void add_creature_rows(panel_t &panel, list &target, int32_t name_form)
{
    const auto &all = world.raws.creatures.creatures;
    // name_form picks one of the creature's name strings: the animal and corpse categories pass 1,
    // the refuse sub-lists pass 0. Creatures that are not listed keep their byte in the target;
    // they just have no row to change it.
    for (int32_t i = 0; i < int32_t(all.size()); ++i)
        if (creature_listed(i)) add_entry(panel, all[size_t(i)]->name[name_form], target, i);
}

void add_color_rows(panel_t &panel, list &target)
{
    const auto &all = world.raws.descriptors.colors;
    for (int32_t i = 0; i < int32_t(all.size()); ++i) add_entry(panel, all[size_t(i)]->name, target, i);
}

void add_itemdef_rows(panel_t &panel, list &target, const std::vector<itemdefst *> &defs)
{
    // The definition's position in its vector is the index into the target, so each target has to
    // be paired with the vector it was sized for. Definitions without a label take up an index but
    // make no row.
    for (int32_t i = 0; i < int32_t(defs.size()); ++i) add_entry(panel, itemdef_label(defs[size_t(i)]), target, i);
}

// Stones a stone stockpile lists under any of its four sub-lists.
bool stockpile_stone(const inorganic_rawst &r)
{
    // Lists 40, 41 and 42 build on this test. The clay list 43 does not: it asks for materials
    // without the stone flag.
    return has_material_flag(r, MATERIAL_FLAG_IS_STONE) && !has_material_flag(r, MATERIAL_FLAG_NO_STONE_STOCKPILE);
}

void add_stone_rows(panel_t &panel, list &target, const std::function<bool(const inorganic_rawst &)> &keep)
{
    const auto &all = world.raws.inorganics.inorganics;
    for (int32_t i = 0; i < int32_t(all.size()); ++i)
        if (keep(*all[size_t(i)])) add_entry(panel, stone_name(i), target, i);
}

void add_builtin_glass_rows(panel_t &panel, list &target)
{
    for (int16_t type = 3; type <= 5; ++type) {
        // The builtin material number is also the index into the target, so these rows control
        // bytes 3, 4 and 5, and bytes 0 to 2 get no row from here. A missing builtin material is
        // skipped.
        const materialst *m = world.raws.material_registry.builtin_materials[type];
        if (m) add_entry(panel, m->state_name[MATERIAL_STATE_SOLID], target, type);
    }
}

std::string growth_name(int16_t type, int32_t index)
{
    // The index is a plant number only when the type is a plant material, so the type is checked
    // before the lookup.
    const plant_rawst *p = is_plant_material_type(type) ? plant_at(index) : nullptr;
    if (p) {
        for (int32_t g = 0; g < int32_t(p->growths.size()); ++g) {
            const plant_growthst &growth = *p->growths[size_t(g)];
            // The first growth made of this exact material names the row, and its position in the
            // plant's list is passed on as the item subtype. A plant with several growths of one
            // material is thus named after the earliest.
            if (growth.mat_type == type && growth.mat_index == index)
                return item_name(ITEM_TYPE_PLANT_GROWTH, int16_t(g), type, index);
        }
    }
    // The fallback is deliberately not empty: an entry whose growth cannot be found still gets a
    // row and can be switched, where an empty label would have removed it.
    return "Plant growth (?)";
}

void fill_sub_list(panel_t &panel, int32_t code)
{
    // panel.settings is dereferenced without a check; stockpile_settings_select has already
    // returned if it is null.
    stockpile_settingsst &s = *panel.settings;
    auto &food = s.food;
    // Each case pairs a settings list with the source that numbers it. In the organic calls the
    // number is the position in the registry's use_lists, and silk thread and silk cloth (76 and
    // 80) both read use list 18 but write to separate settings lists. Row order within a case
    // matters little, because the caller sorts all but the quality lists.
    switch (code) {
    case 2: add_organic_item_rows(panel, 0, food.meat, ITEM_TYPE_MEAT); break;
    case 3: add_organic_item_rows(panel, 1, food.fish, ITEM_TYPE_FISH); break;
    case 4: add_organic_item_rows(panel, 2, food.unprepared_fish, ITEM_TYPE_FISH_RAW, "unprepared "); break;
    case 5: add_organic_item_rows(panel, 3, food.egg, ITEM_TYPE_EGG); break;
    case 6:
        add_organic_rows(
            panel, 4, food.plants,
            [](int16_t type, int32_t index) { return item_name(ITEM_TYPE_PLANT, -1, type, index); },
            [](int16_t type, int32_t index) {
                // Materials that do not lead back to a plant are left out along with trees and
                // grasses. Their entries still occupy indices in food.plants.
                const plant_rawst *p = is_plant_material_type(type) ? plant_at(index) : nullptr;
                return p && !p->flags.is_set(PLANT_TREE) && !p->flags.is_set(PLANT_GRASS);
            });
        break;
    case 7: add_organic_item_rows(panel, 5, food.drink_plant, ITEM_TYPE_DRINK); break;
    case 8: add_organic_item_rows(panel, 6, food.drink_animal, ITEM_TYPE_DRINK); break;
    case 9: add_organic_item_rows(panel, 7, food.cheese_plant, ITEM_TYPE_CHEESE); break;
    case 10: add_organic_item_rows(panel, 8, food.cheese_animal, ITEM_TYPE_CHEESE); break;
    case 11: add_organic_item_rows(panel, 9, food.seeds, ITEM_TYPE_SEEDS); break;
    case 12: add_organic_rows(panel, 10, food.leaves, growth_name); break;
    case 13: add_organic_item_rows(panel, 11, food.powder_plant, ITEM_TYPE_POWDER_MISC); break;
    case 14: add_organic_item_rows(panel, 12, food.powder_creature, ITEM_TYPE_POWDER_MISC); break;
    case 15: add_organic_state_rows(panel, 13, food.glob, MATERIAL_STATE_SOLID); break;
    case 16: add_organic_state_rows(panel, 33, food.glob_paste, MATERIAL_STATE_PASTE); break;
    case 17: add_organic_state_rows(panel, 34, food.glob_pressed, MATERIAL_STATE_PRESSED); break;
    case 18: add_organic_item_rows(panel, 14, food.liquid_plant, ITEM_TYPE_LIQUID_MISC); break;
    case 19: add_organic_item_rows(panel, 15, food.liquid_animal, ITEM_TYPE_LIQUID_MISC); break;
    case 20: add_organic_state_rows(panel, 16, food.liquid_misc, MATERIAL_STATE_LIQUID); break;
    case 22:
        for (int32_t i = 0; i < STOCKPILE_FURNITURE_KINDS; ++i) {
            const furniture_kindst &k = FURNITURE_KINDS[i];
            // A label in the table wins over the item type, so the -1 entries never reach
            // item_name.
            add_entry(panel, k.label ? std::string(k.label) : item_name(k.type, -1, -1, -1), s.furniture.type, i);
        }
        break;
    case 23: add_material_rows(panel, s.furniture.mats, MATERIAL_FLAG_IS_STONE); break;
    case 24: add_material_rows(panel, s.furniture.mats, MATERIAL_FLAG_IS_METAL); break;
    case 25: add_fixed_rows(panel, s.furniture.other_mats, FURNITURE_OTHER); break;
    case 26: add_quality_rows(panel, s.furniture.quality.quality_core); break;
    case 27: add_quality_rows(panel, s.furniture.quality.quality_total); break;
    case 30: {
        // In this list the item type is the index into refuse.type. The two raw hide rows are
        // different: they switch bools and have no item type of their own.
        add_entry(panel, item_name(ITEM_TYPE_REMAINS, -1, -1, -1), s.refuse.type, ITEM_TYPE_REMAINS);
        add_flag_row(panel, "Fresh raw hide", s.refuse.fresh_raw_hide);
        add_flag_row(panel, "Rotten raw hide", s.refuse.rotten_raw_hide);
        for (int16_t t = ITEM_TYPE_WOOD; t <= 92; ++t) {
            // Remains lead the list already.
            if (t == ITEM_TYPE_CORPSE || t == ITEM_TYPE_CORPSEPIECE || t == ITEM_TYPE_ROCK ||
                t == ITEM_TYPE_ORTHOPEDIC_CAST || t == ITEM_TYPE_BRANCH || t == ITEM_TYPE_REMAINS)
                continue;
            add_entry(panel, item_name(t, -1, -1, -1), s.refuse.type, t);
        }
        break;
    }
    case 31: add_creature_rows(panel, s.refuse.corpses, 0); break;
    case 32: add_creature_rows(panel, s.refuse.body_parts, 0); break;
    case 33: add_creature_rows(panel, s.refuse.skulls, 0); break;
    case 34: add_creature_rows(panel, s.refuse.bones, 0); break;
    case 35: add_creature_rows(panel, s.refuse.shells, 0); break;
    case 36: add_creature_rows(panel, s.refuse.teeth, 0); break;
    case 37: add_creature_rows(panel, s.refuse.horns, 0); break;
    case 38: add_creature_rows(panel, s.refuse.hair, 0); break;
    case 40:
        // The first three stone lists cannot overlap. A stone that smelts to something is an ore
        // whatever reactions it is in; with no smelting product but some reaction it is economic;
        // with neither it falls to "Other stone". All four lists write to the same stone.mats,
        // indexed by inorganic number.
        add_stone_rows(panel, s.stone.mats,
                       [](const inorganic_rawst &r) { return stockpile_stone(r) && !r.smelt_inorganic.index.empty(); });
        break;
    case 41:
        add_stone_rows(panel, s.stone.mats, [](const inorganic_rawst &r) {
            return stockpile_stone(r) && r.smelt_inorganic.index.empty() && !r.involved_reaction.empty();
        });
        break;
    case 42:
        add_stone_rows(panel, s.stone.mats, [](const inorganic_rawst &r) {
            return stockpile_stone(r) && !(is_soil(r) && fires_to_something(r)) && r.smelt_inorganic.index.empty() &&
                   r.involved_reaction.empty();
        });
        break;
    case 43:
        add_stone_rows(panel, s.stone.mats, [](const inorganic_rawst &r) {
            // Clay is soil with a fired product that is not flagged as stone. Since the lists
            // above require the stone flag, no material appears both here and there.
            return !has_material_flag(r, MATERIAL_FLAG_IS_STONE) &&
                   !has_material_flag(r, MATERIAL_FLAG_NO_STONE_STOCKPILE) && is_soil(r) && fires_to_something(r);
        });
        break;
    case 45: add_itemdef_rows(panel, s.ammo.type, world.raws.itemdefs.ammo); break;
    case 46: add_fixed_rows(panel, s.ammo.other_mats, AMMO_OTHER); break;
    case 47: add_material_rows(panel, s.ammo.mats, MATERIAL_FLAG_IS_METAL); break;
    case 48: add_quality_rows(panel, s.ammo.quality.quality_core); break;
    case 49: add_quality_rows(panel, s.ammo.quality.quality_total); break;
    case 52: add_material_rows(panel, s.bars_blocks.bars_mats, MATERIAL_FLAG_IS_METAL); break;
    case 53: add_fixed_rows(panel, s.bars_blocks.bars_other_mats, BAR_OTHER); break;
    case 54: add_material_rows(panel, s.bars_blocks.blocks_mats, MATERIAL_FLAG_IS_STONE); break;
    case 55: add_material_rows(panel, s.bars_blocks.blocks_mats, MATERIAL_FLAG_IS_METAL); break;
    case 56: add_fixed_rows(panel, s.bars_blocks.blocks_other_mats, BLOCK_OTHER); break;
    case 58: add_builtin_glass_rows(panel, s.gems.rough_other_mats); break;
    case 59: add_builtin_glass_rows(panel, s.gems.cut_other_mats); break;
    case 60:
        add_inorganic_rows(
            panel, s.gems.rough_mats, [](const inorganic_rawst &r) { return has_material_flag(r, MATERIAL_FLAG_IS_GEM); },
            gem_name);
        break;
    case 61:
        add_inorganic_rows(
            panel, s.gems.cut_mats, [](const inorganic_rawst &r) { return has_material_flag(r, MATERIAL_FLAG_IS_GEM); },
            gem_name);
        break;
    case 62:
        add_inorganic_rows(
            panel, s.gems.cut_mats,
            [](const inorganic_rawst &r) {
                // Cut stones and cut gems share cut_mats. Excluding gems here keeps a material
                // that is both stone and gem from getting a row in each list.
                return has_material_flag(r, MATERIAL_FLAG_IS_STONE) && !has_material_flag(r, MATERIAL_FLAG_IS_GEM);
            },
            gem_name);
        break;
    case 64:
        // The type, not the loop position, is passed as the index. An entry whose type lies past
        // the end of the list is dropped.
        for (int16_t t : FINISHED_GOODS_TYPES) add_entry(panel, item_name(t, -1, -1, -1), s.finished_goods.type, t);
        break;
    case 65: add_material_rows(panel, s.finished_goods.mats, MATERIAL_FLAG_IS_STONE); break;
    case 66: add_material_rows(panel, s.finished_goods.mats, MATERIAL_FLAG_IS_METAL); break;
    case 67: add_material_rows(panel, s.finished_goods.mats, MATERIAL_FLAG_IS_GEM); break;
    case 68: add_fixed_rows(panel, s.finished_goods.other_mats, FINISHED_OTHER); break;
    case 69: add_quality_rows(panel, s.finished_goods.quality.quality_core); break;
    case 70: add_quality_rows(panel, s.finished_goods.quality.quality_total); break;
    case 71: add_color_rows(panel, s.finished_goods.color); break;
    case 73: add_organic_item_rows(panel, 17, s.leather.mats, ITEM_TYPE_SKIN_TANNED); break;
    case 74: add_color_rows(panel, s.leather.color); break;
    case 76: add_organic_item_rows(panel, 18, s.cloth.thread_silk, ITEM_TYPE_THREAD); break;
    case 77: add_organic_item_rows(panel, 19, s.cloth.thread_plant, ITEM_TYPE_THREAD); break;
    case 78: add_organic_item_rows(panel, 35, s.cloth.thread_yarn, ITEM_TYPE_THREAD); break;
    case 79: add_organic_item_rows(panel, 36, s.cloth.thread_metal, ITEM_TYPE_THREAD); break;
    case 80: add_organic_item_rows(panel, 18, s.cloth.cloth_silk, ITEM_TYPE_CLOTH); break;
    case 81: add_organic_item_rows(panel, 19, s.cloth.cloth_plant, ITEM_TYPE_CLOTH); break;
    case 82: add_organic_item_rows(panel, 35, s.cloth.cloth_yarn, ITEM_TYPE_CLOTH); break;
    case 83: add_organic_item_rows(panel, 36, s.cloth.cloth_metal, ITEM_TYPE_CLOTH); break;
    case 84: add_color_rows(panel, s.cloth.color); break;
    case 87: add_itemdef_rows(panel, s.weapons.weapon_type, world.raws.itemdefs.weapons); break;
    case 88: add_itemdef_rows(panel, s.weapons.trapcomp_type, world.raws.itemdefs.trapcomps); break;
    case 89: add_material_rows(panel, s.weapons.mats, MATERIAL_FLAG_IS_METAL); break;
    case 90: add_material_rows(panel, s.weapons.mats, MATERIAL_FLAG_IS_STONE); break;
    case 91: add_fixed_rows(panel, s.weapons.other_mats, WEAPON_OTHER); break;
    case 92: add_quality_rows(panel, s.weapons.quality.quality_core); break;
    case 93: add_quality_rows(panel, s.weapons.quality.quality_total); break;
    case 95: add_itemdef_rows(panel, s.armor.body, world.raws.itemdefs.armor); break;
    case 96: add_itemdef_rows(panel, s.armor.head, world.raws.itemdefs.helms); break;
    case 97: add_itemdef_rows(panel, s.armor.feet, world.raws.itemdefs.shoes); break;
    case 98: add_itemdef_rows(panel, s.armor.hands, world.raws.itemdefs.gloves); break;
    case 99: add_itemdef_rows(panel, s.armor.legs, world.raws.itemdefs.pants); break;
    case 100: add_itemdef_rows(panel, s.armor.shield, world.raws.itemdefs.shields); break;
    case 101: add_material_rows(panel, s.armor.mats, MATERIAL_FLAG_IS_METAL); break;
    case 102: add_fixed_rows(panel, s.armor.other_mats, WEAPON_OTHER); break;
    case 103: add_quality_rows(panel, s.armor.quality.quality_core); break;
    case 104: add_quality_rows(panel, s.armor.quality.quality_total); break;
    case 105: add_color_rows(panel, s.armor.color); break;
    case 107: add_organic_item_rows(panel, 37, s.sheet.paper, ITEM_TYPE_SHEET); break;
    case 108: add_organic_item_rows(panel, 38, s.sheet.parchment, ITEM_TYPE_SHEET); break;
    // An unknown code adds nothing, and the caller then stops at its empty-list check.
    default: break;
    }
}

// ---- the middle column ----

void add_middle_list(panel_t &panel, int32_t code)
{
    // The three vectors run in parallel, one element per middle-column line, and must be pushed
    // together. A sub-list line has a code, flag id -1 and an empty reference.
    panel.list_codes.push_back(code);
    panel.list_flag_ids.push_back(-1);
    panel.list_flag_targets.push_back({});
}

void add_middle_flag(panel_t &panel, int32_t id, bool &flag)
{
    // The mirror image of a sub-list line: code -1, a flag id for the label, and a reference to
    // the bool it switches. -1 can mark it because no category or sub-list uses a negative code.
    panel.list_codes.push_back(-1);
    panel.list_flag_ids.push_back(id);
    stockpile_allow_ref ref;
    ref.flag = &flag;
    panel.list_flag_targets.push_back(ref);
}

void add_middle_range(panel_t &panel, std::initializer_list<int32_t> codes)
{
    for (int32_t code : codes) add_middle_list(panel, code);
}

// Fills the middle column of a category; answers its first sub-list, or -1
// when the category fills the right column itself.
int32_t fill_category(panel_t &panel, int32_t code)
{
    // Expects non-null settings and a middle column that has just been cleared, since it appends
    // lines without removing old ones.
    stockpile_settingsst &s = *panel.settings;
    switch (code) {
    case 0:
        add_middle_flag(panel, SETTINGS_FLAG_EMPTY_CAGES, s.animals.empty_cages);
        add_middle_flag(panel, SETTINGS_FLAG_EMPTY_TRAPS, s.animals.empty_traps);
        // Animals use both columns at once: the two cage and trap flags sit in the middle while
        // the creatures go straight to the right. Returning -1 tells the caller the rows are
        // already there.
        add_creature_rows(panel, s.animals.animals, 1);
        return -1;
    case 1:
        add_middle_flag(panel, SETTINGS_FLAG_PREPARED_MEALS, s.food.prepared_meals);
        for (int32_t sub = 2; sub <= 20; ++sub) {
            // Two sub-lists only show while their lists hold something.
            if (sub == 9 && s.food.cheese_plant.empty()) continue;
            if (sub == 14 && s.food.powder_creature.empty()) continue;
            add_middle_list(panel, sub);
        }
        // The returned sub-list must be one that was added to the middle column without condition.
        // List 2 always is, while 9 and 14 may be missing.
        return 2;
    case 21: add_middle_range(panel, {22, 23, 24, 25, 26, 27}); return 22;
    case 28: add_creature_rows(panel, s.corpses.corpses, 1); return -1;
    case 29: add_middle_range(panel, {30, 31, 32, 33, 34, 35, 36, 37, 38}); return 30;
    case 39: add_middle_range(panel, {40, 41, 42, 43}); return 40;
    // The middle column is not sorted, so the order written here is the order shown: "Metal" (47)
    // comes before "Other materials" (46).
    case 44: add_middle_range(panel, {45, 47, 46, 48, 49}); return 45;
    case 50:
        add_inorganic_rows(
            panel, s.coins.mats, [](const inorganic_rawst &) { return true; },
            [](int32_t i) { return material_name(MATERIAL_TYPE_INORGANIC, i); });
        return -1;
    case 51: add_middle_range(panel, {52, 53, 54, 55, 56}); return 52;
    case 57: add_middle_range(panel, {60, 58, 61, 59, 62}); return 60;
    case 63:
        add_middle_range(panel, {64, 65, 66, 67, 68, 69, 70, 71});
        add_middle_flag(panel, SETTINGS_FLAG_UNDYED, s.finished_goods.undyed);
        add_middle_flag(panel, SETTINGS_FLAG_DYED, s.finished_goods.dyed);
        return 64;
    case 72:
        add_middle_range(panel, {73, 74});
        add_middle_flag(panel, SETTINGS_FLAG_UNDYED, s.leather.undyed);
        add_middle_flag(panel, SETTINGS_FLAG_DYED, s.leather.dyed);
        return 73;
    case 75:
        add_middle_range(panel, {76, 77, 78, 79, 80, 81, 82, 83, 84});
        add_middle_flag(panel, SETTINGS_FLAG_UNDYED, s.cloth.undyed);
        add_middle_flag(panel, SETTINGS_FLAG_DYED, s.cloth.dyed);
        return 76;
    case 85: {
        const auto &plants = world.raws.plants.plants;
        for (int32_t i = 0; i < int32_t(plants.size()); ++i)
            if (plants[size_t(i)]->flags.is_set(PLANT_TREE)) add_entry(panel, plants[size_t(i)]->name, s.wood.mats, i);
        return -1;
    }
    case 86:
        add_middle_range(panel, {87, 88, 89, 90, 91, 92, 93});
        add_middle_flag(panel, SETTINGS_FLAG_USABLE_WEAPONS, s.weapons.usable);
        add_middle_flag(panel, SETTINGS_FLAG_UNUSABLE_WEAPONS, s.weapons.unusable);
        return 87;
    case 94:
        add_middle_range(panel, {95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105});
        add_middle_flag(panel, SETTINGS_FLAG_USABLE_ARMOR, s.armor.usable);
        add_middle_flag(panel, SETTINGS_FLAG_UNUSABLE_ARMOR, s.armor.unusable);
        add_middle_flag(panel, SETTINGS_FLAG_UNDYED, s.armor.undyed);
        add_middle_flag(panel, SETTINGS_FLAG_DYED, s.armor.dyed);
        return 95;
    case 106: add_middle_range(panel, {107, 108}); return 107;
    default: return -1;
    }
}

// Sets the existing entries and leaves the length alone, so an empty list stays empty.
void fill_list(list &l, bool value) { std::fill(l.begin(), l.end(), uint8_t(value ? 1 : 0)); }

void group_set(stockpile_settingsst &s, uint32_t bit, bool value)
{
    // The switch compares the whole value, so this takes exactly one category bit; a mask of two
    // bits, or 0, matches no case and changes nothing. It sets permissions but does not touch
    // settings.flags, so allowing or forbidding everything does not itself enable or disable the
    // category.
    switch (bit) {
    case STOCKPILE_CATEGORY_ANIMALS:
        // The whole list is filled, including creatures that creature_listed keeps out of the
        // rows.
        fill_list(s.animals.animals, value);
        s.animals.empty_cages = s.animals.empty_traps = value;
        break;
    case STOCKPILE_CATEGORY_FOOD: s.food.set_all(value); break;
    case STOCKPILE_CATEGORY_FURNITURE: s.furniture.set_all(value); break;
    case STOCKPILE_CATEGORY_CORPSES: fill_list(s.corpses.corpses, value); break;
    case STOCKPILE_CATEGORY_REFUSE: s.refuse.set_all(value); break;
    case STOCKPILE_CATEGORY_STONE: fill_list(s.stone.mats, value); break;
    case STOCKPILE_CATEGORY_AMMO: s.ammo.set_all(value); break;
    case STOCKPILE_CATEGORY_COINS: fill_list(s.coins.mats, value); break;
    case STOCKPILE_CATEGORY_BARS_BLOCKS: s.bars_blocks.set_all(value); break;
    case STOCKPILE_CATEGORY_GEMS: s.gems.set_all(value); break;
    case STOCKPILE_CATEGORY_FINISHED_GOODS: s.finished_goods.set_all(value); break;
    case STOCKPILE_CATEGORY_LEATHER: s.leather.set_all(value); break;
    case STOCKPILE_CATEGORY_CLOTH: s.cloth.set_all(value); break;
    case STOCKPILE_CATEGORY_WOOD: fill_list(s.wood.mats, value); break;
    case STOCKPILE_CATEGORY_WEAPONS: s.weapons.set_all(value); break;
    case STOCKPILE_CATEGORY_ARMOR: s.armor.set_all(value); break;
    case STOCKPILE_CATEGORY_SHEETS: s.sheet.set_all(value); break;
    default: break;
    }
}

bool is_category_code(int32_t code)
{
    for (const categoryst &c : CATEGORIES)
        if (c.code == code) return true;
    return false;
}

} // namespace

const char *stockpile_settings_flag_label(int32_t id)
{
    switch (id) {
    case SETTINGS_FLAG_EMPTY_CAGES: return "Empty cages";
    case SETTINGS_FLAG_EMPTY_TRAPS: return "Empty animal traps";
    case SETTINGS_FLAG_PREPARED_MEALS: return "Prepared meals";
    case SETTINGS_FLAG_USABLE_WEAPONS: return "Usable weapons";
    case SETTINGS_FLAG_UNUSABLE_WEAPONS: return "Unusable weapons";
    case SETTINGS_FLAG_USABLE_ARMOR: return "Usable armor";
    case SETTINGS_FLAG_UNUSABLE_ARMOR: return "Unusable armor";
    // Undyed and Dyed are shared by finished goods, leather, cloth and armor. The id gives the
    // label, while the reference stored beside it in list_flag_targets says which category's bool
    // is meant.
    case SETTINGS_FLAG_UNDYED: return "Undyed";
    case SETTINGS_FLAG_DYED: return "Dyed";
    default: return "";
    }
}

std::string stockpile_settings_list_label(int32_t code)
{
    // Categories are searched before sub-lists; as no code is in both tables, the order does not
    // change the answer.
    for (const categoryst &c : CATEGORIES)
        if (c.code == code) return c.label;
    for (const sub_listst &s : SUB_LIST_LABELS)
        if (s.code == code) return s.label;
    return {};
}

uint32_t stockpile_settings_category_bit(int32_t code)
{
    for (const categoryst &c : CATEGORIES)
        if (c.code == code) return c.bit;
    // A sub-list code gives 0, the same value stockpile_settings_select passes when it opens a
    // sub-list.
    return 0;
}

// These lists hold ranks from "Standard" to "Artifact". The select function asks here so that it
// can leave them unsorted; alphabetical order would put "Artifact" first. A new quality sub-list
// has to be added here as well.
bool stockpile_settings_is_quality_list(int32_t code)
{
    switch (code) {
    case 26: case 27: case 48: case 49: case 69: case 70: case 92: case 93: case 103: case 104: return true;
    default: return false;
    }
}

void stockpile_group_allow_all(stockpile_settingsst &settings, uint32_t bit) { group_set(settings, bit, true); }
void stockpile_group_forbid_all(stockpile_settingsst &settings, uint32_t bit) { group_set(settings, bit, false); }

void reset_stockpile_settings_panel(stockpile_settings_interfacest &panel)
{
    // Closes the panel and drops its rows with their pointers into the settings. The settings
    // pointer, the search text and the column contents stay as they are; opening the panel again
    // replaces them.
    panel.owner = nullptr;
    panel.owner_id = -1;
    panel.open = 0;
    panel.rows.clear();
    panel.row_count = 0;
    panel.visible_count = 0;
}

void open_stockpile_settings(stockpile_settings_interfacest &panel, stockpile_settingsst *settings,
                             building_stockpilest *owner, int32_t grid_rows)
{
    reset_stockpile_settings_panel(panel);
    // Stored before the null check on purpose of order: with null settings the panel stays closed,
    // and a later select finds the null and returns without work.
    panel.settings = settings;
    if (!settings) return;
    panel.owner = owner;
    panel.owner_id = owner ? owner->id : -1;
    panel.open = 1;
    game.main_interface.highlight_x = -30000;
    panel.category_scroll = panel.list_scroll = panel.entry_scroll = 0;
    panel.category_dragging = panel.list_dragging = panel.entry_dragging = false;
    // Cleared before the select at the end, which applies whatever search text the panel holds.
    panel.search.clear();
    panel.search_active = 0;
    panel.category_codes.clear();
    panel.category_bits.clear();
    panel.list_codes.clear();
    panel.list_flag_ids.clear();
    panel.list_flag_targets.clear();
    for (const categoryst &c : CATEGORIES) {
        panel.category_codes.push_back(c.code);
        panel.category_bits.push_back(int32_t(c.bit));
    }
    // The first enabled category in column order is opened. If none is enabled this stays 0, so
    // Ammo is selected, and the select below then enables that category with nothing allowed.
    int32_t first = 0;
    for (int32_t i = 0; i < 17; ++i) {
        if (settings->flags & CATEGORIES[i].bit) {
            first = i;
            break;
        }
    }
    const int32_t shown = stockpile_settings_rows_shown(grid_rows);
    // Scrolls when the chosen category would lie below the visible part, but not past the last
    // full page. With 10 rows shown and "Weapons/trap comps" at index 15, min(15, 17 - 10) gives
    // 7, so indices 7 to 16 are visible.
    if (first >= shown) panel.category_scroll = std::max(0, std::min(first, 17 - shown));
    stockpile_settings_select(panel, CATEGORIES[first].code, CATEGORIES[first].bit);
}

void stockpile_settings_select(stockpile_settings_interfacest &panel, int32_t code, uint32_t bit)
{
    // Selecting a category rebuilds the middle column and then calls this function again for its
    // first sub-list. Selecting a sub-list refills just the right column and keeps the category
    // and the middle column.
    if (!panel.settings) return;
    // Resetting the count, and not the vector, leaves the row objects in place for
    // stockpile_settings_add_row to reuse.
    panel.row_count = 0;
    panel.visible_count = 0;
    // For a category with sub-lists, the nested call overwrites this with the sub-list's code. For
    // one that fills the right column itself, such as Coins, it stays the category code.
    panel.list = code;
    if (is_category_code(code)) {
        panel.category = code;
        panel.category_bit = bit;
        // A bit of 0 skips this. A category that is already enabled keeps its choices, which the
        // forbid call would otherwise wipe on each visit.
        if (bit != 0 && !(panel.settings->flags & bit)) {
            // A category chosen for the first time starts with nothing allowed.
            panel.settings->enable_categories(bit);
            stockpile_group_forbid_all(*panel.settings, bit);
        }
        panel.list_codes.clear();
        panel.list_flag_ids.clear();
        panel.list_flag_targets.clear();
        const int32_t first = fill_category(panel, code);
        if (first != -1) {
            // The nested call ends there, because a sub-list code is not a category code. It
            // passes bit 0 so nothing is enabled, and it does its own sorting and filtering, hence
            // the return.
            stockpile_settings_select(panel, first, 0);
            return;
        }
    } else {
        fill_sub_list(panel, code);
    }
    // With no rows there is nothing to sort or filter, and both counts are already 0.
    if (panel.row_count < 1) return;
    if (!stockpile_settings_is_quality_list(code)) {
        // The range stops at row_count because rows beyond it are leftovers from an earlier,
        // longer list. Sorting moves the row pointers, and each row carries its own reference, so
        // it still switches the right setting. Rows with equal names keep the order in which they
        // were added.
        std::stable_sort(panel.rows.begin(), panel.rows.begin() + panel.row_count,
                         [](const auto &a, const auto &b) { return stockpile_settings_row_order(*a, *b) < 0; });
    }
    // Runs after each refill, so a search text typed earlier also applies to the newly chosen
    // list.
    stockpile_settings_filter(panel);
}

void stockpile_settings_add_row(stockpile_settings_interfacest &panel, const std::string &label,
                                stockpile_allow_ref target)
{
    // Allocates only when no spare row is left. After a list of 40 rows, a quality list reuses the
    // first 7 and leaves 33 spare, so rows.size() can exceed row_count and row_count is the number
    // to trust.
    if (int32_t(panel.rows.size()) <= panel.row_count) panel.rows.push_back(std::make_unique<stockpile_settings_rowst>());
    stockpile_settings_rowst &row = *panel.rows[size_t(panel.row_count)];
    ++panel.row_count;
    ++panel.visible_count;
    row.label = label;
    capitalize_string_first_word(row.label);
    // The lower-case copy serves both sorting and searching, making them ignore letter case while
    // the label keeps its capitals. It must be taken after the label is final.
    row.key = row.label;
    string_to_lower(row.key);
    // A reused row still holds its previous target and visibility, so both are overwritten here.
    row.target = target;
    row.visible = 1;
}

int32_t stockpile_settings_row_order(const stockpile_settings_rowst &a, const stockpile_settings_rowst &b)
{
    // A plain character comparison of the lower-case keys: "bone" comes before "bone meal" because
    // it is a prefix of it. The result is reduced to -1, 0 or 1.
    const int c = a.key.compare(b.key);
    return c < 0 ? -1 : c == 0 ? 0 : 1;
}

void stockpile_settings_filter(stockpile_settings_interfacest &panel)
{
    const int32_t count = std::min(panel.row_count, int32_t(panel.rows.size()));
    // An empty search has to set the rows visible again, since an earlier search may have hidden
    // some.
    if (panel.search.empty()) {
        for (int32_t i = 0; i < count; ++i) panel.rows[size_t(i)]->visible = 1;
        panel.visible_count = panel.row_count;
        return;
    }
    // A copy is lowered to match the keys, so the text in the search box keeps the case it was
    // typed in.
    std::string needle = panel.search;
    string_to_lower(needle);
    panel.visible_count = 0;
    for (int32_t i = 0; i < count; ++i) {
        stockpile_settings_rowst &row = *panel.rows[size_t(i)];
        // The text may occur anywhere in the name: "ear" finds both "Pearl" and "Earring". Rows
        // that do not match are hidden but stay in place, so clearing the search brings them back
        // without a refill.
        row.visible = row.key.find(needle) != std::string::npos ? 1 : 0;
        if (row.visible) ++panel.visible_count;
    }
}
