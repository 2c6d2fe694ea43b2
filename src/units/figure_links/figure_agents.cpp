// Agents at work in the sites they reach while the world goes on around the
// map: a scout under the cover of the site owner's civilisation learns what
// the owner knows and cultivates sources among the people there, and one
// without cover takes on a new identity and sets out for another site.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "defs/site_world_vocab.h"
#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/d_init.h"
#include "defs/name_vocab.h"
#include "defs/professions.h"
#include "defs/site_world_vocab.h"
#include "defs/world_raws.h"
#include "history/abstract_building.h"
#include "history/army.h"
#include "history/entity.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_agents.h"
#include "history/identity.h"
#include "history/nemesis.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "units/unit_knowledge.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/next_ids.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t REPUTATION_INFORMATION_SOURCE = 27;
constexpr int32_t REPUTATION_FRIENDLY = 5;
// Out of 2147483647: a cover check holds at 107374183 and above (95%), and a
// source is sought below 429496730 (20%).
constexpr uint32_t COVER_HOLDS = 107374183;
constexpr uint32_t SEEKS_SOURCE = 429496730;
constexpr uint32_t HALF_CHANCE = 1073741823;
// Caps both the entity links move_on draws from and the sites gather_targets collects, so entries
// past the first 50 cannot be chosen.
constexpr size_t AGENT_CHOICE_LIMIT = 50;
constexpr int32_t IDENTITY_KIND_AGENT_COVER = 3;
// The two 48s serve different positions: this one divides a figure's whereabouts down to a world
// square, the next multiplies a site's square up to an army position.
constexpr int32_t ABS_SMM_PER_WORLD_SQUARE = 48;
constexpr int32_t TRAVEL_UNITS_PER_WORLD_SQUARE = 48;
constexpr int32_t YOUNGEST_SOURCE_AGE = 8;
// The reputation profile's activity record: its state first. An agent whose
// activity is under way (any state but 0 or 3) keeps to it.
constexpr int ACTIVITY_STATE_VALUE = 0;
// The visitor mark of a relationship record: the other went by no identity.
constexpr int32_t VISUAL_KNOWN_AS_ITSELF = 1;

// Held by others: a prisoner or a slave of an entity, or kept by a figure,
// while the link's strength is set (a link kept at 0 no longer holds).
bool held_captive(const history_figurest &figure)
{
    return figure.get_entity_link_strength(HISTFIG_ENTITY_LINK_PRISONER, -1) > 0 ||
           figure.get_entity_link_strength(HISTFIG_ENTITY_LINK_SLAVE, -1) > 0 ||
           figure.get_hf_link_strength(HISTFIG_HF_LINK_IMPRISONER, -1) > 0;
}

// The id in the reputation profile wins over the one in info, and -1 means the figure goes by no
// identity. take_identity writes both fields so that they agree.
int32_t current_identity_of(const history_figurest &figure)
{
    if (!figure.info) return -1;
    if (figure.info->reputation && figure.info->reputation->current_identity_id != -1)
        return figure.info->reputation->current_identity_id;
    return figure.info->current_identity_id;
}

// May return null, which the cover check in act_as_agent_at_site tests before comparing: otherwise
// an agent without cover would match a site without a civilisation.
historical_entityst *civilisation_of_entity(int32_t entity_id)
{
    historical_entityst *entity = get_from_global_id_vector(entity_id, world.entities);
    return entity ? entity->get_civilization() : nullptr;
}

int32_t age_in_years(const history_figurest &figure)
{
    if (figure.birth_year < 0) return 0;
    // The year difference counts one too many until the birthday has passed: born in year 92 at
    // count 5000, a figure is 7, not 8, in year 100 at count 3000. A birth later in the current
    // year would give -1, hence the clamp to 0.
    int32_t age = ::year - figure.birth_year;
    if (::season_count < figure.birth_season_count) --age;
    return std::max(age, 0);
}

// The reputation kind is known to the record's owner already.
bool holds_reputation(history_figurest &owner, int32_t other_id, int32_t kind)
{
    const relationship_hf_visualst *record = get_visual_relationship(owner, other_id, false);
    if (!record) return false;
    // The binary search needs reputation_kinds in ascending order, so anything that adds a kind
    // has to keep it sorted.
    return std::binary_search(record->reputation_kinds.begin(), record->reputation_kinds.end(), kind);
}

