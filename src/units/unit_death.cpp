/*
 * Takes a unit out of life and settles what remains of it: the body, the entry in history and the
 * memory of those who saw it. die() drives the whole: it marks the unit dead, finds the killer
 * through relationship slot 4, writes a history event or a kill tally, drops the inventory, makes
 * and places the body, and then turns to witnesses, incident and announcement. The order counts,
 * since the records use the attacker and last-hit items settled before them. In the keepstead a
 * dead citizen is also entered in a list sorted by unit id, with a ghost kind drawn from moods and
 * personality.
 */
#include "units/unit_death.h"

#include <algorithm>
#include <memory>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/history_collection.h"
#include "history/pending_burials.h"
#include "history/history_event_figure_died.h"
#include "history/incident.h"
#include "history/name.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/actions/conflict.h"
#include "units/activity.h"
#include "units/projectile.h"
#include "units/syndromes/death_report.h"
#include "history/nemesis.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_contaminants.h"
#include "units/unit_death_witnesses.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/standing_orders.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

constexpr uint32_t DEATH_DEAD_BIT = 1u << 7;  // flags2
constexpr uint32_t BODY_PART_MISSING = 1u << 1;
constexpr int32_t MASSACRE_SPAN = 16800;

massacre_cue_service massacre_cue = nullptr;

// 20% and 50% tests of the ghost choice, each with its own draw.
bool one_in_five() { return mt_genrand() % 2147483647u < 429496730u; }
bool one_in_two() { return mt_genrand() % 2147483647u >= 1073741824u; }

// A facet fires at band 0 always, at band 1 on a 50% test, at band 2 on a 20% test.
bool facet_fires(int32_t band)
{
    if (band == 0) return true;
    if (band == 1) return one_in_two();
    if (band == 2) return one_in_five();
    return false;
}

// Enters the dead citizen in the keepstead's books.
void note_dead_citizen(unitst &u)
{
    auto &dead = plotinfo.dead_citizens;
    auto at = std::lower_bound(dead.begin(), dead.end(), u.id,
                               [](const death_recordst *r, int32_t id) { return r->unit_id < id; });
    // A unit entered once is not entered or counted again. The list is sorted by unit id, so the
    // spot found here also serves as the place of insertion.
    if (at != dead.end() && (*at)->unit_id == u.id) return;
    auto *record = new death_recordst();
    record->unit_id = u.id;
    record->figure_id = u.hist_figure_id;
    record->year = year;
    record->tick = season_count;
    record->ghost_kind = choose_ghost_kind(u);
    dead.insert(at, record);
    // Those out of their minds at death are not counted as lost.
    if (u.mood != 5 && u.mood != 6 && u.mood != 7 && u.mood != 9) {
        count_citizen_lost(u);
    }
    // The new record is in the list already, so the cue plays at the tenth recent death and again
    // at each one after it while the count stays above nine.
    if (massacre_cue && count_recent_dead_citizens(dead, year, season_count) > 9) massacre_cue();
}

bool becomes_dead_citizen(const unitst &u)
{
    return u.hist_figure_id != -1 && !(u.flags3 & UNIT_FLAGS3_GHOST) && u.can_learn() &&
           !(u.flags1 & ((1u << 4) | (1u << 17) | (1u << 19))) && !(u.flags2 & (1u << 22)) &&
           !(u.flags4 & (1u << 12)) && !((u.flags2 & (1u << 23)) && !(u.flags3 & (1u << 31))) &&
           u.civ_id == plotinfo.civ_id;
}


