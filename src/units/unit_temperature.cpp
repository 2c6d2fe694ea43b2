// The temperature of every body part: its starting values, the exchange with
// the surroundings each step (warm-blooded bodies regulating toward their
// own heat, neighbouring parts sharing it), and the heat and cold wounds of
// parts outside their safe range, which may kill.
#include <algorithm>
#include <cstdint>
#include <string>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/material.h"
#include "defs/world_raws.h"
#include "keepstead/announcement.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/body_temperature.h"
#include "units/unit.h"
#include "units/unit_contaminants.h"
#include "units/unit_death.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Stands in wherever no real reading exists: the first value of each part, and the surroundings of
// a unit that has no position.
constexpr uint16_t NEUTRAL_TEMPERATURE = 10050;
constexpr int32_t LAYER_DESTROYED = 1;
// Ceiling of a layer's summed effect damage, well under the int32 limit.
constexpr int32_t MAX_EFFECT_DAMAGE = 1000000000;
constexpr int16_t CAUSE_HEAT = 25, CAUSE_COLD = 26, CAUSE_BURNING = 13;
// These index temperature_wound_ids, and the effect kind stored in a wound entry is the index plus
// one, so the two numberings must move together. Burning takes index 2 in raise_burning_wound.
constexpr int32_t WOUND_HEAT = 0, WOUND_COLD = 1;
// Heat a regulating body gives or takes per part in a full step. It goes through heat_add with the
// part's specific heat, so it is not a number of degrees.
constexpr int32_t HOMEOTHERM_STEP = 30;
constexpr int32_t PARENT_SHARE_GAP = 5;
// Bits of flags2 cleared when a wound deepens or a part is lost, since both change the state of
// the body.
constexpr uint32_t BODY_CACHE_BITS = (1u << 4) | (1u << 5);

bool temperature_on() { return d_init.play_flag(D_INIT_PLAY_TEMPERATURE); }

constexpr int16_t CAUSE_MELTED = 40, CAUSE_CONDENSED = 41, CAUSE_FROZEN = 42;
constexpr uint32_t INSULATION_CURRENT = 1u << 21;  // of flags2
constexpr uint32_t WEIGHT_CURRENT = 1u << 7;       // of flags3
constexpr int16_t ANNOUNCEMENT_TEMPERATURE_DAMAGE = 235;

// What the adventurer is told about its own body: one line per kind of harm.
void tell_adventurer(unitst &u, int32_t heat, int32_t cold, int32_t burning, bool melted)
{
  if (gamemode != GAMEMODE_ADVENTURE || world.adventurer != &u) return;
  if (!(d_init.announcement_flags[ANNOUNCEMENT_TEMPERATURE_DAMAGE] & 0x8)) return;
  auto say = [&](const char *word, int16_t colour) {
    announcement_requestst request;
    request.type = ANNOUNCEMENT_TEMPERATURE_DAMAGE;
    request.color = colour;
    request.bright = 1;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.unit_a = &u;
    add_announcement(world.reports, std::string("You are ") + word + "!", request);
  };
  // Levels up to 32 take the mildest word, 33 to 65 the middle one and 66 upward the worst.
  auto band = [](int32_t level, const char *low, const char *mid, const char *high) {
    return level < 33 ? low : level < 66 ? mid : high;
  };
  // Heat and cold arrive as 0 unless a wound of that kind grew worse in this pass, so an unchanged
  // burn is not announced again every step.
  if (heat > 0) say(band(heat, "blistering", "burning", "being incinerated"), 4);
  if (cold > 0) say(band(cold, "freezing", "being frozen solid", "freezing to death"), 3);
  if (burning > 0) say(band(burning, "on fire", "burning alive", "burning to death"), 4);
  if (melted) say("melting", 4);
}

// An index outside layer_status counts as an intact layer, so a part without proper records is
// never taken for destroyed. A part with no layers would pass, but the caller asks only after a
// layer was lost.
bool all_layers_destroyed(const unitst &u, const caste_body_partst &part)
{
  for (const caste_tissue_layerst *layer : part.layers) {
    const int32_t g = layer->global_index;
    if (g < 0 || (size_t)g >= u.layer_status.size() || !(u.layer_status[g] & 1)) return false;
  }
  return true;
}

