#pragma once
// A deity's servants: the entity and creature definitions the generator
// scripts make for a god the first time something needs them (the guardians
// a bound demon's patron sends to its vault), named with the god's
// translated name and id and tokens "HF" and the id.

#include <vector>

struct entity_rawst;
struct history_figurest;

// The entity definitions that name the deity as their source figure, made
// now when none does; empty for a figure that is no deity, and when the
// scripts make none.
std::vector<entity_rawst *> ensure_deity_definitions(history_figurest &deity);