// Writes only the owner's side of the relationship; cultivate_source calls it twice with the
// figures swapped to cover both.
void note_reputation(history_figurest &owner, const history_figurest &other, int32_t kind)
{
    relationship_hf_visualst *record = get_visual_relationship(owner, other.global_id, true);
    change_reputation_amount(record->reputation_kinds, record->reputation_amounts, kind, 1, true);
    // The record keeps the name the other goes by at this moment. Flag and identity list only grow
    // here, so someone met first as itself and later under a cover is known both ways.
    const int32_t shown = current_identity_of(other);
    if (shown == -1)
        record->flags |= VISUAL_KNOWN_AS_ITSELF;
    else
        add_unique_to_binary_vector(shown, record->known_identity_id);
}

// The other figure can be worked as a source: a thinking, speaking person of
// another civilisation, past childhood's first years, no monster.
bool may_be_source(const history_figurest &scout, const history_figurest &other, const nemesis_recordst &record)
{
    // A figure can exist without a unit, in which case this flag test is skipped.
    if (record.unit && (record.unit->flags1 & (1u << 31))) return false;
    const creature_handlerst &creatures = world.raws.creatures;
    // The monster flags are tested on the whole race, while learning and speech below are tested
    // on the figure's own caste.
    for (int32_t flag : {CREATURE_RAW_FLAG_HAS_ANY_FEATURE_BEAST, CREATURE_RAW_FLAG_HAS_ANY_TITAN,
                         CREATURE_RAW_FLAG_HAS_ANY_DEMON, CREATURE_RAW_FLAG_HAS_ANY_NIGHT_CREATURE})
        if (creatures.creature_has_flag(other.race, flag)) return false;
    if (!creatures.caste_has_flag(other.race, other.caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS) ||
        !creatures.caste_has_flag(other.race, other.caste, CASTE_RAW_FLAG_INTELLIGENT_SPEAKS))
        return false;
    // This compares the entities the figures really belong to, not the scout's cover, so its own
    // people are refused whatever it poses as.
    if (other.quick_entity_id == scout.quick_entity_id) return false;
    if (other.u_type == PROFESSION_BABY) return false;
    // The age limit binds only those with the child profession: a child of 7 is refused, one of 8
    // accepted. Babies are refused above at any age.
    if (other.u_type == PROFESSION_CHILD && age_in_years(other) < YOUNGEST_SOURCE_AGE) return false;
    return true;
}

// Draws a single resident per call. If that one turns out unsuitable, the attempt ends without a
// second draw, so a site with few suitable people yields sources slowly.
void cultivate_source(nemesis_recordst &agent, world_sitest &site)
{
    history_figurest &scout = *agent.figure;
    const std::vector<int32_t> &present = site.resident_nemesis_ids;
    if (present.empty()) return;
    const int32_t other_id = present[random_below(uint32_t(present.size()))];
    // The scout may itself be listed among the residents and be drawn.
    if (other_id == -1 || other_id == agent.id) return;
    nemesis_recordst *record = get_from_global_id_vector(other_id, world.nemesis.all);
    if (!record || !record->figure || record->figure == &scout) return;
    history_figurest &other = *record->figure;
    if (!may_be_source(scout, other, *record)) return;
    // A source tie in either direction blocks a new one. As the scout's side is always recorded as
    // a source, the same pair cannot form the tie twice, even when the other only took the scout
    // for a friend.
    if (holds_reputation(scout, other.global_id, REPUTATION_INFORMATION_SOURCE) ||
        holds_reputation(other, scout.global_id, REPUTATION_INFORMATION_SOURCE))
        return;
    // Drawn once and kept, because the relationship record and the event below must tell the same
    // view.
    const int32_t their_view = random_draw() > HALF_CHANCE ? REPUTATION_INFORMATION_SOURCE : REPUTATION_FRIENDLY;
    note_reputation(scout, other, REPUTATION_INFORMATION_SOURCE);
    note_reputation(other, scout, their_view);

    auto *event = new history_event_hfs_formed_reputation_relationshipst();
    event->hfid1 = scout.global_id;
    // The event stores the identities in use now, so a later change of cover does not alter what
    // history says of this meeting.
    event->identity_id1 = current_identity_of(scout);
    event->hfid2 = other.global_id;
    event->identity_id2 = current_identity_of(other);
    event->hf_rep_1_of_2 = REPUTATION_INFORMATION_SOURCE;
    event->hf_rep_2_of_1 = their_view;
    event->site_id = site.id;
    world.history.register_event(event);
}

