// The questions of the item operation table whose answers follow from the
// item's kind and its definition alone: what family it belongs to, what its
// definition says of its use in a fight, who made it, its hands and faces,
// its stockpile link and the temperature points it holds.

#include <algorithm>
#include <string>

#include "defs/caste_body.h"
#include "defs/creature_raw.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "objects/coin_batch.h"
#include "objects/container_assignment.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// The quality answer of kinds that have none.
constexpr int16_t NO_OVERALL_QUALITY = 161;
// The fighting skill of an item nobody wields as a weapon (fighting unarmed).
constexpr int16_t DEFAULT_MELEE_SKILL = 104;
// Stands for "no temperature points" in the getters below. They return uint16_t, so -1 is not
// available as it is elsewhere in this file, and a caller has to rule out 60001 before doing
// arithmetic with the result.
constexpr uint16_t NO_TEMPERATURE = 60001;

// The subtype definition of a kind that has one, or null.
const itemdefst *subtype_def_of(const itemst &item)
{
    // The casts are static, so each case relies on the type number matching the object's real
    // class. A further kind with a subtype definition needs its own case: without one it gets
    // null, and get_material_size(), for instance, answers 1 for it.
    switch (item.get_type()) {
        case ITEM_TYPE_WEAPON: return static_cast<const item_weaponst &>(item).subtype_def;
        case ITEM_TYPE_AMMO: return static_cast<const item_ammost &>(item).subtype_def;
        case ITEM_TYPE_TRAPCOMP: return static_cast<const item_trapcompst &>(item).subtype_def;
        case ITEM_TYPE_SIEGEAMMO: return static_cast<const item_siegeammost &>(item).subtype_def;
        case ITEM_TYPE_TOOL: return static_cast<const item_toolst &>(item).subtype_def;
        case ITEM_TYPE_ARMOR: return static_cast<const item_armorst &>(item).subtype_def;
        case ITEM_TYPE_SHOES: return static_cast<const item_shoesst &>(item).subtype_def;
        case ITEM_TYPE_HELM: return static_cast<const item_helmst &>(item).subtype_def;
        case ITEM_TYPE_PANTS: return static_cast<const item_pantsst &>(item).subtype_def;
        case ITEM_TYPE_SHIELD: return static_cast<const item_shieldst &>(item).subtype_def;
        case ITEM_TYPE_GLOVES: return static_cast<const item_glovesst &>(item).subtype_def;
        default: return nullptr;
    }
}

// Null covers three cases at once: another kind of item, a weapon with no definition set, and a
// definition of another class. Callers therefore need only a single test.
const itemdef_weaponst *weapon_def(const itemst &item)
{
    return item.get_type() == ITEM_TYPE_WEAPON ? dynamic_cast<const itemdef_weaponst *>(subtype_def_of(item)) : nullptr;
}

// Several methods try weapon_def() and then this one. An item has one type, so at most one of the
// two is non-null and their order does not affect the answer.
const itemdef_toolst *tool_def(const itemst &item)
{
    return item.get_type() == ITEM_TYPE_TOOL ? dynamic_cast<const itemdef_toolst *>(subtype_def_of(item)) : nullptr;
}

const itemdef_trapcompst *trapcomp_def(const itemst &item)
{
    return item.get_type() == ITEM_TYPE_TRAPCOMP ? dynamic_cast<const itemdef_trapcompst *>(subtype_def_of(item))
                                                 : nullptr;
}

// Shields are left out on purpose of the callers: is_armor() adds them itself, while is_garment()
// and is_clothing() must not count them.
bool is_worn_kind(int16_t type)
{
    return type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_SHOES || type == ITEM_TYPE_HELM || type == ITEM_TYPE_GLOVES ||
           type == ITEM_TYPE_PANTS;
}

const item_temperature_pointsst *points_of(const itemst &item)
{
    // The const_cast is needed because get_temperature_points() is called through a non-const
    // pointer. The result is handed on as const, so the getters below only read through it.
    auto *actual = dynamic_cast<item_actualst *>(const_cast<itemst *>(&item));
    return actual ? &actual->get_temperature_points() : nullptr;
}

}  // namespace

