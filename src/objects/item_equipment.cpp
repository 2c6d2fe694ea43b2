// Equipment fit: the volume of worn armour sized to its maker's race, how
// much of a strike a piece covers on its wearer, whether it bends rather than
// breaks, and the score by which the best of several pieces is chosen.

#include <algorithm>
#include <iterator>
#include <vector>

#include "defs/creature_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/itemdef_flags.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "defs/item/itemdef_weapon.h"
#include "keepstead/plotinfo_records.h"
#include "objects/equipment_request.h"
#include "world/material_properties.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Bounds an armour step to 0 through 3 before it picks an entry of a caste's size table or scales
// a fallback size: a definition's 5 counts as 3 and a -1 as 0. The scores further down use the raw
// steps instead.
int32_t step_of(int16_t value) { return std::clamp<int32_t>(value, 0, 3); }

// The steps and armour properties of a piece from its definition.
struct fitst {
    int16_t type = -1;
    int16_t ub = 0, lb = 0, up = 0;  // unclamped
    int32_t blockchance = 0;
    // Points into the definition rather than holding a copy. It stays null for a shield and for a
    // piece without a recognised definition, so it must be tested before use.
    const armor_properties *props = nullptr;
};

// The type comes from the item and the rest from the definition. A null definition fails each cast
// in turn, which leaves the steps at 0 and the properties null; the size functions can still work
// from the type alone.
fitst fit_of(const itemst &item, const itemdefst *def)
{
    fitst f;
    f.type = item.get_type();
    if (const auto *a = dynamic_cast<const itemdef_armorst *>(def)) {
        f.ub = a->ubstep;
        f.lb = a->lbstep;
        f.props = &a->props;
    } else if (const auto *p = dynamic_cast<const itemdef_pantsst *>(def)) {
        f.lb = p->lbstep;
        f.props = &p->props;
    } else if (const auto *h = dynamic_cast<const itemdef_handwearst *>(def)) {
        f.up = h->upstep;
        f.props = &h->props;
    } else if (const auto *m = dynamic_cast<const itemdef_helmst *>(def)) {
        f.props = &m->props;
    } else if (const auto *s = dynamic_cast<const itemdef_shieldst *>(def)) {
        f.up = s->upstep;
        f.blockchance = s->blockchance;
    }
    return f;
}

// The size a caste gives the region the piece covers; 0 when it has no table.
int32_t caste_size(const caste_rawst &caste, const fitst &f)
{
    const caste_equipment_sizesst &t = caste.equipment_sizes;
    switch (f.type) {
    case ITEM_TYPE_ARMOR: return t.body_armor[step_of(f.ub)][step_of(f.lb)];
    case ITEM_TYPE_PANTS: return t.legwear[step_of(f.lb)];
    case ITEM_TYPE_HELM: return t.helm;
    case ITEM_TYPE_GLOVES: return t.gloves[step_of(f.up)];
    case ITEM_TYPE_SHOES: return t.shoes[step_of(f.up)];
    case ITEM_TYPE_SHIELD: return t.shield[step_of(f.up)];
    default: return 0;
    }
}

// Stands in when the maker's race yields no size. Each step adds a quarter of the first figure:
// body armour with an upper step of 1 and a lower step of 2 gets 1262 * 7 / 4 = 2208.
int32_t fallback_size(const fitst &f)
{
    // Multiplying before dividing keeps the quarters: 151 at step 1 gives 755 / 4 = 188.
    auto row = [](int32_t first, int32_t step) { return first * (4 + step) / 4; };
    switch (f.type) {
    case ITEM_TYPE_ARMOR: return row(1262, step_of(f.ub) + step_of(f.lb));
    case ITEM_TYPE_PANTS: return row(1262, step_of(f.lb));
    case ITEM_TYPE_HELM: return 378;
    case ITEM_TYPE_GLOVES: return row(100, step_of(f.up));
    case ITEM_TYPE_SHOES: return row(151, step_of(f.up));
    case ITEM_TYPE_SHIELD: return row(100, step_of(f.up));
    default: return 600;
    }
}

