#pragma once
// A unit's profession label, the subject of announcements and reports ("the
// Stoutling Miner Urist", "the Ghost", "the deity Ana"): its title as the
// viewer sees it, the race word for another race, its ghostliness and the
// name the viewer knows it by.
#include <string>

struct unitst;

// Replaces `out` with the label. In the arena modes it is the reanimated
// body's name or else the first name. An identity impersonating a deity or
// a force gives "the deity" or "the force" and its name; another identity
// lends its profession. In the adventure game the name is the one the
// adventurer knows (none while it is unknown).
void get_profession_label(const unitst &unit, std::string &out);
