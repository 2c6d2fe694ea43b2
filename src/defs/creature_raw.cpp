#include "defs/creature_raw.h"

creature_rawst::~creature_rawst()
{
    delete graphics;
    for (caste_rawst *c : caste)
        delete c;
}

creature_handlerst::~creature_handlerst()
{
    for (creature_rawst *c : creatures)
        delete c;
}

namespace {

const creature_rawst *creature_of(const creature_handlerst &creatures, int32_t race)
{
    if (race < 0 || race >= int32_t(creatures.creatures.size()))
        return nullptr;
    return creatures.creatures[size_t(race)];
}

bool valid_index(int32_t index, size_t size)
{
    return index >= 0 && !(index & 0x8000) && size_t(index) < size;
}

} // namespace

bool creature_has_profession_name(const creature_handlerst &creatures, int32_t race,
                                  int32_t profession)
{
    const creature_rawst *c = creature_of(creatures, race);
    return c && profession >= 0 && profession < PROFESSION_NAME_COUNT &&
           !c->profession_name_singular[profession].empty();
}

bool get_creature_profession_name(const creature_handlerst &creatures, std::string &out,
                                  int32_t race, int32_t profession, bool plural, bool capitalize)
{
    const creature_rawst *c = creature_of(creatures, race);
    if (!c || profession < 0 || profession >= PROFESSION_NAME_COUNT)
        return false;
    out = plural ? c->profession_name_plural[profession] : c->profession_name_singular[profession];
    if (out.empty())
        return false;
    if (capitalize && out[0] >= 'a' && out[0] <= 'z')
        out[0] = char(out[0] - 'a' + 'A');
    return true;
}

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
