/*
 * Carries a prayer or meditation from its start to the feeling it leaves behind. Each turn
 * process_unit checks that the zone still belongs to the location, sends the unit inside if it is
 * elsewhere, and otherwise counts ticks_left down. When the count runs out, prayer_circumstance
 * works out the feeling from the unit's figure and the location's dedication, the matching need is
 * met, and the event is dismissed. The status check and the turn handler share one zone test, so
 * they agree on when the prayer has lost its place.
 */
#include "units/activity_prayer_event.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "defs/converters/sphere_converters.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"
#include "core/id_vector.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/activity_worship_event.h"
#include "defs/personality_vocab.h"
#include "units/personality.h"
#include "units/unit_soul.h"
#include "units/activity_visit_agenda.h"
#include "units/unit_meetings.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/world.h"
#include "worldgen/world_data.h"

// The sphere alone decides the wording: -1 names the deity, anything else the sphere. The old
// contents of out are replaced.
void activity_event_prayerst::get_name(std::string &out, int32_t) const
{
    if (sphere == -1) {
        out = "Pray to ";
        history_text_contextst context;
        init_history_text_context(context);
        append_figure_name(out, deity_id, context, FIGURE_CASE_OBJECT, FIGURE_FORM_RACE_BEFORE);
        return;
    }
    std::string sphere_name;
    get_sphere_definite_name(sphere, sphere_name);
    capitalize_string_words(sphere_name);
    out = "Meditate on " + sphere_name;
}

namespace {

constexpr int32_t PLAIN_PRAYER_STRENGTH = 10;
constexpr int32_t PRAYER_NEED_MET = 400;

// Null when the id is -1, the building is gone or is not a zone, or the zone now belongs to
// another site or location.
building_civzonest *prayer_zone(int32_t zone_id, int32_t site_id, int32_t location_id)
{
    auto *zone = dynamic_cast<building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
    if (!zone || zone->site_id != site_id || zone->location_id != location_id) return nullptr;
    return zone;
}

}  // namespace

int32_t activity_event_prayerst::get_unit_status(unitst *)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return 1;
    if (prayer_zone(zone_id, site_id, location_id)) return 0;
    end();
    return 17;
}

// Works in two passes over the figure's links. Links to the deity set the strength and tell
// whether the temple is given to it; memberships then tell whether these are rites of a religion.
// For example, a figure with no religion and a deity link of strength 60, in a temple dedicated to
// that deity, gets CIRCUMSTANCE_PRAYED_DEDICATED at 60 with the deity as subject.
thought_circumstancest prayer_circumstance(const unitst &unit, int32_t deity_id, const abstract_buildingst *location)
{
    int32_t temple_god = -1;
    const historical_entityst *temple_religion = nullptr;
    if (location && location->get_kind() == ABSTRACT_BUILDING_TEMPLE) {
        if (location->dedication_kind() == DEDICATION_DEITY_FIGURE) temple_god = location->dedication_id();
        if (location->dedication_kind() == DEDICATION_RELIGION)
            temple_religion = find_entity_by_id(world.entities, location->dedication_id());
    }
    thought_circumstancest c;
    c.strength = PLAIN_PRAYER_STRENGTH;
    bool dedicated = false, member = false;
    const historical_entityst *religion = nullptr;
    if (const history_figurest *figure = world.history.find_figure(unit.hist_figure_id)) {
        for (const histfig_hf_linkst *link : figure->histfig_links) {
            if (!link || link->get_type() != HISTFIG_HF_LINK_DEITY || link->target_hf != deity_id) continue;
            c.strength = link->link_strength;
            // A temple counts for the deity either directly or through a religion that lists it
            // among its deities. This is tested only on a link to that deity, so a figure without
            // one never counts as praying in a dedicated temple.
            if (temple_god == deity_id ||
                (temple_religion && std::find(temple_religion->deity_ids.begin(), temple_religion->deity_ids.end(),
                                              deity_id) != temple_religion->deity_ids.end()))
                dedicated = true;
        }
        for (const histfig_entity_linkst *link : figure->entity_links) {
            if (!link || link->get_type() != HISTFIG_ENTITY_LINK_MEMBER) continue;
            const historical_entityst *e = find_entity_by_id(world.entities, link->entity_id);
            if (!e || e->type != ENTITY_TYPE_RELIGION) continue;
            // With several religions the last one listed is kept, while member remembers a match
            // with the temple's own religion wherever it stands in the list.
            religion = e;
            if (e == temple_religion) member = true;
        }
    }
    // Membership in the temple's religion outranks the rest, and it can only be set when
    // temple_religion was found, so reading its id here needs no null test.
    if (member) {
        c.kind = CIRCUMSTANCE_RITES_DEDICATED;
        c.subject = temple_religion->id;
    } else if (religion) {
        c.kind = dedicated ? CIRCUMSTANCE_RITES_IMPROPER : CIRCUMSTANCE_RITES_UNDEDICATED;
        c.subject = religion->id;
    } else {
        c.kind = dedicated ? CIRCUMSTANCE_PRAYED_DEDICATED : CIRCUMSTANCE_PRAYED;
        c.subject = deity_id;
    }
    return c;
}

void activity_event_prayerst::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    building_civzonest *zone = prayer_zone(zone_id, site_id, location_id);
    if (!zone) {
        dismiss_activity_event(*this, true);
        return;
    }
    // Runs on every turn; a figure already on the free list is not added twice.
    add_free_activity_participant(participants, unit.hist_figure_id, unit.id);
    int16_t x = -30000, y = -30000, z = -30000;
    get_unit_position(unit, x, y, z);
    // Time counts only inside the zone. A unit that steps out is sent back, and its count waits
    // where it was instead of starting over.
    if (x == -30000 || !get_map_tile_byte(*zone, x, y, z)) {
        // One who cannot get in tries again on its next turn.
        go_to_zone_tile(unit, *zone, PATH_GOAL_PRAYER);
        return;
    }
    // From the default of 100, the first 99 turns inside return here and the hundredth finishes
    // the prayer.
    if (--ticks_left > 0) return;
    if (unit.current_soul) {
        // A missing world, site or location leaves location null, and the prayer is then felt as
        // one outside any temple.
        world_sitest *site = world.world_data ? world.world_data->find_site(site_id) : nullptr;
        const abstract_buildingst *location = site ? find_site_building(*site, location_id) : nullptr;
        unit.add_emotion(prayer_circumstance(unit, deity_id, location));
        // The prayer answers the unit's need to pray to the deity.
        for (need_entryst *need : unit.current_soul->personality.need)
            if (need && need->type == NEED_PRAY_TO_HF && need->spec_id == deity_id) {
                need->level = PRAYER_NEED_MET;
                unit.current_soul->personality.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;
            }
        // A visitor remembers the temple and counts the prayer toward the
        // stay it came for.
        if (unit_visit_recordst *agenda = visit_record_of(unit)) {
            credit_location_visit(unit, *zone);
            advance_visit_agenda_step(*agenda, {VISIT_STEP_PRAY});
        }
    }
    // Reached also by a unit without a soul, whose prayer ends with no feeling, need or visit
    // credited.
    dismiss_activity_event(*this, true);
}
