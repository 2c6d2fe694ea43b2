// Toppling a building and a god's curse on the culprit.

#include "units/proposers/toppling.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/d_init.h"
#include "defs/histfig_vocab.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction/interaction_source.h"
#include "defs/interaction/interaction_target.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_interaction.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Stays null until set_knock_down_service is called; topple_building tests it before it makes the
// unit pause.
knock_down_service knock_down = nullptr;

constexpr int16_t ANNOUNCEMENT_BUILDING_TOPPLED = 313;
constexpr int16_t ANNOUNCEMENT_DEITY_CURSE = 314;
constexpr int16_t STATUS_BUILDING_SEARCH_PAUSE = 66;
constexpr int32_t PAUSE_FOR_BLOW = 10;
constexpr int16_t MENTAL_STATE_TANTRUM = 2;
constexpr int32_t CIRCUMSTANCE_DESTROYED_BUILDING = 77, CIRCUMSTANCE_VANDALISM = 78;
constexpr int16_t CRIME_DESTROYED_BUILDING = 6, CRIME_TOPPLED_BUILDING = 7;
constexpr int32_t USAGE_MAJOR_CURSE = 0;
constexpr size_t RELIGION_DEITIES_DRAWN = 10;

// Furniture and the like are wrecked; anything else is toppled.
bool is_furniture_kind(int16_t type)
{
    // The answer, together with the farm plot test in topple_building, picks the wording, the
    // crime and the thought that follow a fall.
    switch (type) {
    case 0: case 1: case 2: case 3: case 8: case 9: case 10: case 11: case 12: case 14: case 16: case 19:
    case 22: case 27: case 28: case 35: case 36: case 37: case 38: case 39: case 45:
        return true;
    default:
        return false;
    }
}

bool uses_extent_mask(int16_t type)
{
    // For these kinds the bounding rectangle may hold tiles that are not part of the building, so
    // inside() also asks the extent mask.
    return type == BUILDING_TYPE_STOCKPILE || type == BUILDING_TYPE_CIVZONE || type == BUILDING_TYPE_ROAD_DIRT ||
           type == BUILDING_TYPE_ROAD_PAVED || type == BUILDING_TYPE_FARMPLOT;
}

bool inside(const buildingst &b, int16_t x, int16_t y)
{
    // x2 and y2 belong to the building, whereas the far edges of the room below do not: a room
    // with x 10 and width 3 covers 10 to 12.
    if (x < b.x1 || x > b.x2 || y < b.y1 || y > b.y2) return false;
    if (!uses_extent_mask(b.get_type()) || !b.room.extents) return true;
    const building_extentsst &r = b.room;
    if (x < r.x || x >= r.x + r.width || y < r.y || y >= r.y + r.height) return false;
    // The mask is stored row by row. With the room at (10, 20) and width 5, tile (12, 21) is entry
    // 1 * 5 + 2 = 7. The bounds test above keeps the index within the mask.
    return r.extents[(y - r.y) * r.width + (x - r.x)] != 0;
}

bool blocked_by_building(int16_t x, int16_t y, int16_t z)
{
    const map_blockst *block = world.get_map_block(x, y, z);
    // The low four bits give the place within a 16-tile block: x = 37 becomes 5. A tile without a
    // map block counts as not blocked.
    return block && block->tile_blocked_by_building(int16_t(x & 15), int16_t(y & 15), true, false, false, false, 0);
}

// Whether the unit can lay hands on the building's tile (x, y) on the
// building's level from where it stands.
bool within_reach(const unitst &u, const buildingst &b, int16_t x, int16_t y)
{
    // Negative when the building lies below the unit. topple_building has already limited the
    // difference to one level, which is why the last case can be taken as one level up.
    const int32_t dz = b.z - u.pos.z;
    if (dz == 0) return true;
    const bool own_column = x == u.pos.x && y == u.pos.y;
    if (dz == -1) {
        if (own_column) return blocked_by_building(u.pos.x, u.pos.y, u.pos.z);
        return blocked_by_building(x, y, u.pos.z) || blocked_by_building(u.pos.x, u.pos.y, u.pos.z);
    }
    // One level up.
    if (blocked_by_building(x, y, (int16_t)b.z)) return true;
    return !own_column && blocked_by_building(u.pos.x, u.pos.y, (int16_t)b.z);
}

