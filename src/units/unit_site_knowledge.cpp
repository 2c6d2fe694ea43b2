// A unit leaving play hands what it knows to the people of the site it
// stands in, dated a little after the present.

#include <algorithm>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/incident.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "objects/general_ref.h"
#include "adventure/adventure_state.h"
#include "units/unit.h"
#include "units/unit_knowledge.h"
#include "world/calendar.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr uint32_t SITE_FLAG_CHOSEN_FIRST = 1u << 7;
constexpr uint32_t SITE_FLAG_PASSED_OVER_A = 1u << 2, SITE_FLAG_PASSED_OVER_B = 1u << 10;
constexpr int32_t TOPIC_INCIDENT = 2;
// How long after the present the site's people count the news as learned.
constexpr int32_t LEARNING_DELAY_TICKS = 50;

// Walks the list from back to front and lets each match replace the one held, so where sites
// overlap the earliest in the list wins. A held site with SITE_FLAG_CHOSEN_FIRST gives way only to
// another that has it too. Null when no site covers the square.
world_sitest *site_at_square(int32_t sx, int32_t sy)
{
    if (!world.world_data) return nullptr;
    world_sitest *choice = nullptr;
    const std::vector<world_sitest *> &sites = world.world_data->sites;
    for (size_t i = sites.size(); i-- > 0;) {
        world_sitest *site = sites[i];
        if (!site || (site->flags & (SITE_FLAG_PASSED_OVER_A | SITE_FLAG_PASSED_OVER_B))) continue;
        // Both corners of the rectangle belong to the site.
        if (sx < site->global_x1 || sx > site->global_x2 || sy < site->global_y1 || sy > site->global_y2) continue;
        if (choice && (choice->flags & SITE_FLAG_CHOSEN_FIRST) && !(site->flags & SITE_FLAG_CHOSEN_FIRST)) continue;
        choice = site;
    }
    return choice;
}

// Looks at id[1], because file_witnessed_incidents keeps the incident's id there and its type in
// id[0].
bool holds_incident_topic(const std::vector<dated_referencest *> &list, int32_t incident_id)
{
    return std::any_of(list.begin(), list.end(), [&](const dated_referencest *k) {
        return k && k->kind == TOPIC_INCIDENT && k->id[1] == incident_id;
    });
}

// The witnessed incidents become topics of the list, dated when they happened.
void file_witnessed_incidents(const unitst &u, std::vector<dated_referencest *> &list, int32_t learned_year,
                              int32_t learned_tick)
{
    for (const incident_reportst *report : u.incident_reports) {
        // An incident the list already holds is left as it stands, so a second call neither
        // doubles it nor changes its learned date.
        if (!report || report->kind != 0 || holds_incident_topic(list, report->incident_id)) continue;
        const incidentst *incident = find_in_id_vector_bisect(world.incidents, report->incident_id);
        if (!incident) continue;
        dated_referencest topic;
        dated_ref_init(topic, TOPIC_INCIDENT);
        topic.id[0] = incident->type;
        topic.id[1] = incident->id;
        // The qualifiers carry when the incident happened; when the list's owner learned of it
        // goes in separately through learned_year and learned_tick.
        topic.qualifier1 = incident->year;
        topic.qualifier2 = incident->tick;
        topic.flags = 0;
        knowledge_list_add_or_update(list, topic, learned_year, learned_tick);
    }
}

}  // namespace

// Works in two passes once the unit is known to stay behind at a site: first the entities linked
// to the site that the unit serves, then the site's cultural identities. The early returns come
// before any list is changed.
void unitst::share_knowledge_with_site()
{
    if (gamemode != GAMEMODE_ADVENTURE || (incident_reports.empty() && known_topics.empty())) return;
    for (general_refst *ref : general_refs) {
        if (ref->get_type() != GENERAL_REF_IS_NEMESIS) continue;
        const nemesis_recordst *record = ref->get_nemesis();
        // A nemesis reference without a record holds nothing back, so the unit still shares what
        // it knows.
        if (!record) break;
        // A figure that keeps its own knowledge, or one travelling with the
        // adventurer, takes what it knows along.
        if (record->flags.is_set(0)) return;
        // player_id is an index into nemesis.all, while group_leader_id is compared with the id of
        // the record found there.
        if (adventure.player_id >= 0 && (size_t)adventure.player_id < world.nemesis.all.size()) {
            const nemesis_recordst *player = world.nemesis.all[(size_t)adventure.player_id];
            if (player && player->id == record->group_leader_id) return;
        }
        break;
    }
    // An x of -30000 marks a unit that has no place on the map.
    if (pos.x == -30000) return;
    // Turns tiles into squares of 48 tiles: pos.x 100 with region_x 10 gives (100 + 480) / 48 =
    // 12.
    world_sitest *site = site_at_square((pos.x + 48 * world.region_x) / 48, (pos.y + 48 * world.region_y) / 48);
    if (!site) return;

    // Near the year's end the date rolls over: a season_count 20 short of TICKS_PER_YEAR becomes
    // tick 30 of the next year.
    int32_t learned_year = year, learned_tick = season_count + LEARNING_DELAY_TICKS;
    if (learned_tick >= TICKS_PER_YEAR) {
        learned_tick -= TICKS_PER_YEAR;
        ++learned_year;
    }

    for (const entity_site_linkst *link : site->entity_links) {
        if (!link || !(link->flags & 1) || !serves_entity(link->entity_id)) continue;
        historical_entityst *entity = find_entity_by_id(world.entities, link->entity_id);
        if (!entity) continue;
        entity->learn_topics(known_topics, learned_year, learned_tick);
        file_witnessed_incidents(*this, entity->knowledge, learned_year, learned_tick);
    }

    // Without a cultural identity the unit has still told the entities above; only the cultures go
    // without.
    if (cultural_identity == -1) return;
    const cultural_identityst *own = find_in_id_vector(world.cultural_identities, cultural_identity);
    const historical_entityst *owner = get_site_owner(*site);
    // True only when owner is set, which is why the branch for belonging units below can read
    // owner->id without a check.
    const bool belonging = own && owner && own->counts_as_people_of(owner->id);
    for (cultural_identityst *culture : site->cultural_identities) {
        if (!culture) continue;
        bool hears;
        if (culture == own) hears = true;
        else if (belonging) hears = culture->counts_as_people_of(owner->id);
        else hears = !owner || !culture->counts_as_people_of(owner->id);
        if (!hears) continue;
        for (const dated_referencest *topic : known_topics) {
            if (!topic || !dated_ref_is_before(*topic, year, season_count)) continue;
            // These kinds are kept from the cultures here, whereas learn_topics above is handed
            // known_topics whole.
            if (topic->kind >= 29 && topic->kind <= 32) continue;
            knowledge_list_add_or_update(culture->knowledge, *topic, learned_year, learned_tick);
        }
        // Runs after the topics, so an incident just added from known_topics is not filed again.
        file_witnessed_incidents(*this, culture->knowledge, learned_year, learned_tick);
    }
}