// Makes the corpse or corpse piece with the unit's body; the living unit is
// left with nothing.
itemst *make_body(unitst &u, death_body kind)
{
    const int16_t type = kind == death_body::piece ? ITEM_TYPE_CORPSEPIECE : ITEM_TYPE_CORPSE;
    auto *body = dynamic_cast<item_body_componentst *>(
        item_handlerst_create_item(type, -1, u.race, u.caste, -1, false));
    if (!body) return nullptr;
    // Copied while the unit still has its parts. The loop below marks each of them missing, and a
    // copy made after that would take over a body with nothing left.
    body->copy_from_unit(u, true);
    body->unit_id = u.id;
    if (u.counts_as_person()) body->flags |= ITEM_FLAG_CITIZEN_REMAINS;
    // The id goes to the corpse owner if that unit can be found, else to the dead unit. place_body
    // makes the same choice when it takes the id back out.
    unitst *owner = u.corpse_owner_id != -1 ? find_unit_by_id(world.units_all, u.corpse_owner_id) : nullptr;
    (owner ? owner : &u)->corpse_item_ids.push_back(body->id);
    body->add_to_world_lists(true);
    for (uint32_t &status : u.body_part_status) status |= BODY_PART_MISSING;
    for (int32_t &layer : u.layer_status) layer |= 1;
    // Must follow the loops above: a wound entry goes over only if its part is marked missing.
    transfer_wounds_to_body_items(u, {body});
    return body;
}

// Puts the new body where the unit died; null when it could not be placed or
// was to be destroyed.
itemst *place_body(unitst &u, itemst *body, bool destroy_body, bool forbid_body)
{
    if (!body) return nullptr;
    const auto &pos = u.pos;
    if (body->move_to_ground(pos.x, pos.y, pos.z)) {
        // A body that cannot come to rest would stay listed with no place;
        // it is taken away instead.
        unitst *owner = u.corpse_owner_id != -1 ? find_unit_by_id(world.units_all, u.corpse_owner_id) : nullptr;
        auto &ids = (owner ? owner : &u)->corpse_item_ids;
        ids.erase(std::remove(ids.begin(), ids.end(), body->id), ids.end());
        body->destroy();
        return nullptr;
    }
    if (!world.get_map_block(pos.x, pos.y, pos.z)) {
        // A body off the map is held where it lies, out of reach.
        body->remove_all_refs(1);
        body->remove_from_world_lists();
        body->flags |= ITEM_FLAG_ENCASED;
        body->add_to_world_lists(true);
    }
    if (destroy_body) {
        body->destroy();
        return nullptr;
    }
    if (forbid_body) body->forbid();
    return body;
}

}  // namespace

// die() uses this to forget the attacker and the last weapon, so a cause added here will leave the
// death without a slayer in history.
bool death_cause_has_no_attacker(int16_t cause)
{
    switch (cause) {
    case 0: case 1: case 2: case 5: case 22: case 23: case 24: case 25: case 26:
    case 28: case 29: case 30: case 39: case 40: case 41: case 42: case 44: case 46:
        return true;
    default:
        return cause >= 10 && cause <= 19;
    }
}

// Part 0 decides between corpse and piece. If it is there, the result is a corpse however much
// else is lost; if it is gone, one remaining part makes a piece, and with no part left there is no
// body. An empty list counts as a whole body, and cause 22 leaves nothing in either case.
death_body choose_death_body(const std::vector<uint32_t> &part_status, int16_t cause)
{
    if (cause == 22) return death_body::none;
    if (part_status.empty() || !(part_status[0] & BODY_PART_MISSING)) return death_body::corpse;
    for (uint32_t status : part_status)
        if (!(status & BODY_PART_MISSING)) return death_body::piece;
    return death_body::none;
}

// Band 0 is the highest reach of a facet and 8 the lowest, with 40 to 60 as the middle band 4. A
// facet of 95 falls in band 1 and one of 76 in band 2, so facet_fires lets them through in half
// and a fifth of the tries; 75 is band 3 and does not fire.
int32_t facet_band(int32_t v)
{
    if (v >= 100) return 0;
    if (v > 90) return 1;
    if (v > 75) return 2;
    if (v > 60) return 3;
    if (v >= 40) return 4;
    if (v > 24) return 5;
    if (v >= 10) return 6;
    if (v > 0) return 7;
    return 8;
}

