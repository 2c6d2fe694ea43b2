// The periodic upkeep of the status tick: the thought of a grave injury, the
// hunger for blood of a blood sucker, the timed status counters running out,
// and the meeting requests that grow stale unheard.

#include <algorithm>

#include <string>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "defs/material.h"
#include "history/entity.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/personality.h"
#include "units/actions/unit_links.h"
#include "units/status/status_steps.h"
#include "units/status/unit_kill.h"
#include "units/strange_mood_start.h"
#include "units/profession_label.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "units/unit_thought.h"
#include "world/calendar.h"
#include "world/flows.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace periodic_upkeep_parts {

constexpr int16_t STATUS_BLOOD_HUNGER = 46;
constexpr int16_t STATUS_SINCE_ALCOHOL = 13;
constexpr int16_t STATUS_SHOWN_IN_LISTS = 39;
constexpr uint32_t UNIT_REFRESH_SHOWN = 1;
constexpr int32_t YEAR_TICKS = 403200;
constexpr int32_t MEETING_REQUEST_LIFETIME = 100799;
constexpr int32_t THOUGHT_REQUEST_UNHEARD = 42;
constexpr int32_t THOUGHT_MAJOR_INJURY = 52, THOUGHT_MINOR_INJURY = 53;
constexpr uint32_t FLAGS3_INJURY_THOUGHT_HAD = 1u << 30;

// The counters the upkeep leaves alone: the ones their own code keeps.
bool kept_elsewhere(int16_t kind)
{
    return kind == 9 || kind == 16 || kind == 19 || kind == 24 || kind == 46 || kind == 57;
}

void advance_status_counters(unitst &u)
{
    for (size_t i = u.status_counters.size(); i-- > 0;) {
        unit_status_counterst *c = u.status_counters[i];
        if (!c || c->kind < 4 || c->kind > 83 || kept_elsewhere(c->kind)) continue;
        if (c->kind == STATUS_SINCE_ALCOHOL) {
            if (c->value < YEAR_TICKS) ++c->value;
            continue;
        }
        if (--c->value > 0) continue;
        // The lists show this one; they must look again once it runs out.
        if (c->kind == STATUS_SHOWN_IN_LISTS) u.refresh_flags |= UNIT_REFRESH_SHOWN;
        delete c;
        u.status_counters.erase(u.status_counters.begin() + ptrdiff_t(i));
    }
}

// A request nobody heard for a quarter of a year leaves the unit aggrieved.
void age_meeting_requests(unitst &u)
{
    const bool had_requests = !u.meeting_requests.empty();
    for (size_t i = u.meeting_requests.size(); i-- > 0;) {
        unit_meeting_requestst *r = u.meeting_requests[i];
        if (++r->state <= MEETING_REQUEST_LIFETIME) continue;
        give_thought(u, THOUGHT_REQUEST_UNHEARD, r->code, 0, 100);
        delete r;
        u.meeting_requests.erase(u.meeting_requests.begin() + ptrdiff_t(i));
    }
    if (!had_requests || !u.meeting_requests.empty() || (u.flags1 & UNIT_FLAGS1_VISITING_GROUP_C)) return;
    // With nothing left to hand over or to settle with an official, the unit
    // no longer waits its turn to be received.
    meeting_statest &meetings = plotinfo.meeting;
    if (auto it = meetings.delivery_requests.find(u.id); it != meetings.delivery_requests.end() && !it->second.empty())
        return;
    if (std::any_of(meetings.pairs.begin(), meetings.pairs.end(),
                    [&](const meeting_pairst *p) { return p && p->requester_id == u.id; }))
        return;
    std::erase(meetings.waiting_ids, u.id);
}

constexpr int32_t THOUGHT_LONG_PATROL = 43;
constexpr int32_t PATROL_SEASON = 100800, PATROL_CAP = 413280, PATROL_YEAR = 403200;
constexpr int32_t PATROL_THOUGHT_STEP = 10080;

