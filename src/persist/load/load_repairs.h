#pragma once
// What a load mends once every section is read: counters that a damaged save
// left below its own records (worldst::repair_next_ids, declared with the
// world), and the repair pass that converts what older versions stored
// differently and mends known damage, each mend with its errorlog line.

#include <cstdint>

// The repair pass of a loaded game, ending with the counter repair: units
// list the items they own or brought to trade again from the items' links,
// nemesis records lost from the file are made again for their units, files
// of 3542 or older lose rider marks no rider justifies, files of 2043 or
// older get the four standing squad routines with a schedule for each of the
// keepstead's squads, magma powder in the
// entities' powders becomes water (one line), and in keepstead mode
// occupancy bits that claim a unit where none is are cleared; then building
// links left empty are dropped, item bits no item explains cleared, and a
// soldier whose squad still lists it gets its squad and position back, and a
// feature map block naming places past its regions' square lists is reported
// (only reported: nothing in it is changed).
// `file_version` gates the conversions of older files.
void repair_loaded_game(int32_t file_version, bool keepstead);