// The first match wins, so the order of the tests is the order of precedence, and a fitting mood
// settles its line without a draw.
int16_t choose_ghost_kind(const unitst &u)
{
    const unit_soulst *soul = u.current_soul;
    // Without a soul each facet reads as the middle band 4, which never fires, so only the moods
    // can decide before the last lines.
    auto band = [&](int32_t facet) { return soul ? facet_band(soul->personality.facets[facet]) : 4; };
    const int32_t altruism = band(FACET_ALTRUISM);
    // The two tests on altruism draw apart. Unless a mood decides, band 7 gives kind 0 half the
    // time and kind 1 in half of the rest, leaving a quarter to go on; band 6 gives 20% and 16%,
    // leaving 64%. Band 8 ends here at once.
    if (u.mood_copy == 4 || altruism == 8 || (altruism == 7 && one_in_two()) || (altruism == 6 && one_in_five()))
        return 0;
    if (u.mood_copy == 3 || (altruism == 7 && one_in_two()) || (altruism == 6 && one_in_five())) return 1;
    if (u.mood == 7 || facet_fires(band(FACET_ANGER_PROPENSITY))) return 5;
    if (u.mood == 5 || facet_fires(band(FACET_DEPRESSION_PROPENSITY))) return 6;
    if (u.mood == 6 || facet_fires(band(FACET_STRESS_VULNERABILITY))) return 7;
    if (u.mood_copy == 2) return 4;
    if (u.mood_copy == 0 || facet_fires(band(FACET_ACTIVITY_LEVEL))) return 3;
    if (u.mood_copy == 1 || facet_fires(band(FACET_BASHFUL))) return 2;
    if (facet_fires(band(FACET_IMMODERATION))) return 8;
    const bool has_places = !u.known_places.x.empty();
    if (soul) {
        const int16_t dutiful = soul->personality.facets[FACET_DUTIFULNESS];
        const int16_t gregarious = soul->personality.facets[FACET_GREGARIOUSNESS];
        // Equal facets give 9, and so does a unit that knows no places, whatever its facets.
        return gregarious < dutiful && has_places ? 10 : 9;
    }
    return mt_genrand() % 2147483647u < 1073741824u && has_places ? 10 : 9;
}

int32_t count_recent_dead_citizens(const std::vector<death_recordst *> &dead, int32_t cur_year, int32_t tick)
{
    int32_t n = 0;
    for (const death_recordst *r : dead) {
        // Age in ticks: whole years between the two dates, less the tick of death, plus the
        // present tick. It is worked out in 64 bits, as years times ticks could outgrow an
        // int32_t. A death 16799 ticks ago counts and one 16800 ticks ago no longer does.
        const int64_t age = (int64_t)(cur_year - r->year) * TICKS_PER_YEAR - r->tick + tick;
        n += age < MASSACRE_SPAN;
    }
    return n;
}

void count_citizen_lost(const unitst &u)
{
    ++plotinfo.citizens_lost_recent;
    ++plotinfo.citizens_lost_total;
    // Without a profession only the two totals rise. Otherwise the table grows to fit: profession
    // 12 in a table of 10 makes it 13 long, with zeros in the new places.
    if (u.profession < 0) return;
    auto &by_profession = plotinfo.citizens_lost_by_profession;
    if ((size_t)u.profession >= by_profession.size()) by_profession.resize((size_t)u.profession + 1, 0);
    ++by_profession[(size_t)u.profession];
}

