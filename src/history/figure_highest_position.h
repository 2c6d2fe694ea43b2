#pragma once
// The office of highest precedence a figure or one of its spouses holds: who
// speaks for a household where the figure's own rank or its spouse's counts.

#include <cstdint>

struct entity_positionst;
struct entity_position_assignmentst;
struct historical_entityst;
struct history_figurest;

// The position of lowest precedence value held in the entity (any entity for
// -1) by the figure or by a figure it is married to, with its entity and
// assignment; is_spouse tells a spouse's office. The figure's own office
// wins a tie. Null (and is_spouse false) when none of them holds one.
const entity_positionst *get_highest_position_or_spouse(const history_figurest &figure, int32_t entity,
                                                        bool &is_spouse, historical_entityst **entity_out,
                                                        entity_position_assignmentst **assignment_out);