// A soldier on duty first uses up its time off, then tires of the duty; off
// duty the weariness wears off half a season at a time.
void keep_patrol_time(unitst &u)
{
    if (u.profession >= 76 && u.profession <= 96 && u.profession % 2 == 0) {
        u.patrol_duty_time = 0;  // a master of arms never tires of duty
        return;
    }
    if (is_special_profession(u.profession) && u.get_current_squad_order()) {
        if (u.off_duty_time > 0) {
            --u.off_duty_time;
            return;
        }
        if (u.patrol_duty_time >= PATROL_CAP) return;
        ++u.patrol_duty_time;
        if (u.patrol_duty_time == PATROL_CAP) u.patrol_duty_time = PATROL_YEAR;
        else if (u.patrol_duty_time < PATROL_SEASON || u.patrol_duty_time % PATROL_THOUGHT_STEP != 0) return;
        const int32_t weariness = u.patrol_duty_time / PATROL_SEASON;
        give_thought(u, THOUGHT_LONG_PATROL, weariness, 0, 10 * weariness);
        return;
    }
    if (u.off_duty_time >= PATROL_SEASON) return;
    if (++u.off_duty_time < PATROL_SEASON) return;
    u.off_duty_time = PATROL_SEASON / 2;
    u.patrol_duty_time = u.patrol_duty_time <= PATROL_SEASON ? 0 : u.patrol_duty_time - PATROL_SEASON;
}

// Units let alone come back into account when their time is up.
void count_down_ignored(unitst &u)
{
    const size_t n = std::min(u.ignored_unit_ids.size(), u.ignored_unit_countdowns.size());
    for (size_t i = n; i-- > 0;) {
        if (--u.ignored_unit_countdowns[i] >= 1) continue;
        u.ignored_unit_ids.erase(u.ignored_unit_ids.begin() + ptrdiff_t(i));
        u.ignored_unit_countdowns.erase(u.ignored_unit_countdowns.begin() + ptrdiff_t(i));
    }
}

void forget_old_enemy(unitst &u)
{
    if (u.enemy_memory.timer <= 0 || --u.enemy_memory.timer > 0) return;
    u.enemy_memory = unitst::enemy_memoryst{};
}

constexpr int16_t STATUS_CAVE_DWELLING = 16, STATUS_BEACH_URGE = 26;
constexpr int32_t CAVE_DWELLING_CAP = 800000, SUN_SICK_FROM = 403200, SUN_VERY_SICK_FROM = 604800;
constexpr int32_t THOUGHT_SUN_NAUSEA = 44, THOUGHT_SUN_AGAIN = 45;
constexpr uint32_t DESIG_OUTSIDE = 1u << 14, DESIG_LIGHT = 1u << 16;

// A creature of the deep grows used to the dark; long used to it, the sun
// makes it sick.
void feel_the_sun(unitst &u)
{
    if (!u.has_caste_flag(CASTE_RAW_FLAG_CAVE_ADAPT)) return;
    int16_t x, y, z;
    get_unit_position(u, x, y, z);
    if (x == -30000) return;
    const uint32_t d = get_tile_designation(world, x, y, z);
    if (!(d & DESIG_OUTSIDE)) u.adjust_status_counter(STATUS_CAVE_DWELLING, 1, CAVE_DWELLING_CAP, false);
    if ((d & (DESIG_OUTSIDE | DESIG_LIGHT)) != (DESIG_OUTSIDE | DESIG_LIGHT) || get_tile_weather(world, x, y, z) != 0)
        return;
    const int32_t *dark = u.get_status_counter(STATUS_CAVE_DWELLING);
    if (!dark || *dark < SUN_SICK_FROM || fast_random_below(1000) != 0) return;
    const bool very = *dark >= SUN_VERY_SICK_FROM;
    give_thought(u, very ? THOUGHT_SUN_NAUSEA : THOUGHT_SUN_AGAIN, -1, 0, 100);
    if (u.tires_from_exertion()) u.exhaustion += very ? 200 : 50;
    if (u.can_get_dizzy() || u.feels_pain() || (very && can_be_nauseous(u))) {
        unit_woundst &w = *u.add_wound();
        if (u.can_get_dizzy()) w.dizziness = fast_random_below(50) + 50;
        if (u.feels_pain()) w.pain = very ? 20 : 10;
        if (very && can_be_nauseous(u)) w.nausea = fast_random_below(50) + 50;
    }
    u.remove_status_entry(STATUS_CAVE_DWELLING);
}

void long_for_the_beach(unitst &u)
{
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (!caste || caste->beach_frequency <= 0 || fast_random_below(100) != 0) return;
    if (fast_random_below(100) < caste->beach_frequency) u.set_status_counter(STATUS_BEACH_URGE, 100);
}

