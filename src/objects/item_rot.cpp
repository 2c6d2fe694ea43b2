// Rot: which items can rot, and the rot step the upkeep pass runs when an
// item's rot timer has run out. A first step marks the item rotten; a later
// one destroys it, turns a rotten raw fish into what its creature yields, or
// eats away the soft tissues of remains one step at a time, upsetting the
// kin of the player's dead whose remains rot outside their tomb.

#include <algorithm>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// A bit of part_status, which has one entry per body part of the caste.
constexpr uint32_t PART_GONE = 1u << 1;
// A bit of layer_status, which is indexed by a layer's global index across the whole body, not by
// its place within a part.
constexpr int32_t LAYER_GONE = 1 << 0;
constexpr int32_t EMOTION_KIN_REMAINS_ROT = 179;
// The flags of the rotting item that its products and dropped belongings
// keep: out of play, citizen's remains (products only), construction,
// encased, site furnishing and forbidden.
constexpr uint32_t PRODUCT_KEPT_FLAGS = ITEM_FLAG_REMOVED | ITEM_FLAG_CITIZEN_REMAINS | ITEM_FLAG_IN_CONSTRUCTION |
                                        ITEM_FLAG_ENCASED | ITEM_FLAG_SITE_FURNISHING | ITEM_FLAG_FORBID;
constexpr uint32_t BELONGINGS_KEPT_FLAGS =
    ITEM_FLAG_REMOVED | ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_FORBID;

bool material_rots(int16_t type, int32_t index)
{
    // A material that cannot be decoded counts as one that does not rot.
    const materialst *m = decode_material(world, type, index);
    return m && m->flags.is_set(MATERIAL_FLAG_ROTS);
}

// Where the rotting item is: its own place or its holder's; nowhere when out
// of play.
void rot_position(const itemst &item, int16_t &x, int16_t &y, int16_t &z)
{
    if (item.flags & ITEM_FLAG_REMOVED) {
        x = y = z = -30000;
        return;
    }
    item.get_map_position(x, y, z);
}

// Files a new product or a dropped belonging where the rotting item was.
void settle_at(itemst &item, uint32_t kept_flags, uint32_t source_flags, uint16_t temperature, int16_t x, int16_t y,
               int16_t z)
{
    // The kept flags are added to the item's own; none are cleared. As the out-of-play flag is
    // among them, whatever comes from an item out of play is out of play too, which matches the
    // -30000 that rot_position gives for it.
    item.flags |= source_flags & kept_flags;
    item.set_temperature(temperature, true, false);
    item.update_composition();
    item.add_to_world_lists(true);
    // Without a place the item is still on the world lists but is not laid on the ground.
    if (x != -30000) item.move_to_ground(x, y, z);
}

// What one small creature of the race and caste yields: a meat item of each
// meat material and a piece of each part a vermin is butchered into.
void make_creature_products(int16_t race, int16_t caste, std::vector<itemst *> &out)
{
    // An unknown race or caste yields nothing, and the caller then simply loses the fish.
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
    if (!creature || !c) return;
    // A creature's own materials are numbered from 19 in the order of its list, so the meat at
    // index 2 is made with material type 21.
    for (size_t m = 0; m < creature->material.size(); ++m)
        if (creature->material[m]->flags.is_set(MATERIAL_FLAG_MEAT))
            if (itemst *meat = item_handlerst_create_item(ITEM_TYPE_MEAT, -1, (int16_t)(19 + m), race, -1, false))
                out.push_back(meat);
    const auto &parts = c->body_info.body_parts;
    for (size_t p = 0; p < parts.size(); ++p) {
        if (!parts[p]->flags.is_set(BODY_PART_FLAG_VERMIN_BUTCHER_ITEM)) continue;
        auto *piece = dynamic_cast<item_body_componentst *>(
            item_handlerst_create_item(ITEM_TYPE_CORPSEPIECE, -1, race, caste, -1, false));
        if (!piece) continue;
        piece->race = race;
        piece->caste = caste;
        // The piece is a whole body with all parts gone but one. With five parts and p at 2,
        // entries 0, 1, 3 and 4 are marked gone and entry 2 is cleared.
        piece->part_status.assign(parts.size(), (int32_t)PART_GONE);
        piece->part_status[p] = 0;
        out.push_back(piece);
    }
}