// TEMPERATURE_NONE marks a point that does not exist. Test for it before comparing, or the marker
// would be taken for an ordinary temperature.
bool set_point(uint16_t t) { return t != TEMPERATURE_NONE; }

// The caste's body heat and fixed temperature; a unit without a valid race
// and caste has neither.
void caste_temperatures(const unitst &u, uint16_t &homeotherm, uint16_t &fixed)
{
  homeotherm = fixed = TEMPERATURE_NONE;
  if (const caste_rawst *c = world.raws.creatures.get_caste(u.race, u.caste)) {
    homeotherm = c->homeotherm;
    fixed = c->fixed_temp;
  }
}

uint16_t unit_tile_temperature(const unitst &u)
{
  int16_t x, y, z;
  get_unit_position(u, x, y, z);
  // An x of -30000 means the unit stands nowhere on the map, so there is no tile to ask.
  if (x == -30000) return NEUTRAL_TEMPERATURE;
  return world.get_tile_temperature(x, y, z);
}

// Whether the new temperature of the part lies across one of its limits.
bool beyond_part_limits(const caste_body_partst &part, uint16_t t)
{
  // Both limits are inclusive: a part exactly at max_temp or min_temp already counts as beyond. A
  // limit that is not set never triggers.
  return (set_point(part.max_temp) && t >= part.max_temp) || (set_point(part.min_temp) && t <= part.min_temp);
}

// The settled flag makes apply_temperature_damage return at once, so a part that crosses a limit
// has to clear it or its harm would go unnoticed. The caller must have a body and a valid part
// index.
void note_part_change(unitst &u, int32_t part, uint16_t t)
{
  if ((u.flags3 & UNIT_FLAGS3_TEMPERATURE_SETTLED) && beyond_part_limits(*u.body->body_parts[part], t))
    u.flags3 &= ~UNIT_FLAGS3_TEMPERATURE_SETTLED;
}

unit_woundst *find_wound(unitst &u, int32_t id)
{
  // A negative id means no wound of that kind has been opened yet.
  if (id < 0) return nullptr;
  for (unit_woundst *w : u.wounds)
    if (w && w->id == id) return w;
  return nullptr;
}

// Whether fire can take on the unit's tile: no liquid lies there.
bool unit_tile_is_dry(const unitst &u)
{
  int16_t x, y, z;
  get_unit_position(u, x, y, z);
  // Without a position there is no liquid to find, so the unit counts as dry.
  return x == -30000 || map_get_liquid_depth(world, x, y, z) == 0;
}

// Water lying on the part (with its evaporation bit) keeps it from burning.
bool part_is_wet(const unitst &u, int32_t part)
{
  constexpr int16_t MATERIAL_WATER = 6;
  for (const body_contaminantst *c : u.body_contaminants)
    if (c && c->body_part == part && c->mat_type == MATERIAL_WATER && (c->flags & 1)) return true;
  return false;
}

}  // namespace

// Grows by 3 for each degree, starting with 3 at the point itself, and stops at 100. With a heat
// point of 10100, a temperature of 10100 gives 3, 10110 gives 33 and 10133 would give 102, so 100.
// Zero means no harm, which callers use as their test.
int32_t temperature_damage_level(uint16_t temperature, uint16_t point, bool heat)
{
  if (!set_point(point)) return 0;
  if (heat ? temperature < point : temperature > point) return 0;
  const int32_t beyond = heat ? temperature - point : point - temperature;
  return std::min(3 * (beyond + 1), 100);
}

// Ties go to cold first, then burning, then heat: heat 40, burning 40 and cold 10 is a death by
// burning. Called only when at least one level is above zero.
int16_t temperature_death_cause(int32_t heat, int32_t cold, int32_t burning)
{
  if (cold >= heat && cold >= burning) return CAUSE_COLD;
  if (burning >= heat) return CAUSE_BURNING;
  return CAUSE_HEAT;
}

