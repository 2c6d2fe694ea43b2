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
