#pragma once
// A unit knocking over the building it has set its mind on, and the curse a
// temple's god may lay on whoever wrecks its furniture.

#include <cstdint>

struct buildingst;
struct unitst;

// The blow a building takes from a unit: true when the building fell (it is
// then out of play). The buildings side registers it at start-up; until then
// nothing gives way, and a unit reaching its building gives up its aim.
using knock_down_service = bool (*)(buildingst &building, unitst &unit);
void set_knock_down_service(knock_down_service service);

// One attempt of the unit on the building: it must stand next to a tile of
// it (one level up or down through an opening), and the building must still
// be in play, else false (a building gone also clears the unit's target).
// Otherwise the unit pauses for its blow; a building that falls is announced
// and recorded as a crime, everyone's aim at it is dropped, and its temple's
// god may curse the culprit. True for every attempt made.
bool topple_building(unitst &unit, buildingst &building);

// The god of the temple (site, structure) may curse the unit: a worshipper
// of the temple's god (a religion's god drawn among its first ten) is struck
// by one of the major curses that god's interactions may lay on it.
void deity_curse(unitst &unit, int32_t site_id, int32_t structure_id);