// The region size of the race's first caste (or the given caste), -1 when
// there is none. A table not derived yet counts as missing.
int32_t region_size(int16_t race, int16_t caste_index, const fitst &f, bool first_caste)
{
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    const caste_rawst *caste = nullptr;
    if (creature && !creature->caste.empty())
        caste = first_caste ? creature->caste[0] : world.raws.creatures.get_caste(race, caste_index);
    // A missing creature, a missing caste and an empty table entry all end as -1, so the callers
    // need only test for a negative size.
    const int32_t size = caste ? caste_size(*caste, f) : 0;
    return size > 0 ? size : -1;
}

// Volume follows the race the piece was made for, not whoever wears it: the region size of that
// race's first caste, or the fallback size, cut down by the coverage and layer size percentages.
int32_t worn_volume(const itemst &item, const itemdefst *def, int16_t maker_race)
{
    const fitst f = fit_of(item, def);
    int32_t v = region_size(maker_race, 0, f, true);
    if (v < 0) v = fallback_size(f);
    // A shield keeps its full region size, as it has no coverage or layer to scale by.
    if (f.type == ITEM_TYPE_SHIELD) return std::max(v, 1);
    if (f.props) {
        // The two percentages are applied one after the other and each division drops its
        // remainder: 378 at coverage 50 gives 189, and a layer size of 25 then gives 47.
        v = v * f.props->coverage / 100;
        v = v * f.props->layer_size / 100;
    }
    // Low percentages can round down to 0, so the volume is held at 1 or more.
    return std::max(v, 1);
}

// Limits a contact area to the size of the covered region on the given race and caste. Unlike the
// volume, this looks up the exact caste and not the first one.
int32_t worn_clamp(const itemst &item, const itemdefst *def, int16_t race, int16_t caste, int32_t area)
{
    const fitst f = fit_of(item, def);
    int32_t cap = region_size(race, caste, f, false);
    // Without a size the cap is a flat 1000, not the fallback size used for volumes: an area of
    // 1500 becomes 1000. The result is at least 1 even for an area of 0.
    if (cap < 0) cap = 1000;
    return std::max(1, std::min(area, cap));
}

bool thread_material(const materialst *m)
{
    return m && (m->flags.is_set(MATERIAL_FLAG_THREAD_PLANT) || m->flags.is_set(MATERIAL_FLAG_SILK) ||
                 m->flags.is_set(MATERIAL_FLAG_YARN));
}

// Chain marked for all materials is enough by itself, even when the material does not decode. The
// metal chain mark also needs a metal, and the woven mark a plant, silk or yarn thread material.
bool structural(const itemst &item, const itemdefst *def)
{
    const fitst f = fit_of(item, def);
    if (!f.props || f.type == ITEM_TYPE_SHIELD) return false;
    const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
    const flagarrayst &p = f.props->flags;
    return p.is_set(ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_CHAIN_ALL) ||
           (p.is_set(ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_CHAIN_METAL) && m &&
            m->flags.is_set(MATERIAL_FLAG_IS_METAL)) ||
           (p.is_set(ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_WOVEN_THREAD) && thread_material(m));
}

// The narrower question: a piece that passes here also passes structural(), while one that bends
// only because it is chain does not pass here.
bool woven(const itemst &item, const itemdefst *def)
{
    const fitst f = fit_of(item, def);
    if (!f.props || f.type == ITEM_TYPE_SHIELD) return false;
    return f.props->flags.is_set(ARMOR_PROPERTY_FLAG_STRUCTURAL_ELASTICITY_WOVEN_THREAD) &&
           thread_material(decode_material(world, item.get_mat_type(), item.get_mat_index()));
}

// The material's share of a score: one point per full 1000 of impact yield, plus 1. A yield of
// 250000 gives 251; a material that does not decode gives 1.
int32_t impact_term(const itemst &item)
{
    const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
    return m ? m->yield[STRAIN_TYPE_IMPACT] / 1000 + 1 : 1;
}

// The tenfold-value mark adds 100000; wear takes its share.
int32_t by_wear(int64_t score, const itemst &item)
{
    // Added before the wear cuts, so wear eats into the bonus as well: a score of 400 at wear 2
    // becomes 100400 / 2 = 50200.
    if (item.flags & ITEM_FLAG_MOOD_ARTIFACT) score += 100000;
    switch (item.get_wear()) {
    case 0: break;
    case 1: score = score * 3 / 4; break;
    case 2: score /= 2; break;
    case 3: score /= 10; break;
    // A wear value outside 0 to 3 wipes out the score, bonus included.
    default: return 0;
    }
    return (int32_t)std::clamp<int64_t>(score, INT32_MIN, INT32_MAX);
}

