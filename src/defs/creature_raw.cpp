#include "defs/creature_raw.h"

creature_rawst::~creature_rawst()
{
    for (caste_rawst *c : caste)
        delete c;
}

creature_handlerst::~creature_handlerst()
{
    for (creature_rawst *c : creatures)
        delete c;
}

namespace {

bool valid_index(int32_t index, size_t size)
{
    return index >= 0 && !(index & 0x8000) && size_t(index) < size;
}

} // namespace

std::string race_caste_line(const creature_handlerst *creatures, int32_t race, int32_t caste)
{
    std::string line;
    const creature_rawst *creature = nullptr;
    if (creatures && valid_index(race, creatures->creatures.size()))
        creature = creatures->creatures[size_t(race)];
    if (creature)
        line = creature->token;
    line += ':';
    if (creature && valid_index(caste, creature->caste.size()) && creature->caste[size_t(caste)])
        line += creature->caste[size_t(caste)]->token;
    return line;
}
