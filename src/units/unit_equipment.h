#pragma once
// The sentence a unit's tidy-up of its possessions is announced with.

#include <string>

struct unitst;

// "You reorganize your possessions." for the adventurer, else the unit's
// name and " reorganizes his (her, its) possessions.".
std::string reorganize_possessions_text(const unitst &unit);
