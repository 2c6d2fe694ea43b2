#pragma once
// The first pass of the creature files: creates the creature records and keeps
// every ordinary tag of each as its rebuilt text, in order, to be interpreted
// once every file of every content set is read (creature_second_pass.h). It
// carries out the editing directives that let one file change creatures of
// another as text: SELECT_CREATURE and CUT_CREATURE, COPY_TAGS_FROM, creature
// variations (APPLY_CREATURE_VARIATION, and the CV_ tags with
// APPLY_CURRENT_CREATURE_VARIATION), the insertion cursor (GO_TO_START,
// GO_TO_END, GO_TO_TAG) and LOG_CURRENT_ENTRY.

#include <string>
#include <vector>

struct creature_handlerst;

// Reads one CREATURE file (line 0 is its name). GO_TO_TAG moves the cursor in
// front of the first stored tag of that tag, matched on whole tag names (BODY
// does not find BODY_SIZE).
void creature_first_pass(creature_handlerst &handler, const std::vector<std::string> &lines);
