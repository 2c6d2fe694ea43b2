#pragma once
// A civilisation's own arts, invented once when its culture is set up: the
// musical instruments its definition asks for (made by the object generation
// run and kept in its tool and instrument lists), its poetic forms, a scale and a rhythm, its musical forms and its dance forms,
// each filed in the world's lists and with the entity.

#include <cstdint>

struct historical_entityst;

// Entity flag bits the arts set: the culture has poetic forms, it has music
// to entertain or celebrate with, and that music is sung or chanted, or
// spoken.
inline constexpr uint32_t ENTITY_FLAG_HAS_POETIC_FORMS = 4096;
inline constexpr uint32_t ENTITY_FLAG_HAS_FESTIVE_MUSIC = 8192;
inline constexpr uint32_t ENTITY_FLAG_SINGS = 32768;
inline constexpr uint32_t ENTITY_FLAG_SPEAKS_TO_MUSIC = 1048576;

// The forms the entity definition's GENERATE_POETIC_FORMS,
// GENERATE_MUSICAL_FORMS and GENERATE_DANCE_FORMS ask for, two to six of each,
// with no creator figure; (x, y) is the culture's world square (-1: none) and
// the two site values those of its home site. Nothing for an entity without a
// definition.
void generate_culture_art_forms(historical_entityst &entity, int32_t x, int32_t y, int32_t site_value1,
                                int32_t site_value2);