// This and the next test go by class through dynamic_cast, not by type number, so classes derived
// from the one named are included.
bool itemst::is_actual_item() const { return dynamic_cast<const item_actualst *>(this) != nullptr; }
bool itemst::is_constructed_kind() const { return dynamic_cast<const item_constructedst *>(this) != nullptr; }
bool itemst::is_made_item() const { return is_constructed_kind(); }
// False has two causes: the artifact flag is set, or the item is not an item_actualst at all.
// Negating the answer is therefore no proof of an artifact.
bool itemst::is_not_artifact() const { return is_actual_item() && !(flags & ITEM_FLAG_ARTIFACT); }

bool itemst::is_critter() const
{
    const int16_t type = get_type();
    return type == ITEM_TYPE_VERMIN || type == ITEM_TYPE_PET;
}

// The unit and both numbers are ignored; the answer is the same for everyone who asks.
bool itemst::is_critter_for(const unitst *, int32_t, int32_t) const { return is_critter(); }
bool itemst::is_garment() const { return is_worn_kind(get_type()); }
// A shield joins the worn kinds here, but it too needs an armor level of at least 1.
bool itemst::is_armor() const { return (is_worn_kind(get_type()) || get_type() == ITEM_TYPE_SHIELD) && get_armor_level() > 0; }
bool itemst::is_cast_powder() const { return get_type() == ITEM_TYPE_POWDER_MISC; }
// A rough gem of a stone that can be made into crystal glass.
bool itemst::is_glassable_material() const
{
    // Testing the kind first spares the material lookup for everything but rough gems. The lookup
    // can come back null, which counts as not glassable.
    if (get_type() != ITEM_TYPE_ROUGH) return false;
    const materialst *m = decode_material(world, get_mat_type(), get_mat_index());
    return m && m->flags.is_set(MATERIAL_FLAG_CRYSTAL_GLASSABLE);
}
namespace {

// Plant fibre, silk or yarn: what thread and cloth are spun and woven of.
bool operations_fibre_material(const itemst &item)
{
    const materialst *m = decode_material(world, item.get_mat_type(), item.get_mat_index());
    return m && (m->flags.is_set(MATERIAL_FLAG_THREAD_PLANT) || m->flags.is_set(MATERIAL_FLAG_SILK) ||
                 m->flags.is_set(MATERIAL_FLAG_YARN));
}

}  // namespace

// Never true together with is_thread_material_item(): this one demands the cloth kind and that one
// refuses it.
bool itemst::is_thread_material_cloth() const { return get_type() == ITEM_TYPE_CLOTH && operations_fibre_material(*this); }

// Cloth is the woven kind itself: the garments and other goods sewn of it
// are the ones that take the cloth as an improvement.
bool itemst::is_thread_material_item() const
{
    if (!is_made_item() || get_type() == ITEM_TYPE_CLOTH) return false;
    const itemdef_toolst *def = tool_def(*this);
    // tool_def() is null for other kinds, so this flag can exclude tools only; any other made item
    // goes straight on to the material test.
    if (def && def->flags.is_set(ITEMDEF_TOOL_FLAG_NO_DEFAULT_IMPROVEMENTS)) return false;
    return operations_fibre_material(*this);
}

bool itemst::is_spike() const
{
    const itemdef_trapcompst *def = trapcomp_def(*this);
    return def && def->trapcomp_flags.is_set(ITEMDEF_TRAPCOMP_FLAG_IS_SPIKE);
}

bool itemst::is_screw() const
{
    const itemdef_trapcompst *def = trapcomp_def(*this);
    return def && def->trapcomp_flags.is_set(ITEMDEF_TRAPCOMP_FLAG_IS_SCREW);
}

bool itemst::is_undyed() const
{
    // Tanned skins and thread keep their dye in a field of their own, where -1 means none, so they
    // are settled before the improvements are looked at.
    switch (get_type()) {
        case ITEM_TYPE_SKIN_TANNED: return static_cast<const item_skin_tannedst *>(this)->dye.dye_mat_type == -1;
        case ITEM_TYPE_THREAD: return static_cast<const item_threadst *>(this)->dye.dye_mat_type == -1;
        default: break;
    }
    // For constructed goods one improvement with a positive dye value is enough to answer false,
    // and an empty list means undyed. Items outside these classes answer false, so false alone
    // does not mean that the item has been dyed.
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    if (!made) return false;
    for (const itemimprovementst *imp : made->improvements)
        if (imp && imp->get_dye_value() > 0) return false;
    return true;
}

bool itemst::has_inverted_tile() const
{
    const itemdef_toolst *def = tool_def(*this);
    return def && def->flags.is_set(ITEMDEF_TOOL_FLAG_INVERTED_TILE);
}