// The keepstead takes another visitor while their count stays below the cap.
bool keepstead_visitor_cap_allows()
{
    int32_t visitors = 0;
    for (const unitst *unit : world.units_active)
        if (unit && unit->visit.id != -1 && !(unit->flags1 & (1u << 1))) ++visitors;
    // The comparison is strict: with a cap of 100, 99 visitors leave room for one more and 100 do
    // not.
    return visitors < d_init.visitor_cap;
}

// The cap concerns only the player's own site in keepstead mode; every other target admits the
// agent.
bool site_admits(const world_sitest &target)
{
    if (gamemode != GAMEMODE_KEEPSTEAD || target.id != plotinfo.site_id) return true;
    return keepstead_visitor_cap_allows();
}

// Sites the entity holds (and those its government children hold) in the
// region of the agent's site, other than that site.
void gather_targets(const historical_entityst &entity, const world_sitest &here, std::vector<world_sitest *> &out)
{
    // The world data is used unchecked here; move_on has already returned if there is none.
    const world_datast *data = world.world_data;
    const auto *region = world_get_region_at(data, here.pos_x, here.pos_y);
    auto take_sites = [&](const historical_entityst &holder) {
        for (const entity_site_linkst *link : holder.site_links) {
            // The limit is shared by all holders. Once 50 sites are gathered, each later call
            // stops at its first link, so the entity's own sites, taken first, have precedence
            // over those of its children.
            if (out.size() >= AGENT_CHOICE_LIMIT) return;
            if (!link || !(link->flags & 1) || link->site_id == here.id) continue;
            world_sitest *site = data->find_site(link->site_id);
            if (!site || world_get_region_at(data, site->pos_x, site->pos_y) != region) continue;
            if (!get_site_owner(*site)) continue;
            // A site linked to both the entity and a child government would otherwise be listed
            // twice and be drawn twice as often.
            if (std::find(out.begin(), out.end(), site) == out.end()) out.push_back(site);
        }
    };
    take_sites(entity);
    for (int32_t child_id : entity.children)
        if (const historical_entityst *child = get_from_global_id_vector(child_id, world.entities)) {
            if (child->type != 1) continue;  // only site governments
            take_sites(*child);
        }
}

// The professions a new cover may claim at the target.
void cover_professions(const world_sitest &target, std::vector<int16_t> &out)
{
    // A temple draws prophets and pilgrims; one kept by a religion, monks.
    bool temple = false, religious_order = false;
    for (const abstract_buildingst *building : target.buildings) {
        if (!building || building->get_kind() != ABSTRACT_BUILDING_TEMPLE) continue;
        temple = true;
        if (building->religion_id != -1) religious_order = true;
    }
    const bool player_home = gamemode == GAMEMODE_KEEPSTEAD && target.id == plotinfo.site_id;
    // Each profession kept is equally likely to be drawn. A site without a temple offers ten, or
    // nine at the player's home, where criminal is left out; a temple without a religion adds
    // prophet and pilgrim, but not monk.
    for (int16_t p : {PROFESSION_MERCHANT, PROFESSION_PERFORMER, PROFESSION_POET, PROFESSION_BARD,
                      PROFESSION_DANCER, PROFESSION_SCHOLAR, PROFESSION_MERCENARY, PROFESSION_MONSTER_SLAYER,
                      PROFESSION_CRIMINAL, PROFESSION_PEDDLER, PROFESSION_PROPHET, PROFESSION_PILGRIM,
                      PROFESSION_MONK}) {
        if (p == PROFESSION_CRIMINAL && player_home) continue;
        if ((p == PROFESSION_PROPHET || p == PROFESSION_PILGRIM) && !temple) continue;
        if (p == PROFESSION_MONK && !religious_order) continue;
        out.push_back(p);
    }
}

