#pragma once
// Which of the units a computer-driven unit sees it turns against, and how
// hard: each decision starts or raises a conflict between the two. A unit in
// a group follows its group's kind; one without a group follows its people,
// its kind, its wildness, its work or its regard for each unit it sees.
// Strangers met on the unit's own people's ground draw an encounter instead.

#include <cstdint>

struct army_controllerst;
struct unitst;
struct unit_situationst;

// The rule of the unit's group (its controller's kind); nothing while the
// unit is led or sees nobody.
void turn_on_seen_units_as_group(unitst &unit, army_controllerst &controller, const unit_situationst &situation);
// The rules of a unit without a group; several may fire in one tick.
void turn_on_seen_units_alone(unitst &unit, const unit_situationst &situation);