// Scans the 3x3 square around the unit's column, on the building's level rather than the unit's,
// and stops at the first tile that passes. tx and ty are written only on success.
bool find_touchable_tile(const unitst &u, const buildingst &b, int16_t &tx, int16_t &ty)
{
    if (!b.occupies_tiles()) return false;
    for (int16_t x = int16_t(u.pos.x - 1); x <= u.pos.x + 1; ++x)
        for (int16_t y = int16_t(u.pos.y - 1); y <= u.pos.y + 1; ++y) {
            if (!inside(b, x, y)) continue;
            // A tile within the building's outline still fails when its occupancy holds no
            // building code. Code 2 is refused for bridges alone.
            const uint32_t code = world.get_occupancy(x, y, (int16_t)b.z) & OCC_BUILDING;
            if (code == 0 || (code == 2 && b.get_type() == BUILDING_TYPE_BRIDGE)) continue;
            if (!within_reach(u, b, x, y)) continue;
            tx = x, ty = y;
            return true;
        }
    return false;
}

abstract_buildingst *find_structure(int32_t site_id, int32_t structure_id)
{
    // Structure ids are looked up within one site, so both ids are needed; -1 in either, or no
    // world data, gives null.
    if (site_id == -1 || structure_id == -1 || !world.world_data) return nullptr;
    world_sitest *site = world.world_data->find_site(site_id);
    if (!site) return nullptr;
    for (abstract_buildingst *s : site->buildings)
        if (s && s->id == structure_id) return s;
    return nullptr;
}

// The temple the building serves: its own site structure, else that of the
// first zone around it that lies in a temple.
void temple_link(const buildingst &b, int32_t &site_id, int32_t &structure_id)
{
    site_id = b.site_id;
    structure_id = b.location_id;
    // The building's own link is taken without checking that it is a temple; deity_curse makes
    // that check later. Without a site the building's location id is dropped as well, so the
    // caller gets either a full pair or -1 twice.
    if (site_id != -1) return;
    structure_id = -1;
    for (const building_civzonest *zone : b.relations) {
        if (!zone || zone->location_id == -1) continue;
        const abstract_buildingst *s = find_structure(zone->site_id, zone->location_id);
        if (s && s->get_type() == ABSTRACT_BUILDING_TEMPLE) {
            site_id = zone->site_id;
            structure_id = zone->location_id;
            return;
        }
    }
}

void announce(int16_t type, const std::string &text, unitst *unit, bool at_unit)
{
    // The player's announcement settings are asked first, so a type that is switched off builds no
    // request.
    if (!is_announcement_shown(d_init.announcement_flags, type)) return;
    announcement_requestst request;
    request.type = type;
    request.color = type == ANNOUNCEMENT_DEITY_CURSE ? 5 : 4;
    request.bright = 1;
    request.display_time = 2000;
    // Only with at_unit does the message carry a position and a unit. The toppling message passes
    // false, the curse message true.
    if (at_unit && unit) {
        request.pos = {unit->pos.x, unit->pos.y, unit->pos.z};
        request.unit_a = unit;
    }
    add_announcement(world.reports, text, request);
}

// The pointers lead into the world's raws and are not owned here. The effect is not const because
// deity_curse applies it to the unit.
struct curse_candidatest {
    const interactionst *interaction;
    interaction_effectst *effect;
    const interaction_source_deityst *source;
};

bool lays_major_curses(const interaction_sourcest *s)
{
    // The type test has to come before the cast below, since only a deity source has usage hints
    // to read.
    if (!s || s->get_type() != INTERACTION_SOURCE_DEITY) return false;
    const auto &hints = static_cast<const interaction_source_deityst *>(s)->usage_hints;
    return std::find(hints.begin(), hints.end(), USAGE_MAJOR_CURSE) != hints.end();
}

