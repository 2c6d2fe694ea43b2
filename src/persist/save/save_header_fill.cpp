// save_game_headerst::fill: the save header taken from the running game.
#include "persist/save_headers.h"

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "world/calendar.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Empty while no world data is loaded.
std::string world_native_name()
{
    std::string out;
    if (world.world_data) world.world_data->name.get_native_name(out);
    return out;
}

} // namespace

void save_game_headerst::fill(const std::string &folder, const std::string &first_text,
                              const std::string &second_text, int32_t kind)
{
    folder_name = folder;

    identity = world.identity;
    // The fields set from here on replace what was copied from the world's identity, so the copy
    // has to come first.
    identity.year = ::year;
    identity.year_tick = season_count;
    identity.world_title = first_text;
    identity.extra_text = second_text;
    identity.kind = kind;

    int32_t *const *counters = next_global_id_counters();
    // The counters hold the next free id, so the last one given out is one less: 12 is stored as
    // 11, and an untouched 0 as -1. Counters and last_ids must keep the same order.
    for (int32_t i = 0; i < SAVE_HEADER_LAST_IDS; ++i) last_ids[i] = *counters[i] - 1;

    game_type = int16_t(gametype);
    // Where no year is worked out ("Error 1", "Error 2") the header still
    // carries the running year rather than whatever it held before.
    year = ::year;
    switch (gametype) {
    case 0:
    case 3:
    case 8:
    case 10: {
        // Missing world data and an unknown site id both end in the plain title "Site".
        const world_sitest *site = world.world_data ? world.world_data->find_site(plotinfo.site_id) : nullptr;
        if (site) {
            std::string native, translated;
            site->name.get_native_name(native);
            site->name.get_translated_name(translated, true, false);
            // A site with native name Aban and translation The Gate gives: Aban, "The Gate".
            game_title = native + ", \"" + translated + "\"";
        } else {
            game_title = "Site";
        }
        world_name = world_native_name();
        break;
    }
    case 1:
    case 9: {
        const int32_t index = adventure.player_id;
        const auto &list = world.nemesis.all;
        // The player id is used as a position in the nemesis list, so the negative test must
        // precede the unsigned comparison.
        if (index < 0 || size_t(index) >= list.size() || !list[size_t(index)]) {
            game_title = "Error 1";
            world_name.clear();
            break;
        }
        game_title.clear();
        // A nemesis without a historical figure leaves the title empty.
        if (const history_figurest *figure = list[size_t(index)]->figure) figure->name.get_native_name(game_title);
        world_name = world_native_name();
        break;
    }
    case 4:
    case 5:
        world_name = world_native_name();
        game_title = world_name;
        break;
    default:
        game_title = "Error 2";
        world_name.clear();
        break;
    }
}