// Whether a building holding the remains serves a zone assigned to the dead.
bool entombed(const itemst &remains, int32_t dead_id)
{
    // A building that holds the remains but serves no fitting zone does not end the search; the
    // next building may still qualify.
    for (const buildingst *b : world.building_handler.all) {
        bool holds = false;
        for (const building_itemst *entry : b->contained_items) holds |= entry->item == &remains;
        if (!holds) continue;
        for (general_refst *ref : b->general_refs) {
            if (ref->get_type() != GENERAL_REF_BUILDING_CIVZONE_ASSIGNED) continue;
            // The zone is the dead's when it owns it (a tomb) or is assigned to it.
            const auto *zone = dynamic_cast<const building_civzonest *>(ref->get_building());
            if (!zone) continue;
            if (zone->owner_id == dead_id ||
                std::find(zone->assigned_units.begin(), zone->assigned_units.end(), dead_id) != zone->assigned_units.end())
                return true;
        }
    }
    return false;
}

void tell(unitst &unit, int32_t dead_id, int32_t relation, int32_t strength)
{
    thought_circumstancest thought;
    thought.kind = EMOTION_KIN_REMAINS_ROT;
    thought.subject = dead_id;
    thought.subject2 = relation;
    thought.strength = strength;
    unit.add_emotion(thought);
}

// Being inactive is what counts as dead throughout these helpers.
bool is_dead(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_INACTIVE) != 0; }

// The kin of one of the player's dead learn that the remains rot.
void grieve_for(const itemst &remains, unitst &dead)
{
    // Grief needs the keepstead mode, remains outside the dead's own zone, and an incident of the
    // death that has the tested flag set. When one of these is lacking, nobody is told.
    if (entombed(remains, dead.id) || gamemode != GAMEMODE_KEEPSTEAD) return;
    const incidentst *incident = find_in_id_vector_bisect(world.incidents, dead.incident_id);
    if (!incident || !(incident->flags & (1u << 1))) return;
    std::vector<int32_t> told;
    // Both tables run parallel to the dead's first four relationship slots: slot 0 tells its unit
    // with relation 51 at strength 50, while slots 2 and 3 both use relation 12 at strength 100.
    const int32_t slot_relation[4] = {51, 1, 12, 12};
    const int32_t slot_strength[4] = {50, 100, 100, 100};
    for (int32_t s = 0; s < 4; ++s) {
        unitst *kin = get_from_global_id_vector(dead.relationship_ids[s], world.units_all);
        if (!kin) continue;
        tell(*kin, dead.id, slot_relation[s], slot_strength[s]);
        // Inserted in sorted order, because the second pass looks ids up with a binary search.
        told.insert(std::lower_bound(told.begin(), told.end(), kin->id), kin->id);
    }
    const history_figurest *dead_figure = world.history.find_figure(dead.hist_figure_id);
    // The first pass followed the dead's own links; this one finds those linked the other way.
    // Units already told are passed over, so nobody from the first pass hears it again here.
    for (unitst *u : world.units_active) {
        if (u == &dead || is_dead(*u) || std::binary_search(told.begin(), told.end(), u->id)) continue;
        // The chain stops at the first match, so a unit gets one thought here at most. First come
        // units that name the dead in slot 2 or 3, then those that share a slot 2 or 3 entry with
        // the dead, where -1 does not count as shared, and last those tied only through historical
        // links.
        if (u->relationship_ids[2] == dead.id) tell(*u, dead.id, 2, 100);
        else if (u->relationship_ids[3] == dead.id) tell(*u, dead.id, 3, 100);
        else if ((dead.relationship_ids[2] != -1 && u->relationship_ids[2] == dead.relationship_ids[2]) ||
                 (dead.relationship_ids[3] != -1 && u->relationship_ids[3] == dead.relationship_ids[3]))
            tell(*u, dead.id, 11, 100);
        else if (dead_figure) {
            const history_figurest *figure = world.history.find_figure(u->hist_figure_id);
            if (!figure) continue;
            for (const histfig_hf_linkst *link : figure->histfig_links) {
                const int32_t kind = link->get_type();
                if ((kind == 13 || kind == 18) && link->target_hf == dead_figure->global_id) {
                    tell(*u, dead.id, kind, 50);
                    // One thought is enough, even if several links lead to the same figure.
                    break;
                }
            }
        }
    }
}