// Weapons and shields pass by kind, without a look at their definition; a tool passes only if its
// definition lists at least one attack.
bool itemst::has_attacks() const
{
    const int16_t type = get_type();
    if (type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_SHIELD) return true;
    const itemdef_toolst *def = tool_def(*this);
    return def && !def->attack.empty();
}

bool itemst::has_improvements() const
{
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    return made && !made->improvements.empty();
}

// The number compared is the improvement's own type, such as IMPROVEMENT_COLORATION, not an item
// type.
bool itemst::has_improvement_kind(int32_t kind) const
{
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    if (!made) return false;
    for (const itemimprovementst *imp : made->improvements)
        if (imp && imp->get_type() == kind) return true;
    return false;
}

// The best of the item's own quality and that of its improvements: quality 2 with improvements of
// 1 and 4 gives 4. Items that are not constructed give 161, which a plain "greater than" test
// would rank above that 4, so sort it out before comparing.
int16_t itemst::get_overall_quality() const
{
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    if (!made) return NO_OVERALL_QUALITY;
    int16_t best = made->quality;
    for (const itemimprovementst *imp : made->improvements)
        if (imp && imp->quality > best) best = imp->quality;
    return best;
}

int32_t itemst::get_carry_units() const { return get_type() == ITEM_TYPE_SIEGEAMMO ? 5 : 1; }

int32_t itemst::get_ammo_weight_class() const
{
    switch (get_type()) {
        case ITEM_TYPE_BOULDER: return 300;
        case ITEM_TYPE_SIEGEAMMO: return 500;
        case ITEM_TYPE_BALLISTAARROWHEAD: return 100;
        case ITEM_TYPE_ROCK: return 1;
        default: return 0;
    }
}

int32_t itemst::get_wield_factor(const unitst *) const
{
    const int16_t type = get_type();
    // The conditional binds more loosely than ||, so weapons and tools both get 10 and the rest 0.
    // The unit plays no part.
    return type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_TOOL ? 10 : 0;
}

// The default is used only when there is neither a weapon nor a tool definition. A skill found in
// a definition is passed on as stored, without a check.
int16_t itemst::get_melee_skill() const
{
    if (const itemdef_weaponst *def = weapon_def(*this)) return def->melee_skill;
    if (const itemdef_toolst *def = tool_def(*this)) return def->melee_skill;
    return DEFAULT_MELEE_SKILL;
}

// Unlike the melee skill there is no general fallback: -1 tells the caller that the item names no
// ranged skill.
int16_t itemst::get_range_skill() const
{
    if (const itemdef_weaponst *def = weapon_def(*this)) return def->range_skill;
    if (const itemdef_toolst *def = tool_def(*this)) return def->range_skill;
    return -1;
}

int32_t itemst::get_block_chance() const
{
    if (get_type() != ITEM_TYPE_SHIELD) return 0;
    const auto *def = dynamic_cast<const itemdef_shieldst *>(subtype_def_of(*this));
    return def ? def->blockchance : 0;
}

// Definitions are tried class by class, because the size is a separate field in each. With no
// definition, or one of a class not tried here, the answer is 1 rather than 0.
int32_t itemst::get_material_size() const
{
    const itemdefst *def = subtype_def_of(*this);
    if (!def) return 1;
    if (const auto *w = dynamic_cast<const itemdef_weaponst *>(def)) return w->material_size;
    if (const auto *t = dynamic_cast<const itemdef_toolst *>(def)) return t->material_size;
    if (const auto *c = dynamic_cast<const itemdef_trapcompst *>(def)) return c->material_size;
    if (const auto *a = dynamic_cast<const itemdef_wearablest *>(def)) return a->material_size;
    return 1;
}

void itemst::get_ammo_token(std::string &out) const
{
    // Clearing first makes an empty string the answer for items without a token, whatever the
    // caller's string held before. has_ammo_token() depends on this.
    out.clear();
    if (const itemdef_weaponst *def = weapon_def(*this)) out = def->ammo_token;
    else if (const itemdef_toolst *def = tool_def(*this)) out = def->ammo_token;
}

bool itemst::has_ammo_token() const
{
    std::string token;
    get_ammo_token(token);
    return !token.empty();
}

