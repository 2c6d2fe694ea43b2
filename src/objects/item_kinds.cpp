// The item kinds: their constructors, names, how a part of a stack splits
// off with the kind's own fields, the shared rule for using up an amount,
// subtype definitions, and building an item of any type.

#include "objects/item_kinds.h"

#include <algorithm>

#include "defs/itemdef.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/itemdef_flags.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/world_raws.h"
#include "objects/item_improvement.h"
#include "objects/item_type_name.h"
#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// The kind's noun with its material: mode 0 counts the stack, 1 is the
// singular, 2 the plural.
void kinds_append_name(const itemst &item, std::string &out, uint8_t name_mode)
{
    append_item_display_name(item, out, name_mode);
}

// A new item of the kind with `copy` applied, then `units` of the stack moved
// into it.
template <class T, class Copy>
itemst *kinds_split_part(T &source, int32_t units, bool keep_place, Copy copy)
{
    // The part is allocated as the same class as the source, with loading off. That lets the
    // dynamic_casts in the split_stack_into layers recognise it and hand over their own fields
    // too.
    T *part = new T(false);
    // Runs before the stack is moved, so the kind's own fields are in place when split_stack_into
    // works on the part. Any field the copy leaves out keeps the value the constructor gave it.
    copy(*part);
    source.split_stack_into(*part, units, keep_place);
    return part;
}

// Gives a body its own wound record. The destructor of item_body_componentst deletes each wound it
// holds, so two bodies must not share a pointer.
unit_woundst *kinds_copy_wound(const unit_woundst &wound)
{
    auto *copy = new unit_woundst();
    copy->copy_from(wound);
    return copy;
}

// The world's definitions that a kind with a subtype definition picks from.
// A number with the sign bit set or past the list's end picks the first
// definition; an empty list changes nothing.
void kinds_pick_subtype(itemdefst *&def, int16_t type, int16_t subtype)
{
    std::vector<itemdefst *> *list = kinds_subtype_list(type);
    // A null list means the type has no subtype definitions. Here, as with an empty list, def
    // keeps the value it had, which may be null.
    if (!list || list->empty()) return;
    // With 5 definitions, 4 stays 4, while 5 and -1 both become 0. The number is a position in the
    // list; get_subtype reads back the chosen definition's id instead.
    if (subtype < 0 || (size_t)subtype >= list->size()) subtype = 0;
    // Stores the world's own pointer. The item only refers to the definition and does not delete
    // it.
    def = (*list)[(size_t)subtype];
}

}  // namespace

// Returns the address of the world's own list, not a copy, so a change made through it reaches
// every user of the definitions. Types without a list give null, which callers must test as
// kinds_pick_subtype does.
std::vector<itemdefst *> *kinds_subtype_list(int16_t type)
{
    itemdef_handlerst &defs = world.raws.itemdefs;
    switch (type) {
        case ITEM_TYPE_INSTRUMENT: return &defs.instruments;
        case ITEM_TYPE_TOY: return &defs.toys;
        case ITEM_TYPE_WEAPON: return &defs.weapons;
        case ITEM_TYPE_ARMOR: return &defs.armor;
        case ITEM_TYPE_SHOES: return &defs.shoes;
        case ITEM_TYPE_SHIELD: return &defs.shields;
        case ITEM_TYPE_HELM: return &defs.helms;
        case ITEM_TYPE_GLOVES: return &defs.gloves;
        case ITEM_TYPE_AMMO: return &defs.ammo;
        case ITEM_TYPE_PANTS: return &defs.pants;
        case ITEM_TYPE_SIEGEAMMO: return &defs.siegeammo;
        case ITEM_TYPE_TRAPCOMP: return &defs.trapcomps;
        case ITEM_TYPE_TOOL: return &defs.tools;
        case ITEM_TYPE_FOOD: return &defs.food;
        default: return nullptr;
    }
}


// Uses up an amount in one of two ways and returns true when nothing is left. A single unit
// shrinks by the exact amount; a larger stack loses whole units and keeps its dimension. Both
// numbers are references, so the caller's fields change directly, and removing a used-up item is
// left to the caller.
bool consume_item_dimension(int32_t &stack_size, int32_t &dimension, int32_t amount)
{
    // With a dimension of 150, an amount of 60 leaves 90 and returns false, while 150 leaves 0 and
    // returns true. An amount above what is left makes the dimension negative, which also counts
    // as used up.
    if (stack_size == 1) {
        dimension -= amount;
        return dimension <= 0;
    }
    // An empty stack or a unit without size counts as used up. The dimension test must also stand
    // before the division below, which would otherwise divide by zero.
    if (stack_size < 1 || dimension <= 0) return true;
    // Zero or a negative amount takes nothing; without this test a large negative amount would
    // make the stack grow.
    if (amount < 1) return false;
    // Integer division takes the units that are consumed whole. For 5 units of 150 and an amount
    // of 400, that is 2 units, leaving 3.
    stack_size -= amount / dimension;
    if (stack_size <= 0) return true;
    // A started unit is lost entirely. In the same example 100 remains after the 2 whole units, so
    // a third goes and 2 are left, still at 150 each. An amount of 300 has no remainder and would
    // leave 3.
    if (amount % dimension > 0) {
        --stack_size;
        return stack_size <= 0;
    }
    return false;
}

