// What a creature looks like in text display and when it is about: its
// character and glow character, the print colours for it and for its remains,
// and whether a caste rests at the present season and hour.

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "core/game_mode.h"
#include "platform/tick.h"
#include "render/screen.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

// Tile and alternate tile come as a pair from one source, the caste when it sets its own and
// otherwise the creature. A soldier tile of 0 counts as unset, so the plain pair then replaces
// both values, including any soldier alternate.
uint8_t creature_handlerst::get_tile(int32_t race, int32_t caste, bool alternate, bool soldier) const
{
    const creature_rawst *creature_raw = get_creature(race);
    if (!creature_raw)
        return '?';
    const creature_rawst &creature = *creature_raw;
    const caste_rawst *c = get_caste(race, caste);
    uint8_t tile = 0, alt = 0;
    if (soldier) {
        const bool own = c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_SOLDIER_TILE);
        tile = own ? c->soldier_tile : creature.soldier_tile;
        alt = own ? c->soldier_alttile : creature.soldier_alttile;
    }
    if (tile == 0) {
        const bool own = c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_TILE);
        tile = own ? c->tile : creature.tile;
        alt = own ? c->alttile : creature.alttile;
    }
    if (!alternate || alt == 0)
        return tile;
    // The tick count is cut into spans of 666: the alternate shows for counts 0 to 332 and the
    // normal tile for 333 to 665.
    return get_tick_count() % 666 < 333 ? alt : tile;
}

int16_t creature_handlerst::apply_color(int32_t race, int32_t caste, int16_t default_bg) const
{
    int16_t f = 4, b = 4, br = 1;
    if (const creature_rawst *creature = get_creature(race)) {
        const caste_rawst *c = get_caste(race, caste);
        if (c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_COLOR)) {
            f = c->screenf;
            b = c->screenb;
            br = c->screenbright;
        } else {
            f = creature->color[0];
            b = creature->color[1];
            br = creature->color[2];
        }
        // Background 0 means none of its own, so the caller's takes its place. This must come
        // before the comparison below: foreground 4 on background 0 with a default of 4 becomes 4
        // on 4, and only the forced brightness keeps the character visible.
        if (b == 0)
            b = default_bg;
        if (f == b)
            br = 1;
    }
    gps.set_color(int8_t(f), int8_t(b), br != 0);
    return br;
}

uint8_t creature_handlerst::get_glow_tile(int32_t race, int32_t caste) const
{
    const creature_rawst *creature = get_creature(race);
    if (!creature)
        return '?';
    const caste_rawst *c = get_caste(race, caste);
    return c && c->caste_flags.is_set(CASTE_RAW_FLAG_HAS_GLOW_TILE) ? c->glowtile : creature->glowtile;
}

void creature_handlerst::apply_remains_color(int32_t race, int32_t caste, int16_t default_bg) const
{
    const caste_rawst *c = get_creature(race) ? get_caste(race, caste) : nullptr;
    int16_t f = 5, b = default_bg, br = default_bg == 5 ? 1 : 0;
    if (c) {
        f = c->remains_screenf;
        b = c->remains_screenb == 0 ? default_bg : c->remains_screenb;
        br = f == b ? 1 : c->remains_screenbright;
    }
    gps.set_color(int8_t(f), int8_t(b), br != 0);
}

namespace {

// The season's NO_ flag, and late in a season the next one's too.
bool resting_this_season(const caste_rawst &caste)
{
    static const int16_t NO_SEASON[4] = {CASTE_RAW_FLAG_NO_SPRING, CASTE_RAW_FLAG_NO_SUMMER, CASTE_RAW_FLAG_NO_AUTUMN,
                                         CASTE_RAW_FLAG_NO_WINTER};
    const int32_t now = season & 3;
    if (caste.caste_flags.is_set(NO_SEASON[now]))
        return true;
    // A season runs 10080 timer steps, so this is its last tenth. The mask on the next index wraps
    // winter round to spring.
    const bool late = season_timer > 9072;
    return late && caste.caste_flags.is_set(NO_SEASON[(now + 1) & 3]);
}

// The local hour, 0 to 2398, at horizontal world position x.
int32_t local_hour(int32_t x)
{
    if (gametype == 4 || gametype == 5)
        return world.fixed_time_of_day;
    const int32_t width = world.world_data ? world.world_data->width : 0;
    const int16_t offset = int16_t(x - width / 2);
    // Each column east of the world's middle is 2 later on the clock, and 120 timer steps make a
    // day. Adding 1200 before the remainder keeps western, negative offsets from giving a negative
    // hour. At the middle column with timer 60 and count 0, 1800 % 1200 is 600, which gives hour
    // 1200.
    return 2 * ((offset + season_count % 10 + 10 * season_timer + 1200) % 1200);
}

} // namespace

bool caste_is_inactive_now(const caste_rawst &caste, int32_t x)
{
    if (resting_this_season(caste))
        return true;
    // Outside adventure mode the season alone decides. ALL_ACTIVE is tested after the season, so
    // it lifts the hour limits but not a season's rest.
    if (gamemode != GAMEMODE_ADVENTURE)
        return false;
    auto has = [&](int32_t flag) { return caste.caste_flags.is_set(flag); };
    if (has(CASTE_RAW_FLAG_ALL_ACTIVE))
        return false;
    const int32_t hour = local_hour(x);
    if (hour < 430 || hour > 2205)
        return !has(CASTE_RAW_FLAG_NOCTURNAL);
    if (hour < 600)
        return !has(CASTE_RAW_FLAG_CREPUSCULAR) && !has(CASTE_RAW_FLAG_MATUTINAL);
    if (hour > 2000)
        return !has(CASTE_RAW_FLAG_CREPUSCULAR) && !has(CASTE_RAW_FLAG_VESPERTINE);
    // Hours 600 to 2000 are left here. A caste with none of the activity flags is thus inactive at
    // every hour in adventure mode.
    return !has(CASTE_RAW_FLAG_DIURNAL);
}
