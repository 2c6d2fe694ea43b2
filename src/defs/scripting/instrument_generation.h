#pragma once
// The musical instruments a civilisation invents (generate_instruments):
// keyboard, stringed, wind and percussion instruments designed one by one
// from the request's counts, written as ordinary definition text (one tool
// definition per piece, then the instrument) and read by the item reader,
// then the reactions that make the pieces and assemble the instruments, read
// by the reaction reader. What they make is marked GENERATED and tagged with
// the request's source figure and entity. Every draw comes from the current
// generator; the generation run seeds it.

#include <cstdint>

struct generation_request;
struct historical_entityst;

// Makes nothing and draws nothing without an entity or with every count 0 or
// less. `translation` is the position of the entity's language among the
// loaded translations (-1 none): names are drawn from its words, or made up.
void generate_instruments(const generation_request &request, const historical_entityst *entity, int32_t translation);