// Moves what sat on lost parts from the unit to its remains. Each corpse or piece in the list gets
// a full copy, not a share. If the list holds none, the wound entries on missing parts are still
// taken off the unit.
void transfer_wounds_to_body_items(unitst &u, const std::vector<itemst *> &items)
{
    std::vector<item_body_componentst *> bodies;
    for (itemst *item : items) {
        const int16_t type = item ? item->get_type() : -1;
        if (type == ITEM_TYPE_CORPSE || type == ITEM_TYPE_CORPSEPIECE)
            bodies.push_back(static_cast<item_body_componentst *>(item));
    }
    auto missing = [&](int32_t part) {
        return part >= 0 && (size_t)part < u.body_part_status.size() && (u.body_part_status[(size_t)part] & BODY_PART_MISSING);
    };
    constexpr uint32_t HEALTH_BITS = (1u << 4) | (1u << 5);
    const caste_rawst *own_caste = world.raws.creatures.get_caste(u.race, u.caste);
    const caste_body_infost *plan = u.body ? u.body : own_caste ? &own_caste->body_info : nullptr;
    // Walked from the back, because spent wounds are erased on the way and the indices still to
    // come must stay valid. The entries and the coats are walked the same way.
    for (size_t w = u.wounds.size(); w-- > 0;) {
        unit_woundst *wound = u.wounds[w];
        // Each body gets its own copy of the wound the first time one of its
        // entries moves over.
        std::vector<unit_woundst *> copies(bodies.size(), nullptr);
        for (size_t e = wound->parts.size(); e-- > 0;) {
            unit_wound_partst *entry = wound->parts[e];
            // A stump wound sits on the part the lost one hung from.
            int32_t part = entry->body_part;
            // A stump goes over only if the part it hung from is lost too: with a hand gone and
            // the arm still there, the wound stays with the unit.
            if ((wound->flags & 1) && plan && part >= 0 && (size_t)part < plan->body_parts.size())
                part = plan->body_parts[(size_t)part]->parent;
            if (!missing(part)) continue;
            for (size_t b = bodies.size(); b-- > 0;) {
                unit_woundst *&copy = copies[b];
                if (!copy) {
                    copy = bodies[b]->add_wound();
                    copy->id = wound->id;
                    copy->attacker_unit_id = wound->attacker_unit_id;
                    copy->attacker_figure_id = wound->attacker_figure_id;
                    copy->flags = wound->flags;
                    copy->pain = wound->pain;
                    copy->nausea = wound->nausea;
                    copy->dizziness = wound->dizziness;
                    copy->paralysis = wound->paralysis;
                    copy->numbness = wound->numbness;
                    copy->fever = wound->fever;
                    // The effects are copied in depth, since the unit's wound may be deleted below
                    // while the body keeps its copy.
                    if (wound->effects) {
                        copy->effects = new unit_wound_effectsst();
                        copy->effects->copy_from(*wound->effects);
                    }
                }
                auto *moved = new unit_wound_partst();
                moved->copy_from(*entry);
                copy->parts.push_back(moved);
            }
            wound->parts.erase(wound->parts.begin() + (std::ptrdiff_t)e);
            delete_wound_part(entry);
            u.flags2 &= ~HEALTH_BITS;
        }
        // A wound with no parts left still stays on the unit while any pain, fever, syndrome or
        // other effect remains.
        const bool spent = wound->parts.empty() && wound->pain <= 0 && wound->nausea <= 0 && wound->dizziness <= 0 &&
                           wound->paralysis <= 0 && wound->numbness <= 0 && wound->fever <= 0 &&
                           wound->syndrome_id == -1 && (!wound->effects || wound->effects->is_empty());
        if (spent) {
            u.wounds.erase(u.wounds.begin() + (std::ptrdiff_t)w);
            delete wound;
            u.flags3 |= UNIT_FLAGS3_BODY_CACHES_STALE;
            u.flags2 &= ~HEALTH_BITS;
        }
    }
    for (size_t c = u.body_contaminants.size(); c-- > 0;) {
        body_contaminantst *coat = u.body_contaminants[c];
        const bool whole_body = coat->body_part == -1;
        // A coat over the whole body leaves 1 on the unit and passes on the rest, so 5 becomes 1
        // and 4; at 1 or less there is nothing to pass. A coat on a single lost part goes over in
        // full.
        if (whole_body && coat->amount <= 1) continue;
        if (!whole_body && !missing(coat->body_part)) continue;
        const int32_t amount = whole_body ? coat->amount - 1 : coat->amount;
        for (item_body_componentst *body : bodies)
            body->add_contaminant(coat->mat_type, coat->mat_index, coat->mat_state, coat->temperature, amount,
                                  coat->body_part, 0);
        if (whole_body) {
            coat->amount = 1;
        } else {
            u.body_contaminants.erase(u.body_contaminants.begin() + (std::ptrdiff_t)c);
            delete coat;
        }
    }
}

void end_unit_flight(unitst &u)
{
    // Gathered first and deleted after the walk, since deleting a projectile may take out the list
    // node the walk stands on.
    std::vector<projst *> doomed;
    for (proj_list_linkst *node = world.proj_list.next; node; node = node->next) {
        auto *carrier = dynamic_cast<proj_unitst *>(node->projectile);
        if (carrier && carrier->unit == &u) doomed.push_back(carrier);
    }
    for (projst *p : doomed) delete_projectile(p);
    u.flags1 &= ~UNIT_FLAGS1_PROJECTILE;
}

