// The party's figures at the start of an adventure: the marks a member's
// record and figure carry, an existing figure taken up again, where each
// member is and whom it knows at home, the animals an existing figure owns
// coming along, and the bonds the members and animals share once all are
// set up.
#pragma once

#include <cstdint>
#include <vector>

struct character_setupst;
struct departing_partyst;
struct history_figurest;
struct nemesis_recordst;

// What the start keeps while it sets the members up: their records in
// order, and the records of the animals taken along.
struct adventure_party_recordsst {
  std::vector<nemesis_recordst *> members, animals;
};

// A member's record is taken along and kept loaded, and its figure is one
// the world remembers and talks of.
void mark_party_member(nemesis_recordst &record);
// Every group the figure belongs to is marked as holding an adventurer.
void mark_party_groups(const history_figurest &figure);
// The record at that place of the world's list with its unit in memory, its
// groups marked as an adventurer's and its whereabouts cleared; null for a
// place outside the list.
nemesis_recordst *take_up_party_figure(int32_t index);
// Where the member is (at the start site when it is at home there, else
// nowhere in particular) and, coming from a home, the living residents it
// knows there (well for a new member, a little better for a taken-up one)
// and the home's cultural identities.
void settle_party_member(nemesis_recordst &member, const character_setupst &setup, int32_t start_site);
// Living animals of the world owned by the member's figure, found at a place
// one of the party comes from, travel along in the member's group.
void take_along_owned_animals(nemesis_recordst &member, const departing_partyst &departing, int32_t start_site,
                              adventure_party_recordsst &records);
// Members who already knew each other become comrades, and an owner bonds
// with its animals; other animals of the party are liked and respected.
void bond_party(const adventure_party_recordsst &records);