// Each kind keeps one wound on the unit, with one entry per global layer. The level is only ever
// raised here; the result is true just when it grew, which lets the caller ignore harm already
// done.
bool raise_temperature_wound(unitst &u, int32_t kind, int32_t part, int32_t layer, int32_t global_layer, int32_t level)
{
  unit_woundst *wound = find_wound(u, u.temperature_wound_ids[kind]);
  // The remembered id may be unset or may no longer match a wound in the list; either way a new
  // wound is opened and its id kept for the next call.
  if (!wound) {
    wound = u.add_wound();
    u.temperature_wound_ids[kind] = wound->id;
  }
  unit_wound_partst *entry = nullptr;
  for (unit_wound_partst *p : wound->parts)
    if (p && p->global_layer_id == global_layer) entry = p;
  if (!entry) {
    entry = new unit_wound_partst();
    entry->global_layer_id = global_layer;
    entry->body_part = part;
    entry->layer = layer;
    // The effect lists are filled side by side, so that index 0 means the same effect in each of
    // them.
    entry->effect_kinds.push_back((int16_t)(kind + 1));
    entry->effect_percents.push_back(0);
    entry->effect_max_percents.push_back(0);
    entry->effect_levels.push_back(100);
    entry->flags2 |= 0x2;
    wound->parts.push_back(entry);
  }
  const int32_t current = entry->effect_percents.empty() ? 0 : entry->effect_percents[0];
  if (level <= current) return false;
  if (global_layer >= 0 && (size_t)global_layer < u.layer_effect_damage.size()) {
    // Only the rise over the present level is added, a hundred for each percent: going from 30 to
    // 45 adds 1500. Summing in 64 bits keeps the value from overflowing before the cap is applied.
    const int64_t added = (int64_t)u.layer_effect_damage[global_layer] + (int64_t)(level - current) * 100;
    u.layer_effect_damage[global_layer] = (int32_t)std::min<int64_t>(added, MAX_EFFECT_DAMAGE);
  }
  entry->effect_percents[0] = (int16_t)level;
  entry->effect_max_percents[0] = std::max<int16_t>(entry->effect_max_percents[0], (int16_t)level);
  u.flags2 &= ~BODY_CACHE_BITS;
  return true;
}

// For harm that creeps on by one percent a call, however extreme the temperature. Returns the
// level reached; a layer already at 100 is left untouched and reports 100 again.
int32_t raise_stepped_wound(unitst &u, int32_t kind, int32_t part, int32_t layer, int32_t global_layer,
                            int32_t vascular)
{
  unit_woundst *wound = find_wound(u, u.temperature_wound_ids[kind]);
  const int32_t current = [&] {
    if (wound)
      for (const unit_wound_partst *p : wound->parts)
        if (p && p->global_layer_id == global_layer && !p->effect_percents.empty()) return int32_t(p->effect_percents[0]);
    return 0;
  }();
  if (current >= 100) return current;
  raise_temperature_wound(u, kind, part, layer, global_layer, current + 1);
  // Looked up again because the call above may have opened the wound, in which case the earlier
  // pointer is still null.
  wound = find_wound(u, u.temperature_wound_ids[kind]);
  // Bleeding follows the level and the layer's vascular value and never drops: level 40 with
  // vascular 5 gives 40 * 5 / 10 = 20.
  if (wound)
    for (unit_wound_partst *p : wound->parts)
      if (p && p->global_layer_id == global_layer) p->bleeding = std::max(p->bleeding, (current + 1) * vascular / 10);
  return current + 1;
}

int32_t raise_burning_wound(unitst &u, int32_t part, int32_t layer, int32_t global_layer, int32_t vascular)
{
  return raise_stepped_wound(u, 2, part, layer, global_layer, vascular);
}

// The order of the tests decides. A solid past both its melting and boiling points melts, and a
// gas that falls below both points in one go condenses rather than freezes. The result -1 means
// the tissue keeps its state.
int32_t state_change_wound_kind(int16_t state, uint16_t melting, uint16_t boiling, uint16_t t)
{
  constexpr int16_t SOLID = 0, LIQUID = 1, GAS = 2, POWDER = 3, PASTE = 4, PRESSED = 5;
  // Powder, paste and pressed tissue melt like a solid.
  const bool solid_like = state == SOLID || state == POWDER || state == PASTE || state == PRESSED;
  if (solid_like && set_point(melting) && t >= melting) return TEMPERATURE_WOUND_MELTING;
  if (state == GAS && set_point(boiling) && t < boiling) return TEMPERATURE_WOUND_CONDENSATION;
  if ((state == LIQUID || state == GAS) && set_point(melting) && t < melting) return TEMPERATURE_WOUND_FREEZING;
  if (state != GAS && set_point(boiling) && t >= boiling) return TEMPERATURE_WOUND_BOILING;
  return -1;
}