// Passes the item's own stack size and dimension by reference. The weight flag is cleared first,
// whatever the result, because a weight worked out from the old amount no longer holds.
bool item_liquipowderst::consume_dimension(int32_t amount)
{
    flags &= ~ITEM_FLAG_WEIGHT_VALID;
    return consume_item_dimension(stack_size, dimension, amount);
}

// ---- made items ----

void item_craftedst::split_stack_into(item_actualst &target, int32_t units, bool keep_place)
{
    // The target arrives as an item_actualst, so the cast finds out whether it has these fields. A
    // target of another kind skips the copy but still receives its share of the stack below.
    if (auto *crafted = dynamic_cast<item_craftedst *>(&target)) {
        crafted->mat_type = mat_type;
        crafted->mat_index = mat_index;
        crafted->maker_race = maker_race;
        crafted->quality = quality;
        crafted->skill_rating = skill_rating;
        crafted->maker = maker;
        crafted->masterpiece_event = masterpiece_event;
    }
    // The base layer moves the units, and it runs whether or not the cast succeeded.
    item_actualst::split_stack_into(target, units, keep_place);
}

// The item owns its improvements, which is why a split clones them instead of copying the
// pointers.
item_constructedst::~item_constructedst()
{
    for (itemimprovementst *improvement : improvements) delete improvement;
}

// Middle layer of the split for made items: improvements here, then maker and material in
// item_craftedst, then the stack in item_actualst.
void item_constructedst::split_stack_into(item_actualst &target, int32_t units, bool keep_place)
{
    // Clones are added behind whatever the target already holds; nothing is cleared first. Both
    // parts of the stack end up with the full set of improvements.
    if (auto *made = dynamic_cast<item_constructedst *>(&target))
        for (const itemimprovementst *improvement : improvements) made->improvements.push_back(improvement->clone());
    item_craftedst::split_stack_into(target, units, keep_place);
}

// ---- natural layers ----

item_body_componentst::~item_body_componentst()
{
    // Frees the records made by add_wound and by copy_body_from.
    for (unit_woundst *wound : wounds) delete wound;
}

// Replaces this body's record with the source's. The source must be a different object, since this
// body's wounds are deleted before the source's are read.
void item_body_componentst::copy_body_from(const item_body_componentst &source)
{
    // The cast limits the assignment to the item_body_snapshotst layer, so the stack fields that a
    // split has just set are not overwritten.
    static_cast<item_body_snapshotst &>(*this) = source;
    // The old records must be freed before clear() drops the only pointers to them.
    for (unit_woundst *wound : wounds) delete wound;
    wounds.clear();
    // Each wound is copied into a new record, so either body can be destroyed without touching the
    // other's wounds.
    for (const unit_woundst *wound : source.wounds) wounds.push_back(kinds_copy_wound(*wound));
}

// Runs the opposite way to copy_body_from: this object is the source and other receives. The whole
// body record and all wounds go over, however small count is.
void item_body_componentst::copy_body_to(item_body_componentst &other, int32_t count, bool keep_place)
{
    split_stack_into(other, count, keep_place);
    other.copy_body_from(*this);
}

// The returned pointer lets the caller fill in the wound, but the body keeps ownership, so the
// caller must not delete it.
unit_woundst *item_body_componentst::add_wound()
{
    auto *wound = new unit_woundst();
    // The wound takes the counter's present value, then the counter moves on: at 7 the new wound
    // gets 7 and the next one 8.
    wound->id = next_wound_id++;
    wounds.push_back(wound);
    return wound;
}

// Race and caste are always set. The figure and the unit are looked up separately, so either can
// be null while the other is found.
void item_body_componentst::get_creature_identity(int16_t &race_out, int16_t &caste_out, history_figurest *&figure,
                                                  unitst *&unit) const
{
    race_out = race;
    caste_out = caste;
    // Set to null first, so an id of -1 and an id that is not in the list give the same result.
    figure = nullptr;
    if (hist_figure_id != -1) {
        // The search returns a position in the list, negative when no figure has the id; the
        // lambda tells it which field holds the id.
        const int32_t at = id_vector_search(world.history.figures, hist_figure_id,
                                            [](const history_figurest *f) { return f->global_id; });
        if (at >= 0) figure = world.history.figures[(size_t)at];
    }
    // An id of -1 stands for no unit and skips the lookup.
    unit = unit_id == -1 ? nullptr : get_from_global_id_vector(unit_id, world.units_all);
}

