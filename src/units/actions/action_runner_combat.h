#pragma once
// The action runner's steps for attacks and readied defences.

struct unitst;
struct unit_actionst;

// One pass of an `attack`: the strike when its timer runs out, then the
// recovery.
void advance_attack_action(unitst &u, unit_actionst &a);
// One pass of a `parry` or `block`: it ends once the attack it answers is
// gone or has struck.
void advance_defence_action(unitst &u, unit_actionst &a);