// Fills the list only while it is empty, so later calls cost nothing and keep the values. Clearing
// the settled flag makes the next damage pass look at the new parts.
void unitst::ensure_body_part_temperatures()
{
  if (!body_part_temperatures.empty() || !body) return;
  body_part_temperatures.assign(body->body_parts.size(), temperature_pairst{NEUTRAL_TEMPERATURE, 0});
  flags3 &= ~UNIT_FLAGS3_TEMPERATURE_SETTLED;
}

void unitst::fill_body_temperatures(uint16_t temperature, bool set_body, bool items_a, bool items_b)
{
  if (!temperature_on() || (flags3 & UNIT_FLAGS3_GHOST)) return;
  if (set_body) {
    ensure_body_part_temperatures();
    uint16_t homeotherm, fixed;
    caste_temperatures(*this, homeotherm, fixed);
    // A creature's fixed temperature overrides whatever the caller asks for, though its belongings
    // still take the caller's value.
    const uint16_t t = set_point(fixed) ? fixed : temperature;
    // The remainder is reset as well, since a fraction left from the old temperature has no
    // meaning at the new one.
    for (temperature_pairst &pair : body_part_temperatures) pair = {t, 0};
    flags3 &= ~UNIT_FLAGS3_TEMPERATURE_SETTLED;
    // Forgetting the last step lets the next full update run even if this world step was already
    // handled.
    last_temperature_step = -1;
  }
  if (items_a || items_b)
    for (unit_inventory_itemst *entry : inventory)
      if (entry && entry->item) entry->item->set_temperature(temperature, items_a, items_b);
}

void unitst::set_body_temperatures(bool set_body, bool items_a, bool items_b)
{
  if (!temperature_on() || (flags3 & UNIT_FLAGS3_GHOST)) return;
  uint16_t homeotherm, fixed;
  caste_temperatures(*this, homeotherm, fixed);
  const uint16_t tile = unit_tile_temperature(*this);
  // A body without heat of its own starts at the temperature of its tile, together with what it
  // carries.
  if (!set_point(homeotherm)) {
    fill_body_temperatures(tile, true, true, true);
    return;
  }
  // A regulating body starts at its own heat, while its belongings below start at the temperature
  // of the tile.
  if (set_body) fill_body_temperatures(homeotherm, true, false, false);
  if (items_a || items_b)
    for (unit_inventory_itemst *entry : inventory)
      if (entry && entry->item) entry->item->set_temperature(tile, items_a, items_b);
}

void unitst::exchange_part_temperature(uint16_t target, int32_t part, int32_t rate, bool ignore_clothing)
{
  if (!temperature_on() || (flags3 & UNIT_FLAGS3_GHOST) || !body) return;
  // Insulation must be brought up to date and the temperature list filled before either is indexed
  // below.
  update_body_part_insulation();
  ensure_body_part_temperatures();
  if (part < 0 || (size_t)part >= body_part_temperatures.size()) return;
  uint16_t homeotherm, fixed;
  caste_temperatures(*this, homeotherm, fixed);
  // Fixed bodies never exchange heat, with surroundings or between parts.
  if (set_point(fixed)) return;
  int32_t insulation = body_part_insulation[part];
  if (!ignore_clothing) insulation -= body_part_clothing_insulation[part];
  temperature_pairst &pair = body_part_temperatures[part];
  const uint16_t before = pair.temperature;
  step_temperature_toward(pair, target, body->body_parts[part]->spec_heat_total, insulation, rate);
  if (pair.temperature != before) note_part_change(*this, part, pair.temperature);
}

