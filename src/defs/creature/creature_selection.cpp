// Counting and picking creatures by their flags: the test for an ordinary
// full-sized creature that experiments take their subjects from, and the
// lists of creature and caste pairs that resource set-up and history ask for.

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"

namespace {

// The creature flags that make a creature anything but an ordinary animal or
// people.
constexpr int32_t EXTRAORDINARY_FLAGS[] = {
    CREATURE_RAW_FLAG_EQUIPMENT,       CREATURE_RAW_FLAG_FANCIFUL,         CREATURE_RAW_FLAG_SMALL_RACE,
    CREATURE_RAW_FLAG_HAS_ANY_POWER,   CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST, CREATURE_RAW_FLAG_HAS_ANY_TITAN,
    CREATURE_RAW_FLAG_HAS_ANY_UNIQUE_DEMON, CREATURE_RAW_FLAG_HAS_ANY_DEMON, CREATURE_RAW_FLAG_HAS_ANY_SUPERNATURAL,
};

// -1 passes anything; another negative flag passes nothing.
bool passes_flag(const flagarrayst &flags, int32_t flag)
{
    if (flag == -1) return true;
    return flag >= 0 && flags.is_set(flag);
}

}  // namespace

bool creature_handlerst::is_ordinary_large_creature(int16_t race) const
{
    if (race < 0 || race >= get_creature_count()) return false;
    const creature_rawst &creature = *creatures[(size_t)race];
    for (int32_t flag : EXTRAORDINARY_FLAGS)
        if (creature.flags.is_set(flag)) return false;
    if (creature.caste.empty()) return false;
    int64_t size = 0;
    for (const caste_rawst *c : creature.caste)
        if (!c->body_size.empty()) size += c->body_size.back();
    size /= (int64_t)creature.caste.size();
    return size >= 1000;
}

void creature_handlerst::list_castes_with_flags(std::vector<int16_t> &out_creatures, std::vector<int16_t> &out_castes,
                                                int32_t creature_flag, int32_t caste_flag) const
{
    out_creatures.clear();
    out_castes.clear();
    for (size_t r = 0; r < creatures.size(); ++r) {
        const creature_rawst &creature = *creatures[r];
        if (!passes_flag(creature.flags, creature_flag)) continue;
        for (size_t c = 0; c < creature.caste.size(); ++c) {
            if (!passes_flag(creature.caste[c]->caste_flags, caste_flag)) continue;
            out_creatures.push_back((int16_t)r);
            out_castes.push_back((int16_t)c);
        }
    }
}