// A quality level and a step are worth 100 points each, with steps taken unclamped. Armour with
// both steps at 1, quality 3 and an impact term of 251 scores 251 + 500 = 751, and 563 at wear 1.
int32_t worn_score(const itemst &item, const itemdefst *def)
{
    const fitst f = fit_of(item, def);
    const int64_t m = impact_term(item), q = item.get_quality();
    int64_t score = 0;
    switch (f.type) {
    case ITEM_TYPE_ARMOR: score = m + 100 * (f.ub + f.lb + q); break;
    case ITEM_TYPE_PANTS: score = m + 100 * (f.lb + q); break;
    case ITEM_TYPE_GLOVES:
    case ITEM_TYPE_SHOES: score = m + 100 * (f.up + q); break;
    case ITEM_TYPE_HELM: score = m + 100 * q; break;
    // Five points per unit of block chance, so a chance of 20 weighs as much as one quality level.
    case ITEM_TYPE_SHIELD: score = m + 5 * (int64_t)f.blockchance + 100 * (f.up + q); break;
    default: break;
    }
    return by_wear(score, item);
}

}  // namespace

// The general rule ignores race and caste and caps the area at the stack's volume, with no lower
// bound of 1. The worn kinds below define their own rule.
int32_t itemst::clamp_contact_area(int16_t race, int16_t caste, int32_t area) const
{
    return std::min(area, get_item_stack_volume(*this));
}

// Gives a worn class its five fit methods by handing its own definition to the helpers above. The
// class must have subtype_def and maker_race members; maker_race goes only into the volume, while
// the contact area uses the race and caste passed in.
#define DV_WORN_FIT_BODY(cls)                                                                     \
    int32_t cls::get_base_volume() const { return worn_volume(*this, subtype_def, maker_race); } \
    int32_t cls::clamp_contact_area(int16_t race, int16_t caste, int32_t area) const             \
    {                                                                                             \
        return worn_clamp(*this, subtype_def, race, caste, area);                                \
    }                                                                                             \
    bool cls::has_structural_elasticity() const { return structural(*this, subtype_def); }       \
    bool cls::has_woven_elasticity() const { return woven(*this, subtype_def); }                 \
    int32_t cls::get_equipment_score() const { return worn_score(*this, subtype_def); }
// The shield class takes the same bodies, though both elasticity answers come out false for it.
DV_WORN_FIT_BODY(item_armorst)
DV_WORN_FIT_BODY(item_shoesst)
DV_WORN_FIT_BODY(item_helmst)
DV_WORN_FIT_BODY(item_pantsst)
DV_WORN_FIT_BODY(item_shieldst)
DV_WORN_FIT_BODY(item_glovesst)
#undef DV_WORN_FIT_BODY

int32_t item_weaponst::get_equipment_score() const
{
    // The cached weight refreshes itself when stale.
    const int64_t weight = const_cast<item_weaponst *>(this)->get_total_weight();
    // Weight 40, impact term 251, edge 10000 and quality 2 give 40 + 251 + 100 + 200 = 591 before
    // wear. The sum is 64 bits wide, and by_wear() brings it back into 32-bit range.
    return by_wear(weight + impact_term(*this) + edge / 100 + 100 * (int64_t)quality, *this);
}

// match_equipment_spec() turns ammunition and trap components away by type before it asks for a
// score.
int32_t item_ammost::get_equipment_score() const { return 0; }
int32_t item_trapcompst::get_equipment_score() const { return 0; }

