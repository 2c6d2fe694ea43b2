// What falls on a unit and what clings to it: rain, snow and freakish
// material weather on a unit in the open, and the substances on its body
// wearing off, freezing, melting, burning away or boiling off.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "defs/skills.h"
#include "objects/item.h"
#include "units/status/status_steps.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_small_queries.h"
#include "units/unit_soul.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/material_weather.h"
#include "world/material_reference.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

constexpr uint32_t FLAGS1_IN_ITEM = 1u << 25;
constexpr uint32_t FLAGS1_DEAD = 1u << 1;
constexpr int16_t MAT_WATER = 6;
constexpr int32_t THOUGHT_FREAKISH_WEATHER = 56, THOUGHT_RAINED_ON = 57, THOUGHT_SNOWED_ON = 58;
constexpr int32_t WEATHER_SETTLED_AT = 10000;
constexpr int16_t ON_SURFACE = 1;  // bit 0 of a body contaminant's placement

bool point_set(uint16_t t) { return t != TEMPERATURE_NONE; }

// A sneaking unit slips through the weather without minding it; the others
// feel it and, when they can learn, grow used to it.
void mind_weather(unitst &u, int32_t kind)
{
    if (u.get_effective_skill(SKILL_SNEAK) > 0) return;
    give_thought(u, kind, -1, 100);
    unit_soulst *soul = u.current_soul;
    if (!soul || soul->weather_settled != 0 || u.undead_info || !u.can_learn()) return;
    if (++soul->weather_count >= WEATHER_SETTLED_AT) {
        soul->weather_count = WEATHER_SETTLED_AT;
        soul->weather_settled = 1;
    }
}

// A contaminant kept on the surface wears off only when it dries or a part
// that cleans its part is still there; one in the blood or inside the body
// now and then.
bool wears_off(const unitst &u, const body_contaminantst &c)
{
    if (!(c.placement & ON_SURFACE)) return fast_random_below(100) == 0;
    if (c.flags & 1) return true;
    if (c.body_part < 0 || !u.body || (size_t)c.body_part >= u.body->body_parts.size()) return false;
    const caste_body_partst *part = u.body->body_parts[(size_t)c.body_part];
    if (!part) return false;
    const size_t n = std::min(part->relation_type.size(), part->relation_part.size());
    for (size_t i = n; i-- > 0;) {
        if (part->relation_type[i] != BODY_PART_RELATION_CLEANED_BY) continue;
        const int16_t other = part->relation_part[i];
        if (other < 0 || (size_t)other >= u.body_part_status.size()) continue;
        if (!(u.body_part_status[(size_t)other] & BODY_PART_STATUS_MISSING)) return true;
    }
    return false;
}

// The contaminant and the body share their heat: it takes on the heat of
// the part it lies on (of the first part when it lies on none), and now and
// then, the more of it the likelier, warms or cools the parts it touches.
void exchange_heat_with_body(unitst &u, body_contaminantst &c, const materialst &m)
{
    u.ensure_body_part_temperatures();
    std::vector<temperature_pairst> &parts = u.body_part_temperatures;
    if (parts.empty()) return;
    const bool on_part = c.body_part >= 0 && size_t(c.body_part) < parts.size();
    const uint16_t target = parts[on_part ? size_t(c.body_part) : 0].temperature;
    temperature_pairst own{c.temperature, c.temperature_fraction};
    step_temperature_toward(own, target, m.temp_spec_heat, 0, 1);
    c.temperature = own.temperature;
    c.temperature_fraction = own.remainder;
    if (on_part) {
        if (c.temperature != target && fast_random_below(100) < c.amount)
            u.exchange_part_temperature(c.temperature, c.body_part, 10, false);
        return;
    }
    for (size_t j = parts.size(); j-- > 0;)
        if (parts[j].temperature != c.temperature && fast_random_below(100) < c.amount)
            u.exchange_part_temperature(c.temperature, int32_t(j), 10, false);
}