// Passing the kind test is not enough: the definition must also be an itemdef_ammost. The class
// names are compared exactly, including upper and lower case.
bool itemst::has_ammo_class(const std::string &ammo_class) const
{
    const int16_t type = get_type();
    if (type != ITEM_TYPE_AMMO && type != ITEM_TYPE_SIEGEAMMO) return false;
    const auto *def = dynamic_cast<const itemdef_ammost *>(subtype_def_of(*this));
    return def && def->iclass == ammo_class;
}

int32_t itemst::get_up_face() const
{
    return get_type() == ITEM_TYPE_TOOL ? static_cast<const item_toolst *>(this)->up_face : -1;
}

int32_t itemst::get_maker() const
{
    const auto *made = dynamic_cast<const item_craftedst *>(this);
    return made ? made->maker : -1;
}

// Does nothing, without a sign to the caller, when the item is not an item_craftedst; get_maker()
// then goes on answering -1. The maker's race is kept separately and is not updated here.
void itemst::set_maker(int32_t figure_id)
{
    if (auto *made = dynamic_cast<item_craftedst *>(this)) made->maker = figure_id;
}

uint8_t itemst::get_handedness() const
{
    return get_type() == ITEM_TYPE_GLOVES ? static_cast<const item_glovesst *>(this)->handedness : 0;
}

void itemst::set_handedness(uint8_t bits)
{
    if (get_type() == ITEM_TYPE_GLOVES) static_cast<item_glovesst *>(this)->handedness = bits;
}

// Points into the glove itself, so a write through it changes the item, and the pointer must not
// outlive the item. Test for null first, since other kinds have no such field.
uint8_t *itemst::get_handedness_flags()
{
    return get_type() == ITEM_TYPE_GLOVES ? &static_cast<item_glovesst *>(this)->handedness : nullptr;
}

void itemst::set_seed_value_b(int16_t value)
{
    if (get_type() == ITEM_TYPE_SEEDS) static_cast<item_seedsst *>(this)->seed_value_b = value;
}

// Shares the 60001 answer with the temperature getters although a specific heat is not a
// temperature, so the same check serves for all of them.
uint16_t itemst::get_specific_heat() const
{
    const item_temperature_pointsst *p = points_of(*this);
    return p ? p->spec_heat : NO_TEMPERATURE;
}

uint16_t itemst::get_ignite_point() const
{
    const item_temperature_pointsst *p = points_of(*this);
    return p ? p->ignite : NO_TEMPERATURE;
}

uint16_t itemst::get_heatdam_point() const
{
    const item_temperature_pointsst *p = points_of(*this);
    return p ? p->heatdam : NO_TEMPERATURE;
}

uint16_t itemst::get_colddam_point() const
{
    const item_temperature_pointsst *p = points_of(*this);
    return p ? p->colddam : NO_TEMPERATURE;
}

uint16_t itemst::get_boiling_point() const
{
    const item_temperature_pointsst *p = points_of(*this);
    return p ? p->boiling : NO_TEMPERATURE;
}

uint16_t itemst::get_melting_point() const
{
    const item_temperature_pointsst *p = points_of(*this);
    return p ? p->melting : NO_TEMPERATURE;
}

uint16_t itemst::get_fixed_temp() const
{
    const item_temperature_pointsst *p = points_of(*this);
    return p ? p->fixed : NO_TEMPERATURE;
}

// May be null, which both methods below allow for. The pointer is writable and leads to the link
// record itself: clear_stockpile_link() relies on that.
stockpile_linkst *itemst::get_stockpile_link() { return container_stockpile_link(*this); }

bool itemst::is_linked_to_stockpile(int32_t stockpile_id)
{
    const stockpile_linkst *link = get_stockpile_link();
    return link && link->stockpile_id == stockpile_id;
}

void itemst::clear_stockpile_link()
{
    // Overwrites the record in place with a default one instead of removing it, so pointers to the
    // link that others hold still lead to it.
    if (stockpile_linkst *link = get_stockpile_link()) *link = stockpile_linkst{};
}