constexpr uint32_t ITEM_FLAG_USE_COUNTED = 1u << 26;  // this tick's count taken
constexpr int32_t THOUGHT_OLD_CLOTHING = 36, THOUGHT_TATTERED_CLOTHING = 37, THOUGHT_CLOTHING_ROTTED_OFF = 38;
constexpr int32_t WEAR_STEP = 200;

// Now and then what the unit carries (not hauled) wears; the unit minds its
// things growing old, tattered, or falling apart. True when the item wore
// out, and so left the inventory.
bool wear_carried_item(unitst &u, itemst &item)
{
    auto *actual = dynamic_cast<item_actualst *>(&item);
    if (!actual || random_below(1000) != 0) return false;
    const uint16_t before = actual->get_wear();
    if (actual->add_wear_and_check(WEAR_STEP, false, false)) {
        give_thought(u, THOUGHT_CLOTHING_ROTTED_OFF, -1, 0, 20);
        return true;
    }
    const uint16_t now = actual->get_wear();
    if (now == before) return false;
    if (now == 2) give_thought(u, THOUGHT_OLD_CLOTHING, -1, 0, 5);
    else if (now == 3) give_thought(u, THOUGHT_TATTERED_CLOTHING, -1, 0, 10);
    return false;
}

// A thinking unit gets used to what it carries about, and may grow attached
// to it: each item it holds (not hauled, stuck in it or sewn into it) counts
// once a tick, however many entries name it. And what it carries wears.
void use_and_wear_items(unitst &u)
{
    const bool learns = u.can_learn();
    for (size_t i = u.inventory.size(); i-- > 0;) {
        // Wearing an item out takes it (and any other entry) away.
        if (i >= u.inventory.size()) {
            i = u.inventory.size();
            continue;
        }
        const unit_inventory_itemst *e = u.inventory[i];
        if (!e || !e->item) continue;
        itemst &item = *e->item;
        if (learns && e->mode != INVENTORY_HAULED && e->mode != INVENTORY_STUCK_IN &&
            e->mode != INVENTORY_SEWN_INTO && !(item.flags & ITEM_FLAG_USE_COUNTED)) {
            item.flags |= ITEM_FLAG_USE_COUNTED;
            u.note_carried_item(&item);
        }
        if (e->mode != INVENTORY_HAULED) wear_carried_item(u, item);
    }
    for (unit_inventory_itemst *e : u.inventory)
        if (e && e->item) e->item->flags &= ~ITEM_FLAG_USE_COUNTED;
}

constexpr int16_t STATUS_NAMING_DELAY = 9;
constexpr int16_t ANN_NAMED_RESIDENT_CREATURE = 277;
constexpr uint32_t FLAGS1_RESIDENT_CREATURE = 1u << 22;
constexpr uint32_t FLAGS1_NOT_NAMED = (1u << 17) | (1u << 18) | (1u << 19) | (1u << 21);

// The people give a creature living among them a name, some days after it
// came to stay.
void name_resident(unitst &u, int16_t announcement)
{
    if (!(u.flags1 & FLAGS1_RESIDENT_CREATURE) || (u.flags1 & FLAGS1_NOT_NAMED) || u.name.has_name) return;
    int32_t *delay = u.get_status_counter(STATUS_NAMING_DELAY);
    if (!delay) {
        u.set_status_counter(STATUS_NAMING_DELAY, fast_random_below(10081) + 5040);
        return;
    }
    if (--*delay > 0) return;
    u.remove_status_entry(STATUS_NAMING_DELAY);
    const historical_entityst *people = find_entity_by_id(world.entities, plotinfo.civ_id);
    if (!people) return;
    people->make_name(u.name, 0);
    std::string race, label, name;
    world.raws.creatures.get_creature_name(race, people->race, 2, false);
    u.get_name_for_label(label, false);
    u.name.get_native_name(name);
    const std::string text = "The " + race + " have given a resident " + label + " the name " + name + ".";
    const bool hidden = u.is_hidden_from_player();
    report_unit_message(u, announcement, text, 7, 0, hidden ? int16_t(-30000) : u.pos.x, u.pos.y, u.pos.z);
}

