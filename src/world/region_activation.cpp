/*
 * Brings a freshly loaded world into use: derived world data is made again, the loaded records are
 * linked, and the nemesis group's lists are rebuilt from its full record list. activate_region
 * drives this in a fixed order, while the helpers sort each living figure by its links, its trade
 * and its record flags. The rebuilt lists hold pointers to the same records as the full list. In
 * keepstead mode a hook registered beforehand runs once the linking and the lists are done.
 */
#include "world/region_activation.h"

#include <vector>

#include "core/game_mode.h"
#include "defs/professions.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "world/tile_operations.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Null until set_keepstead_activation_hook is called; activate_region then goes without it.
keepstead_activation_hook keepstead_hook = nullptr;

// The record lists of the nemesis group that activation rebuilds: three
// index lists of living figures, a fourth, fifteen in three groups of five,
// and nine by profession.
constexpr int INDEX_UNAFFILIATED = 0;  // no membership, slavery or service
constexpr int INDEX_WORKING = 1;       // affiliated and marked as working figures
constexpr int INDEX_MARKED = NEMESIS_ROLE_INTRIGUE_ACTIVE;  // records carrying the intrigue bit
constexpr int INDEX_LAST_EMPTIED = 18;
constexpr int INDEX_POETS = 19, INDEX_BARDS = 20, INDEX_DANCERS = 21, INDEX_PERFORMERS = 22,
              INDEX_SCHOLARS = 23, INDEX_ADVENTURER_TRADES = 24, INDEX_WANDERERS = 25, INDEX_PILGRIMS = 26,
              INDEX_MERCHANTS = 27;
static_assert(INDEX_MERCHANTS + 1 == NEMESIS_ROLE_LIST_COUNT, "the profession lists close the group");

constexpr int32_t RECORD_FLAG_WORKING = 11;
constexpr int32_t RECORD_FLAG_MARKED = NEMESIS_FLAG_INTRIGUE;
constexpr int32_t WORLD_FLAG_SITE_REALIZED = 7;

// The functions below use bare ranges such as 106 to 110, so a renumbered profession has to stop
// the build here.
static_assert(PROFESSION_ENGINEER == 61 && PROFESSION_DOCTOR == 69 && PROFESSION_MERCHANT == 74 &&
                  PROFESSION_THIEF == 101 && PROFESSION_MONSTER_SLAYER == 106 && PROFESSION_MERCENARY == 110 &&
                  PROFESSION_POET == 113 && PROFESSION_BARD == 114 && PROFESSION_DANCER == 115 &&
                  PROFESSION_GEOGRAPHER == 124 && PROFESSION_MESSENGER == 134,
              "the working trades are ranges of profession numbers");

// The profession the figure's skill record gives, or -1 without one.
int16_t figure_trade(const history_figurest &figure)
{
    // Both info and skills may be null. The -1 matches no trade, so such a figure is neither
    // working nor filed by profession.
    return figure.info && figure.info->skills ? figure.info->skills->current_job : int16_t(-1);
}

// The gaps matter: 111, 126 and 127 lie between the ranges and do not count as working.
bool working_trade(int16_t p)
{
    return p == PROFESSION_ENGINEER || p == PROFESSION_DOCTOR || p == PROFESSION_MERCHANT || p == PROFESSION_THIEF ||
           (p >= 106 && p <= 110) || (p >= 112 && p <= 125) || (p >= 128 && p <= 134);
}

// A link of strength 0 counts as no link at all.
bool has_live_entity_link(const history_figurest &figure, histfig_entity_link_type kind)
{
    for (const histfig_entity_linkst *link : figure.entity_links)
        if (link && link->get_type() == kind && link->link_strength != 0) return true;
    return false;
}