namespace {

// Whether the material passes an equipment or ammunition material class;
// classes that name no material flag pass anything, a tested class fails on
// a material that does not decode.
bool material_class_passes(int16_t mat_class, int16_t mat_type, int32_t mat_index)
{
    // Room for up to three flags, of which one match is enough; -1 marks an unused slot.
    int32_t flags[3] = {-1, -1, -1};
    switch (mat_class) {
        case 1: flags[0] = MATERIAL_FLAG_LEATHER; break;
        case 2:
            flags[0] = MATERIAL_FLAG_THREAD_PLANT;
            flags[1] = MATERIAL_FLAG_SILK;
            flags[2] = MATERIAL_FLAG_YARN;
            break;
        case 3: flags[0] = MATERIAL_FLAG_WOOD; break;
        case 5: flags[0] = MATERIAL_FLAG_IS_STONE; break;
        case 14:
        case 16: flags[0] = MATERIAL_FLAG_IS_METAL; break;
        case 17: flags[0] = MATERIAL_FLAG_IS_GEM; break;
        case 18: flags[0] = MATERIAL_FLAG_BONE; break;
        case 19: flags[0] = MATERIAL_FLAG_SHELL; break;
        case 20: flags[0] = MATERIAL_FLAG_PEARL; break;
        case 21: flags[0] = MATERIAL_FLAG_TOOTH; break;
        case 22: flags[0] = MATERIAL_FLAG_HORN; break;
        // Classes 27 to 29 each accept just one of the three thread flags that class 2 accepts
        // together.
        case 27: flags[0] = MATERIAL_FLAG_THREAD_PLANT; break;
        case 28: flags[0] = MATERIAL_FLAG_SILK; break;
        case 29: flags[0] = MATERIAL_FLAG_YARN; break;
        default: return true;
    }
    // Decoding waits until the class is known to name a flag, so an untested class passes even a
    // material that does not decode.
    const materialst *m = decode_material(world, mat_type, mat_index);
    if (!m) return false;
    return std::any_of(std::begin(flags), std::end(flags),
                       [m](int32_t flag) { return flag != -1 && m->flags.is_set(flag); });
}

}  // namespace

// A -1 in the filter leaves that field open, and the remaining conditions must all hold. The
// material class is checked in addition to an exact material, not in place of it.
bool itemst::matches_ammo_spec(const ammunition_specst &filter) const
{
    if (get_type() != ITEM_TYPE_AMMO) return false;
    if (filter.item_type != -1 && filter.item_type != ITEM_TYPE_AMMO) return false;
    if (filter.item_subtype != -1 && filter.item_subtype != get_subtype()) return false;
    if (filter.mat_type != -1 && filter.mat_type != get_mat_type()) return false;
    if (filter.mat_index != -1 && filter.mat_index != get_mat_index()) return false;
    return material_class_passes(filter.mat_class, get_mat_type(), get_mat_index());
}

namespace {

// Whether the class names a material flag at all (the others pass anything).
bool equipment_material_class_tested(int16_t mat_class)
{
    // This list must stay in step with the cases of material_class_passes(). A class added only
    // there would be enforced by an exact match but ignored by a loose one.
    switch (mat_class) {
        case 1: case 2: case 3: case 5: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 22:
        case 27: case 28: case 29: return true;
        default: return false;
    }
}

constexpr int16_t EQUIPMENT_SKILL_MINING = 0;

// A uniform's weapon-use word: 0 for a weapon of the wrong use, else the
// value, doubled and raised when the weapon trains the skill asked for.
int32_t equipment_apply_weapon_use(const itemst &item, const equipment_specst &wanted, int32_t value, int16_t any_skill,
                         int16_t melee_skill, int16_t ranged_skill)
{
    // A missing weapon definition leaves both skills at -1, which fails a ranged request but still
    // passes the other two without a raise.
    const auto *weapon = dynamic_cast<const item_weaponst *>(&item);
    const auto *def = weapon ? dynamic_cast<const itemdef_weaponst *>(weapon->subtype_def) : nullptr;
    const int16_t m = def ? def->melee_skill : int16_t(-1), r = def ? def->range_skill : int16_t(-1);
    // 600 becomes 6200.
    auto raised = [value] { return 2 * value + 5000; };
    // The uses are tested in this order, so the any-weapon mark wins if several are set; with none
    // set the value comes back unchanged. A weapon whose only skill is mining is refused for both
    // any and melee use.
    if (wanted.weapon_use & EQUIPMENT_SPEC_ANY_WEAPON) {
        if (r == -1 && m == EQUIPMENT_SKILL_MINING) return 0;
        if (any_skill != -1 && (any_skill == m || any_skill == r)) return raised();
    } else if (wanted.weapon_use & EQUIPMENT_SPEC_MELEE_WEAPON) {
        // A weapon with a ranged skill does not count as a melee weapon, even if it has a melee
        // skill too.
        if (r != -1 || m == EQUIPMENT_SKILL_MINING) return 0;
        if (melee_skill != -1 && melee_skill == m) return raised();
    } else if (wanted.weapon_use & EQUIPMENT_SPEC_RANGED_WEAPON) {
        if (r == -1) return 0;
        if (ranged_skill != -1 && ranged_skill == r) return raised();
    }
    return value;
}

}  // namespace