// Gathers one entry for each effect that can strike the victim, not one for each interaction. An
// interaction with three fitting effects is therefore three times as likely to be drawn in
// deity_curse as one with a single effect.
void collect_curses(const history_figurest &victim, std::vector<curse_candidatest> &out)
{
    for (const interactionst *interaction : world.raws.interactions.definitions) {
        if (!interaction) continue;
        const interaction_sourcest *source = nullptr;
        for (const interaction_sourcest *s : interaction->sources)
            if (lays_major_curses(s)) {
                // The first source that lays major curses stands for the whole interaction; its
                // texts are the ones used later.
                source = s;
                break;
            }
        if (!source) continue;
        for (interaction_effectst *effect : interaction->effects) {
            if (!effect) continue;
            for (int32_t t : effect->target_indexes) {
                // The negative test must come first: cast to size_t, -1 would turn into a huge
                // number.
                if (t < 0 || size_t(t) >= interaction->targets.size()) continue;
                const interaction_targetst *target = interaction->targets[size_t(t)];
                if (target && target->get_type() == INTERACTION_TARGET_CREATURE &&
                    target->location_context == INTERACTION_TARGET_LOCATION_CONTEXT_CREATURE &&
                    target->can_target_figure(&victim, interaction)) {
                    // The cast holds because lays_major_curses accepts deity sources only. The
                    // break after it keeps an effect with several fitting targets from being
                    // entered twice.
                    out.push_back({interaction, effect, static_cast<const interaction_source_deityst *>(source)});
                    break;
                }
            }
        }
    }
}

// "<who> <own words>" or "<who> <default> by <deity>!".
std::string curse_text(const std::string &who, const std::string &own, const std::string &by_default,
                       const interaction_source_deityst &source, const history_figurest &deity)
{
    // The source's own words win and are followed by its trigger_string, without naming the god.
    // Without them the result reads like "You have been cursed by <name>!".
    if (!own.empty()) return who + " " + own + " " + source.trigger_string;
    std::string name;
    deity.name.get_translated_name(name, true, false);
    return who + " " + by_default + " by " + name + "!";
}

}  // namespace

// Passing null takes the service away again; units that reach their building then give up their
// aim.
void set_knock_down_service(knock_down_service service) { knock_down = service; }

// Checks run from cheap to costly: still in the world, in place, near enough, touchable.
// Everything needed from the building is read before the blow, because it is out of play once it
// falls.
bool topple_building(unitst &u, buildingst &b)
{
    // A building no longer in the world may be freed already: it is looked
    // for by address before anything of it is read, and the unit lets go.
    const std::vector<buildingst *> &all = world.building_handler.all;
    if (std::find(all.begin(), all.end(), &b) == all.end()) {
        if (u.target_building == &b) u.target_building = nullptr;
        return false;
    }
    if (!b.is_actual()) return false;
    // A quick box test before the tile search: a building from x 10 to 12 admits a unit at x 9 to
    // 13. The touchable tile is still required afterwards.
    if (u.pos.x < b.x1 - 1 || u.pos.x > b.x2 + 1 || u.pos.y < b.y1 - 1 || u.pos.y > b.y2 + 1) return false;
    if (u.pos.z < b.z - 1 || u.pos.z > b.z + 1) return false;
    int16_t tx = -30000, ty = -30000;
    if (!find_touchable_tile(u, b, tx, ty)) return false;
    // Nothing gives way until the buildings side can take a blow: the unit
    // gives up its aim rather than strike at it for ever.
    if (!knock_down) {
        if (u.target_building == &b) u.target_building = nullptr;
        return false;
    }

    // Must be worked out before the blow, while the kind can still be read. Farm plots count as
    // destroyed along with furniture.
    const bool destroyed = is_furniture_kind(b.get_type()) || b.get_type() == BUILDING_TYPE_FARMPLOT;
    int32_t site_id = -1, structure_id = -1;
    // The ids are taken now because deity_curse runs after the building has fallen and can no
    // longer ask it.
    temple_link(b, site_id, structure_id);
    // The pause is added before the blow, so the unit pays for the attempt even if the building
    // stands.
    unit_actionst &pause = *u.new_action();
    pause.kind = UNIT_ACTION_WORK_PAUSE;
    pause.data.work_pause.timer = PAUSE_FOR_BLOW;

    std::string name;
    // The name is needed for the message after the fall, when the building must not be read any
    // more.
    b.get_name(name);
    if (knock_down(b, u)) {
        for (unitst *other : world.units_active)
            if (other && other->target_building == &b) {
                other->target_building = nullptr;
                other->remove_status_entry(STATUS_BUILDING_SEARCH_PAUSE);
            }
        // When the unit is hidden from the player no thought or crime is recorded and the message
        // leaves the name out, but the fall is still announced and the curse still tried.
        const bool hidden = u.is_hidden_from_player();
        if (!hidden) {
            if (u.soldier_mood == MENTAL_STATE_TANTRUM) {
                thought_circumstancest thought;
                thought.kind = destroyed ? CIRCUMSTANCE_DESTROYED_BUILDING : CIRCUMSTANCE_VANDALISM;
                thought.strength = 100;
                u.add_emotion(thought);
            }
            u.report_crime(destroyed ? CRIME_DESTROYED_BUILDING : CRIME_TOPPLED_BUILDING, nullptr);
        }
        std::string text = name + (destroyed ? " destroyed" : " toppled");
        if (!hidden) {
            std::string who;
            u.get_name_with_training(who, false);
            text += " by " + who;
        }
        announce(ANNOUNCEMENT_BUILDING_TOPPLED, text + ".", &u, false);
        // Comes last, so the toppling is announced before any curse on the culprit.
        deity_curse(u, site_id, structure_id);
    }
    return true;
}

