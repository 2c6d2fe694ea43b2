// Whether a tile is unsafe for a unit: its hazard word against what the
// unit's movement copes with.
#include "defs/creature_flags.h"
#include "objects/job.h"
#include "units/unit.h"
#include "world/standing.h"

namespace {

// Hazard bits of get_tile_hazards and the movement bit that copes with each.
constexpr uint32_t HAZARD_CLOSED = 1u << 0, HAZARD_OFF_WALKABLE_MAP = 1u << 8, HAZARD_SUBMERGED_MAGMA = 1u << 6;
struct copest {
  uint32_t hazard, capability;
};
constexpr copest COPES[] = {
    {1u << 7, 1u << 20}, {1u << 1, MOVE_IN_WATER},         {1u << 4, MOVE_IN_MAGMA},
    {1u << 2, MOVE_IN_DEEP_WATER}, {1u << 5, MOVE_IN_DEEP_MAGMA}, {1u << 3, MOVE_IN_COVERED_WATER},
};
constexpr uint32_t MOVE_NEVER_IN_DANGER = (1u << 1) | MOVE_ANYWHERE;

}  // namespace

bool unitst::is_tile_dangerous(int16_t x, int16_t y, int16_t z)
{
  if (has_caste_flag(CASTE_RAW_FLAG_IMMOBILE)) return false;
  const uint32_t h = get_tile_hazards(x, y, z);
  const uint32_t m = get_movement_flags(false, false);
  if (m & MOVE_NEVER_IN_DANGER) return false;
  if (h & HAZARD_CLOSED) return true;
  if ((h & HAZARD_OFF_WALKABLE_MAP) && !(m & MOVE_SKIP_WALK_GROUP)) {
    const bool gathering_while_climbing =
        current_job && current_job->job_type == job_type::JOB_GATHER_PLANTS && climb_hold.item_id != -1;
    if (!gathering_while_climbing) return true;
  }
  for (const copest &c : COPES)
    if ((h & c.hazard) && !(m & c.capability)) return true;
  return (h & HAZARD_SUBMERGED_MAGMA) && !(m & MOVE_IN_COVERED_MAGMA);
}

bool unitst::stands_in_danger() { return is_tile_dangerous(pos.x, pos.y, pos.z); }
