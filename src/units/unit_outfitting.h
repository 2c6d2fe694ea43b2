#pragma once
// What a unit brought onto the map carries because of its own history, on
// top of what its entity gives it (units/unit_outfitting_figure.cpp): the
// butchering tool of a night creature that hunts people, a bard's
// instrument, better equipment for entities that improve it and for
// renowned figures, a flask or pack of a mythical substance, and trophies of
// the creatures the figure killed. `unitst::equip_from_figure` runs them in
// that order.

#include <cstdint>

struct history_figurest;
struct historical_entityst;
struct unitst;

// True when the unit is a night creature that hunts people and so is given
// nothing else: with kills on its record it gets, two times in three, a
// meat-carving tool of a random definition of one of the five butchering
// uses (none when the world defines no tool of the use drawn).
bool outfit_night_creature_hunter(unitst &unit, const history_figurest &figure);

// A bard's instrument, held: among the entity's instruments that are not
// placed as buildings, the one the soul knows best, else one it plays best;
// nothing when it knows and plays none, or the figure is no bard.
void give_bard_instrument(unitst &unit, const history_figurest &figure, historical_entityst &entity);

// Entities that improve their equipment: each carried item's quality may
// rise with the unit's strength in a fight, and an item that rose takes a
// decoration of the entity's material.
void improve_carried_equipment(unitst &unit, historical_entityst &entity);

// Renowned figures (outfit flag bit 1): each carried item is raised towards
// the figure's quality base, and one that rose takes a decoration.
void raise_renowned_quality(unitst &unit, const history_figurest &figure, historical_entityst &entity);

// A figure marked for it (outfit flag bit 2) carries 150 of a random mythical
// substance: a liquid in a flask when it melts at 9999 or below, else a glob
// in a backpack; worn second in the inventory. Nothing when the world has no
// such substance.
void give_mythical_substance(unitst &unit, historical_entityst *entity);

// One attempt per creature the figure killed (named figures and each counted
// kill of its tallies), where the entity's ethic for such a trophy allows it.
void give_kill_trophies(unitst &unit, const history_figurest &figure, const historical_entityst &entity);

// One trophy of a killed creature: a craft of one of its craftable tissues,
// owned and worn, with an image made for the unit; nothing for a creature
// that cannot be butchered, one without such tissues, or when the unit
// already carries an item of the craft's kind.
void give_trophy(unitst &unit, int32_t race, int32_t caste);
