#pragma once
// What a save keeps of the world's definitions, and loading a saved world's
// definitions. Definitions read from files are kept only by token, in the
// order of their lists, so that the numbers stored with records name the same
// definitions again once the files are read back; generated definitions
// travel as their tag text, in the raw characterisation record, and are read
// back through their kinds' readers after the loaded definitions are
// finalised.

#include <cstdint>

#include "defs/loading/object_loader.h"
#include "persist/content_sets.h"
#include "persist/records/raw_characterisation.h"

// The last stage of the staged load of a save's definitions.
inline constexpr int32_t SAVED_LOAD_STAGE_DONE = 58;

// Fills the definition parts of the raw characterisation from the world's
// loaded definitions: the tokens of every kind's definitions read from files,
// in list order, and the text of every generated inorganic, plant, item,
// creature, entity, reaction and interaction definition and of every
// generated word, symbol and translation.
void build_definition_save_lists(raw_characterisationst &out);

// One stage of loading a saved world's definitions
// (world.object_load.saved_load_stage): the staged reading of the files, each
// kind put in the save's order, the second passes, the finalisers, the
// material data, the save's generated definitions, the world's scripts, the
// save's registration batches and the graphics. True only when the save
// names a definition no content set defines: its "Missing ..." warning has
// been shown, the stage stays and the load is to be abandoned. A kind whose
// saved list is empty (a save that kept no list for it) keeps the order its
// files gave.
bool load_saved_definitions_step(const raw_characterisationst &saved);
// The caption the loading screen shows for a stage; empty for none.
const char *saved_load_stage_caption(int32_t stage);

// Reads the content sets' files, then runs the stages to the end. False when
// a saved token has no definition (its warning has then been shown).
bool load_saved_world_definitions(const content_set_list &sets, const raw_characterisationst &saved);
// The stages from the first, for a caller that has stepped the loader to its
// end itself (stage 1 then finds nothing left to read). False as above.
bool finish_saved_world_definitions(const raw_characterisationst &saved);
