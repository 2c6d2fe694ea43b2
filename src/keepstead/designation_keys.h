#pragma once
// The keys of an active designation tool that do not touch the map: the
// priority of new designations and the typed traffic costs.

#include "ui/abstract_interface.h"

// DESIGNATE_PRIORITY_UP and _DOWN move the priority by 1000 within 1000 to
// 7000; either turns the priority display on and consumes the keys, even at
// its limit. An open traffic cost box takes typed digits (three at most) and
// SELECT stores its number, limited to 1 to 100 (an empty box stores
// nothing), and closes it. True when the keys were used.
bool designation_tool_keys(ui_key_set &keys);
