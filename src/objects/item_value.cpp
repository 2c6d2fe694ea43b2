// What an item is worth: the base value of its kind and material, raised by
// quality, decorations and dye, lowered by wear, and multiplied by the stack.

#include "defs/creature_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// MATERIAL_VALUE, 1 for a material that does not decode.
int32_t value_of_material(int16_t mat_type, int32_t mat_index)
{
    const materialst *m = decode_material(world, mat_type, mat_index);
    // A value of 1 leaves a kind's base unchanged when get_item_base_value multiplies by it, so an
    // unknown material neither raises the item's worth nor wipes it out.
    return m ? m->base_value : 1;
}

// The VALUE of the subtype definition; `fallback` without one.
int32_t value_of_subtype(int16_t type, int16_t subtype, int32_t fallback)
{
    const std::vector<itemdefst *> *list = world.raws.itemdefs.list_for_item_type(type);
    // The sign is tested before the cast, because a negative subtype turned into size_t would
    // become a huge index.
    if (!list || subtype < 0 || (size_t)subtype >= list->size()) return fallback;
    const itemdefst *def = (*list)[(size_t)subtype];
    // The definition classes are tried in turn and the first match supplies the value. A null
    // entry fails each cast as well and ends at the fallback.
    if (const auto *d = dynamic_cast<const itemdef_strikerst *>(def)) return d->value;
    if (const auto *d = dynamic_cast<const itemdef_wearablest *>(def)) return d->value;
    if (const auto *d = dynamic_cast<const itemdef_toolst *>(def)) return d->value;
    if (const auto *d = dynamic_cast<const itemdef_instrumentst *>(def)) return d->value;
    return fallback;
}

const caste_rawst *value_caste(int16_t race, int32_t caste)
{
    // A negative caste is read as caste 0, so a creature without a caste still finds a value.
    // Vermin and pets keep their race and caste in the material type and index, which is what the
    // callers pass.
    return world.raws.creatures.get_caste(race, caste < 0 ? 0 : caste);
}

}  // namespace

// Grades 1 to 5 multiply the value and, unless it is an ingredient, add a flat part that works out
// at 3, 6, 10, 15 or 30. With a = 10 and grade 1 an item gives (110 + 30) / 10 = 14, an ingredient
// 11.
int32_t raise_by_quality(int32_t a, int16_t q, bool ingredient)
{
    if (q <= 0) return a;
    int32_t c = a;
    switch (q) {
        case 1: c = ingredient ? 11 * a / 10 : (11 * a + 30) / 10; break;
        case 2: c = ingredient ? 6 * a / 5 : (6 * a + 30) / 5; break;
        case 3: c = ingredient ? 4 * a / 3 : (4 * a + 30) / 3; break;
        case 4: c = ingredient ? 3 * a / 2 : (3 * a + 30) / 2; break;
        case 5: c = ingredient ? 2 * a : 2 * a + 30; break;
        default: break;
    }
    // Integer division can swallow the raise on small values, so the result is at least a + q: an
    // ingredient of value 1 at grade 1 gives 11 / 10 = 1, and this lifts it to 2.
    return std::max(c, a + q);
}