// Takes the last entry of the caste's size list.
int32_t item_critterst::get_base_volume() const
{
    const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
    // Falls back to 1 when the caste is not found or has no sizes; back() on an empty list would
    // be undefined.
    if (!c || c->body_size.empty()) return 1;
    return c->body_size.back();
}

// ---- constructors, names and splitting ----

#define DV_LEAF_BODY(cls, base)                                                         \
    cls::cls(bool loading) : base(loading) {}                                           \
    void cls::get_display_name(std::string &out, uint8_t name_mode) const               \
    {                                                                                   \
        kinds_append_name(*this, out, name_mode);                                        \
    }

// A kind whose own fields copy as a whole with `fields`.
#define DV_LEAF(cls, base, ...)                                                          \
    DV_LEAF_BODY(cls, base)                                                              \
    itemst *cls::split_off(int32_t count, bool keep_place)                               \
    {                                                                                    \
        return kinds_split_part(*this, count, keep_place, [&](cls &part) { __VA_ARGS__; });    \
    }

// Works only where the receiving item is a reference called part; the name on the right is this
// item's own field. It is a plain assignment, so pointers the item owns, such as ingredients and
// genes, need copying by hand. The macro must stay defined until the last kind that uses it.
#define COPY(field) part.field = field
// Each of these lines defines a constructor, get_display_name and split_off for one kind. The
// copies are separated by semicolons because they are pasted as statements into the lambda. A new
// field has to be added to its kind's list, or parts that are split off will lack its value.
DV_LEAF(item_barst, item_actualst, COPY(subtype); COPY(mat_type); COPY(mat_index); COPY(dimension))
DV_LEAF(item_smallgemst, item_actualst, COPY(mat_type); COPY(mat_index); COPY(shape))
DV_LEAF(item_blocksst, item_actualst, COPY(mat_type); COPY(mat_index))
DV_LEAF(item_roughst, item_actualst, COPY(mat_type); COPY(mat_index))
DV_LEAF(item_boulderst, item_actualst, COPY(mat_type); COPY(mat_index))
DV_LEAF(item_woodst, item_actualst, COPY(mat_type); COPY(mat_index))
DV_LEAF(item_branchst, item_actualst, COPY(mat_type); COPY(mat_index))
DV_LEAF(item_rockst, item_actualst, COPY(mat_type); COPY(mat_index); COPY(edge); COPY(rock_flags))
DV_LEAF(item_ballistaarrowheadst, item_actualst, COPY(mat_type); COPY(mat_index); COPY(edge))
DV_LEAF(item_seedsst, item_actualst, COPY(mat_type); COPY(mat_index); COPY(seed_value_a); COPY(seed_value_b))
DV_LEAF(item_plantst, item_actualst, COPY(mat_type); COPY(mat_index); COPY(rot_timer))
DV_LEAF(item_plant_growthst, item_actualst, COPY(subtype); COPY(growth_print); COPY(mat_type); COPY(mat_index);
        COPY(rot_timer))
DV_LEAF(item_meatst, item_actualst, COPY(mat_type); COPY(mat_index); COPY(rot_timer))
DV_LEAF(item_cheesest, item_actualst, COPY(mat_type); COPY(mat_index); COPY(rot_timer))
DV_LEAF(item_remainsst, item_actualst, COPY(race); COPY(caste); COPY(rot_timer))
DV_LEAF(item_fishst, item_actualst, COPY(race); COPY(caste); COPY(rot_timer))
DV_LEAF(item_fish_rawst, item_actualst, COPY(race); COPY(caste); COPY(rot_timer))
DV_LEAF(item_verminst, item_critterst, COPY(race); COPY(caste); COPY(milk_timer); COPY(critter_timer); COPY(name))
DV_LEAF(item_petst, item_critterst, COPY(race); COPY(caste); COPY(milk_timer); COPY(critter_timer); COPY(name);
        COPY(pet_owner); COPY(pet_extra))
DV_LEAF(item_globst, item_actualst, COPY(mat_type); COPY(mat_index); COPY(rot_timer); COPY(glob_flags);
        COPY(dimension))
DV_LEAF(item_threadst, item_actualst, COPY(mat_type); COPY(mat_index); COPY(dye); COPY(dye_masterpiece_event);
        COPY(thick_web); COPY(dimension))
// A body's part takes the stack and then the whole body record.
#define DV_BODY_LEAF(cls)                                                                \
    DV_LEAF_BODY(cls, item_body_componentst)                                             \
    itemst *cls::split_off(int32_t count, bool keep_place)                               \
    {                                                                                    \
        auto *part = new cls(false);                                                     \
        copy_body_to(*part, count, keep_place);                                          \
        return part;                                                                     \
    }
DV_BODY_LEAF(item_corpsest)
DV_BODY_LEAF(item_corpsepiecest)