void deity_curse(unitst &u, int32_t site_id, int32_t structure_id)
{
    // Each condition from here down to the list of curses ends the call quietly, before anything
    // has been changed. A unit without a historical figure can't be cursed, since worship and
    // rapport belong to the figure.
    if (site_id == -1 || structure_id == -1 || u.hist_figure_id == -1) return;
    history_figurest *victim = world.history.find_figure(u.hist_figure_id);
    const abstract_buildingst *temple = find_structure(site_id, structure_id);
    if (!victim || !temple || temple->get_type() != ABSTRACT_BUILDING_TEMPLE) return;

    // A temple serves a religion, whose god is one of its first ten.
    const historical_entityst *religion = find_entity_by_id(world.entities, temple->religion_id);
    if (!religion || religion->deity_ids.empty()) return;
    // With 14 gods the draw covers indexes 0 to 9, with 3 it covers 0 to 2. The empty test above
    // keeps the range from being zero.
    const size_t choices = std::min(religion->deity_ids.size(), RELIGION_DEITIES_DRAWN);
    const int32_t deity_id = religion->deity_ids[(size_t)random_below((uint32_t)choices)];
    history_figurest *deity = world.history.find_figure(deity_id);
    if (!deity || !deity->flags.is_set(HISTFIG_FLAG_DEITY)) return;
    // Only the god just drawn counts: a unit that worships another god of the same religion goes
    // free this time.
    if (victim->get_hf_link_strength(HISTFIG_HF_LINK_DEITY, deity_id) == 0) return;

    std::vector<curse_candidatest> curses;
    collect_curses(*victim, curses);
    // Leaving here also spares the god's rapport with the victim, which is lowered only when a
    // curse will be laid.
    if (curses.empty()) return;

    if (histfig_relationshipst *record = deity->get_relationship(victim->global_id, false))
        record->rapport = std::min(record->rapport, -100);
    const curse_candidatest &curse = curses[(size_t)random_below((uint32_t)curses.size())];
    curse.effect->apply_to_unit(&u, nullptr, false, std::nullopt, std::nullopt);
    // The curse has already struck by now; a source without hist_string_1 merely leaves no event
    // in the history.
    if (!curse.source->hist_string_1.empty()) {
        auto *event = new history_event_hf_does_interactionst();
        // The event is registered first and filled in afterwards through the same pointer, so
        // registering has to leave that pointer valid.
        world.history.register_event(event);
        event->doer = deity_id;
        event->target = victim->global_id;
        event->interaction = curse.interaction->id;
        event->source = curse.source->source_number;
        event->site = site_id;
        event->year = year;
        event->seconds = season_count;
    }

    std::string who;
    u.get_name_with_training(who, false);
    // In keepstead mode a hidden unit's curse goes unannounced. Adventure mode has no such test
    // and addresses the player's own unit as "You". In other modes nothing is said.
    if (gamemode == GAMEMODE_KEEPSTEAD) {
        if (u.is_hidden_from_player()) return;
        announce(ANNOUNCEMENT_DEITY_CURSE,
                 curse_text(who, curse.source->trigger_string_third, "has been cursed", *curse.source, *deity), &u,
                 true);
    } else if (gamemode == GAMEMODE_ADVENTURE) {
        const bool adventurer = world.adventurer == &u;
        announce(ANNOUNCEMENT_DEITY_CURSE,
                 adventurer ? curse_text("You", curse.source->trigger_string_second, "have been cursed",
                                         *curse.source, *deity)
                            : curse_text(who, curse.source->trigger_string_third, "has been cursed", *curse.source,
                                         *deity),
                 &u, true);
    }
}