// A full update is the ordinary tick: exchange with the surroundings, regulation, sharing between
// parts, then the damage pass. Without `full` only the exchange happens, and the settled flag is
// cleared where a limit is crossed, so the next full update finds the harm.
void unitst::update_body_temperature(uint16_t environment, bool full, int32_t rate)
{
  if (!temperature_on() || (flags3 & UNIT_FLAGS3_GHOST) || !body) return;
  // Once per world step for the ordinary tick; blasts always go on.
  if (last_temperature_step < world.tick_stamp_counter) {
    // Only a full update stamps the step; a partial one before it must not use up the tick's turn.
    if (full) last_temperature_step = world.tick_stamp_counter;
  } else if (full) {
    return;
  }
  update_body_part_insulation();
  ensure_body_part_temperatures();
  uint16_t homeotherm, fixed;
  caste_temperatures(*this, homeotherm, fixed);
  const size_t n = std::min(body->body_parts.size(), body_part_temperatures.size());
  for (size_t p = 0; p < n; ++p) {
    if (set_point(fixed)) continue;
    const caste_body_partst &part = *body->body_parts[p];
    temperature_pairst &pair = body_part_temperatures[p];
    const uint16_t spec_heat = part.spec_heat_total;
    const uint16_t before = pair.temperature;
    step_temperature_toward(pair, environment, spec_heat, body_part_insulation[p], rate);
    if (!full) {
      if (pair.temperature != before) note_part_change(*this, (int32_t)p, pair.temperature);
      continue;
    }
    if (set_point(homeotherm) && set_point(spec_heat)) {
      const int32_t t = pair.temperature;
      // One degree either side is left alone, so a part does not swing around its goal: with a
      // body heat of 10070, parts from 10069 to 10071 get no correction.
      if (homeotherm > t + 1) {
        heat_add(pair.temperature, pair.remainder, HOMEOTHERM_STEP, spec_heat);
      } else if (t > homeotherm + 1) {
        const int32_t insulation = body_part_insulation[p];
        int32_t cool = HOMEOTHERM_STEP;
        if (insulation > 0) {
          // Insulation slows the shedding of heat by a sixteenth of its value, the fraction being
          // settled by chance. Insulation 40 takes off 2, and 1 more when a draw from 0 to 15
          // falls below 8, so about 27.5 of the 30 remain on average.
          cool -= insulation / 16;
          if ((int32_t)(random_draw() >> 28) < insulation % 16) --cool;
          // Even a heavily insulated part must still lose some heat.
          cool = std::max(cool, 1);
        }
        heat_add(pair.temperature, pair.remainder, -cool, spec_heat);
      }
    }
    // Neighbouring parts share their heat when they differ markedly.
    if (part.parent >= 0 && (size_t)part.parent < n) {
      temperature_pairst &parent = body_part_temperatures[part.parent];
      if (std::abs((int32_t)parent.temperature - (int32_t)pair.temperature) >= PARENT_SHARE_GAP) {
        // Both old values are saved first because `pair` and `parent` refer to the live list. With
        // a parent at 10080 and a part at 10060, the parent moves toward 10060 and the part toward
        // 10080, not toward a parent that has already moved.
        const uint16_t parent_old = parent.temperature, part_old = pair.temperature;
        exchange_part_temperature(part_old, part.parent, 3, false);
        exchange_part_temperature(parent_old, (int32_t)p, 3, false);
      }
    }
    // Compared with the value from before all three steps, so the check covers exchange,
    // regulation and sharing together.
    if (pair.temperature != before) note_part_change(*this, (int32_t)p, pair.temperature);
  }
  if (!set_point(fixed) && full) apply_temperature_damage();
}

