// A flung body that slams into an obstacle or skids along the floor takes
// blunt strikes by the ground's own material on random parts; a finished
// weapon building underneath spikes it, and a body the impact killed keeps
// the cause of its death until its flight ends.
#include "units/unit_impact.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "units/combat/strike_record.h"
#include "units/unit.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

constexpr int16_t COMBAT_EVENT_CUSTOM_SENTENCE = 18;
constexpr int32_t IMPACT_SENTENCE_MARK = 32;

std::string part_name(const unitst &u, int16_t part)
{
  if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return "body part";
  const caste_body_partst &p = *u.body->body_parts[size_t(part)];
  if (p.number > 1 && !p.name_plural.empty()) return p.name_plural[0];
  if (p.name_singular.empty()) return p.number > 1 ? "body parts" : "body part";
  return p.name_singular[0];
}

// Whose part: "Your" for the adventurer, else the unit's name and "'s".
std::string possessive(const unitst &u)
{
  if (gamemode == GAMEMODE_ADVENTURE && world.adventurer == &u) return "Your";
  std::string name;
  u.get_name_for_text(name, true, true, true);
  return name + "'s";
}

bool building_covers(const buildingst &b, int16_t x, int16_t y, int16_t z)
{
  if (b.z != z) return false;
  if (b.room.extents && b.room.width > 0 && b.room.height > 0) {
    const int32_t dx = x - b.room.x, dy = y - b.room.y;
    if (dx < 0 || dy < 0 || dx >= b.room.width || dy >= b.room.height) return false;
    return b.room.extents[dx + dy * b.room.width] != 0;
  }
  return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
}

// The last listed finished weapon building on the unit's tile, or null.
buildingst *weapon_building_under(const unitst &u)
{
  const std::vector<buildingst *> &list = world.building_handler.lists[BUILDING_LIST_WEAPON];
  for (size_t i = list.size(); i-- > 0;) {
    buildingst *b = list[i];
    if (b && b->is_complete() && building_covers(*b, u.pos.x, u.pos.y, u.pos.z)) return b;
  }
  return nullptr;
}

void strike_part(unitst &u, int16_t part, int32_t force, const char *ending)
{
  strike_infost strike;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  get_tile_material(world, u.pos.x, u.pos.y, u.pos.z, mat_type, mat_index);
  fill_impact_strike(strike, force, u.size, mat_type, mat_index);
  strike.target_part = part;
  // A fresh report for every strike, so that none carries another's lines.
  combat_events.clear();
  combat_eventst line;
  line.kind = COMBAT_EVENT_CUSTOM_SENTENCE;
  line.custom_text = possessive(u) + " " + part_name(u, part) + ending;
  line.values[3] = IMPACT_SENTENCE_MARK;
  combat_events.add(line);
  uint32_t outcome = 0;
  int32_t lodge = 0, momentum = 0, severity = 0;
  u.take_strike(part, strike, nullptr, outcome, lodge, momentum, 0, severity, 0);
}

// What follows the strikes: the death test, spikes and the death cause.
void finish_impact(unitst &u, bool was_dead)
{
  if (u.is_body_destroyed()) u.flags1 |= UNIT_FLAGS1_INACTIVE;
  const bool spiked = weapon_building_under(u) != nullptr;
  if (!was_dead && (u.flags1 & UNIT_FLAGS1_INACTIVE)) u.pending_death_cause = impact_death_cause(spiked);
}

}  // namespace

int32_t impact_round_count(int32_t draw, int32_t force) { return draw + force / 10000; }

void fill_impact_strike(strike_infost &strike, int32_t force, int32_t body_size, int16_t mat_type,
                        int32_t mat_index)
{
  // The strike record carries one force: the speed value scaled by the
  // momentum multiplier.
  const int64_t multiplier = force / 1000 + 1, speed = force / 100 + 100;
  strike.force = int32_t(std::min<int64_t>(multiplier * speed, INT32_MAX));
  strike.edge = 0;
  strike.contact_area = 100000;
  strike.penetration = 100000;
  strike.striking_size = body_size / 10;
  strike.striking_mat_type = mat_type;
  strike.striking_mat_index = mat_index;
  strike.verb = "strikes";
}

int16_t impact_death_cause(bool over_weapon_building) { return over_weapon_building ? 27 : 9; }

void unitst::take_full_impact(int32_t force)
{
  if (force <= 0) return;
  const bool was_dead = (flags1 & UNIT_FLAGS1_INACTIVE) != 0;
  const int32_t draw = int32_t((random_draw() % 2147483647u) / 715827883u);
  const int32_t rounds = impact_round_count(draw, force);
  std::vector<int16_t> struck;
  for (int32_t i = 0; i < rounds; ++i) {
    const int16_t part = choose_random_body_part();
    auto at = std::lower_bound(struck.begin(), struck.end(), part);
    if (at != struck.end() && *at == part) continue;  // the round is lost
    struck.insert(at, part);
    if (gamemode == GAMEMODE_ADVENTURE) leave_tracks(pos.x, pos.y, pos.z, true, part);
    strike_part(*this, part, force, " takes the full force of the impact");
  }
  finish_impact(*this, was_dead);
}

void unitst::skid_along_ground(int32_t force)
{
  if (force <= 0) return;
  const bool was_dead = (flags1 & UNIT_FLAGS1_INACTIVE) != 0;
  strike_part(*this, choose_random_body_part(), force, " skids along the ground");
  finish_impact(*this, was_dead);
}