// Liquids and powders take their flag word and dimension only after the
// stack is split.
#define DV_LIQUID_LEAF(cls, base, ...)                                                   \
    DV_LEAF_BODY(cls, base)                                                              \
    itemst *cls::split_off(int32_t count, bool keep_place)                               \
    {                                                                                    \
        auto *part = static_cast<cls *>(                                                 \
            kinds_split_part(*this, count, keep_place, [&](cls &part) { COPY(mat_type); COPY(mat_index); __VA_ARGS__; })); \
        part->liquid_flags = liquid_flags;                                               \
        part->dimension = dimension;                                                     \
        return part;                                                                     \
    }
DV_LIQUID_LEAF(item_drinkst, item_liquidst, )
DV_LIQUID_LEAF(item_liquid_miscst, item_liquidst, COPY(liquid_flags2))
DV_LIQUID_LEAF(item_powder_miscst, item_powderst, COPY(dye_colors))
#undef DV_LIQUID_LEAF

itemst *item_skin_tannedst::split_off(int32_t count, bool keep_place)
{
    // The lambda's parameter is called part because COPY depends on that name.
    return kinds_split_part(*this, count, keep_place, [&](item_skin_tannedst &part) {
        COPY(mat_type);
        COPY(mat_index);
        COPY(reserved);
        COPY(dye);
        COPY(dye_masterpiece_event);
    });
}

// FOOD: ingredients copy as new records whose extra value stays -1.
DV_LEAF_BODY(item_foodst, item_craftedst)
itemst *item_foodst::split_off(int32_t count, bool keep_place)
{
    return kinds_split_part(*this, count, keep_place, [&](item_foodst &part) {
        // Both foods refer to the same definition, which neither of them deletes.
        COPY(food_def);
        COPY(food_value_a);
        COPY(food_value_b);
        COPY(rot_timer);
        for (const item_food_ingredientst *ingredient : ingredients) {
            // Copying the record rather than the pointer keeps the two foods' ingredients apart,
            // since each food deletes its own. The copy constructor also brings over
            // ingredient_extra, so it has to be reset afterwards.
            auto *copy = new item_food_ingredientst(*ingredient);
            copy->ingredient_extra = -1;
            part.ingredients.push_back(copy);
        }
    });
}
// Matches the new records made for each part in split_off.
item_foodst::~item_foodst()
{
    for (item_food_ingredientst *ingredient : ingredients) delete ingredient;
}
// Gives -1 when no definition is set, so callers need not test food_def themselves.
int16_t item_foodst::get_subtype() const { return food_def ? food_def->id : -1; }
// Any number picks some definition as long as the food list is not empty: one out of range falls
// back to the first.
void item_foodst::set_subtype(int16_t value) { kinds_pick_subtype(food_def, ITEM_TYPE_FOOD, value); }

// EGG: each egg owns its gene records.
DV_LEAF_BODY(item_eggst, item_actualst)
itemst *item_eggst::split_off(int32_t count, bool keep_place)
{
    return kinds_split_part(*this, count, keep_place, [&](item_eggst &part) {
        COPY(race);
        COPY(caste);
        COPY(rot_timer);
        COPY(egg_mat_types);
        COPY(egg_mat_indices);
        COPY(egg_flags);
        COPY(egg_value_a);
        // Built-in arrays cannot be assigned, so COPY would not compile here. Source and target
        // are the same class, so the lengths match.
        std::copy(std::begin(parent_values), std::end(parent_values), part.parent_values);
        // The part gets its own vector because the destructor deletes it. A null pointer is
        // skipped, as there is nothing to dereference.
        if (genes_a) part.genes_a = new std::vector<uint8_t>(*genes_a);
        COPY(caste_a);
        COPY(figure_a);
        if (genes_b) part.genes_b = new std::vector<uint8_t>(*genes_b);
        COPY(caste_b);
        COPY(figure_b);
        std::copy(std::begin(egg_values), std::end(egg_values), part.egg_values);
        COPY(hatchling_origin);
        COPY(mother_id);
        COPY(egg_size);
    });
}
// Looks up the material a creature's item form is made of. Both outputs are written in every case,
// so callers can pass uninitialised variables.
void creature_item_form_material(int16_t race, int16_t caste, int16_t &mat_type, int32_t &mat_index)
{
    // A caste of -1 is looked up as caste 0. If the lookup still finds nothing, both outputs
    // become 0.
    const caste_rawst *c = world.raws.creatures.get_caste(race, caste == -1 ? 0 : caste);
    mat_type = c ? c->itemcorpse_material : 0;
    mat_index = c ? c->itemcorpse_matgloss : 0;
}

// The egg's own material lists come first, with the creature's item material as the fallback.
int16_t item_eggst::get_actual_mat_type() const
{
    // Tests both lists although only one is read. The index getter makes the same test, so type
    // and index come from the same source: with one type listed but no index, both fall back to
    // the creature.
    if (!egg_mat_types.empty() && !egg_mat_indices.empty()) return egg_mat_types[0];
    int16_t t;
    int32_t i;
    creature_item_form_material(race, caste, t, i);
    return t;
}

