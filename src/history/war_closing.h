#pragma once
// The end of a war once nobody fights it any more.

#include <cstdint>

struct worldst;

// The war collection's parties are the entities whose relation records name
// it. Every relation record of theirs that is not at war (state other than
// 1 and 5) forgets its war; when none of them is still at war under this
// collection, the collection ends now (unless it has ended already). Nothing
// when the collection is missing.
void close_war_if_no_party_fighting(worldst &world, int32_t collection_id);