bool itemst::has_written_content() const
{
    // Either an engraving type other than -1 or some text is enough. A blank slab is not settled
    // here and goes on to the improvement check.
    if (get_type() == ITEM_TYPE_SLAB) {
        const auto *slab = static_cast<const item_slabst *>(this);
        if (slab->engraving_type != -1 || !slab->slab_text.empty()) return true;
    }
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    if (!made) return false;
    // Pages and writing count only if their contents are not empty, so a blank one does not end
    // the search and a later improvement can still answer true.
    for (const itemimprovementst *imp : made->improvements) {
        if (const auto *pages = dynamic_cast<const itemimprovement_pagesst *>(imp))
            if (!pages->contents.empty()) return true;
        if (const auto *writing = dynamic_cast<const itemimprovement_writingst *>(imp))
            if (!writing->contents.empty()) return true;
    }
    return false;
}

// Only the lowest bit of cover_flags decides: 5 (binary 101) passes, 4 (binary 100) does not.
bool itemst::has_flagged_image_improvement() const
{
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    if (!made) return false;
    for (const itemimprovementst *imp : made->improvements)
        if (const auto *cover = dynamic_cast<const itemimprovement_coveredst *>(imp))
            if (cover->cover_flags & 1) return true;
    return false;
}

bool itemst::has_cast_powder() const
{
    if (get_type() != ITEM_TYPE_BAG) return false;
    // The index is tested and then lowered, so three references are visited as 2, 1, 0 and an
    // empty list is skipped without the unsigned counter wrapping round. The search goes one level
    // deep: powder in a container inside the bag is not found.
    for (size_t i = general_refs.size(); i-- > 0;)
        if (general_refs[i]->get_type() == GENERAL_REF_CONTAINS_ITEM)
            if (const itemst *content = general_refs[i]->get_item())
                if (content->is_cast_powder()) return true;
    return false;
}

bool itemst::is_plant_flag_e() const
{
    if (get_type() != ITEM_TYPE_PLANT || (flags & ITEM_FLAG_FORBID)) return false;
    const int32_t index = get_plant_index();
    const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
    if (index < 0 || (size_t)index >= plants.size() || !plants[(size_t)index]) return false;
    const flagarrayst &f = plants[(size_t)index]->flags;
    // The byte count is tested first because a definition's flag array may be empty. Flag 4 lies
    // within the first byte, so one byte is enough.
    return f.byte_count > 0 && f.is_set(4);
}

// ---- dye, wear and fighting answers by kind ----

bool itemst::can_be_dyed() const
{
    // Decided by kind alone, so a piece that already carries dye still answers true.
    const int16_t type = get_type();
    return type == ITEM_TYPE_SKIN_TANNED || type == ITEM_TYPE_THREAD || type == ITEM_TYPE_CLOTH;
}

bool itemst::is_dyed() const
{
    if (const auto *thread = dynamic_cast<const item_threadst *>(this)) return thread->dye.dye_mat_type != -1;
    if (const auto *skin = dynamic_cast<const item_skin_tannedst *>(this)) return skin->dye.dye_mat_type != -1;
    const auto *made = dynamic_cast<const item_constructedst *>(this);
    if (!made) return false;
    // A coloration counts by its mere presence, but a thread improvement counts only if the thread
    // in it was dyed.
    for (const itemimprovementst *imp : made->improvements) {
        if (imp->get_type() == IMPROVEMENT_COLORATION) return true;
        if (const auto *thread = dynamic_cast<const itemimprovement_threadst *>(imp))
            if (thread->dye.dye_mat_type != -1) return true;
    }
    return false;
}

// Splits the worn kinds with is_armor(): level 0 is clothing, level 1 and up is armor, and no worn
// item is both. A shield of level 0 is neither.
bool itemst::is_clothing() const { return is_worn_kind(get_type()) && get_armor_level() < 1; }

// Decided by kind and not by attacks: ammunition and tools are left out, though get_attacks() can
// return a list for them.
bool itemst::is_weapon_like() const
{
    const int16_t type = get_type();
    return type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_TRAPCOMP || type == ITEM_TYPE_SIEGEAMMO;
}

bool itemst::is_ore_of(int16_t metal) const
{
    // Only with material type 0 is the material index a position in the inorganic list; with any
    // other type the lookup below would read an unrelated entry.
    if (get_type() != ITEM_TYPE_BOULDER || get_mat_type() != 0) return false;
    const auto &inorganics = world.raws.inorganics.inorganics;
    const int32_t index = get_mat_index();
    if (index < 0 || size_t(index) >= inorganics.size() || !inorganics[size_t(index)]) return false;
    // One stone can yield several metals: with 3 and 7 in the list, the answer is true for 7 and
    // false for 5.
    const std::vector<int16_t> &metals = inorganics[size_t(index)]->smelt_inorganic.index;
    return std::find(metals.begin(), metals.end(), metal) != metals.end();
}