int32_t item_eggst::get_actual_mat_index() const
{
    // Must stay the same test as in get_actual_mat_type, or a type from one source could be paired
    // with an index from the other.
    if (!egg_mat_types.empty() && !egg_mat_indices.empty()) return egg_mat_indices[0];
    int16_t t;
    int32_t i;
    creature_item_form_material(race, caste, t, i);
    return i;
}

// Either pointer may be null, and deleting null does nothing.
item_eggst::~item_eggst()
{
    delete genes_a;
    delete genes_b;
}

// Made kinds.
DV_LEAF(item_doorst, item_constructedst, )
DV_LEAF(item_floodgatest, item_constructedst, )
DV_LEAF(item_bedst, item_constructedst, )
DV_LEAF(item_chairst, item_constructedst, )
DV_LEAF(item_chainst, item_constructedst, )
DV_LEAF(item_flaskst, item_constructedst, )
DV_LEAF(item_gobletst, item_constructedst, )
DV_LEAF(item_windowst, item_constructedst, )
DV_LEAF(item_cagest, item_constructedst, )
DV_LEAF(item_bucketst, item_constructedst, )
DV_LEAF(item_animaltrapst, item_constructedst, )
DV_LEAF(item_tablest, item_constructedst, )
DV_LEAF(item_coffinst, item_constructedst, )
DV_LEAF(item_armorstandst, item_constructedst, )
DV_LEAF(item_weaponrackst, item_constructedst, )
DV_LEAF(item_amuletst, item_constructedst, )
DV_LEAF(item_scepterst, item_constructedst, )
DV_LEAF(item_crownst, item_constructedst, )
DV_LEAF(item_ringst, item_constructedst, )
DV_LEAF(item_earringst, item_constructedst, )
DV_LEAF(item_braceletst, item_constructedst, )
DV_LEAF(item_anvilst, item_constructedst, )
DV_LEAF(item_backpackst, item_constructedst, )
DV_LEAF(item_quiverst, item_constructedst, )
DV_LEAF(item_catapultpartsst, item_constructedst, )
DV_LEAF(item_ballistapartsst, item_constructedst, )
DV_LEAF(item_trappartsst, item_constructedst, )
DV_LEAF(item_pipe_sectionst, item_constructedst, )
DV_LEAF(item_hatch_coverst, item_constructedst, )
DV_LEAF(item_gratest, item_constructedst, )
DV_LEAF(item_quernst, item_constructedst, )
DV_LEAF(item_millstonest, item_constructedst, )
DV_LEAF(item_splintst, item_constructedst, )
DV_LEAF(item_crutchst, item_constructedst, )
DV_LEAF(item_traction_benchst, item_constructedst, )
DV_LEAF(item_bolt_thrower_partsst, item_constructedst, )
DV_LEAF(item_boxst, item_constructedst, )
DV_LEAF(item_bagst, item_constructedst, )
DV_LEAF(item_cabinetst, item_constructedst, )
DV_LEAF(item_instrumentst, item_constructedst, COPY(subtype_def))
DV_LEAF(item_toyst, item_constructedst, COPY(subtype_def))
DV_LEAF(item_armorst, item_constructedst, COPY(subtype_def))
DV_LEAF(item_shoesst, item_constructedst, COPY(subtype_def))
DV_LEAF(item_helmst, item_constructedst, COPY(subtype_def))
DV_LEAF(item_pantsst, item_constructedst, COPY(subtype_def))
DV_LEAF(item_shieldst, item_constructedst, COPY(subtype_def))
DV_LEAF(item_glovesst, item_constructedst, COPY(subtype_def); COPY(handedness))
DV_LEAF(item_weaponst, item_constructedst, COPY(subtype_def); COPY(edge))
DV_LEAF(item_ammost, item_constructedst, COPY(subtype_def); COPY(edge))
DV_LEAF(item_trapcompst, item_constructedst, COPY(subtype_def); COPY(edge))
DV_LEAF(item_siegeammost, item_constructedst, COPY(subtype_def); COPY(edge))
// A part split off a cart is no cart: its vehicle stays -1.
DV_LEAF(item_toolst, item_constructedst, COPY(subtype_def); COPY(edge); COPY(stockpile); COPY(shape); COPY(up_face))
DV_LEAF(item_binst, item_constructedst, COPY(stockpile))
DV_LEAF(item_barrelst, item_constructedst, COPY(stockpile))
DV_LEAF(item_gemst, item_constructedst, COPY(shape))
DV_LEAF(item_clothst, item_constructedst, COPY(dimension))
DV_LEAF(item_sheetst, item_constructedst, COPY(dimension); COPY(sheet_flags))
DV_LEAF(item_coinst, item_constructedst, COPY(coin_batch))
DV_LEAF(item_totemst, item_constructedst, COPY(totem_race); COPY(totem_caste); COPY(totem_part))
// A statue's subjects come from its image when it is made, not from a split.
DV_LEAF(item_statuest, item_constructedst, COPY(image))
DV_LEAF(item_figurinest, item_constructedst, COPY(image))
DV_LEAF(item_slabst, item_constructedst, COPY(slab_text); COPY(slab_target); COPY(engraving_type))
DV_LEAF(item_bookst, item_constructedst, COPY(title))
DV_LEAF(item_orthopedic_castst, item_constructedst, COPY(cast_word_a); COPY(cast_word_b))
#undef COPY
#undef DV_LEAF
#undef DV_LEAF_BODY

