#pragma once
// An adventurer's crafting by hand: the chosen reaction is performed at once
// on the items the player chose, each for its reagent, with no job and no
// building; what is made and not put into a container goes into the
// adventurer's inventory, and the player reads what came of it in the
// announcement lines ("You make ...", "You have finished working on ...",
// "You make nothing.", "You practice your ...").

#include <cstdint>
#include <vector>

#include "defs/reaction/reaction_perform.h"
#include "objects/item.h"

struct reactionst;
struct unitst;

// `reagent_of` holds, for each chosen item, the index of its reagent (-1
// none); `art_subjects` the image designed for each product position (kind
// -1, or a position past the list: none). A successful piece of work, new or
// improved, also pleases the adventurer.
reaction_resultst perform_adventure_craft(const reactionst &reaction, unitst &adventurer,
                                          const std::vector<itemst *> &items, const std::vector<int32_t> &reagent_of,
                                          const std::vector<art_image_specst> &art_subjects);