// The belongings still on a dead unit fall where its corpse lies.
void drop_belongings(const itemst &corpse, unitst &unit)
{
    int16_t x, y, z;
    rot_position(corpse, x, y, z);
    // Takes the last entry each time. An entry without an item is removed as well, otherwise the
    // loop would never end.
    while (!unit.inventory.empty()) {
        itemst *item = unit.inventory.back()->item;
        unit.remove_inventory_item((int32_t)unit.inventory.size() - 1);
        if (!item) continue;
        // Whatever is left of the link to the holder must go before the item is laid on the
        // ground, or it would count as carried and lying at once.
        item->remove_general_refs_of_kind(GENERAL_REF_UNIT_HOLDER);
        item->flags &= ~ITEM_FLAG_IN_CONTAINER;
        // Taken off the lists first because settle_at puts it on them again.
        item->remove_from_world_lists();
        settle_at(*item, BELONGINGS_KEPT_FLAGS, corpse.flags, item->get_temperature(), x, y, z);
    }
}

}  // namespace

bool itemst::can_rot() const
{
    // Most kinds are judged by their material, fish by a flag of their caste, and an egg rots as
    // soon as one of its materials does.
    switch (get_type()) {
    case ITEM_TYPE_REMAINS:
    case ITEM_TYPE_MEAT:
    case ITEM_TYPE_CHEESE:
    case ITEM_TYPE_FOOD:
    case ITEM_TYPE_GLOB:
    case ITEM_TYPE_PLANT:
    case ITEM_TYPE_PLANT_GROWTH: return material_rots(get_actual_mat_type(), get_actual_mat_index());
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_FISH_RAW:
        return world.raws.creatures.caste_has_flag(get_race(), get_caste(), CASTE_RAW_FLAG_HAS_ROTTABLE);
    case ITEM_TYPE_EGG:
        if (const auto *egg = dynamic_cast<const item_eggst *>(this))
            for (size_t i = 0; i < egg->egg_mat_types.size() && i < egg->egg_mat_indices.size(); ++i)
                if (material_rots(egg->egg_mat_types[i], egg->egg_mat_indices[i])) return true;
        return false;
    default: return false;
    }
}

// One call takes every rotting layer of every part that is left. It returns true when nothing
// lasting remains, which rot_step passes on as the sign that the remains are to go.
bool item_body_componentst::rot_away_tissues()
{
    const creature_rawst *creature = world.raws.creatures.get_creature(race);
    const caste_rawst *c = world.raws.creatures.get_caste(race, caste);
    // Without a caste body to go by there are no layers to work through, so the remains go whole;
    // kin are not told and belongings are not dropped on this path.
    if (custom_body || !creature || !c) return true;
    const auto &parts = c->body_info.body_parts;
    // A shorter list means the missing parts are still there, so they are added as present.
    if (part_status.size() < parts.size()) part_status.resize(parts.size(), 0);
    bool rotted = false, something_stays = false;
    for (size_t p = parts.size(); p-- > 0;) {
        if (part_status[p] & PART_GONE) continue;
        bool part_stays = false;
        const auto &layers = parts[p]->layers;
        for (size_t l = layers.size(); l-- > 0;) {
            const int32_t global = layers[l]->global_index;
            if (global >= 0 && (size_t)global < layer_status.size() && (layer_status[(size_t)global] & LAYER_GONE))
                continue;
            const int32_t t = layers[l]->tissue;
            // A layer whose tissue or material cannot be resolved neither rots nor holds its part
            // together.
            if (t < 0 || (size_t)t >= creature->tissue.size()) continue;
            const tissuest &tissue = *creature->tissue[(size_t)t];
            const materialst *m = decode_material(world, tissue.mat_type, tissue.mat_index);
            if (!m) continue;
            if (m->flags.is_set(MATERIAL_FLAG_ROTS)) {
                if (global >= 0) {
                    // The list grows only as far as needed: with three entries and global index 7
                    // it becomes eight long, the new ones marked present.
                    if (layer_status.size() <= (size_t)global) layer_status.resize((size_t)global + 1, 0);
                    layer_status[(size_t)global] |= LAYER_GONE;
                }
                rotted = true;
            } else {
                // One lasting layer saves the part. If two layers rot and a third does not, the
                // two are marked gone and the part stays; a part whose layers all rot is marked
                // gone below.
                part_stays = something_stays = true;
            }
        }
        if (!part_stays) part_status[p] |= (int32_t)PART_GONE;
    }
    // Runs only when this call took something, so remains already down to what lasts do not upset
    // the kin at every later step.
    if (rotted) {
        int16_t r, cs;
        history_figurest *figure;
        unitst *unit;
        get_creature_identity(r, cs, figure, unit);
        if (unit && is_dead(*unit) && unit->is_player_civ_member()) grieve_for(*this, *unit);
        // Only a whole corpse sheds the belongings; a severed piece of the same unit leaves them
        // alone.
        if (unit && get_type() == ITEM_TYPE_CORPSE) drop_belongings(*this, *unit);
    }
    return !something_stays;
}

