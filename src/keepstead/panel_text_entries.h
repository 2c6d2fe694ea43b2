#pragma once
// The typed fields of the keepstead's panels and of the building sheet: a
// field being typed in takes the frame's typed characters and backspace,
// SELECT closes it, and the cursor keys never reach the map meanwhile.

#include "ui/abstract_interface.h"

// Feeds every open field in turn; true when one used the keys and the
// screen's input ends there.
bool feed_panel_text_entries(ui_key_set &keys);