// ---- subtype definitions ----

#define DV_SUBTYPE_ACCESSORS(cls, TOKEN)                                                  \
    int16_t cls::get_subtype() const { return subtype_def ? subtype_def->id : -1; }       \
    void cls::set_subtype(int16_t value) { kinds_pick_subtype(subtype_def, ITEM_TYPE_##TOKEN, value); }
DV_SUBTYPE_ACCESSORS(item_instrumentst, INSTRUMENT)
DV_SUBTYPE_ACCESSORS(item_toyst, TOY)
DV_SUBTYPE_ACCESSORS(item_armorst, ARMOR)
DV_SUBTYPE_ACCESSORS(item_shoesst, SHOES)
DV_SUBTYPE_ACCESSORS(item_helmst, HELM)
DV_SUBTYPE_ACCESSORS(item_pantsst, PANTS)
DV_SUBTYPE_ACCESSORS(item_shieldst, SHIELD)
DV_SUBTYPE_ACCESSORS(item_glovesst, GLOVES)
DV_SUBTYPE_ACCESSORS(item_weaponst, WEAPON)
DV_SUBTYPE_ACCESSORS(item_ammost, AMMO)
DV_SUBTYPE_ACCESSORS(item_trapcompst, TRAPCOMP)
DV_SUBTYPE_ACCESSORS(item_siegeammost, SIEGEAMMO)
DV_SUBTYPE_ACCESSORS(item_toolst, TOOL)
#undef DV_SUBTYPE_ACCESSORS

int32_t item_weaponst::get_base_volume() const { return subtype_def ? subtype_def->get_size() : 600; }
// Without a definition the volume is 600, the same figure that weapons, trap components and tools
// fall back to.
int32_t item_ammost::get_base_volume() const { return subtype_def ? subtype_def->get_size() : 600; }
int32_t item_trapcompst::get_base_volume() const { return subtype_def ? subtype_def->get_size() : 600; }
int32_t item_toolst::get_base_volume() const { return subtype_def ? subtype_def->get_size() : 600; }

namespace {

// The definition's armour level, one more on an inorganic item whose helm,
// shoes or trousers definition asks for metal armour levels.
template <class Def>
int16_t kinds_armor_level(const itemdefst *def, int16_t mat_type, bool metal_levels)
{
    // The cast gives null both for an absent definition and for one of a different kind, and
    // either way the level is 0.
    const auto *wearable = dynamic_cast<const Def *>(def);
    if (!wearable) return 0;
    int16_t level = wearable->armorlevel;
    // The requires test is settled at compile time, so the flag check is left out for definition
    // types that have no flags member and would not compile with it. At run time, a definition
    // with armorlevel 1 and the flag set gives 2 for mat_type 0, but stays at 1 for any other
    // material or when metal_levels is false.
    if constexpr (requires { wearable->flags; })
        if (metal_levels && mat_type == 0 && wearable->flags.is_set(ITEMDEF_ARMOR_FLAG_METAL_ARMOR_LEVELS)) ++level;
    return level;
}

}  // namespace

// Body armour, gloves and shields pass false, so their material does not change the level.
int16_t item_armorst::get_armor_level() const { return kinds_armor_level<itemdef_armorst>(subtype_def, mat_type, false); }
int16_t item_glovesst::get_armor_level() const { return kinds_armor_level<itemdef_glovesst>(subtype_def, mat_type, false); }
int16_t item_shieldst::get_armor_level() const { return kinds_armor_level<itemdef_shieldst>(subtype_def, mat_type, false); }
// Helms, shoes and trousers pass true, which lets the definition's flag add the extra level.
int16_t item_helmst::get_armor_level() const { return kinds_armor_level<itemdef_helmst>(subtype_def, mat_type, true); }
int16_t item_shoesst::get_armor_level() const { return kinds_armor_level<itemdef_shoesst>(subtype_def, mat_type, true); }
int16_t item_pantsst::get_armor_level() const { return kinds_armor_level<itemdef_pantsst>(subtype_def, mat_type, true); }

// Weapons are judged by their definition's melee skill, trap components by a flag. Each branch
// returns at once, so a weapon that fails its test is not tried as a trap component. An item
// without a fitting definition is no spike.
bool item_is_spike(const itemst &item)
{
    if (const auto *weapon = dynamic_cast<const item_weaponst *>(&item)) {
        const auto *def = dynamic_cast<const itemdef_weaponst *>(weapon->subtype_def);
        return def && def->melee_skill == 42;
    }
    if (const auto *trap = dynamic_cast<const item_trapcompst *>(&item)) {
        const auto *def = dynamic_cast<const itemdef_trapcompst *>(trap->subtype_def);
        return def && def->trapcomp_flags.is_set(ITEMDEF_TRAPCOMP_FLAG_IS_SPIKE);
    }
    return false;
}

bool item_is_building_instrument(const itemst &item)
{
    const auto *instrument = dynamic_cast<const item_instrumentst *>(&item);
    // Carries a null on when the item is not an instrument, so the single test below covers a
    // wrong item, an absent definition and a cleared flag.
    const auto *def = instrument ? dynamic_cast<const itemdef_instrumentst *>(instrument->subtype_def) : nullptr;
    return def && def->flags.is_set(ITEMDEF_INSTRUMENT_FLAG_PLACED_AS_BUILDING);
}

// The binary search relies on the definition's tool_use list being in ascending order; in an
// unsorted list it can miss a use that is there. A tool without a definition has no uses.
bool item_toolst::has_tool_use(int16_t use) const
{
    const auto *def = dynamic_cast<const itemdef_toolst *>(subtype_def);
    return def && std::binary_search(def->tool_use.begin(), def->tool_use.end(), use);
}

// Food storage is ruled out first, then furniture. A tool without a definition fails both tests
// and therefore counts as storable.
bool item_toolst::is_storable_good() const
{
    if (has_tool_use(ITEM_TOOL_USE_FOOD_STORAGE)) return false;
    const auto *def = dynamic_cast<const itemdef_toolst *>(subtype_def);
    return !(def && def->flags.is_set(ITEMDEF_TOOL_FLAG_FURNITURE));
}

// ---- building an item of any type ----

itemst *new_item_of_type(int16_t type, bool loading)
{
    // Each case passes loading on to the constructor, whereas the parts made by splitting always
    // pass false. The new item is returned as a raw pointer for the caller to keep or delete.
    switch (type) {
        case ITEM_TYPE_BAR: return new item_barst(loading);
        case ITEM_TYPE_SMALLGEM: return new item_smallgemst(loading);
        case ITEM_TYPE_BLOCKS: return new item_blocksst(loading);
        case ITEM_TYPE_ROUGH: return new item_roughst(loading);
        case ITEM_TYPE_BOULDER: return new item_boulderst(loading);
        case ITEM_TYPE_WOOD: return new item_woodst(loading);
        case ITEM_TYPE_DOOR: return new item_doorst(loading);
        case ITEM_TYPE_FLOODGATE: return new item_floodgatest(loading);
        case ITEM_TYPE_BED: return new item_bedst(loading);
        case ITEM_TYPE_CHAIR: return new item_chairst(loading);
        case ITEM_TYPE_CHAIN: return new item_chainst(loading);
        case ITEM_TYPE_FLASK: return new item_flaskst(loading);
        case ITEM_TYPE_GOBLET: return new item_gobletst(loading);
        case ITEM_TYPE_INSTRUMENT: return new item_instrumentst(loading);
        case ITEM_TYPE_TOY: return new item_toyst(loading);
        case ITEM_TYPE_WINDOW: return new item_windowst(loading);
        case ITEM_TYPE_CAGE: return new item_cagest(loading);
        case ITEM_TYPE_BARREL: return new item_barrelst(loading);
        case ITEM_TYPE_BUCKET: return new item_bucketst(loading);
        case ITEM_TYPE_ANIMALTRAP: return new item_animaltrapst(loading);
        case ITEM_TYPE_TABLE: return new item_tablest(loading);
        case ITEM_TYPE_COFFIN: return new item_coffinst(loading);
        case ITEM_TYPE_STATUE: return new item_statuest(loading);
        case ITEM_TYPE_CORPSE: return new item_corpsest(loading);
        case ITEM_TYPE_WEAPON: return new item_weaponst(loading);
        case ITEM_TYPE_ARMOR: return new item_armorst(loading);
        case ITEM_TYPE_SHOES: return new item_shoesst(loading);
        case ITEM_TYPE_SHIELD: return new item_shieldst(loading);
        case ITEM_TYPE_HELM: return new item_helmst(loading);
        case ITEM_TYPE_GLOVES: return new item_glovesst(loading);
        case ITEM_TYPE_BOX: return new item_boxst(loading);
        case ITEM_TYPE_BAG: return new item_bagst(loading);
        case ITEM_TYPE_BIN: return new item_binst(loading);
        case ITEM_TYPE_ARMORSTAND: return new item_armorstandst(loading);
        case ITEM_TYPE_WEAPONRACK: return new item_weaponrackst(loading);
        case ITEM_TYPE_CABINET: return new item_cabinetst(loading);
        case ITEM_TYPE_AMULET: return new item_amuletst(loading);
        case ITEM_TYPE_SCEPTER: return new item_scepterst(loading);
        case ITEM_TYPE_AMMO: return new item_ammost(loading);
        case ITEM_TYPE_CROWN: return new item_crownst(loading);
        case ITEM_TYPE_RING: return new item_ringst(loading);
        case ITEM_TYPE_EARRING: return new item_earringst(loading);
        case ITEM_TYPE_BRACELET: return new item_braceletst(loading);
        case ITEM_TYPE_GEM: return new item_gemst(loading);
        case ITEM_TYPE_ANVIL: return new item_anvilst(loading);
        case ITEM_TYPE_CORPSEPIECE: return new item_corpsepiecest(loading);
        case ITEM_TYPE_REMAINS: return new item_remainsst(loading);
        case ITEM_TYPE_MEAT: return new item_meatst(loading);
        case ITEM_TYPE_FISH: return new item_fishst(loading);
        case ITEM_TYPE_FISH_RAW: return new item_fish_rawst(loading);
        case ITEM_TYPE_VERMIN: return new item_verminst(loading);
        case ITEM_TYPE_PET: return new item_petst(loading);
        case ITEM_TYPE_SEEDS: return new item_seedsst(loading);
        case ITEM_TYPE_PLANT: return new item_plantst(loading);
        case ITEM_TYPE_SKIN_TANNED: return new item_skin_tannedst(loading);
        case ITEM_TYPE_PLANT_GROWTH: return new item_plant_growthst(loading);
        case ITEM_TYPE_THREAD: return new item_threadst(loading);
        case ITEM_TYPE_CLOTH: return new item_clothst(loading);
        case ITEM_TYPE_TOTEM: return new item_totemst(loading);
        case ITEM_TYPE_PANTS: return new item_pantsst(loading);
        case ITEM_TYPE_BACKPACK: return new item_backpackst(loading);
        case ITEM_TYPE_QUIVER: return new item_quiverst(loading);
        case ITEM_TYPE_CATAPULTPARTS: return new item_catapultpartsst(loading);
        case ITEM_TYPE_BALLISTAPARTS: return new item_ballistapartsst(loading);
        case ITEM_TYPE_SIEGEAMMO: return new item_siegeammost(loading);
        case ITEM_TYPE_BALLISTAARROWHEAD: return new item_ballistaarrowheadst(loading);
        case ITEM_TYPE_TRAPPARTS: return new item_trappartsst(loading);
        case ITEM_TYPE_TRAPCOMP: return new item_trapcompst(loading);
        case ITEM_TYPE_DRINK: return new item_drinkst(loading);
        case ITEM_TYPE_POWDER_MISC: return new item_powder_miscst(loading);
        case ITEM_TYPE_CHEESE: return new item_cheesest(loading);
        case ITEM_TYPE_FOOD: return new item_foodst(loading);
        case ITEM_TYPE_LIQUID_MISC: return new item_liquid_miscst(loading);
        case ITEM_TYPE_COIN: return new item_coinst(loading);
        case ITEM_TYPE_GLOB: return new item_globst(loading);
        case ITEM_TYPE_ROCK: return new item_rockst(loading);
        case ITEM_TYPE_PIPE_SECTION: return new item_pipe_sectionst(loading);
        case ITEM_TYPE_HATCH_COVER: return new item_hatch_coverst(loading);
        case ITEM_TYPE_GRATE: return new item_gratest(loading);
        case ITEM_TYPE_QUERN: return new item_quernst(loading);
        case ITEM_TYPE_MILLSTONE: return new item_millstonest(loading);
        case ITEM_TYPE_SPLINT: return new item_splintst(loading);
        case ITEM_TYPE_CRUTCH: return new item_crutchst(loading);
        case ITEM_TYPE_TRACTION_BENCH: return new item_traction_benchst(loading);
        case ITEM_TYPE_ORTHOPEDIC_CAST: return new item_orthopedic_castst(loading);
        case ITEM_TYPE_TOOL: return new item_toolst(loading);
        case ITEM_TYPE_SLAB: return new item_slabst(loading);
        case ITEM_TYPE_EGG: return new item_eggst(loading);
        case ITEM_TYPE_BOOK: return new item_bookst(loading);
        case ITEM_TYPE_SHEET: return new item_sheetst(loading);
        case ITEM_TYPE_BRANCH: return new item_branchst(loading);
        case ITEM_TYPE_BOLT_THROWER_PARTS: return new item_bolt_thrower_partsst(loading);
        // Figurines have no case of their own and are built here, as is any number not listed
        // above, so the result is never null. A new item type without a case would come out as a
        // figurine.
        default: return new item_figurinest(loading);
    }
}