// Returns the first identity the scout has used before that belongs to this civilisation, with its
// old name and profession, and the target is then ignored. Only when there is none is a new
// identity made and added to the world's list.
identityst *cover_identity(history_figurest &scout, const historical_entityst &civ, const world_sitest &target)
{
    if (scout.info && scout.info->reputation)
        for (int32_t used : scout.info->reputation->used_identity_id)
            if (identityst *known = const_cast<identityst *>(find_identity(used)); known && known->entity_id == civ.id)
                return known;
    auto *identity = new identityst();
    identity->id = next_identity_global_id++;
    identity->kind = IDENTITY_KIND_AGENT_COVER;
    identity->user_hfid = scout.global_id;
    identity->race = scout.race;
    identity->caste = scout.caste;
    // Derived from the age in full years, so the cover can be a year off the true birth: a scout
    // born in 92 who is still 7 in year 100 gets 93.
    identity->birth_year = ::year - age_in_years(scout);
    // Draws run up to 2147483647, so the tick falls between 0 and 403131.
    identity->birth_tick = int32_t(random_draw() / 5327);
    identity->entity_id = civ.id;
    civ.make_name(identity->name, NAME_TYPE_UNIT);
    std::vector<int16_t> professions;
    cover_professions(target, professions);
    if (!professions.empty()) {
        int16_t p = professions[random_below(uint32_t(professions.size()))];
        // A prophet or a pilgrim shows itself as a plain person.
        if (p == PROFESSION_PROPHET || p == PROFESSION_PILGRIM) p = PROFESSION_STANDARD;
        identity->profession = p;
    }
    // The list is ordered by id, so the id has to be set before the insertion.
    id_vector_insert(identity, world.identities);
    return identity;
}

// Both current id fields must change together, since current_identity_of reads the second only
// when the first is -1. The used list is what lets cover_identity find this cover again, and a
// reused one is not entered twice.
void take_identity(history_figurest &scout, identityst &identity)
{
    if (!scout.info) scout.info = new histfig_infost();
    auto &reputation = scout.info->reputation;
    if (!reputation) reputation = std::make_unique<history_figure_reputation_profilest>();
    reputation->current_identity_id = identity.id;
    scout.info->current_identity_id = identity.id;
    add_unique_to_binary_vector(identity.id, reputation->used_identity_id);
}

// The agent leaves the site on the road to the target: an army of its own at
// the site, routed to the target's square.
void set_out_for(nemesis_recordst &agent, const world_sitest &here, const world_sitest &target)
{
    agent.clear_whereabouts();
    armyst *army = new_army();
    // Places the army at the middle of the site's square: square 3 gives 3 * 48 + 24 = 168. The
    // result fits int16_t up to square 682.
    army->pos_x = int16_t(here.pos_x * TRAVEL_UNITS_PER_WORLD_SQUARE + TRAVEL_UNITS_PER_WORLD_SQUARE / 2);
    army->pos_y = int16_t(here.pos_y * TRAVEL_UNITS_PER_WORLD_SQUARE + TRAVEL_UNITS_PER_WORLD_SQUARE / 2);
    army->pos_layer = 0;
    // The route is counted in world squares, unlike the position above, and holds the destination
    // alone.
    army->square_route_x.push_back(target.pos_x);
    army->square_route_y.push_back(target.pos_y);
    army->add_member(&agent, agent.unit);
}

