#pragma once
// Creature finalisation: once every definition kind is read, each creature's
// words are resolved into indices (materials, items, interactions, colours,
// shapes, text sets, plants and creatures), its castes get their running
// combined ids, the creature-wide flags and the derived caste and body values
// are worked out, defaults fill what nothing set (body size, gaits, lair,
// attraction), and faults are repaired, each with one error line under the
// creature's context line. The handler's member finalize_creatures runs it
// over a range of creatures and rebuilds the list sorted by name.

#include <cstdint>

struct creature_rawst;

// Finishes one creature, whose position in the creature list is `index`.
void finalize_creature(creature_rawst &creature, int32_t index);

// The definition pass over every loaded creature.
void finalize_all_creatures();
