// What an item answers from its material: density, absorption, keenness,
// whether it survives heat, whether it is a gem, its edge when sharpened,
// the wear organic made items take with age, and the quality a roll gives.

#include <algorithm>

#include "core/random.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef_flags.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Reads an item's actual material and answers physical questions from it, with a fixed default
// where the material does not decode. Several checks look at the item's kind first, so the
// material counts only for kinds the question applies to. Setting an edge finds the edge field,
// decides whether the kind keeps an edge, then scales the material's sharpest edge by quality. The
// quality roll needs no item, and the ageing of crafted items turns passed ticks into wear.
const materialst *actual_material(const itemst &item)
{
    return decode_material(world, item.get_actual_mat_type(), item.get_actual_mat_index());
}

// A point of 60001 is passed over; any other of these four must lie strictly above t, so at 11000
// a melting point of 11000 fails and 11001 passes.
bool survives(const materialst &m, uint16_t t)
{
    for (uint16_t point : {m.temp_ignite_point, m.temp_heatdam_point, m.temp_melting_point, m.temp_boiling_point})
        if (point != 60001 && point <= t) return false;
    // The cold point is tested the other way round: it must lie below t or be 60001.
    return m.temp_colddam_point == 60001 || m.temp_colddam_point < t;
}

// Whether the item's kind keeps an edge by its definition.
bool edged_kind(const itemst &item, bool force)
{
    switch (item.get_type()) {
    case ITEM_TYPE_WEAPON:
        if (const auto *w = dynamic_cast<const item_weaponst *>(&item))
            if (const auto *d = dynamic_cast<const itemdef_weaponst *>(w->subtype_def)) return d->weapon_flags.is_set(1);
        return false;
    case ITEM_TYPE_AMMO:
        if (const auto *a = dynamic_cast<const item_ammost *>(&item))
            if (const auto *d = dynamic_cast<const itemdef_ammost *>(a->subtype_def)) return d->ammo_flags.is_set(0);
        return false;
    case ITEM_TYPE_TRAPCOMP:
        if (const auto *t = dynamic_cast<const item_trapcompst *>(&item))
            if (const auto *d = dynamic_cast<const itemdef_trapcompst *>(t->subtype_def))
                return d->trapcomp_flags.is_set(ITEMDEF_TRAPCOMP_FLAG_HAS_EDGE);
        return false;
    case ITEM_TYPE_TOOL:
        if (const auto *t = dynamic_cast<const item_toolst *>(&item))
            if (const auto *d = dynamic_cast<const itemdef_toolst *>(t->subtype_def))
                return d->flags.is_set(ITEMDEF_TOOL_FLAG_HAS_EDGE);
        return false;
    case ITEM_TYPE_SIEGEAMMO:
    case ITEM_TYPE_BALLISTAARROWHEAD: return true;
    // Force is read here alone: a rock has no edge unless the caller asks for one, so set_edge
    // without it zeroes the rock's edge.
    case ITEM_TYPE_ROCK: return force;
    default: return false;
    }
}

// The pointer leads into the item itself, so writing through it changes the item; null means none
// of these kinds matched.
int32_t *edge_field(itemst &item)
{
    if (auto *w = dynamic_cast<item_weaponst *>(&item)) return &w->edge;
    if (auto *a = dynamic_cast<item_ammost *>(&item)) return &a->edge;
    if (auto *t = dynamic_cast<item_trapcompst *>(&item)) return &t->edge;
    if (auto *t = dynamic_cast<item_toolst *>(&item)) return &t->edge;
    if (auto *s = dynamic_cast<item_siegeammost *>(&item)) return &s->edge;
    if (auto *b = dynamic_cast<item_ballistaarrowheadst *>(&item)) return &b->edge;
    if (auto *r = dynamic_cast<item_rockst *>(&item)) return &r->edge;
    return nullptr;
}

}  // namespace

int32_t itemst::get_solid_density() const
{
    const materialst *m = actual_material(*this);
    return m ? m->solid_density : MATERIAL_VALUE_NONE;
}