void unitst::apply_temperature_damage()
{
  if (flags3 & (UNIT_FLAGS3_TEMPERATURE_SETTLED | UNIT_FLAGS3_GHOST)) return;
  if (!body) return;
  // Set in advance and cleared again by each part that burns or lies beyond its limits. The pass
  // therefore repeats every full step until no such part remains, and then costs nothing.
  flags3 |= UNIT_FLAGS3_TEMPERATURE_SETTLED;
  const creature_rawst *creature = race >= 0 && (size_t)race < world.raws.creatures.creatures.size()
                                       ? world.raws.creatures.creatures[race]
                                       : nullptr;
  int32_t max_heat = 0, max_cold = 0, max_burning = 0;
  int32_t dry = -1;  // the tile's dryness, asked once a pass
  bool melted = false, froze = false, condensed = false;
  const size_t n = std::min(body->body_parts.size(), body_part_temperatures.size());
  for (size_t p = n; p-- > 0;) {
    bool layer_lost = false;
    if (p < body_part_status.size() && (body_part_status[p] & BODY_PART_STATUS_MISSING)) continue;
    const caste_body_partst &part = *body->body_parts[p];
    // Read once for the whole part: every layer is judged by this value, even if flames heat the
    // part during the loop.
    const uint16_t t = body_part_temperatures[p].temperature;
    const bool burning = p < body_part_status.size() && (body_part_status[p] & BODY_PART_STATUS_BURNING);
    // The limits of the whole part spare most parts the look at each layer's material.
    if (!burning && !beyond_part_limits(part, t)) continue;
    flags3 &= ~UNIT_FLAGS3_TEMPERATURE_SETTLED;
    if (!creature) continue;
    for (size_t l = part.layers.size(); l-- > 0;) {
      const caste_tissue_layerst &layer = *part.layers[l];
      const int32_t global = layer.global_index;
      if (global >= 0 && (size_t)global < layer_status.size() && (layer_status[global] & LAYER_DESTROYED)) continue;
      if (layer.tissue < 0 || (size_t)layer.tissue >= creature->tissue.size()) continue;
      const tissuest &tissue = *creature->tissue[layer.tissue];
      const materialst *m = decode_material(world, tissue.mat_type, tissue.mat_index);
      if (!m) continue;
      if (const int32_t h = temperature_damage_level(t, m->temp_heatdam_point, true)) {
        if (raise_temperature_wound(*this, WOUND_HEAT, (int32_t)p, (int32_t)l, global, h)) max_heat = std::max(max_heat, h);
      }
      if (const int32_t c = temperature_damage_level(t, m->temp_colddam_point, false)) {
        if (raise_temperature_wound(*this, WOUND_COLD, (int32_t)p, (int32_t)l, global, c)) max_cold = std::max(max_cold, c);
      }
      // Read afresh for each layer, but before ignition is tried. The layer that sets the part
      // alight takes no burning harm in this pass, while the layers handled after it can.
      const bool on_fire = (body_part_status[p] & BODY_PART_STATUS_BURNING) != 0;
      if (set_point(m->temp_ignite_point) && t >= m->temp_ignite_point && !on_fire) {
        if (dry < 0) dry = unit_tile_is_dry(*this) ? 1 : 0;
        if (dry && !part_is_wet(*this, (int32_t)p)) body_part_status[p] |= BODY_PART_STATUS_BURNING;
      }
      const int32_t change = state_change_wound_kind(tissue.mat_state, m->temp_melting_point, m->temp_boiling_point, t);
      // One chance in five per pass and one percent per success, so a layer needs around 500
      // passes to be lost entirely.
      if (change >= 0 && random_below(100) < 20) {
        const int32_t level = raise_stepped_wound(*this, change, (int32_t)p, (int32_t)l, global, layer.vascular);
        if (change == TEMPERATURE_WOUND_MELTING || change == TEMPERATURE_WOUND_BOILING) melted = true;
        else if (change == TEMPERATURE_WOUND_FREEZING) froze = true;
        else condensed = true;
        if (level >= 100 && global >= 0 && (size_t)global < layer_status.size()) {
          // The tissue has left the body.
          layer_status[global] |= LAYER_DESTROYED;
          // Insulation and weight both depended on the lost layer, so their marks as current are
          // withdrawn.
          flags2 &= ~INSULATION_CURRENT;
          flags3 &= ~WEIGHT_CURRENT;
          layer_lost = true;
        }
      }
      if (on_fire) {
        if (random_below(100) < 5)
          max_burning = std::max(max_burning, raise_burning_wound(*this, (int32_t)p, (int32_t)l, global, layer.vascular));
        // A burning part heats toward its tissue's flame.
        if (set_point(m->temp_ignite_point)) {
          // An ignition point of 10600 gives a flame of 10800. The sum is made in 32 bits and
          // capped at 60000 so that it fits the 16-bit temperature.
          const uint16_t flame = (uint16_t)std::min<int32_t>(m->temp_ignite_point + 200, 60000);
          // A part already hotter than its flame must not be cooled by it.
          if (body_part_temperatures[p].temperature < flame) exchange_part_temperature(flame, (int32_t)p, 10, false);
        }
      }
    }
    // The part goes missing only with its last layer; later passes then skip it at the top of the
    // loop.
    if (layer_lost && all_layers_destroyed(*this, part)) {
      body_part_status[p] |= BODY_PART_STATUS_MISSING;
      flags2 &= ~BODY_CACHE_BITS;
    }
  }
  // Death by change of state is decided first, with freezing ahead of melting and melting ahead of
  // condensing. Returning here keeps the unit from being killed a second time below.
  if ((melted || froze || condensed) && is_body_destroyed()) {
    flags2 &= ~BODY_CACHE_BITS;
    die_in_status_tick(*this, froze ? CAUSE_FROZEN : melted ? CAUSE_MELTED : CAUSE_CONDENSED);
    return;
  }
  // Told before the last death check, so a fatal burn is still announced.
  tell_adventurer(*this, max_heat, max_cold, max_burning, melted);
  if ((max_heat > 0 || max_cold > 0 || max_burning > 0) && is_body_destroyed())
    die_in_status_tick(*this, temperature_death_cause(max_heat, max_cold, max_burning));
}