// Returns true when the item is to be destroyed, which is left to the caller, and false when it
// stays in play. A first step usually just sets the rotten flag, and what a later one does depends
// on the kind.
bool itemst::rot_step()
{
    if (flags & ITEM_FLAG_ARTIFACT) return false;
    // Whoever meant to use the item lets go of it.
    bool cut = false;
    // Only the job links are cut, and the claim goes with them unless the item is in flight, the
    // same rule remove_all_refs keeps.
    for (size_t i = general_refs.size(); i-- > 0;) {
        if (general_refs[i]->get_type() != GENERAL_REF_ACTIVITY_EVENT) continue;
        delete general_refs[i];
        general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
        cut = true;
    }
    if (cut && !has_general_ref_kind(GENERAL_REF_PROJECTILE)) flags &= ~ITEM_FLAG_CLAIMED;
    if (vanishes_when_rotting()) return true;

    set_rot_timer(0);
    // The item is off the world lists while it changes and is put back at the end. The paths below
    // that return true leave it off, as it is about to go.
    remove_from_world_lists();
    bool destroy = false;
    switch (get_type()) {
    case ITEM_TYPE_REMAINS:
    case ITEM_TYPE_MEAT:
    case ITEM_TYPE_FISH:
    case ITEM_TYPE_PLANT:
    case ITEM_TYPE_CHEESE:
    case ITEM_TYPE_FOOD:
    case ITEM_TYPE_EGG:
        if (flags & ITEM_FLAG_ROTTEN) return true;
        flags |= ITEM_FLAG_ROTTEN;
        break;
    case ITEM_TYPE_FISH_RAW: {
        if (!(flags & ITEM_FLAG_ROTTEN)) {
            flags |= ITEM_FLAG_ROTTEN;
            break;
        }
        int16_t x, y, z;
        rot_position(*this, x, y, z);
        const uint16_t temperature = get_temperature();
        // Each fish of the stack yields its own set of products, so a stack of three gives three
        // sets. Place and temperature were read once beforehand and are shared by all.
        for (int32_t n = get_stack_size(); n > 0; --n) {
            std::vector<itemst *> products;
            make_creature_products(get_race(), get_caste(), products);
            for (itemst *product : products) settle_at(*product, PRODUCT_KEPT_FLAGS, flags, temperature, x, y, z);
        }
        return true;
    }
    case ITEM_TYPE_CORPSE:
    case ITEM_TYPE_CORPSEPIECE:
        if (!(flags & ITEM_FLAG_ROTTEN)) {
            flags |= ITEM_FLAG_ROTTEN;
            break;
        }
        // Lasting parts such as bone keep the remains in play: rot_away_tissues then returns false
        // and the item goes back on the lists.
        if (auto *body = dynamic_cast<item_body_componentst *>(this)) destroy = body->rot_away_tissues();
        if (destroy) return true;
        break;
    default: break;
    }
    // The rotten flag or the lost layers may have changed what the item is made of, so this comes
    // before it is listed again.
    update_composition();
    add_to_world_lists(true);
    return false;
}