// Cases that break out of the switch are multiplied by the material value at the end. Cases that
// return skip that step, as creature kinds must, since their material fields hold race and caste.
int32_t get_item_base_value(int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index)
{
    int32_t base = 0;
    switch (type) {
        case ITEM_TYPE_SEEDS: case ITEM_TYPE_DRINK: case ITEM_TYPE_POWDER_MISC: case ITEM_TYPE_LIQUID_MISC:
        case ITEM_TYPE_COIN: case ITEM_TYPE_GLOB: case ITEM_TYPE_ORTHOPEDIC_CAST: case ITEM_TYPE_BRANCH:
            base = 1; break;
        case ITEM_TYPE_MEAT: case ITEM_TYPE_PLANT: case ITEM_TYPE_PLANT_GROWTH: base = 2; break;
        case ITEM_TYPE_BOULDER: case ITEM_TYPE_WOOD: base = 3; break;
        case ITEM_TYPE_BAR: case ITEM_TYPE_BLOCKS: case ITEM_TYPE_SKIN_TANNED: case ITEM_TYPE_SHEET: base = 5; break;
        case ITEM_TYPE_ROUGH: case ITEM_TYPE_THREAD: base = 6; break;
        case ITEM_TYPE_CLOTH: base = 7; break;
        case ITEM_TYPE_SMALLGEM: case ITEM_TYPE_SIEGEAMMO: case ITEM_TYPE_TRACTION_BENCH: base = 20; break;
        case ITEM_TYPE_WINDOW: case ITEM_TYPE_STATUE: base = 25; break;
        case ITEM_TYPE_CATAPULTPARTS: case ITEM_TYPE_BALLISTAPARTS: case ITEM_TYPE_TRAPPARTS:
        case ITEM_TYPE_BOLT_THROWER_PARTS: base = 30; break;
        case ITEM_TYPE_SHOES: case ITEM_TYPE_GLOVES: base = value_of_subtype(type, subtype, 5); break;
        case ITEM_TYPE_AMMO: base = value_of_subtype(type, subtype, 1); break;
        case ITEM_TYPE_INSTRUMENT: case ITEM_TYPE_WEAPON: case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHIELD:
        case ITEM_TYPE_HELM: case ITEM_TYPE_PANTS: case ITEM_TYPE_TRAPCOMP: case ITEM_TYPE_TOOL:
            base = value_of_subtype(type, subtype, 10); break;
        case ITEM_TYPE_FISH: case ITEM_TYPE_FISH_RAW: case ITEM_TYPE_EGG:
            // The caste's main body material is read with the body
            // composition; until then the fallback material stands in.
            return 2 * value_of_material(0, 0);
        case ITEM_TYPE_FOOD: return 1;
        case ITEM_TYPE_VERMIN: {
            const caste_rawst *c = value_caste(mat_type, mat_index);
            // Halving a pet value of 1 gives 0, so the floor keeps vermin worth at least 1, even
            // when the caste is not found.
            return std::max(1, c ? c->petvalue / 2 : 0);
        }
        case ITEM_TYPE_PET: {
            const caste_rawst *c = value_caste(mat_type, mat_index);
            return c ? c->petvalue : 0;
        }
        case ITEM_TYPE_CORPSE: case ITEM_TYPE_CORPSEPIECE: case ITEM_TYPE_REMAINS: case ITEM_TYPE_ROCK: return 0;
        default:
            // Kinds not listed count as 10, but a number outside the enum is no item kind and is
            // worth nothing.
            if (type < 0 || type >= ITEM_TYPE_COUNT) return 0;
            base = 10;
            break;
    }
    return base * value_of_material(mat_type, mat_index);
}

int32_t get_dye_block_value(const dye_blockst &dye)
{
    int32_t a = 0;
    // Outside this range the dye itself counts as 0, yet its quality can still add worth: grade 2
    // gives (0 + 30) / 5 = 6.
    if (dye.dye_mat_type >= 419 && dye.dye_mat_type <= 618) a = value_of_material(dye.dye_mat_type, dye.dye_mat_index);
    return raise_by_quality(a, dye.dye_quality, false);
}

int32_t get_improvement_value(const itemimprovementst &improvement)
{
    int32_t a = 10;
    // The doubled base for gems is looked up just for material type 0; improvements of other types
    // stay at 10.
    if (improvement.mat_type == 0) {
        const materialst *m = decode_material(world, improvement.mat_type, improvement.mat_index);
        if (m && m->flags.is_set(MATERIAL_FLAG_IS_GEM)) a = 20;
    }
    a *= value_of_material(improvement.mat_type, improvement.mat_index);
    // The dye is added after the quality raise, so the improvement's quality does not multiply it.
    // For a gem of material value 5 at grade 2, 20 * 5 = 100 becomes 630 / 5 = 126 before dye.
    return std::max(1, raise_by_quality(a, improvement.quality, false) + improvement.get_dye_value());
}

// A dye type of -1 means undyed and must be caught here, because get_dye_block_value could still
// return a quality bonus for it.
int32_t item_skin_tannedst::get_dye_value() const { return dye.dye_mat_type == -1 ? 0 : get_dye_block_value(dye); }
int32_t item_threadst::get_dye_value() const { return dye.dye_mat_type == -1 ? 0 : get_dye_block_value(dye); }