// Draws one of the entities linked to the agent's own, then one of its sites in this region, and
// sends the agent there under a cover. A draw that leads nowhere is not repeated; the agent stays
// until its next chance.
void move_on(nemesis_recordst &agent, world_sitest &here)
{
    history_figurest &scout = *agent.figure;
    const historical_entityst *own = get_from_global_id_vector(scout.quick_entity_id, world.entities);
    if (!own || own->entity_links.empty() || !world.world_data) return;
    const size_t listed = std::min(own->entity_links.size(), AGENT_CHOICE_LIMIT);
    const entity_entity_linkst *link = own->entity_links[random_below(uint32_t(listed))];
    const historical_entityst *chosen = link ? get_from_global_id_vector(link->target, world.entities) : nullptr;
    if (!chosen) return;
    std::vector<world_sitest *> targets;
    gather_targets(*chosen, here, targets);
    if (targets.empty()) return;
    world_sitest *target = targets[random_below(uint32_t(targets.size()))];
    // Every step that can refuse comes before cover_identity, so a failed attempt leaves no unused
    // identity in the world and no change on the scout.
    if (!site_admits(*target)) return;
    // The cover must belong to the target's civilisation, not to the entity drawn above, because
    // act_as_agent_at_site compares it with the site's civilisation once the agent works there.
    historical_entityst *civ = get_site_civilization(*target);
    if (!civ) return;
    identityst *identity = cover_identity(scout, *civ, *target);
    take_identity(scout, *identity);
    // The event is registered for a reused identity as well as for a new one.
    auto *event = new history_event_assume_identityst();
    event->trickster_hfid = scout.global_id;
    event->identity_id = identity->id;
    event->target_entity_id = civ->id;
    world.history.register_event(event);
    set_out_for(agent, here, *target);
}

}  // namespace

bool is_agent_profession(int16_t profession)
{
    return profession == PROFESSION_SCOUT || profession == PROFESSION_CRIMINAL || profession == PROFESSION_PEDDLER;
}

// After the checks that the figure is a free scout, at a place on the map and not busy, one of two
// things happens: under a matching cover that holds, it gathers knowledge and stays; otherwise it
// tries to move on.
void nemesis_recordst::act_as_agent_at_site(world_sitest *site)
{
    if (!site || !figure || !figure->info || !figure->info->whereabouts) return;
    const histfig_state_profilest &where = *figure->info->whereabouts;
    // An agent in an army is already on the road, as set_out_for leaves it.
    if (where.state == WHEREABOUTS_IN_ARMY || where.state == WHEREABOUTS_IN_ARMY_CAMPING_AT_CZ_ALTERATION) return;
    if (where.abs_smm_x < 0 || where.abs_smm_y < 0 || !world.world_data) return;
    // Whereabouts are reduced to world squares first: position 480 is square 10, which needs a
    // world at least 11 squares wide.
    if (where.abs_smm_x / ABS_SMM_PER_WORLD_SQUARE >= world.world_data->width ||
        where.abs_smm_y / ABS_SMM_PER_WORLD_SQUARE >= world.world_data->height)
        return;
    if (!is_agent_profession(figure->u_type) || held_captive(*figure)) return;
    // Criminals and peddlers pass the profession test above but have no work here.
    if (figure->u_type != PROFESSION_SCOUT) return;
    if (const auto &reputation = figure->info->reputation; reputation && reputation->extra) {
        const int32_t state = reputation->extra->values[ACTIVITY_STATE_VALUE];
        if (state != 0 && state != 3) return;
    }

    const identityst *cover = find_identity(current_identity_of(*figure));
    const historical_entityst *cover_civ = cover ? civilisation_of_entity(cover->entity_id) : nullptr;
    const historical_entityst *owner_civ = get_site_civilization(*site);
    if (cover_civ && cover_civ == owner_civ) {
        // The draw is made anew on each act, so even a fitting cover fails about one time in
        // twenty, and the scout then falls through to move_on.
        if (random_draw() >= COVER_HOLDS) {
            if (historical_entityst *owner = get_site_owner(*site)) {
                histfig_knowledgest &knowledge = figure->ensure_knowledge();
                for (const dated_referencest *entry : owner->knowledge)
                    if (entry) knowledge_list_add_or_update(knowledge.known_topics, *entry, ::year, ::season_count);
            }
            // This second draw is independent of the first: about 0.95 * 0.2, or 19%, of acts
            // under a matching cover lead to an attempt at a source.
            if (random_draw() < SEEKS_SOURCE) cultivate_source(*this, *site);
            return;
        }
    }
    // Reached without a cover, with a cover of another civilisation, or when the cover check
    // fails.
    move_on(*this, *site);
}