int32_t itemst::get_absorption() const
{
    int16_t type = get_actual_mat_type();
    int32_t index = get_actual_mat_index();
    bool glazed = false;
    if (const auto *made = dynamic_cast<const item_constructedst *>(this))
        for (const itemimprovementst *imp : made->improvements)
            if (const auto *cover = dynamic_cast<const itemimprovement_coveredst *>(imp); cover && (cover->cover_flags & 1)) {
                type = imp->mat_type;
                index = imp->mat_index;
                glazed = true;
                break;
            }
    // A kind without a plain material answers 0 unless a cover with bit 0 set was found above;
    // MATERIAL_VALUE_NONE instead means that the material did not decode.
    if (!glazed && !item_type_has_plain_material(get_type())) return 0;
    const materialst *m = decode_material(world, type, index);
    return m ? m->absorption : MATERIAL_VALUE_NONE;
}

bool itemst::has_keen_material() const
{
    if (get_type() != ITEM_TYPE_BOULDER) return false;
    const materialst *m = actual_material(*this);
    return m && m->max_edge > 9999;
}

bool itemst::is_temperature_safe(int32_t heat_kind) const
{
    switch (get_type()) {
    case ITEM_TYPE_BLOCKS: case ITEM_TYPE_ANVIL: case ITEM_TYPE_BOULDER: case ITEM_TYPE_WOOD: case ITEM_TYPE_BAR: break;
    default: return false;
    }
    // Other heat kinds ask nothing of the material, so the five kinds above pass even when it does
    // not decode.
    if (heat_kind != 1 && heat_kind != 2) return true;
    const materialst *m = actual_material(*this);
    return m && survives(*m, heat_kind == 1 ? 11000 : 12000);
}

void itemst::set_edge(int16_t quality, bool force)
{
    int32_t *edge = edge_field(*this);
    if (!edge) return;
    const materialst *m = actual_material(*this);
    if (!edged_kind(*this, force) || !m) {
        *edge = 0;
        return;
    }
    // Widened to 64 bits so that multiplying by up to 9 cannot overflow. A limit of 10000 gives
    // 6000 at quality 1, 8000 at 3, 10000 at 5, and 5000 for quality 0 or any other value.
    const int64_t e = m->max_edge;
    switch (quality) {
    case 1: *edge = (int32_t)(e * 6 / 10); break;
    case 2: *edge = (int32_t)(e * 7 / 10); break;
    case 3: *edge = (int32_t)(e * 8 / 10); break;
    case 4: *edge = (int32_t)(e * 9 / 10); break;
    case 5: *edge = (int32_t)e; break;
    default: *edge = (int32_t)(e / 2); break;
    }
}

bool itemst::is_gem_material() const
{
    const int16_t type = get_type();
    if (type != ITEM_TYPE_SMALLGEM && type != ITEM_TYPE_GEM) return false;
    const int16_t mat = get_actual_mat_type();
    if (mat >= 3 && mat <= 5) return true;
    const materialst *m = actual_material(*this);
    return m && m->flags.is_set(MATERIAL_FLAG_IS_GEM);
}

bool itemst::material_has_reaction_class(const std::string &name) const
{
    const materialst *m = actual_material(*this);
    return m && std::find(m->reaction_class.begin(), m->reaction_class.end(), name) != m->reaction_class.end();
}

int16_t quality_from_roll_value(int32_t roll)
{
    if (roll < 23) return 0;
    if (roll < 30) return 1;
    if (roll < 35) return 2;
    if (roll < 45) return 3;
    if (roll < 55) return 4;
    // About one draw in three gives 5, since 715827883 is a third of 2147483647 rounded up; lower
    // rolls use no random number.
    return random_draw() % 2147483647u < 715827883u ? 5 : 4;
}

bool item_craftedst::add_age(int32_t ticks)
{
    const int32_t old_age = age;
    itemst::add_age(ticks);
    const int16_t mat = get_mat_type();
    if (mat < 19 || mat > 618) return false;
    const int64_t d = decode_material(world, mat, get_mat_index()) ? 20 : 1;
    // Counts the multiples of d passed: with d at 20, ageing from 38 to 43 gives (43 + 18 - 38) /
    // 20 = 1, the step over 40. Adding the old remainder keeps many short calls from losing ticks.
    const int64_t crossed = ((int64_t)age + old_age % d - old_age) / d;
    if (crossed > 0) add_wear_ticks((int32_t)crossed);
    return false;
}
