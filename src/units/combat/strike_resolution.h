#pragma once
// Settling one blow: a unit's prepared attack when its timer runs out, or a
// flying object that reaches a unit. The blow is described, the defender's
// defences are weighed and, when none stops it, the blow lands through the
// wound code.

#include <cstdint>
#include <string>

struct projst;
struct unit_actionst;
struct unitst;

void resolve_strike(unitst *attacker, unitst *defender, projst *projectile, unit_actionst *action);

// The threshold a defence score sets against an attack of that accuracy
// level: -3 or less hardest to avoid is the easiest to defend ... 3 or more.
int32_t defence_threshold(int32_t accuracy, int32_t score);

// How a projectile is named in combat text: "The flying ..." for liquids,
// powders and ammunition, "The spinning ..." for the rest; inside a sentence
// it begins with "the ".
void get_projectile_strike_name(std::string &out, const projst &projectile, bool in_sentence);

// The colour and brightness of a combat sentence by who struck whom.
void get_strike_report_colour(const unitst *responsible, const unitst *defender, int16_t &colour, uint8_t &bright);

// Makes strike resolution the projectiles' strike resolver.
void register_strike_resolution();