// Poets, bards and dancers are filed twice, once under their own trade and once as performers.
// Some working trades, such as 112 and 134, go into no list here.
void file_by_trade(std::vector<nemesis_recordst *> (&lists)[NEMESIS_ROLE_LIST_COUNT], nemesis_recordst *record,
                   int16_t p)
{
    switch (p) {
    case PROFESSION_POET: lists[INDEX_POETS].push_back(record), lists[INDEX_PERFORMERS].push_back(record); return;
    case PROFESSION_BARD: lists[INDEX_BARDS].push_back(record), lists[INDEX_PERFORMERS].push_back(record); return;
    case PROFESSION_DANCER: lists[INDEX_DANCERS].push_back(record), lists[INDEX_PERFORMERS].push_back(record); return;
    case PROFESSION_MERCHANT: lists[INDEX_MERCHANTS].push_back(record); return;
    default: break;
    }
    if (p == PROFESSION_ENGINEER || p == PROFESSION_DOCTOR || (p >= 118 && p <= 124))
        lists[INDEX_SCHOLARS].push_back(record);
    else if (p == PROFESSION_THIEF || p == 106 || (p >= 108 && p <= 110))
        lists[INDEX_ADVENTURER_TRADES].push_back(record);
    else if (p == 107 || p == 129 || p == 130)
        lists[INDEX_WANDERERS].push_back(record);
    else if (p >= 131 && p <= 133)
        lists[INDEX_PILGRIMS].push_back(record);
}

// Works in two passes over the full list and skips the dead in both, so a dead figure ends up in
// none of the rebuilt lists.
void rebuild_nemesis_lists(world_nemesis_groupst &group)
{
    for (nemesis_recordst *record : group.all) {
        const history_figurest *figure = record ? record->figure : nullptr;
        if (!figure || figure->died_year != -1) continue;
        if (has_live_entity_link(*figure, HISTFIG_ENTITY_LINK_POSITION) ||
            has_live_entity_link(*figure, HISTFIG_ENTITY_LINK_FORMER_POSITION) || working_trade(figure_trade(*figure)))
            record->flags.set_flag(RECORD_FLAG_WORKING);
    }
    // The two loops together empty lists 0 to 27; without that, a second activation would file the
    // records twice.
    for (int list = 0; list <= INDEX_LAST_EMPTIED; ++list) group.role_lists[list].clear();
    for (int list = INDEX_POETS; list < NEMESIS_ROLE_LIST_COUNT; ++list) group.role_lists[list].clear();
    group.in_office.clear();
    for (nemesis_recordst *record : group.all) {
        const history_figurest *figure = record ? record->figure : nullptr;
        if (!figure || figure->died_year != -1) continue;
        if (has_live_entity_link(*figure, HISTFIG_ENTITY_LINK_POSITION)) group.in_office.push_back(record);
        file_by_trade(group.role_lists, record, figure_trade(*figure));
        if (record->flags.is_set(RECORD_FLAG_MARKED)) group.role_lists[INDEX_MARKED].push_back(record);
        const bool affiliated = has_live_entity_link(*figure, HISTFIG_ENTITY_LINK_MEMBER) ||
                                has_live_entity_link(*figure, HISTFIG_ENTITY_LINK_PRISONER) ||
                                has_live_entity_link(*figure, HISTFIG_ENTITY_LINK_SLAVE);
        // An affiliated figure without the working flag goes into neither of these two lists.
        if (!affiliated) group.role_lists[INDEX_UNAFFILIATED].push_back(record);
        else if (record->flags.is_set(RECORD_FLAG_WORKING)) group.role_lists[INDEX_WORKING].push_back(record);
    }
}

} // namespace

void set_keepstead_activation_hook(keepstead_activation_hook hook) { keepstead_hook = hook; }

void activate_region(worldst &world, int32_t /*version*/, bool with_local_map)
{
    if (world_datast *data = world.world_data) {
        data->rebuild_square_index(false);
        collect_loaded_sites(*data);
    }

    flagarrayst &flags = world.world_values.world_flags;
    // Cleared first so that a stale value cannot survive; the first site with a realization sets
    // it again.
    flags.clear_flag(WORLD_FLAG_SITE_REALIZED);
    if (world.world_data)
        for (const world_sitest *site : world.world_data->sites)
            if (site && site->realization) {
                flags.set_flag(WORLD_FLAG_SITE_REALIZED);
                break;
            }

    // The links come before the lists, which read each record's figure and the figure's entity
    // links.
    link_records_after_load(world);
    rebuild_nemesis_lists(world.nemesis);

    if (gamemode == GAMEMODE_KEEPSTEAD && keepstead_hook) keepstead_hook(world);

    // The load has filed its plants on the map already; the walk groups are
    // derived from the tiles and made again on first need.
    if (with_local_map) world.walk_groups_dirty = true;
}
