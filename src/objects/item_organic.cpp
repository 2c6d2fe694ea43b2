// What organic items stand for: the creature of a creature material, the
// plant of a plant item and what it yields, powders as dyes, sand, and
// whether an item is food.

#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// A binary search, so the figures must stay in ascending order of global_id and hold no null
// entries. The search stops at the first id not below the one wanted, hence the final comparison:
// with ids 3, 7 and 9, asking for 5 lands on 7 and gives null.
const history_figurest *organic_figure(int32_t id)
{
    const std::vector<history_figurest *> &figures = world.history.figures;
    auto at = std::lower_bound(figures.begin(), figures.end(), id,
                               [](const history_figurest *f, int32_t value) { return f->global_id < value; });
    return at != figures.end() && (*at)->global_id == id ? *at : nullptr;
}

// The plant definition a plant item stands for, or null.
const plant_rawst *organic_plant(const itemst &item)
{
    // Only for these three kinds is the material index taken as a position in the plant list;
    // without the kind test, a stone's index could pick out some plant by accident.
    const int16_t type = item.get_type();
    if (type != ITEM_TYPE_PLANT && type != ITEM_TYPE_SEEDS && type != ITEM_TYPE_PLANT_GROWTH) return nullptr;
    const int32_t index = item.get_mat_index();
    const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
    return index >= 0 && (size_t)index < plants.size() ? plants[(size_t)index] : nullptr;
}

bool organic_plant_flag(const itemst &item, int32_t flag)
{
    const plant_rawst *plant = organic_plant(item);
    return plant && plant->flags.is_set(flag);
}

// Can be null, so each caller tests the result before reading flags or colours.
const materialst *organic_material(const itemst &item)
{
    return decode_material(world, item.get_mat_type(), item.get_mat_index());
}

}  // namespace

int16_t itemst::get_race() const
{
    // The range of the material type decides what the index means: from 19 to 218 it is the race
    // itself, from 219 to 418 the id of a historical figure. Type 25 with index 12 gives race 12,
    // while type 225 with index 12 gives the race of figure 12, or -1 if there is none.
    const int16_t mat_type = get_mat_type();
    if (mat_type >= 19 && mat_type <= 218) return (int16_t)get_mat_index();
    if (mat_type >= 219 && mat_type <= 418)
        if (const history_figurest *f = organic_figure(get_mat_index())) return f->race;
    return -1;
}

// A caste is known only by way of a historical figure. Plain creature materials give -1 here even
// though get_race() answers for them.
int16_t itemst::get_caste() const
{
    const int16_t mat_type = get_mat_type();
    if (mat_type >= 219 && mat_type <= 418)
        if (const history_figurest *f = organic_figure(get_mat_index())) return f->caste;
    return -1;
}

bool itemst::is_millable() const { return organic_plant_flag(*this, PLANT_MILL); }
bool itemst::yields_thread() const
{
    return organic_plant_flag(*this, PLANT_THREAD) || organic_plant_flag(*this, PLANT_HAS_SHRUB_GROWTH_PRODUCT);
}
bool itemst::has_vial_extract() const { return organic_plant_flag(*this, PLANT_EXTRACT_VIAL); }
bool itemst::has_barrel_extract() const { return organic_plant_flag(*this, PLANT_EXTRACT_BARREL); }

bool itemst::is_raw_edible_plant() const
{
    const materialst *m = organic_material(*this);
    return m && m->flags.is_set(MATERIAL_FLAG_EDIBLE_RAW);
}

bool itemst::is_powder_dye() const
{
    const auto *powder = dynamic_cast<const item_powder_miscst *>(this);
    if (!powder || (flags & ITEM_FLAG_FORBID)) return false;
    // A colour stored on the powder itself settles the matter before its material is asked; -1
    // means it has none of its own.
    if (powder->dye_colors.color != -1) return true;
    const materialst *m = organic_material(*this);
    return m && m->flags.is_set(MATERIAL_FLAG_POWDER_DYE);
}

// The powder's own colour goes before that of its material. Ask is_powder_dye() first, since this
// method returns a colour without checking the material's dye flag.
int32_t itemst::get_powder_dye_color() const
{
    const auto *powder = dynamic_cast<const item_powder_miscst *>(this);
    if (!powder || (flags & ITEM_FLAG_FORBID)) return 0;
    if (powder->dye_colors.color != -1) return powder->dye_colors.color;
    const materialst *m = organic_material(*this);
    return m ? m->powder_dye_color : -1;
}

int32_t itemst::get_powder_dye_amount(int32_t color) const
{
    const auto *powder = dynamic_cast<const item_powder_miscst *>(this);
    if (!powder || (flags & ITEM_FLAG_FORBID)) return 0;
    // The amount is the whole stack or nothing: ten units of a matching powder give 10.
    if (powder->dye_colors.color == color) return get_stack_size();
    const materialst *m = organic_material(*this);
    return m && m->powder_dye_color == color ? get_stack_size() : 0;
}

bool itemst::is_sand() const
{
    // Type 0 makes the index a position in the inorganic list. The item's kind is not tested, only
    // what it is made of.
    if (get_mat_type() != 0) return false;
    const int32_t index = get_mat_index();
    const std::vector<inorganic_rawst *> &all = world.raws.inorganics.inorganics;
    return index >= 0 && (size_t)index < all.size() && all[(size_t)index]->flags.is_set(INORGANIC_SOIL_SAND);
}

bool itemst::is_food_item(bool check_contents) const
{
    const bool spoiled = flags & (ITEM_FLAG_ROTTEN | ITEM_FLAG_CITIZEN_REMAINS);
    switch (get_type()) {
        case ITEM_TYPE_MEAT: case ITEM_TYPE_FISH: case ITEM_TYPE_FISH_RAW: case ITEM_TYPE_SEEDS:
        case ITEM_TYPE_PLANT: case ITEM_TYPE_PLANT_GROWTH: case ITEM_TYPE_CHEESE: case ITEM_TYPE_FOOD:
        case ITEM_TYPE_EGG:
            return !spoiled;
        case ITEM_TYPE_GLOB: {
            // The kitchen's material lists decide which globs are food once
            // they are kept here; an edible-when-cooked material stands in.
            const materialst *m = organic_material(*this);
            return !spoiled && m && m->flags.is_set(MATERIAL_FLAG_EDIBLE_COOKED);
        }
        // The range takes in the creature and figure materials that get_race() tells apart and
        // runs on for another 200 types. Powders of inorganic material, type 0, fall outside it.
        case ITEM_TYPE_POWDER_MISC: return get_mat_type() >= 19 && get_mat_type() <= 618;
        case ITEM_TYPE_BARREL: case ITEM_TYPE_BAG: case ITEM_TYPE_TOOL: {
            // Containers count only when the caller asks for their contents, and the flag saves
            // walking the references of an empty one.
            if (!check_contents || !(flags & ITEM_FLAG_HAS_CONTENTS)) return false;
            // Counts the nested calls on this thread, since the recursion passes no depth along.
            // The limit ends the descent if containers ever refer to each other in a circle.
            static thread_local int depth = 0;
            if (depth > 64) return false;
            ++depth;
            bool food = false;
            // Leave this loop only in ways that still reach the decrement below; a return from
            // inside would keep the counter raised for later calls on the thread.
            for (general_refst *ref : general_refs)
                if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
                    if (const itemst *content = ref->get_item(); content && content->is_food_item(true)) food = true;
            --depth;
            return food;
        }
        default: return false;
    }
}