int32_t item_constructedst::get_decorations_value() const
{
    int32_t sum = 0;
    for (const itemimprovementst *improvement : improvements) sum += get_improvement_value(*improvement);
    return sum;
}

int32_t item_foodst::get_decorations_value() const
{
    // An empty meal returns early, since the sum is divided by the number of ingredients below.
    if (ingredients.empty()) return 0;
    int32_t sum = 0;
    for (const item_food_ingredientst *i : ingredients) {
        const int32_t value = raise_by_quality(get_item_base_value(i->item_type, i->item_subtype, i->mat_type, i->mat_index),
                                               i->quality, true);
        sum += std::max(1, value);
    }
    // Food gets the average of its ingredients rather than their sum, rounded down: values of 10,
    // 4 and 3 give 17 / 3 = 5.
    return sum / (int32_t)ingredients.size();
}

// The order of the steps matters, as each rounds down and scales what came before. A base of 100
// at grade 1 gives 113, decorations of 20 make 133, wear 1 leaves 399 >> 2 = 99, and a stack of
// two is worth 198.
int32_t itemst::get_value(const historical_entityst *entity) const
{
    // A trading partner's war sphere and a caravan's prices scale the value
    // with the trade records; for anyone else it is the plain value.
    (void)entity;
    const int16_t type = get_type();
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    int32_t v = made ? made->get_base_value() : get_item_base_value(type, get_subtype(), get_mat_type(), get_mat_index());
    v = raise_by_quality(v, get_quality(), false);
    int32_t d = get_dye_value() + get_decorations_value();
    // The stack size multiplies the result later, so ammunition takes a thirtieth of its
    // decorations per piece; a total below 30 adds nothing.
    if (type == ITEM_TYPE_AMMO) d /= 30;
    v += d;
    switch (get_wear()) {
        // Wear 1, 2 and 3 keep three quarters, a half and a quarter, of dye and decorations too.
        case 1: v = (3 * v) >> 2; break;
        case 2: v >>= 1; break;
        case 3: v >>= 2; break;
        default: break;
    }
    if (const auto *actual = dynamic_cast<const item_actualst *>(this); actual && actual->special_records)
        v += 500 * (int32_t)actual->special_records->size();
    // Special records were added after wear, which therefore does not reduce them, but this factor
    // and the stack size do multiply them.
    if (flags & ITEM_FLAG_MOOD_ARTIFACT) v *= 10;
    v *= get_stack_size();
    // Coins are scaled down as a whole stack so that small values do not round away piece by
    // piece: 500 coins of value 10 give 50000 / 500 = 100. A stack with any worth keeps at least
    // 1.
    if (type == ITEM_TYPE_COIN && v > 0) v = std::max(1, 10 * v / 500);
    if ((type == ITEM_TYPE_VERMIN || type == ITEM_TYPE_PET) && v > 0) {
        const caste_rawst *c = value_caste(get_mat_type(), get_mat_index());
        if (c && c->petvalue_divisor > 1) v = std::max(1, v / c->petvalue_divisor);
    }
    return v;
}

int32_t itemst::get_value_with_contents(const historical_entityst *entity, bool zero_flag14, bool bins_alone) const
{
    // Zeroing a site furnishing drops only its own worth; what it contains is still added below.
    int32_t v = (zero_flag14 && (flags & ITEM_FLAG_SITE_FURNISHING)) ? 0 : get_value(entity);
    if (bins_alone && get_type() == ITEM_TYPE_BIN) return v;
    // Contents nest only a few deep; the bound keeps a damaged chain that
    // loops back on itself from recursing without end.
    static thread_local int depth = 0;
    if (depth > 64) return v;
    // The counter is shared by the nested calls of a thread, so it must be lowered again on every
    // way out after this point.
    ++depth;
    for (general_refst *ref : general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (const itemst *content = ref->get_item()) v += content->get_value_with_contents(entity, zero_flag14, bins_alone);
    --depth;
    // A caged creature adds its own worth once units are valued here.
    return v;
}
