#pragma once
// The steps of a unit's status tick that live in their own files: the wounds
// with bleeding and blood, and the needs with sleep. The tick calls them in
// its fixed order (units/status/status_tick.cpp).

#include <cstdint>
#include <string>

struct unitst;
struct unit_situationst;
struct personalityst;
struct artifact_recordst;

// What the wound pass leaves for the rest of the tick.
struct status_tick_statest {
    int32_t old_paralysis = 0;  // paralysis when the tick began
    int32_t bleed_total = 0;    // summed over every bleeding part this tick
    bool exempt_hunger = false;
    bool exempt_thirst_sleep = false;
    bool long_tick = false;       // the 144-tick step of the wounds and the body
    bool infection_tick = false;  // the body fights infection on this tick
};

// The unit's day phase: the ticks since its birthday within the year (the
// year's tick when its birth is not known); daily steps fall on its multiples.
int32_t unit_day_phase(const unitst &unit);
// Rot, healing, scars and the smell of rot for one wound part
// (units/status/wound_healing.cpp); true when nothing is left of the part.
struct unit_woundst;
struct unit_wound_partst;
bool mend_wound_part(unitst &unit, unit_woundst &wound, unit_wound_partst &part, const status_tick_statest &state);
// An infected wound feeds the infection; an open one may catch it.
void advance_wound_infection(unitst &unit, unit_woundst &wound, const status_tick_statest &state);
// The body fights infection, makes or loses blood, and its parts weather;
// true when the infection killed it.
bool advance_daily_body(unitst &unit, const status_tick_statest &state);

// The wound counters of the unit are rebuilt from its wounds: the unit's
// pain, nausea and dizziness are the sum of its wounds', paralysis, numbness
// and fever the largest; each wound's values fade, and its bleeding is summed
// and held to what the unit's blood allows.
void advance_wounds(unitst &unit, status_tick_statest &state);
// Tissue leaks out of layers that nothing whole closes in any more: once the
// wounds changed the layers are looked at again; each leak spills its tissue
// every tick until its countdown leaves the layer emptied.
void advance_leaking_layers(unitst &unit);
// The tick's bleeding leaves the unit's blood; true when it bled to death
// (the killing rule then ran).
bool apply_bleeding(unitst &unit, status_tick_statest &state);

// Every running wait of the unit's interaction powers drops by one.
void count_down_interaction_cooldowns(unitst &unit);
// A living observer keeps a reanimated body it sees active: the body's watch
// count becomes 100.
void refresh_seen_reanimated(unitst &seen, const unitst &observer);

// Counts a knocked-out unit down to coming to; a unit asleep at its sleep or
// rest job is held at 2 by its job and never counted below that here.
void advance_unconsciousness(unitst &unit);

// The sleep or rest job keeps its sleeper asleep and ends the sleep.
void advance_sleep_job(unitst &unit);
// Which needs the unit is spared this tick.
void settle_need_exemptions(unitst &unit, status_tick_statest &state);
// Hunger, thirst and sleepiness grow, the stomach empties, fat burns, and
// the unit dies of want; true when it died.
bool advance_needs(unitst &unit, const status_tick_statest &state);

// The effect state thrown away and rebuilt from the wounds' effect blocks,
// and the body turned into the creature they show when that differs
// (units/status/wound_effects.cpp); what is derived from the body is left
// to its own marks.
void rebuild_effect_state(unitst &unit, bool announce, bool drop_items);

// Each conflict a seen unit is in is judged once: the unit joins the side it
// regards best when that side fights in earnest and the unit dares, or puts
// the conflict among those it keeps out of (units/status/unit_sightings.cpp).
void take_sides_in_seen_fights(unitst &unit, const unit_situationst &situation);

// In adventure play: the unit is alarmed by the adventurer creeping up or
// closing in armed, witnesses a unit feeding on another's blood and notes
// who carries which artifact in the open. In the keepstead a visitor notes
// the artifacts now and then.
void watch_seen_units(unitst &unit, const unit_situationst &situation);
// The unit files, dated now, that the holder has the artifact; its list of
// topics keeps the newest 200.
void note_artifact_holder_seen(unitst &unit, const unitst &holder, const artifact_recordst &artifact);
// The unit that longs for a loved one and sees it is reunited: the longing
// ends and the reunion is an incident the unit knows of.
void hold_reunions(unitst &unit, const unit_situationst &situation);
// Now and then the unit notices the vermin about it, as it likes, hates or
// is disgusted by them.
void notice_vermin(unitst &unit);
// Now and then the unit lets go of what it holds in its mouth, and one
// wearing fine things feels extravagant.
void drop_mouth_items(unitst &unit);
// Every need of the type is met for now.
void satisfy_needs(personalityst &personality, int32_t need_type);

// A pregnancy counts down to a birth, or is lost (units/status/unit_birth.cpp).
void advance_pregnancy(unitst &unit);
// On its birthday a baby or child of age grows up (units/status/unit_growth.cpp).
// Once a day of the unit's own (its day phase a multiple of 1200): idle
// attributes and skills rust, a patient's care is looked at afresh and the
// looks that change with age follow its age, by day, week, month and year
// (units/status/unit_growth.cpp).
void advance_daily_growth(unitst &unit, int32_t day_phase);
void celebrate_birthday(unitst &unit);

// A unit badly or lightly hurt thinks of its injury, once.
void give_injury_thought(unitst &unit);
// The periodic upkeep of the tick: a blood sucker's hunger, the timed status
// counters, stale meeting requests and lapsing training
// (units/status/periodic_upkeep.cpp).
// True when the unit vanished (its summoning ran out).
bool advance_periodic_upkeep(unitst &unit);
// A creature that secretes coats its parts with what it makes, or breathes
// out a cloud of it, on its daily tick or (by its trigger) when moved or
// worn out.
void secrete(unitst &unit);
// A newly come monster is announced once, however the mode shows its type.
void announce_arrival(unitst &unit);
// Whether the unit is undead-like (crazed or opposed to life), and the turn
// of a resident that became so this tick: opposed to life it leaves the
// player's side (units/status/unit_reversion.cpp).
bool is_undead_like(const unitst &unit);
void turn_undead_like(unitst &unit, bool was_undead_like);
// A tame animal's training lapses a grade now and then, down to going wild
// (units/status/unit_reversion.cpp).
void revert_training(unitst &unit);

// Whether the unit is eager for close combat (the key names a foe its plans
// hold; -1 none), and whether its kind falls into martial trances
// (units/status/martial_trance.cpp).
bool wants_close_combat(const unitst &unit, int32_t key);
bool can_trance(const unitst &unit);
// A unit of a trancing kind that wants the fight enters a martial trance,
// one chance in three, when three eager units among the others have it as
// their foe (a second chance with ten). raw_draws: draw from the generator
// itself, as the awareness step does. True when it started.
bool try_martial_trance(unitst &unit, unitst *const *others, int32_t count, bool raw_draws);

// "<name> has become enraged!" (" have" for the adventurer), at the unit.
void report_enraged(unitst &unit);

// Whether the unit can feel sick at all.
bool can_be_nauseous(const unitst &unit);

// The unit feels the circumstance (kind, its subject or -1) at the strength.
void give_thought(unitst &unit, int32_t kind, int32_t subject, int32_t strength);

// The fixed message of the tick: the unit's sentence name, the verb in its
// form for the unit, the rest; filed when the type is shown.
void status_message(unitst &unit, int16_t type, int16_t color, const char *second_person_verb, const char *verb,
                    const std::string &rest, int32_t bright = -1);
