// Remains that rise again: animated as undead, or brought back to life as
// the creature they were. The caller (an interaction, a cloud, an action)
// disposes of the remains that rose.

#include <optional>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/world_raws.h"
#include "history/figure_profiles.h"
#include "history/history_event_body_events.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "objects/item_kinds.h"
#include "units/actions/conflict.h"
#include "units/unit.h"
#include "units/unit_revival.h"
#include "units/unit_soul.h"
#include "units/unit_soul_setup.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

constexpr uint32_t FLAGS2_HAS_NEMESIS = 1u << 6;

// The unit the remains came from, when it is still kept and plainly dead (not
// gone off the map nor waiting to arrive).
unitst *kept_dead_unit(int32_t unit_id)
{
    if (unit_id == -1) return nullptr;
    unitst *u = get_from_global_id_vector(unit_id, world.units_all);
    if (!u || !(u->flags1 & UNIT_FLAGS1_INACTIVE)) return nullptr;
    if (u->flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING)) return nullptr;
    return u;
}

bool is_dead(const unitst &u)
{
    return (u.flags1 & UNIT_FLAGS1_INACTIVE) && !(u.flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING));
}

// The body lists follow the body plan, and what is worked out from the body
// is redone; then the unit lies down where the remains were.
void settle_risen(unitst &u, const itemst &remains)
{
    const size_t parts = u.body ? u.body->body_parts.size() : 0;
    u.body_part_status.resize(parts, 0);
    u.body_part_motor.resize(parts, 0);
    u.body_part_sensation.resize(parts, 0);
    u.update_body_capability_flags();
    int16_t x = -30000, y = -30000, z = -30000;
    remains.get_map_position(x, y, z);
    if (x != -30000) u.place_at(x, y, z);
}

// The keepstead learns of what rose, the body takes the temperatures of its
// place and the effect acts on it.
void finish_risen(unitst &u)
{
    if (gamemode == GAMEMODE_KEEPSTEAD && !u.is_hidden_from_player()) u.reveal_to_residents();
    u.set_body_temperatures(true, true, true);
    u.clear_body_part_checks();
}

void apply_raising(unitst &u, interaction_effectst *effect, interaction_contextst *extra)
{
    if (effect) effect->apply_to_unit(&u, extra, false, std::nullopt, std::nullopt);
    u.apply_wound_effects(false, true);
}

// Where the remains lie, for the history: the site there, else the region of
// the world square.
struct raising_placest {
    int32_t site_id = -1, subregion_id = -1;
    int16_t square_x = -1, square_y = -1;
};

// Local tiles of one embark tile; sixteen embark tiles make a world square.
constexpr int32_t TILES_PER_EMBARK_TILE = 48;

raising_placest place_of(const itemst &remains)
{
    raising_placest place;
    int16_t x = -30000, y = -30000, z = -30000;
    remains.get_map_position(x, y, z);
    if (x == -30000) return place;
    place.site_id = find_site_at(world, x, y, z);
    if (place.site_id != -1) return place;
    place.square_x = int16_t((world.region_x + x / TILES_PER_EMBARK_TILE) / 16);
    place.square_y = int16_t((world.region_y + y / TILES_PER_EMBARK_TILE) / 16);
    if (const world_regionst *region = world_get_region_at(world.world_data, place.square_x, place.square_y))
        place.subregion_id = region->id;
    return place;
}

// The risen body of a figure is a desecration, by whoever raised it.
void record_animation(const itemst &remains, const unitst &risen, const unitst *actor,
                      const interaction_effectst *effect)
{
    if (risen.secondary_hist_figure_id == -1) return;
    history_event_body_abusedst *event = history_event_body_abusedst::create(world.history);
    if (actor) event->abuser_hfid = actor->hist_figure_id;
    const raising_placest place = place_of(remains);
    event->site_id = place.site_id;
    event->subregion_id = place.subregion_id;
    event->coords_x = place.square_x;
    event->coords_y = place.square_y;
    add_unique_to_binary_vector(risen.secondary_hist_figure_id, event->bodies);
    event->abuse_type = BODY_ABUSE_ANIMATED;
    if (effect) {
        event->abuse_detail[0] = effect->interaction_id;
        event->abuse_detail[1] = effect->effect_number;
    }
}