void set_massacre_cue_service(massacre_cue_service service) { massacre_cue = service; }

bool siege_under_way()
{
    const auto &list = plotinfo.invasions.list;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const invasionst *inv = *it;
        if (!inv || inv->civ_id == -1 || (inv->flags & 3) != 3) continue;
        const historical_entityst *entity = find_entity_by_id(world.entities, inv->civ_id);
        // An attacking people that cannot be found still counts as a siege; one with bit 2 of its
        // flags set does not.
        if (!entity || !(entity->flags & (1u << 2))) return true;
    }
    return false;
}

// 1 forbids at all times, 2 only under siege, and other values not at all. The invasions are
// searched only for 2.
bool forbid_order_applies(uint8_t order) { return order == 1 || (order == 2 && siege_under_way()); }

void die_in_status_tick(unitst &unit, int16_t cause) { unit.die(false, cause, 0); }

namespace {

void join_event_collection(int32_t collection_id, int32_t event_id)
{
    if (collection_id == -1) return;
    const int32_t at = id_vector_search(world.history.collections, collection_id);
    if (at < 0) return;
    std::vector<int32_t> &events = world.history.collections[size_t(at)]->events;
    // The ids stay sorted and single, so joining the same collection twice adds nothing.
    auto place = std::lower_bound(events.begin(), events.end(), event_id);
    if (place == events.end() || *place != event_id) events.insert(place, event_id);
}

}  // namespace

void join_death_collections(int32_t event_id, const unitst &victim, const unitst *attacker)
{
    // The victim's own collection comes first, the attacker's stands in when it has none, and -1
    // is passed over by join_event_collection.
    const int32_t own = victim.event_collection_id != -1 ? victim.event_collection_id
                        : attacker                        ? attacker->event_collection_id
                                                          : -1;
    join_event_collection(own, event_id);
    if (!attacker) return;
    if (const activity_event_conflictst *fight = find_opposing_conflict_event(*attacker, victim))
        if (fight->insurrection_collection_id != own) join_event_collection(fight->insurrection_collection_id, event_id);
}

history_event_hist_figure_diedst *record_figure_death(unitst &victim, history_figurest &figure,
                                                      unitst *attacker, int16_t cause)
{
    history_event_hist_figure_diedst *event = history_event_hist_figure_diedst::create();
    event->hfid = figure.global_id;
    history_figurest *slayer = nullptr;
    if (attacker) {
        event->slayer_hfid = attacker->hist_figure_id;
        event->slayer_race = attacker->race;
        event->slayer_caste = attacker->caste;
        // Creatures of the night leave no name behind them.
        const bool night_creature = attacker->has_caste_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_BOGEYMAN) ||
                                    attacker->has_caste_flag(CASTE_RAW_FLAG_NIGHT_CREATURE_NIGHTMARE);
        if (!night_creature) {
            // Whoever kills a figure enters history as its slayer; the
            // victim's kept record keeps its slayer's too.
            if (attacker->hist_figure_id == -1) attacker->get_or_make_nemesis(false, true, false);
            const nemesis_recordst *victim_record = victim.get_nemesis_record();
            if (victim_record && victim_record->flags.is_set(2)) attacker->get_or_make_nemesis(true, true, false);
            if (attacker->hist_figure_id != -1) {
                slayer = world.history.find_figure(attacker->hist_figure_id);
                event->slayer_hfid = attacker->hist_figure_id;
            }
        }
    }
    if (const unit_combat_statest *state = victim.combat_state.get()) {
        const unit_hit_itemst &weapon = state->last_hit_weapon;
        const unit_hit_itemst &launcher = state->last_hit_launcher;
        event->slayer_item_id = weapon.id;
        event->slayer_item_type = weapon.type;
        event->slayer_item_subtype = weapon.subtype;
        event->slayer_mat_type = weapon.mat_type;
        event->slayer_mat_index = weapon.mat_index;
        event->slayer_shooter_item_id = launcher.id;
        event->slayer_shooter_item_type = launcher.type;
        event->slayer_shooter_item_subtype = launcher.subtype;
        event->slayer_shooter_mat_type = launcher.mat_type;
        event->slayer_shooter_mat_index = launcher.mat_index;
    }
    if (const world_sitest *site = victim.get_current_site()) {
        event->site_id = site->id;
    } else if (world.world_data && victim.pos.x >= 0) {
        int16_t rx = -1, ry = -1;
        get_region_square_of_tile(world, rx, ry, victim.pos.x, victim.pos.y, victim.pos.z);
        if (const world_regionst *region = world_get_region_at(world.world_data, rx, ry))
            event->subregion_id = region->id;
    }
    event->cause = cause;
    // Registered before its id is used: the collections, the kill lists and the item records below
    // refer to the event by that id.
    world.history.register_event(event);
    id_vector_insert(static_cast<history_eventst *>(event), world.history.death_events);
    join_death_collections(event->id, victim, attacker);
    if (slayer) {
        // A kill name comes in the victim's language when the slayer's own
        // name has none.
        slayer->add_killed_figure(event->id, figure.name.language);
        namest_copy(slayer->name, attacker->name);
    }
    // The weapon and the launcher that fired it remember whom they killed.
    const int32_t slayer_id = slayer ? slayer->global_id : -1;
    // An id below 0 stands for no item and is skipped. With no slayer figure the items still
    // remember the kill, with -1 as the slayer.
    for (int32_t item_id : {event->slayer_item_id, event->slayer_shooter_item_id})
        if (auto *item = dynamic_cast<item_actualst *>(item_id < 0 ? nullptr : find_item_by_id(world.items.all_items, item_id)))
            item->record_figure_kill(event->id, slayer_id);
    figure.mark_remains_destroyed(cause);
    // Peoples whose offices it held that give their holders a special burial
    // now await its burial.
    note_pending_burials(figure);
    return event;
}

