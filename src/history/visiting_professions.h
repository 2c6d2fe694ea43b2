#pragma once
// The professions of those who come to a site for a while and leave again
// (traders, performers, scholars, pilgrims and the like): a figure with one
// is a visitor where it stays, and judges and speaks as a guest.

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "defs/professions.h"

inline bool is_visiting_profession(int16_t profession)
{
    static constexpr int16_t visiting[] = {
        PROFESSION_ENGINEER,    PROFESSION_DOCTOR,       PROFESSION_MERCHANT,   PROFESSION_THIEF,
        PROFESSION_MONSTER_SLAYER, PROFESSION_SCOUT,     PROFESSION_BEAST_HUNTER, PROFESSION_SNATCHER,
        PROFESSION_MERCENARY,   PROFESSION_PERFORMER,    PROFESSION_POET,       PROFESSION_BARD,
        PROFESSION_DANCER,      PROFESSION_SAGE,         PROFESSION_SCHOLAR,    PROFESSION_PHILOSOPHER,
        PROFESSION_MATHEMATICIAN, PROFESSION_HISTORIAN,  PROFESSION_ASTRONOMER, PROFESSION_NATURALIST,
        PROFESSION_CHEMIST,     PROFESSION_GEOGRAPHER,   PROFESSION_SCRIBE,     PROFESSION_TAVERN_KEEPER,
        PROFESSION_CRIMINAL,    PROFESSION_PEDDLER,      PROFESSION_PROPHET,    PROFESSION_PILGRIM,
        PROFESSION_MONK,        PROFESSION_MESSENGER,
    };
    return std::find(std::begin(visiting), std::end(visiting), profession) != std::end(visiting);
}