// Returns 0 to refuse the item, otherwise a score to compare with those of other pieces. An exact
// match treats each wish as a condition and returns the plain equipment score. A loose match
// insists only on type, subtype and weapon use, and rewards the other wishes with points.
int32_t itemst::match_equipment_spec(const equipment_specst &wanted, bool exact, int16_t any_skill,
                                     int16_t melee_skill, int16_t ranged_skill) const
{
    const int16_t type = get_type();
    switch (type) {
        case ITEM_TYPE_WEAPON: case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_SHIELD: case ITEM_TYPE_HELM:
        case ITEM_TYPE_GLOVES: case ITEM_TYPE_PANTS: break;
        default: return 0;
    }
    if (wanted.item_type != type) return 0;
    const int32_t c = get_equipment_score();
    std::vector<int16_t> colors;
    if (wanted.color != -1) get_dye_colors(colors);
    // The material's own colour counts only when the item has no dye colours, and neither is
    // looked up unless a colour is wanted.
    const int32_t own_color =
        wanted.color != -1 && colors.empty() ? get_material_color_descriptor(world, get_mat_type(), get_mat_index()) : -1;
    const bool is_weapon = type == ITEM_TYPE_WEAPON;
    if (exact) {
        if (wanted.item_subtype != -1 && wanted.item_subtype != get_subtype()) return 0;
        if (!material_class_passes(wanted.mat_class, get_mat_type(), get_mat_index())) return 0;
        if (wanted.mat_type != -1 && wanted.mat_type != get_mat_type()) return 0;
        // The index is checked here even when the material type is left open; the loose match
        // looks at it only along with a type.
        if (wanted.mat_index != -1 && wanted.mat_index != get_mat_index()) return 0;
        if (wanted.color != -1) {
            if (colors.empty() && own_color != wanted.color) return 0;
            // One dye of another colour is enough to refuse the item.
            for (int16_t color : colors)
                if (color != wanted.color) return 0;
        }
        return is_weapon ? equipment_apply_weapon_use(*this, wanted, c, any_skill, melee_skill, ranged_skill) : c;
    }
    int32_t s = c;
    if (wanted.item_subtype != -1) {
        if (wanted.item_subtype != get_subtype()) return 0;
        s += 100000;
    }
    // Stays true while no wish has failed, so a request without material or colour wishes also
    // earns the full-match bonus.
    bool all = true;
    if (equipment_material_class_tested(wanted.mat_class)) {
        if (material_class_passes(wanted.mat_class, get_mat_type(), get_mat_index())) s += 1000;
        else all = false;
    }
    if (wanted.mat_type != -1) {
        const bool match = wanted.mat_type == get_mat_type() && (wanted.mat_index == -1 || wanted.mat_index == get_mat_index());
        if (match) s += 1000;
        else all = false;
    }
    if (wanted.color != -1) {
        if (colors.empty()) {
            if (own_color == wanted.color) s += 1000;
            else all = false;
        }
        // Points are given per dye: two matching dyes add 2000, while one match and one miss add
        // 1000 and lose the full-match bonus.
        for (int16_t color : colors) {
            if (color == wanted.color) s += 1000;
            else all = false;
        }
    }
    // Runs before the full-match bonus so that the bonus is not doubled. A weapon scoring 700 with
    // the right subtype and material class has 101700; training the wanted skill makes it 208400,
    // and a full match 100208400.
    if (is_weapon) s = equipment_apply_weapon_use(*this, wanted, s, any_skill, melee_skill, ranged_skill);
    // Without this return, a weapon of the wrong use could still collect the full-match bonus
    // below and beat usable ones.
    if (is_weapon && s == 0) return 0;
    // The bonus is meant to outweigh the 1000-point partial matches and the subtype's 100000.
    return all ? s + 100000000 : s;
}