// A creature that was no figure adds to its killer's tally, and to the tally
// of the weapon and launcher of the last blow, by kind and the place it fell.
static void record_creature_death(unitst &victim, unitst &attacker)
{
    int32_t site_id = -1, region_id = -1;
    if (const world_sitest *site = victim.get_current_site()) {
        site_id = site->id;
    } else if (world.world_data && victim.pos.x >= 0) {
        int16_t rx = -1, ry = -1;
        get_region_square_of_tile(world, rx, ry, victim.pos.x, victim.pos.y, victim.pos.z);
        if (const world_regionst *region = world_get_region_at(world.world_data, rx, ry)) region_id = region->id;
    }
    // Two bits in one number: 1 for a unit with undead_info, 2 for a ghost, 3 for both.
    const int16_t undead_flags = int16_t((victim.undead_info ? 1 : 0) + ((victim.flags3 & UNIT_FLAGS3_GHOST) ? 2 : 0));
    history_figurest *slayer =
        attacker.hist_figure_id != -1 ? world.history.find_figure(attacker.hist_figure_id) : nullptr;
    if (slayer) slayer->add_kill_tally(victim.race, victim.caste, region_id, -1, site_id, undead_flags, 1);
    const unit_combat_statest *state = victim.combat_state.get();
    if (!state) return;
    const int32_t slayer_id = slayer ? slayer->global_id : -1;
    for (int32_t item_id : {state->last_hit_weapon.id, state->last_hit_launcher.id})
        if (auto *item = dynamic_cast<item_actualst *>(item_id < 0 ? nullptr : find_item_by_id(world.items.all_items, item_id)))
            item->record_creature_kill(victim.race, victim.caste, region_id, -1, site_id, undead_flags, slayer_id, 1);
}

