// The character a unit is drawn with.
#include "units/unit_glyph.h"

#include <cstdint>

#include "core/game_mode.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Picks a unit's character by trying special cases in order of priority and, if none applies,
// taking the creature tile for its race and caste. The adventurer's company is settled first, then
// marks borne by the unit itself, then the keepstead's race. The blinking variant settles
// companions and keepstead soldiers itself and passes everyone else to the plain variant, which
// skips the forced, ghost, raised and deity marks. Both depend on the global game mode.
constexpr uint8_t GLYPH_PERSON = 64;  // '@'
constexpr uint8_t GLYPH_GHOST = 165;
constexpr uint8_t GLYPH_RAISED = 253;
constexpr uint8_t GLYPH_DEITY = 142;
constexpr int32_t COMPANION_SLOT = 5;
constexpr uint32_t FLAGS1_SHOWN_AS_PERSON = 1u << 11;

// Both ends count: 75 and 97 are soldiers, 74 and 98 are not.
bool is_soldier_profession(int16_t p) { return p >= 75 && p <= 97; }

// The adventurer's screen draws the adventurer and its company as people.
const unitst *adventurer_in_play()
{
  if (gamemode != GAMEMODE_ADVENTURE || world.units_active.empty()) return nullptr;
  // Can still be null while units are present, so callers test the result.
  return world.adventurer;
}

bool raised_and_watching(const unitst &u) { return u.undead_info && u.undead_info->watch_counter >= 1; }

// A keepstead's people: its race, once the keepstead has one.
bool of_keepstead_race(const unitst &u)
{
  return gamemode == GAMEMODE_KEEPSTEAD && plotinfo.race_id >= 0 && u.race == plotinfo.race_id;
}

}  // namespace

uint8_t unit_glyph(const unitst &u, bool plain)
{
  // A false identity may replace this below; only the soldier test in the last line uses it.
  int16_t shown_profession = u.profession;
  if (const unitst *adventurer = adventurer_in_play()) {
    if (&u == adventurer) return GLYPH_PERSON;
    if (u.relationship_ids[COMPANION_SLOT] == adventurer->id) {
      // A raised companion whose watch is over gets no answer here, not even '@', and falls
      // through to the general checks.
      if (!plain && u.undead_info) {
        if (raised_and_watching(u)) return GLYPH_RAISED;
      } else if (u.can_learn()) {
        return GLYPH_PERSON;
      }
    }
  }
  if (!plain) {
    if (u.forced_glyph) return u.forced_glyph;
    if (u.flags3 & UNIT_FLAGS3_GHOST) return GLYPH_GHOST;
    if (raised_and_watching(u)) return GLYPH_RAISED;
    if (const history_figurest *own = u.hist_figure_id == -1 ? nullptr : world.history.find_figure(u.hist_figure_id)) {
      // Under a false identity the unit shows what the identity claims.
      if (const identityst *identity = u.get_current_identity()) {
        const history_figurest *claimed =
            identity->impersonated_hf == -1 ? nullptr : world.history.find_figure(identity->impersonated_hf);
        if (claimed && claimed->flags.is_set(HISTFIG_FLAG_DEITY)) return GLYPH_DEITY;
        if (identity->profession != -1) shown_profession = identity->profession;
      } else if (own->flags.is_set(HISTFIG_FLAG_DEITY)) {
        return GLYPH_DEITY;
      }
    }
  }
  // A member of the player's civilization without the flag fails both tests and keeps its creature
  // tile.
  if (of_keepstead_race(u) && ((u.flags1 & FLAGS1_SHOWN_AS_PERSON) || !u.is_player_civ_member()))
    return GLYPH_PERSON;
  return world.raws.creatures.get_tile(u.race, u.caste, true, is_soldier_profession(shown_profession));
}

uint8_t unit_blinking_glyph(const unitst &u)
{
  if (const unitst *adventurer = adventurer_in_play()) {
    if (&u == adventurer || u.relationship_ids[COMPANION_SLOT] == adventurer->id) return GLYPH_PERSON;
    return unit_glyph(u, true);
  }
  // Judged by the unit's real profession; no identity is consulted on this path.
  if (of_keepstead_race(u) && is_soldier_profession(u.profession)) {
    if (u.flags1 & FLAGS1_SHOWN_AS_PERSON) return GLYPH_PERSON;
    return world.raws.creatures.get_tile(u.race, u.caste, true, true);
  }
  return unit_glyph(u, true);
}