void remove_contaminant(unitst &u, size_t i)
{
    delete u.body_contaminants[i];
    u.body_contaminants.erase(u.body_contaminants.begin() + (std::ptrdiff_t)i);
}

}  // namespace

void unitst::feel_weather()
{
    if (flags1 & (FLAGS1_DEAD | FLAGS1_IN_ITEM)) return;
    if (!(get_tile_designation(world, pos.x, pos.y, pos.z) & DESIG_OUTSIDE)) return;
    const uint16_t t = world.get_tile_temperature(pos.x, pos.y, pos.z);
    switch (get_tile_weather(world, pos.x, pos.y, pos.z)) {
    case 1:
        douse_body(MAT_WATER, -1, 1, t);
        mind_weather(*this, THOUGHT_RAINED_ON);
        break;
    case 2:
        mind_weather(*this, THOUGHT_SNOWED_ON);
        break;
    default:
        break;
    }
    if (material_weather.empty()) return;
    int16_t sx = -1, sy = -1;
    get_region_square_of_tile(world, sx, sy, pos.x, pos.y, pos.z);
    for (const material_weatherst &w : material_weather) {
        if (w.x != sx || w.y != sy) continue;
        const materialst *m = decode_material(world, w.mat_type, w.mat_index);
        if (!m) continue;
        give_thought(*this, THOUGHT_FREAKISH_WEATHER, -1, 100);
        // It comes down as a liquid only where it is neither frozen nor
        // boiled off; a material with no melting or boiling point always does.
        const bool melts = point_set(m->temp_melting_point), boils = point_set(m->temp_boiling_point);
        const bool below_boiling = !boils || t < m->temp_boiling_point;
        const bool liquid = (melts && t >= m->temp_melting_point) || (!melts && !boils);
        if (below_boiling && liquid) douse_body(w.mat_type, w.mat_index, 1, t);
    }
}

void unitst::update_body_contaminants()
{
    int16_t x, y, z;
    get_unit_position(*this, x, y, z);
    for (size_t i = body_contaminants.size(); i-- > 0;) {
        body_contaminantst &c = *body_contaminants[i];
        if (wears_off(*this, c)) --c.amount;
        if (c.amount <= 0) {
            remove_contaminant(*this, i);
            continue;
        }
        const materialst *m = decode_material(world, c.mat_type, c.mat_index);
        if (!m || c.temperature == TEMPERATURE_NONE) continue;
        if (point_set(m->temp_fixed)) {
            c.temperature = m->temp_fixed;
            continue;
        }
        if (d_init.play_flag(D_INIT_PLAY_TEMPERATURE)) exchange_heat_with_body(*this, c, *m);
        const uint16_t t = c.temperature;
        if ((point_set(m->temp_heatdam_point) && t >= m->temp_heatdam_point) ||
            (point_set(m->temp_colddam_point) && t <= m->temp_colddam_point) ||
            (point_set(m->temp_ignite_point) && t >= m->temp_ignite_point)) {
            remove_contaminant(*this, i);
            continue;
        }
        int16_t h = 0;
        if (point_set(m->temp_melting_point) && t >= m->temp_melting_point) h = 1;
        if (point_set(m->temp_boiling_point) && t >= m->temp_boiling_point) h = 2;
        const int16_t s = c.mat_state;
        if (s > 5) continue;
        if (h == 2 && s != 2) {
            if (!(c.placement & ON_SURFACE)) {
                c.mat_state = 2;
            } else {
                if (x != -30000)
                    add_material_flow(world, x, y, z, c.mat_type, c.mat_index, int32_t(int16_t(c.amount)));
                remove_contaminant(*this, i);
            }
        } else if (s == 1 && h == 0) {
            c.mat_state = 0;
        } else if (s == 2) {
            c.mat_state = h;
        } else if (s != 1 && h == 1) {
            c.mat_state = 1;
        }
    }
    for (unit_inventory_itemst *entry : inventory)
        if (entry && entry->item) entry->item->update_contaminant_temperatures(x, y, z);
}