// Whether the tissue layer of the part is gone from the unit (bit 0 of its
// layer status).
bool layer_emptied(const unitst &u, int16_t part, int16_t layer)
{
    if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size() || layer < 0) return false;
    const caste_body_partst *p = u.body->body_parts[size_t(part)];
    if (!p || size_t(layer) >= p->layers.size() || !p->layers[size_t(layer)]) return false;
    const int32_t global = p->layers[size_t(layer)]->global_index;
    return global >= 0 && size_t(global) < u.layer_status.size() && (u.layer_status[size_t(global)] & 1);
}

// What a part secretes passes on to whatever that part grips: the item it
// holds, or the part of the unit it holds.
void pass_secretion_on(unitst &u, int16_t part, int16_t type, int32_t index, int16_t state, uint16_t t)
{
    for (const unit_hold_entryst &hold : u.holds) {
        if (hold.body_part != part) continue;
        if (hold.counterpart_part == -1) {
            itemst *item =
                hold.counterpart_item_id == -1 ? nullptr : find_item_by_id(world.items.all_items, hold.counterpart_item_id);
            if (auto *actual = dynamic_cast<item_actualst *>(item)) actual->add_contaminant(type, index, state, t, 100, -1, 0);
        } else if (unitst *other = find_unit_by_id(world.units_all, hold.target_id)) {
            other->add_body_contaminant(type, index, state, t, 100, int16_t(hold.counterpart_part), 1, -1);
        }
    }
}

constexpr uint32_t FLAGS3_UNANNOUNCED_ARRIVAL = 1u << 4, FLAGS3_WEREBEAST = 1u << 16;
constexpr int16_t ANN_MEGABEAST_ARRIVAL = 93, ANN_WEREBEAST_ARRIVAL = 94, ANN_BEAST_AMBUSH = 95;

}  // namespace periodic_upkeep_parts

// The temperature a material has in the state: its fixed temperature, else
// one its melting and boiling points allow, near the ordinary 10050.
uint16_t state_temperature(int16_t type, int32_t index, int16_t state)
{
    constexpr uint16_t ORDINARY = 10050;
    const materialst *m = decode_material(world, type, index);
    if (!m) return ORDINARY;
    if (m->temp_fixed != TEMPERATURE_NONE) return m->temp_fixed;
    const uint16_t melt = m->temp_melting_point, boil = m->temp_boiling_point;
    uint16_t t = ORDINARY;
    if (state == 1) {
        if (melt != TEMPERATURE_NONE && t < melt) t = melt;
        if (boil != TEMPERATURE_NONE && t >= boil) t = uint16_t(boil - 1);
    } else if (state == 2) {
        if (boil != TEMPERATURE_NONE && t < boil) t = boil;
    } else if (melt != TEMPERATURE_NONE && t >= melt) {
        t = uint16_t(melt - 1);
    }
    return t;
}

void secrete(unitst &u)
{
    using namespace periodic_upkeep_parts;
    if (!u.has_caste_flag(CASTE_RAW_FLAG_HAS_SECRETION)) return;
    if (gamemode != GAMEMODE_ADVENTURE && precise_phase % 5760 != 1440) return;
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (!caste) return;
    for (size_t i = caste->secretions.size(); i-- > 0;) {
        const caste_secretionst &s = *caste->secretions[i];
        if (s.trigger == SECRETION_TRIGGER_EXTREME_EMOTION) {
            bool extreme = false;
            if (u.current_soul)
                for (const emotion_entryst *e : u.current_soul->personality.emotions)
                    extreme |= e && e->emotion != -1 && e->strength > 99;
            if (!extreme) continue;
        } else if (s.trigger == SECRETION_TRIGGER_EXERTION && u.exhaustion < 2000) {
            continue;
        }
        int16_t type = s.mat_type;
        int32_t index = s.mat_index;
        // What a figure's body makes is its own.
        if ((u.natural_race == -1 || u.race == u.natural_race) && u.hist_figure_id != -1 && type >= 19 &&
            type <= 218 && index == u.race) {
            type = int16_t(type + 200);
            index = u.hist_figure_id;
        }
        for (size_t k = std::min(s.parts.size(), s.layers.size()); k-- > 0;) {
            const int16_t part = s.parts[k];
            if (part >= 0 && size_t(part) < u.body_part_status.size() &&
                (u.body_part_status[size_t(part)] & BODY_PART_STATUS_MISSING))
                continue;
            if (layer_emptied(u, part, s.layers[k])) continue;
            if (s.state == 2) {
                int16_t x, y, z;
                get_unit_position(u, x, y, z);
                if (x != -30000) add_material_flow(world, x, y, z, type, index, 100);
                break;
            }
            const uint16_t t = state_temperature(type, index, s.state);
            u.add_body_contaminant(type, index, s.state, t, 100, part, 1, -1);
            pass_secretion_on(u, part, type, index, s.state, t);
        }
    }
}

