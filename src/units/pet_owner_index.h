#pragma once
// The active units that have an owner, in active-list order, kept while a
// unit update runs so that looking after one's pets walks the owned units
// rather than every unit each time a unit chooses what to do.

#include <vector>

struct unitst;

// Holds the index for the length of one unit update; the index is made when
// the hold starts. A hold inside another does nothing.
class pet_owner_holdst {
public:
    pet_owner_holdst();
    ~pet_owner_holdst();
    pet_owner_holdst(const pet_owner_holdst &) = delete;
    pet_owner_holdst &operator=(const pet_owner_holdst &) = delete;

private:
    bool owns_ = false;
};

// The active units that may be owned by someone, in active-list order (each
// caller still checks the owner and that the unit is active), or null
// without a hold; remade first when stale.
const std::vector<unitst *> *owned_units_index();

// (Made in units/unit_pets.cpp.) Called wherever a unit gains an owner or the active list gains or loses a
// unit: the held index is remade before its next use.
void note_pet_owners_changed();