namespace {

// Fits the 16-bit temperature and serves both as the heat offered to carried items and as the one
// offered to each body part.
constexpr uint16_t BLAST_TEMPERATURE = 50000;

}  // namespace

void unitst::try_ignite_body_part(uint16_t temperature, int32_t part)
{
  if (!temperature_on() || (flags3 & UNIT_FLAGS3_GHOST)) return;
  // Cleared before the remaining checks, so the next damage pass runs even when nothing catches
  // fire here.
  flags3 &= ~UNIT_FLAGS3_TEMPERATURE_SETTLED;
  if (!body || part < 0 || (size_t)part >= body->body_parts.size()) return;
  if ((size_t)part < body_part_status.size() && (body_part_status[part] & BODY_PART_STATUS_MISSING)) return;
  const creature_rawst *creature = race >= 0 && (size_t)race < world.raws.creatures.creatures.size()
                                       ? world.raws.creatures.creatures[race]
                                       : nullptr;
  if (!creature) return;
  // Only the first layer that is still present and has a known material is asked; a deeper layer
  // that would burn more easily does not count.
  const materialst *outer = nullptr;
  for (const caste_tissue_layerst *layer : body->body_parts[part]->layers) {
    const int32_t global = layer->global_index;
    if (global >= 0 && (size_t)global < layer_status.size() && (layer_status[global] & LAYER_DESTROYED)) continue;
    if (layer->tissue < 0 || (size_t)layer->tissue >= creature->tissue.size()) continue;
    const tissuest &tissue = *creature->tissue[layer->tissue];
    if ((outer = decode_material(world, tissue.mat_type, tissue.mat_index))) break;
  }
  // A material without an ignition point cannot catch fire, and one whose point equals the
  // temperature does.
  if (!outer || !set_point(outer->temp_ignite_point) || outer->temp_ignite_point > temperature) return;
  if ((size_t)part >= body_part_status.size() || (body_part_status[part] & BODY_PART_STATUS_BURNING)) return;
  if (!unit_tile_is_dry(*this) || part_is_wet(*this, part)) return;
  body_part_status[part] |= BODY_PART_STATUS_BURNING;
}

void unitst::expose_to_extreme_heat()
{
  if (!temperature_on() || (flags3 & UNIT_FLAGS3_GHOST)) return;
  // Belongings come before the fixed-temperature test, so they can catch fire even when the body
  // that carries them cannot.
  for (unit_inventory_itemst *entry : inventory)
    if (entry && entry->item) entry->item->try_ignite(BLAST_TEMPERATURE);
  uint16_t homeotherm, fixed;
  caste_temperatures(*this, homeotherm, fixed);
  if (set_point(fixed) || !body) return;
  for (size_t p = 0; p < body->body_parts.size(); ++p) try_ignite_body_part(BLAST_TEMPERATURE, (int32_t)p);
}