void announce_arrival(unitst &u)
{
    using namespace periodic_upkeep_parts;
    if (!(u.flags3 & FLAGS3_UNANNOUNCED_ARRIVAL) || u.is_hidden_from_player()) return;
    std::string text;
    get_profession_label(u, text);
    text += " has come!";
    capitalize_string_first_word(text);
    const caste_rawst *caste = world.raws.creatures.get_caste(u.race, u.caste);
    if (caste && !caste->description.empty()) {
        std::string description = caste->description;
        description[0] = char(std::toupper(static_cast<unsigned char>(description[0])));
        text += "  " + description;
    }
    const creature_rawst *creature = world.raws.creatures.get_creature(u.race);
    const bool great_beast = creature && (creature->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_MEGABEAST) ||
                                          creature->flags.is_set(CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST));
    announcement_requestst request;
    request.type = great_beast                          ? ANN_MEGABEAST_ARRIVAL
                   : (u.flags3 & FLAGS3_WEREBEAST) != 0 ? ANN_WEREBEAST_ARRIVAL
                                                        : ANN_BEAST_AMBUSH;
    request.color = 4;
    request.bright = 1;
    get_unit_position(u, request.pos.x, request.pos.y, request.pos.z);
    request.display_time = 5000;
    request.unit_a = &u;
    add_announcement(world.reports, text, request);
    u.flags3 &= ~FLAGS3_UNANNOUNCED_ARRIVAL;
}

void give_injury_thought(unitst &u)
{
    using namespace periodic_upkeep_parts;
    if (precise_phase % 5760 != 2880 || (u.flags3 & FLAGS3_INJURY_THOUGHT_HAD) || !u.can_think()) return;
    int32_t major = 0, minor = 0;
    u.get_body_impairment(major, minor);
    if (!major && !minor) return;
    give_thought(u, major ? THOUGHT_MAJOR_INJURY : THOUGHT_MINOR_INJURY, -1, 0, 100);
    u.flags3 |= FLAGS3_INJURY_THOUGHT_HAD;
}

bool advance_periodic_upkeep(unitst &u)
{
    using namespace periodic_upkeep_parts;
    if (u.vanish_countdown > 0 && --u.vanish_countdown == 0) {
        int16_t x, y, z;
        get_unit_position(u, x, y, z);
        if (x != -30000) add_smoke_at(world, x, y, z, int16_t(fast_random_below(10) + 10));
        kill_unit_in_tick(u, DEATH_CAUSE_VANISHED);
        return true;
    }
    if (u.has_caste_flag(CASTE_RAW_FLAG_BLOODSUCKER))
        u.adjust_status_counter(STATUS_BLOOD_HUNGER, 1, gamemode == GAMEMODE_ADVENTURE ? 2419200 : YEAR_TICKS, false);
    // The waits that hold back the next treatment request run down.
    if (unit_health_recordst *h = u.health_record)
        for (int16_t *wait : {&h->supply_wait, &h->immobilize_wait, &h->dress_wait, &h->suture_wait, &h->crutch_wait,
                              &h->traction_review})
            if (*wait > 0) --*wait;
    count_down_ignored(u);
    forget_old_enemy(u);
    advance_status_counters(u);
    feel_the_sun(u);
    long_for_the_beach(u);
    if (u.can_learn() && u.is_player_civ_member()) {
        keep_patrol_time(u);
        age_meeting_requests(u);
    }
    revert_training(u);
    advance_strange_mood_deadline(u);
    use_and_wear_items(u);
    // The time a visiting creature gives itself before it leaves the map.
    if (u.wild_timer > 0) --u.wild_timer;
    name_resident(u, ANN_NAMED_RESIDENT_CREATURE);
    u.update_age_freeze();
    return false;
}
