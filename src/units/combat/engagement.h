#pragma once
// The engagement step (unitst::engage_step, engagement.cpp) and the pieces
// of it that stand on their own: weapons drawn for a fight that may kill and
// strapped for one that may not, and a shelled creature's retraction.

#include <cstdint>

struct agreementst;
struct history_figurest;
struct itemst;
struct unitst;
struct unit_behaviour_choicest;

// The equipment proposer's pick-up choice for a unit that has run out of
// ammunition (by its current squad order, at priority 100); true when it
// offered one. Registered by the proposer's owner; without one the unit
// only waits out its search cooldown.
using ammunition_search_fn = bool (*)(unitst &unit, unit_behaviour_choicest &choice);
void set_ammunition_search(ammunition_search_fn search);

// The agreement behind a companion's membership: the first companion link
// of its figure, when the world still holds that link's agreement; null for
// no figure.
agreementst *membership_agreement(const history_figurest *figure);
// Weapons, shields and tools with attacks.
bool is_weapon_like(const itemst &item);
// At target level 2, 5 or 6 every strapped weapon-like item goes into a
// free grasping part ("draws"); at any other level every held one that no
// grip uses and nobody else holds is strapped to body part 0 ("straps").
void draw_or_strap_weapons(unitst &u, int32_t target_level);
// The first usable retraction of the caste: the parts it covers stay, the
// rest are hidden, and the unit lies down. False when none applies.
bool try_retract(unitst &u);
// Out of the shell again.
void come_out_of_retraction(unitst &u);
