#pragma once
// A unit that dresses itself looks now and then for better clothing lying
// about: for each clothing slot and layer, a free, fitting, reachable piece
// that layers with what the slot holds and is less worn than what the unit
// has there (or fills an empty layer). The picks become the unit's, join its
// clothing, its first equipment set and its fetch list, and what they
// replace leaves those lists; the equipment upkeep does the rest.

#include <vector>

struct unitst;
struct equipment_slotst;
struct unit_behaviour_choicest;

// Nothing when the choice already has the clothing priority (55) or more.
// Sets the wait before the next look (status counter 12) to 5000-5100 and
// updates the layer records of `slots` with the picks.
void choose_clothing(unitst &unit, std::vector<equipment_slotst> &slots, const unit_behaviour_choicest &choice);

// Whether some clothing slot of the summary (of a part the unit still has)
// has a layer that is empty or holds a worn piece.
bool clothing_could_improve(const std::vector<equipment_slotst> &slots);

// What a look over the clothing notices first: lacking pants, body armour
// or shoes (once each) raises counters 52-54 by 10000 up to 20000, and on
// reaching 20000 the emotion 83-85; a slot marked to raise nothing is
// passed over.
void raise_missing_clothing_feelings(unitst &unit, const std::vector<equipment_slotst> &slots);
// Worn clothing that fills no slot of the summary leaves the unit's three
// clothing lists (an artifact stays).
void drop_unchosen_worn_clothing(unitst &unit, const std::vector<equipment_slotst> &slots);

// The clothing upkeep of the unit's decision: a unit of an equipping caste
// whose wait has run out (the wait is set to 200-210 ticks at once) notices
// what it lacks, lets go of worn pieces it no longer chooses, and looks for
// better clothing when it could improve.
void propose_clothing_upkeep(unitst &unit, const unit_behaviour_choicest &choice);