// The limit itself still needs two hands: with a twohandsize of 50000, a wielder of 50000 uses two
// hands and one of 50001 does not.
bool itemst::is_two_handed_for(int32_t size) const
{
    if (const itemdef_weaponst *w = weapon_def(*this)) return size <= w->twohandsize;
    if (const itemdef_toolst *t = tool_def(*this)) return size <= t->twohandsize;
    return false;
}

// The list belongs to the subtype definition, so all items of that subtype share it; it is neither
// copied nor owned by the caller. Do not use has_attacks() in place of the null test: it is true
// for shields, which get null here, and false for ammunition and trap components, which can get a
// list.
const std::vector<std::unique_ptr<itemdef_attackst>> *itemst::get_attacks() const
{
    const itemdefst *def = subtype_def_of(*this);
    switch (get_type()) {
        case ITEM_TYPE_WEAPON:
        case ITEM_TYPE_AMMO:
        case ITEM_TYPE_TRAPCOMP:
            if (const auto *striker = dynamic_cast<const itemdef_strikerst *>(def)) return &striker->attack;
            return nullptr;
        case ITEM_TYPE_TOOL:
            if (const auto *tool = dynamic_cast<const itemdef_toolst *>(def)) return &tool->attack;
            return nullptr;
        default: return nullptr;
    }
}

int16_t itemst::get_maker_race() const
{
    const auto *made = dynamic_cast<const item_craftedst *>(this);
    return made ? made->maker_race : int16_t(-1);
}

void itemst::set_maker_race(int16_t race)
{
    if (auto *made = dynamic_cast<item_craftedst *>(this)) made->maker_race = race;
}

int32_t itemst::get_armor_layer() const
{
    const itemdefst *def = subtype_def_of(*this);
    // Worn kinds take the layer from their definition, gloves and shoes through one shared class.
    // The other kinds listed have no case in subtype_def_of(), so their layer is fixed at 3. Since
    // 0 is also the fallback, it does not prove that a layer was found.
    switch (get_type()) {
        case ITEM_TYPE_ARMOR:
            if (const auto *a = dynamic_cast<const itemdef_armorst *>(def)) return a->props.layer;
            return 0;
        case ITEM_TYPE_PANTS:
            if (const auto *p = dynamic_cast<const itemdef_pantsst *>(def)) return p->props.layer;
            return 0;
        case ITEM_TYPE_HELM:
            if (const auto *h = dynamic_cast<const itemdef_helmst *>(def)) return h->props.layer;
            return 0;
        case ITEM_TYPE_GLOVES:
        case ITEM_TYPE_SHOES:
            if (const auto *g = dynamic_cast<const itemdef_handwearst *>(def)) return g->props.layer;
            return 0;
        case ITEM_TYPE_AMULET:
        case ITEM_TYPE_CROWN:
        case ITEM_TYPE_BACKPACK:
        case ITEM_TYPE_QUIVER:
        case ITEM_TYPE_SPLINT: return 3;
        default: return 0;
    }
}

int32_t itemst::get_coin_value_for(const historical_entityst *entity) const
{
    const auto *coin = dynamic_cast<const item_coinst *>(this);
    if (!coin) return 0;
    // Coins count as money only where their minting is known and valued;
    // an entity takes only coins of its own minting at their worth.
    if (coin->coin_batch < 0 || size_t(coin->coin_batch) >= world.coin_batches.size()) return 0;
    const coin_batchst *batch = world.coin_batches[size_t(coin->coin_batch)];
    if (!batch || batch->valueless != 0) return 0;
    // Without an entity this test is skipped and coins of any valued batch count. For a batch
    // minted by entity 12, asking for 12 or for null goes on to the value, while asking for 15
    // gives 0.
    if (entity && batch->entity_id != entity->id) return 0;
    return get_value(entity);
}

// The parts come from the raws for the race and caste, so they describe the general plan and not
// the state of this particular body. Null means either that the item is no body component or that
// no such caste was found.
const std::vector<caste_body_partst *> *itemst::get_body_plan() const
{
    const auto *body = dynamic_cast<const item_body_componentst *>(this);
    if (!body) return nullptr;
    const caste_body_infost *info = world.raws.creatures.get_caste_body_info(body->race, body->caste);
    return info ? &info->body_parts : nullptr;
}
