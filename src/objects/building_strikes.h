#pragma once
// The blows of the buildings that hurt: the strike record a trap or a set of
// upright spikes makes for one of its items, and the upright spikes, which
// retract and extend on their triggers' signals and impale what stands on
// them when they come up.

#include <cstdint>

struct buildingst;
struct building_weaponst;
struct itemst;
struct proj_itemst;
struct unitst;

// A strike record for the item: it flies nowhere, starting and ending on the
// building's centre tile, linked to the item; strike it with
// `strike_with_projectile` and delete it with `delete_projectile`.
proj_itemst *make_building_strike(const buildingst &building, itemst &item, uint32_t flags, int32_t velocity);

// The spikes' turn: a retraction counts down and drops the bodies they took,
// an extension counts up (40 ticks, 2 in adventure mode) and then extends.
void update_spikes(building_weaponst &spikes);
// Signal 0 retracts extended spikes, 1 extends retracted ones.
void spikes_receive_signal(building_weaponst &spikes, int32_t state);
// The spikes stand up: they take the bodies lying on their tile and strike
// every creature standing there; those they kill stay on them.
void extend_spikes(building_weaponst &spikes);
// Every spear and spike built into the spikes strikes the unit; `extra`
// (ten times a fall's height for a unit landing on them) makes the blows
// faster and surer. Nothing for no unit or a ghost.
void spikes_strike_unit(building_weaponst &spikes, unitst *unit, int16_t extra);
