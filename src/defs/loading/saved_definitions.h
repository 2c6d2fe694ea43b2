#pragma once
// What a save keeps of the world's definitions, and loading a saved world's
// definitions. Definitions read from files are kept only by token, in the
// order of their lists, so that the subtype numbers stored with items name the
// same definitions again once the files are read back; generated definitions
// travel as their tag text, in the raw characterisation record. So far the
// item and interaction definitions.

#include "persist/content_sets.h"
#include "persist/records/raw_characterisation.h"

// Fills the item and interaction parts of the raw characterisation from the
// world's loaded definitions: the tokens of the item definitions read from
// files, in list order, and the text of every generated item and interaction
// definition and of every generated word, symbol and translation.
void build_definition_save_lists(raw_characterisationst &out);

// Reads the content sets' files, puts the item definitions in the save's order,
// runs the second passes and finalisers, then reads and finalises the save's
// generated definitions. False when a saved token has no definition: its
// "Missing Item Definition: " warning has then been shown and loading stops.
bool load_saved_world_definitions(const content_set_list &sets, const raw_characterisationst &saved);
// The part after the staged loader has read every file, for a caller that
// steps the loader itself: the saved order, the passes and the generated
// definitions. False as above.
bool finish_saved_world_definitions(const raw_characterisationst &saved);
