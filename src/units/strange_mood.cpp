#include "units/strange_mood.h"

#include <string>

#include "core/random.h"
#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

constexpr uint32_t HALF = 1073741824u;
constexpr uint32_t TENTH = 214748365u;
constexpr uint32_t UNIT_FLAGS1_HAD_A_STRANGE_MOOD = 1u << 3;

uint32_t mood_draw() { return mt_genrand() % 2147483647u; }

bool dark_by_stress(const unitst &u)
{
    if (!u.current_soul) return false;
    const int32_t s = u.current_soul->personality.stress;
    if (s >= 100000) return true;
    if (s >= 50000 && mood_draw() >= HALF) return true;
    if (s >= 20000) return mood_draw() < TENTH;
    return false;
}

}  // namespace

bool profession_allows_strange_mood(int16_t p)
{
    return (p >= 0 && p <= 73) || p == 97 || p == 102 || p == 103 || (p >= 111 && p <= 134);
}

strange_mood_choicest choose_strange_mood_kind(const unitst &u)
{
    if (dark_by_stress(u)) {
        if (mood_draw() < HALF) return {MOOD_FELL, " looses a roaring laughter, fell and terrible!", 5, false};
        return {MOOD_MACABRE, " begins to stalk and brood...", 0, true};
    }
    switch (random_below(3)) {
    case 0: return {MOOD_FEY, " is taken by a fey mood!", 7, true};
    case 1: return {MOOD_SECRETIVE, " withdraws from society...", 7, false};
    default: return {MOOD_POSSESSED, " has been possessed!", 5, true};
    }
}

bool strange_mood_check_passes(int32_t eligible, bool any_never_moody, uint32_t r)
{
    return any_never_moody && eligible >= 20 && r < 4294968u;
}

void announce_strange_mood(unitst &u, const strange_mood_choicest &choice)
{
    u.mood = choice.mood;
    u.mood_copy = choice.mood;
    u.flags1 |= UNIT_FLAGS1_IN_STRANGE_MOOD | UNIT_FLAGS1_HAD_A_STRANGE_MOOD;
    if (!is_announcement_shown(d_init.announcement_flags, ANNOUNCEMENT_STRANGE_MOOD)) return;
    std::string text;
    u.get_name_with_training(text, false);
    text += choice.message;
    announcement_requestst request;
    request.type = ANNOUNCEMENT_STRANGE_MOOD;
    request.color = choice.color;
    request.bright = choice.bright ? 1 : 0;
    request.display_time = 5000;
    request.pos = {u.pos.x, u.pos.y, u.pos.z};
    request.unit_a = &u;
    add_announcement(world.reports, text, request);
}
