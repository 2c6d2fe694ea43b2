#pragma once
// A new entity's culture taken from its definition: the definition and race,
// the ethics, the cultural values drawn within the definition's ranges, the
// scholars it keeps and the skills its members practise.

#include <cstdint>

struct entity_rawst;
struct historical_entityst;

// Sets the entity's definition and race, its ethic responses, its 64 values
// (a fixed value where the definition gives no range), its scholar flags and
// its practised skills (`skill_permitted`). Positions and grooming styles
// are left as they are.
void set_culture_from_raw(historical_entityst &entity, entity_rawst &definition, int16_t race);

// Whether the entity's members practise the skill; false outside the table.
bool entity_practises_skill(const historical_entityst &entity, int16_t skill);
