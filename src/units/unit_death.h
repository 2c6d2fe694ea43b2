#pragma once
// A unit's death (unitst::die, declared with the unit) and the pieces of it
// that stand alone: which body the dead leave, the ghost a dead citizen
// becomes, and the count of recent deaths behind the massacre music.

#include <cstdint>
#include <string>
#include <vector>

struct itemst;
struct unitst;
struct death_recordst;
struct history_event_hist_figure_diedst;
struct history_figurest;

// Death causes that other code gives by name.
enum : int16_t {
    DEATH_CAUSE_SHOT = 3,
    DEATH_CAUSE_STRUCK_DOWN = 7,
    DEATH_CAUSE_MURDER = 20,
    DEATH_CAUSE_OFFSITE_A = 23,  // sent out of play
    DEATH_CAUSE_OFFSITE_B = 24,
    DEATH_CAUSE_DRAINED = 48,
    DEATH_CAUSE_SLAUGHTER = 49,
};

// Option bits of unitst::die.
enum : int32_t {
    DEATH_OPTION_NO_FORBID = 1 << 0,
};

// Causes with no one to blame: the last attack is forgotten before the death
// is recorded.
bool death_cause_has_no_attacker(int16_t cause);

// What is left of a body: nothing, a whole corpse, or a corpse piece (the
// root part already gone). Cause 22 (vanished) leaves nothing.
enum class death_body : uint8_t { none, corpse, piece };
death_body choose_death_body(const std::vector<uint32_t> &part_status, int16_t cause);

// The band of a personality facet value: 0 for 100 and above down to 8 for
// 0 and below.
int32_t facet_band(int32_t value);

// The ghost a citizen would become (0 murderous ghost ... 10 forlorn haunt),
// from its moods, its personality (band 4 throughout without a soul) and
// whether it has places it recently went to. Takes draws from mt_genrand.
int16_t choose_ghost_kind(const unitst &unit);

// Adds the citizen to the keepstead's tallies of citizens lost, in all and
// by its profession.
void count_citizen_lost(const unitst &unit);

// Dead citizens younger than 16,800 ticks at the given year and tick.
int32_t count_recent_dead_citizens(const std::vector<death_recordst *> &dead, int32_t year, int32_t tick);

// Whether an invasion of the keepstead is under way (an invader's entity
// that is gone still counts), and whether a forbid order (1 always, 2 during
// sieges) applies now.
bool siege_under_way();
bool forbid_order_applies(uint8_t order);

// What raises the massacre music when ten citizens died within the span; the
// sound side registers it at start-up (nothing happens until then).
using massacre_cue_service = void (*)();
void set_massacre_cue_service(massacre_cue_service service);

// Moves the wounds and the coatings of the unit's missing parts onto the new
// body items (corpses and corpse pieces among `items`); a whole-body coating
// is shared with them, the unit keeping an amount of 1.
void transfer_wounds_to_body_items(unitst &unit, const std::vector<itemst *> &items);

// Ends a unit's flight: the projectiles carrying it are deleted and it no
// longer counts as flying.
void end_unit_flight(unitst &unit);

// Files the death of the unit's figure in history: the slayer (the attacker's
// figure, made for an attacker without one, with its race and caste; no
// figure for creatures of the night), the weapon
// and the launcher of the last blow, the site or else the world region, the
// cause. The slayer figure counts the kill and takes the attacker's name.
history_event_hist_figure_diedst *record_figure_death(unitst &victim, history_figurest &figure,
                                                      unitst *attacker, int16_t cause);
// The death event joins the event collection of the victim's deeds (the
// attacker's when the victim has none) and the collection of the fight
// between them when that is another one; each keeps its events ascending
// and once.
void join_death_collections(int32_t event_id, const unitst &victim, const unitst *attacker);

// The death service of the status tick, through unitst::die.
void die_in_status_tick(unitst &unit, int16_t cause);