void record_revival(const itemst &remains, const unitst &risen)
{
    if (risen.hist_figure_id == -1) return;
    history_event_hist_figure_revivedst *event = history_event_hist_figure_revivedst::create(world.history);
    event->hfid = risen.hist_figure_id;
    const raising_placest place = place_of(remains);
    event->site_id = place.site_id;
    event->subregion_id = place.subregion_id;
}

bool creature_known(int16_t race, int16_t caste)
{
    return world.raws.creatures.get_caste(race, caste) != nullptr;
}

} // namespace

unitst *item_body_componentst::animate(unitst *actor, interaction_effectst *effect, interaction_contextst *extra)
{
    if (!creature_known(race, caste)) return nullptr;
    unitst *u = kept_dead_unit(unit_id);
    const bool reused = u != nullptr;
    if (u) {
        u->remove_from_active_list();
        revive_corpse_unit(*u);
    } else {
        u = unitst::create();
        if (!u) return nullptr;
    }
    u->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
    u->take_body_from_corpse(*this);
    record_animation(*this, *u, actor, effect);
    // In the arena (both of its game types) the risen side with whoever
    // raised them.
    if ((gametype == GAMETYPE_ARENA || gametype == 5) && actor) {
        u->arena_team = actor->arena_team;
        start_conflict_between(u, nullptr, 0);
    }
    settle_risen(*u, *this);
    // A unit that rises again keeps the mind it had.
    unit_set_up_soul_contents(*u, false, false, reused);
    finish_risen(*u);
    apply_raising(*u, effect, extra);
    u->add_to_active_list();
    if (u->flags2 & FLAGS2_HAS_NEMESIS) u->flags1 |= UNIT_FLAGS1_IMPORTANT;
    u->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
    return u;
}

unitst *item_body_componentst::resurrect(interaction_effectst *effect, interaction_contextst *extra, bool record_event)
{
    if (!creature_known(race, caste)) return nullptr;
    history_figurest *figure = hist_figure_id == -1 ? nullptr : world.history.find_figure(hist_figure_id);
    // Only the dead come back, and a ghost stays what it is.
    if (figure && (figure->died_year == -1 || figure->flags.is_set(HISTFIG_FLAG_GHOST))) return nullptr;
    nemesis_recordst *link = nemesis_recordst::find_by_figure_id(world.nemesis.all, hist_figure_id);
    if (link && link->unit && !is_dead(*link->unit)) return nullptr;
    const bool had_link = link != nullptr;

    unitst *u = nullptr;
    if (link) {
        link->load_unit();
        u = link->unit;
        if (!u) return nullptr;
        u->remove_from_active_list();
        revive_remains_unit(*u);
        u->take_body_from_corpse(*this);
    } else {
        u = kept_dead_unit(unit_id);
        if (u) {
            u->remove_from_active_list();
            revive_remains_unit(*u);
        } else {
            u = unitst::create();
            if (!u) return nullptr;
        }
        u->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
        if (hist_figure_id != -1) u->hist_figure_id = hist_figure_id;
        if (figure) {
            u->name = figure->name;
            link = u->get_or_make_nemesis(false, false, true);
        }
        u->take_body_from_corpse(*this);
    }
    u->flags2 |= UNIT_FLAGS2_QUIET_SETUP;
    // The figure is alive again: its death, the ties it had left behind and
    // the work it did in death are undone.
    if (link && figure) {
        figure->died_year = -1;
        figure->died_season_count = -1;
        figure->remove_entity_links(-1, -1);
        for (size_t i = figure->site_links.size(); i-- > 0;) figure->remove_site_link(i);
        if (figure->info && figure->info->skills && figure->info->skills->current_job != FIGURE_JOB_NONE)
            figure->info->skills->current_job = FIGURE_JOB_NONE;
    }
    settle_risen(*u, *this);
    if (record_event) record_revival(*this, *u);
    if (!had_link) {
        if (!u->current_soul) u->create_soul();
        unit_set_up_soul_contents(*u, false, false, false);
    }
    finish_risen(*u);
    if (had_link && figure) figure->update_unit(*u);
    apply_raising(*u, effect, extra);
    u->add_to_active_list();
    u->flags2 &= ~UNIT_FLAGS2_QUIET_SETUP;
    return u;
}