// Returns the body that was left, or null when the unit was dead already, its death was put off,
// or no body was made, placed or kept. A null result therefore does not tell whether the unit died
// in this call.
itemst *unitst::die(bool destroy_body, int16_t cause, int32_t options)
{
    if (flags2 & DEATH_DEAD_BIT) return nullptr;
    if (flags1 & UNIT_FLAGS1_PROJECTILE) {
        // A unit in flight does not die yet: the first cause is kept and a later one does not
        // replace it. Only the two offsite causes end the flight at once, and the kept cause, if
        // there is one, then takes their place below.
        if (cause != DEATH_CAUSE_OFFSITE_A && cause != DEATH_CAUSE_OFFSITE_B) {
            if (pending_death_cause == -1) pending_death_cause = cause;
            return nullptr;
        }
        end_unit_flight(*this);
    }
    if ((cause == DEATH_CAUSE_OFFSITE_A || cause == DEATH_CAUSE_OFFSITE_B) && pending_death_cause != -1)
        cause = pending_death_cause;
    const bool ghost = flags3 & UNIT_FLAGS3_GHOST;
    const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;

    if (keepstead && becomes_dead_citizen(*this)) note_dead_citizen(*this);

    if (pair_cache_slot >= 0 && pair_cache_slot < UNIT_PAIR_SLOTS) world.unit_pair_cache.release_slot(pair_cache_slot);
    pair_cache_slot = -1;
    for (unit_actionst *a : actions) a->kind = UNIT_ACTION_NONE;

    flags1 |= UNIT_FLAGS1_INACTIVE;
    flags2 |= DEATH_DEAD_BIT;
    if (!ghost && pending_death_cause != -1) pending_death_cause = cause;
    // A death no one caused names no slayer, whatever last struck the unit.
    if (death_cause_has_no_attacker(cause)) {
        // Has to come before the attacker is looked up and the death recorded, since both read
        // what is cleared here.
        relationship_ids[4] = -1;
        if (combat_state) {
            combat_state->last_hit_weapon = {};
            combat_state->last_hit_launcher = {};
        }
    }
    unitst *attacker = relationship_ids[4] != -1 ? find_unit_by_id(world.units_all, relationship_ids[4]) : nullptr;
    // The figure the unit stands for dies with it (a ghost's has died already),
    // and history keeps the death.
    history_figurest *own_figure = hist_figure_id != -1 ? world.history.find_figure(hist_figure_id) : nullptr;
    if (own_figure) {
        // A ghost keeps the date of its death, though its end is still recorded as an event.
        if (!ghost) {
            own_figure->died_year = year;
            own_figure->died_season_count = season_count;
        }
        record_figure_death(*this, *own_figure, attacker, cause);
    } else if (attacker) {
        record_creature_death(*this, *attacker);
    }

    // What the keepstead's standing orders forbid of the dead and their things.
    bool forbid_body = false, forbid_items = false;
    // Asked once and kept, because the announcement near the end needs the answer too, after the
    // unit has been taken out of the books.
    const bool ours = is_player_civ_member();
    if (keepstead && !(options & DEATH_OPTION_NO_FORBID)) {
        forbid_body = forbid_order_applies(ours ? standingorder_autoforbid_your_corpse : standingorder_autoforbid_other_corpse);
        forbid_items = forbid_order_applies(ours ? standingorder_autoforbid_your_items : standingorder_autoforbid_other_items);
    }
    for (size_t i = inventory.size(); i-- > 0;) {
        // Dropping one item may take others out of the list, so the index is checked again before
        // it is used.
        if (i >= inventory.size()) continue;
        itemst *item = inventory[i]->item;
        if (!item) continue;
        if (forbid_items) item->forbid();
        drop_inventory_item(item);
    }
    remove_from_bookkeeping(*this, true);

    // Must be read before make_body, which marks the parts missing and would change the answer.
    const death_body kind = choose_death_body(body_part_status, cause);
    if (cause == 22) add_smoke_at(world, pos.x, pos.y, pos.z, 100);
    itemst *body = nullptr;
    if (!ghost && kind != death_body::none) body = make_body(*this, kind);
    body = place_body(*this, body, destroy_body, forbid_body);

    // Who saw it, and the incident the living remember it by.
    const bool reanimated = undead_info != nullptr;
    std::vector<unitst *> witnesses;
    if (!reanimated && !ghost) witnesses = find_death_witnesses(*this, pos.x, pos.y, pos.z);
    // A reanimated body that falls leaves an incident without witnesses; slaughter and the end of
    // a ghost leave no incident.
    if (cause != DEATH_CAUSE_SLAUGHTER && !ghost) {
        record_death_incident(*this, attacker, cause, witnesses, pos.x, pos.y, pos.z);
    }
    // In the keepstead only those who lived there are announced.
    if (gamemode == GAMEMODE_ADVENTURE || (keepstead && ours)) announce_death(*this, true, cause);
    // Its job, its role jobs, its zones and what it owned let go of it.
    detach_from_play(false);
    return body;
}
