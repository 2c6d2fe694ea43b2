/*
 * Turns an answer to a petition into changes on units, historical figures, occupations, items and
 * zones. An answer resolves the agreement's first detail to a party, then to figures and their
 * units, and returns with nothing changed when the detail does not fit its kind. It then applies
 * the effects and finally takes the agreement's id out of plotinfo.petitions; the accepting
 * answers also write the history event and clear the pending bit. The standing-order pass goes
 * through the same four answer functions, so both routes leave the same state behind. Everything
 * works on the shared globals world and plotinfo.
 */
#include "keepstead/petition_answers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/agreement.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_event_kinds.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_details.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "defs/labors.h"
#include "defs/professions.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_bookkeeping.h"
#include "units/unit_lookup.h"
#include "units/unit_meetings.h"
#include "units/unit_preference_generation.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/next_ids.h"
#include "world/standing_orders.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Circumstances the petitioners and the keepstead's people react to.
constexpr int32_t CIRCUMSTANCE_MADE_RESIDENT = 202;
constexpr int32_t CIRCUMSTANCE_MADE_CITIZEN = 203;
constexpr int32_t CIRCUMSTANCE_RESIDENCY_REFUSED = 204;
constexpr int32_t CIRCUMSTANCE_CITIZENSHIP_REFUSED = 205;
constexpr int32_t CIRCUMSTANCE_CHILD_TURNED_AWAY = 237;

// Visit aims an answer to a residency petition settles.
constexpr int32_t VISIT_AIM_SANCTUARY = 9;

constexpr int16_t STATUS_COUNTER_RESIDENT_SETTLING = 8;
constexpr int16_t STATUS_COUNTER_RESIDENT_NEW = 24;
constexpr int16_t STATUS_COUNTER_CITIZENSHIP_REFUSED = 64;
constexpr int32_t ONE_YEAR_OF_TICKS = 403200;

constexpr int16_t PROFESSION_CODE_CHILD = 103;
constexpr int16_t PROFESSION_CODE_BABY = 104;
constexpr int16_t ENTITY_TYPE_SITE_GOVERNMENT = 1;

bool petitioner_inactive(const unitst &u) { return (u.flags1 & UNIT_FLAGS1_INACTIVE) != 0; }

// Gone for good: inactive and not merely waiting off the map.
bool skipped_as_petitioner(const unitst &u)
{
    // A unit with both flags set still counts as a petitioner; one with the inactive flag alone is
    // dropped.
    return petitioner_inactive(u) && !(u.flags1 & UNIT_FLAGS1_WAITING);
}

// What `subject` holds depends on the circumstance: the site id for residency answers, the group
// id for citizenship answers, -1 for a child turned away.
void react_to_answer(unitst &u, int32_t circumstance, int32_t subject)
{
    thought_circumstancest thought;
    thought.kind = circumstance;
    thought.subject = subject;
    thought.strength = 100;
    u.add_emotion(thought);
}


// The residency petition's detail, when the agreement is one whose party is
// named; else null.
const agreement_detailst *residency_detail(const agreementst &agreement)
{
    const agreement_detailst *detail = petition_first_detail(agreement);
    // Value 0 of a residency detail is the reason and value 1 the party id. petition_value gives
    // -1 for a missing value too, so this one comparison rejects both an absent and an unset
    // party.
    if (!detail || detail->type != PETITION_DETAIL_RESIDENCY || petition_value(*detail, 1) == -1) return nullptr;
    return detail;
}

// The petitioners, each a unit with its figure: every visitor whose figure
// belongs to the party's first entity, else the party's first figure.
std::vector<std::pair<unitst *, history_figurest *>> find_petitioners(const agreementst &agreement,
                                                                      const agreement_detailst &detail)
{
    // The matches are gathered before the caller changes anyone, because the answers alter the
    // visit data this search reads.
    std::vector<std::pair<unitst *, history_figurest *>> found;
    const agreement_partyst *party = petition_party(agreement, petition_value(detail, 1));
    if (!party) return found;
    // An entity takes precedence: when the party names one, its figures are not consulted, even if
    // no visitor matches. This branch wants an active unit with a visit record, while the figure
    // branch searches all units and asks for no record.
    if (!party->entity_ids.empty()) {
        const int32_t entity = party->entity_ids[0];
        for (unitst *u : world.units_active) {
            if (!u || !visit_record_of(*u)) continue;
            history_figurest *figure = world.history.find_figure(u->hist_figure_id);
            if (figure && figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, entity) > 0)
                found.emplace_back(u, figure);
        }
    } else if (!party->figure_ids.empty()) {
        history_figurest *figure = world.history.find_figure(party->figure_ids[0]);
        unitst *u = figure ? find_unit_by_id(world.units_all, figure->unit_id) : nullptr;
        if (u) found.emplace_back(u, figure);
    }
    std::erase_if(found, [](const auto &entry) { return skipped_as_petitioner(*entry.first); });
    return found;
}

// The occupation kind a calling takes up; -1 for a refuge.
int32_t calling_occupation(int32_t reason)
{
    // The -1 serves make_resident twice: it means no occupation is taken, and it selects the work
    // details instead of cleared labors. A reason not listed here is therefore handled like a
    // refuge.
    switch (reason) {
    case RESIDENCY_MONSTER_SLAYER: return 4;
    case RESIDENCY_PERFORMER: return 1;
    case RESIDENCY_MERCENARY: return 3;
    case RESIDENCY_SCHOLAR: return 2;
    default: return -1;
    }
}

// A vacant occupation of the kind offered by the keepstead's group, else a
// new one of it.
occupationst &vacant_occupation(int32_t kind)
{
    // Both ids must be -1; an occupation that still names either a figure or a unit is not reused.
    for (occupationst *o : world.occupations)
        if (o && o->type == kind && o->group_id == plotinfo.group_id && o->histfig_id == -1 && o->unit_id == -1)
            return *o;
    auto *o = new occupationst();
    o->id = next_occupation_global_id++;
    o->type = kind;
    o->group_id = plotinfo.group_id;
    // The list is kept in ascending id order, which this binary search itself relies on. With ids
    // 3 and 7 present, a new 9 goes to the end and a 5 would go between them.
    const auto at = std::lower_bound(world.occupations.begin(), world.occupations.end(), o->id,
                                     [](const occupationst *a, int32_t id) { return a->id < id; });
    world.occupations.insert(at, o);
    return *o;
}

void make_resident(unitst &u, history_figurest &figure, int32_t reason)
{
    figure.quick_entity_id = plotinfo.civ_id;
    u.civ_id = plotinfo.civ_id;
    set_visit_record(u, nullptr);
    // Clears just the named bits and keeps the rest of each word. The last term covers five
    // neighbouring bits at once: 0x1f shifted by 17 is bits 17 to 21.
    u.flags1 &= ~((1u << 4) | (1u << 6) | (1u << 7) | (1u << 11) | (0x1fu << 17));
    u.flags2 &= ~((1u << 18) | (1u << 19) | (1u << 22) | (1u << 23));
    u.flags3 &= ~((1u << 17) | (1u << 31));
    u.flags4 &= ~((1u << 7) | (1u << 12));
    if (u.current_soul) u.current_soul->personality.flags &= ~PERSONALITY_FLAG_FOCUS_CURRENT;

    if (nemesis_recordst *nemesis = nemesis_recordst::find_by_figure_id(world.nemesis.all, figure.global_id))
        nemesis->clear_whereabouts();
    // Without world data or a matching site the change of state is skipped, and the rest of the
    // move still goes ahead.
    if (const world_sitest *site = world.world_data ? world.world_data->find_site(plotinfo.site_id) : nullptr)
        figure.change_state(1, plotinfo.site_id, -1, -1, -1, -1, site);

    if (const int32_t kind = calling_occupation(reason); kind != -1) {
        occupationst &occupation = vacant_occupation(kind);
        // Filling both ids ends the vacancy before the next petitioner is handled, so three
        // performers of one troupe end up with three separate occupations.
        occupation.histfig_id = figure.global_id;
        occupation.unit_id = u.id;
        // The unit points at the same object that world.occupations lists, so whoever deletes an
        // occupation must clear this pointer as well.
        u.occupations.push_back(&occupation);
    }
    // 100800 is a quarter of ONE_YEAR_OF_TICKS (403200 / 4).
    u.set_status_counter(STATUS_COUNTER_RESIDENT_SETTLING, 100800);
    u.set_status_counter(STATUS_COUNTER_RESIDENT_NEW, 1);
    remove_from_squad(u);
    // Preferences are generated only for a soul that has none, so existing tastes survive.
    if (u.current_soul && u.current_soul->preferences.empty()) unit_generate_preferences(u, true);
    // A keepstead learns the newcomer's kind as its own people's.
    u.reveal_to_residents();

    if (calling_occupation(reason) != -1) {
        std::fill(std::begin(u.labors), std::end(u.labors), uint8_t(0));
    } else {
        // The unit gets its place in the work details first, so that applying them afterwards can
        // take that place into account.
        add_to_profession_work_details(u);
        apply_work_details_to_unit(u);
    }

    // What the petitioner brought becomes its own.
    for (unit_inventory_itemst *carried : u.inventory) {
        itemst *item = carried ? carried->item : nullptr;
        if (!item) continue;
        const bool listed =
            std::find(u.owned_item_ids.begin(), u.owned_item_ids.end(), item->id) != u.owned_item_ids.end();
        // An item already flagged as owned is left alone, even when it is missing from this unit's
        // list, since it may belong to someone else. Otherwise the reference on the item, its flag
        // and the unit's id list change together and must stay in agreement.
        if (!listed && !(item->flags & ITEM_FLAG_OWNED)) {
            item->add_general_ref(GENERAL_REF_UNIT_ITEMOWNER, u.id);
            item->flags |= ITEM_FLAG_OWNED;
            u.owned_item_ids.push_back(item->id);
        }
    }
    add_unique_to_binary_vector(u.race, plotinfo.resident_races);
    u.item_set_index = 0;
    u.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
    react_to_answer(u, CIRCUMSTANCE_MADE_RESIDENT, plotinfo.site_id);
}

// The citizenship petition's figure, when the agreement is one.
history_figurest *citizenship_figure(const agreementst &agreement)
{
    const agreement_detailst *detail = petition_first_detail(agreement);
    if (!detail || detail->type != PETITION_DETAIL_CITIZENSHIP) return nullptr;
    // Here the party id is value 0, not value 1 as in a residency detail.
    const int32_t party_id = petition_value(*detail, 0);
    if (party_id == -1) return nullptr;
    const agreement_partyst *party = petition_party(agreement, party_id);
    if (!party || party->figure_ids.empty()) return nullptr;
    return world.history.find_figure(party->figure_ids[0]);
}

// Any other order value, 1 for instance, calls neither function and leaves the petition waiting.
void answer_by_order(uint8_t order, agreementst &agreement, void (*accept)(agreementst &), void (*reject)(agreementst &))
{
    if (order == 2) accept(agreement);
    else if (order == 0) reject(agreement);
}

} // namespace

void record_agreement_formed(int32_t agreement_id)
{
    history_event_agreement_formedst::create(world.history, agreement_id);
}

// The result is also null when the first entry itself is null, so one check by the caller covers
// both cases.
const agreement_detailst *petition_first_detail(const agreementst &agreement)
{
    return agreement.details.empty() ? nullptr : agreement.details[0];
}

// A missing payload gives -1 as well, so a caller cannot tell a stored -1 from an absent value.
int32_t petition_value(const agreement_detailst &detail, size_t at)
{
    return detail.payload && at < detail.payload->values.size() ? detail.payload->values[at] : -1;
}

const agreement_partyst *petition_party(const agreementst &agreement, int32_t id)
{
    for (const agreement_partyst *party : agreement.parties)
        if (party && party->id == id) return party;
    return nullptr;
}

// Erasing moves the later entries down by one, which matters to a caller that is walking the list
// by index. An id that is not there changes nothing.
void remove_waiting_petition(int32_t agreement_id)
{
    std::vector<int32_t> &pending = plotinfo.petitions;
    const auto it = std::find(pending.begin(), pending.end(), agreement_id);
    if (it != pending.end()) pending.erase(it);
}

// The pointer leads to the global setting itself, not a copy, so writing through it changes the
// standing order.
uint8_t *residency_standing_order(int32_t reason)
{
    switch (reason) {
    case RESIDENCY_MONSTER_SLAYER: return &standingorder_petition_resident_monster_hunter;
    case RESIDENCY_PERFORMER: return &standingorder_petition_resident_performer;
    case RESIDENCY_MERCENARY: return &standingorder_petition_resident_mercenary;
    case RESIDENCY_SCHOLAR: return &standingorder_petition_resident_scholar;
    case RESIDENCY_SANCTUARY: return &standingorder_petition_resident_sanctuary;
    default: return nullptr;
    }
}

void accept_residency_petition(agreementst &agreement)
{
    const agreement_detailst *detail = residency_detail(agreement);
    if (!detail) return;
    const int32_t reason = petition_value(*detail, 0);
    // The list may be empty when the petitioners have gone; the agreement is still recorded and
    // taken off the waiting list.
    for (auto &[u, figure] : find_petitioners(agreement, *detail)) make_resident(*u, *figure, reason);
    record_agreement_formed(agreement.id);
    // Only bit 0 is cleared and other flags stay: a value of 5 becomes 4.
    agreement.last_value &= ~AGREEMENT_PENDING;
    remove_waiting_petition(agreement.id);
}

void reject_residency_petition(agreementst &agreement)
{
    const agreement_detailst *detail = residency_detail(agreement);
    if (!detail) return;
    for (auto &[u, figure] : find_petitioners(agreement, *detail)) {
        int32_t settled = -1;
        if (unit_visit_recordst *visit = visit_record_of(*u)) {
            // Example: with a finished goal followed by an open one of kind 9, the loop skips the
            // first, marks the second done and sets `settled` to 9. All goals are then done, so
            // departure falls due. A further open goal would keep the visit going.
            for (unit_visit_goalst &goal : visit->goals) {
                if (goal.flags & VISIT_GOAL_DONE) continue;
                // Only the first open aim is looked at; a prayer or a study
                // trip is no petition and stays open.
                if ((goal.kind >= 4 && goal.kind <= 7) || goal.kind == VISIT_AIM_SANCTUARY) {
                    settled = goal.kind;
                    goal.flags |= VISIT_GOAL_DONE;
                }
                break;
            }
            const bool all_done = std::all_of(visit->goals.begin(), visit->goals.end(), [](const unit_visit_goalst &g) {
                return (g.flags & VISIT_GOAL_DONE) != 0;
            });
            // The test of `settled` is needed because all_of is true for an empty or already
            // finished goal list; without it, such a visit would be marked for departure although
            // nothing was settled here.
            if (settled != -1 && all_done) visit->flags |= VISIT_DEPARTURE_DUE;
        }
        react_to_answer(*u, CIRCUMSTANCE_RESIDENCY_REFUSED, plotinfo.site_id);
        // Needs a sanctuary goal settled just above, so a unit without a visit record does not
        // trigger it. The reaction is given once per refused child: two children mean two
        // reactions for every civilization member who qualifies.
        if (settled == VISIT_AIM_SANCTUARY &&
            (u->profession == PROFESSION_CODE_CHILD || u->profession == PROFESSION_CODE_BABY)) {
            for (unitst *other : world.units_active)
                if (other && !petitioner_inactive(*other) && other->is_player_civ_member() && other->mood == -1 &&
                    other->current_soul)
                    react_to_answer(*other, CIRCUMSTANCE_CHILD_TURNED_AWAY, -1);
        }
    }
    remove_waiting_petition(agreement.id);
}

void accept_citizenship_petition(agreementst &agreement)
{
    history_figurest *figure = citizenship_figure(agreement);
    if (!figure) return;
    // Walks from the end so that removing a link does not shift the ones still to be checked.
    for (size_t i = figure->site_links.size(); i-- > 0;)
        if (figure->site_links[i] && figure->site_links[i]->site_id != plotinfo.site_id) figure->remove_site_link(i);
    for (size_t i = figure->entity_links.size(); i-- > 0;) {
        // One remove_entity_links call may take out several links, so the index is tested against
        // the current size. If five links shrink to three at index 4, index 3 is skipped and the
        // walk resumes at 2.
        if (i >= figure->entity_links.size() || !figure->entity_links[i]) continue;
        const histfig_entity_linkst &link = *figure->entity_links[i];
        const int16_t kind = link.get_type();
        if (kind != HISTFIG_ENTITY_LINK_MEMBER && kind != HISTFIG_ENTITY_LINK_SLAVE &&
            kind != HISTFIG_ENTITY_LINK_PRISONER && kind != HISTFIG_ENTITY_LINK_POSITION)
            continue;
        const historical_entityst *entity = find_entity_by_id(world.entities, link.entity_id);
        // Links to entities of other types stay, as do links whose entity cannot be found.
        if (entity && entity->type == ENTITY_TYPE_SITE_GOVERNMENT) figure->remove_entity_links(kind, link.entity_id);
    }
    // The new links come after the removal loop; added earlier, a membership in a group that is
    // itself a site government would be stripped again.
    if (find_entity_by_id(world.entities, plotinfo.civ_id))
        figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.civ_id, 100);
    if (find_entity_by_id(world.entities, plotinfo.group_id))
        figure->add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id, 100);

    unitst *u = find_unit_by_id(world.units_all, figure->unit_id);
    // The figure may have no unit. Its links are changed and the agreement recorded all the same;
    // only the zones, the reaction and the work details are passed over.
    if (u) {
        for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
            auto *zone = dynamic_cast<building_civzonest *>(b);
            if (!zone || zone->owner_id != u->id) continue;
            // Ownership is held on both sides, so the zone leaves the unit's list and its own
            // owner fields are reset. The loop runs over the building handler's list, which these
            // erasures do not touch.
            std::erase(u->owned_buildings, b);
            // A shared zone is also removed from the spouse's list, which would otherwise keep a
            // zone that no longer has an owner.
            if (unitst *spouse = find_unit_by_id(world.units_all, u->relationship_ids[1]);
                spouse && zone->shared_with_spouse())
                std::erase(spouse->owned_buildings, b);
            zone->owner_id = -1;
            zone->owner_index = -1;
        }
        react_to_answer(*u, CIRCUMSTANCE_MADE_CITIZEN, plotinfo.group_id);
    }
    record_agreement_formed(agreement.id);
    agreement.last_value &= ~AGREEMENT_PENDING;
    if (u) apply_work_details_to_unit(*u);
    remove_waiting_petition(agreement.id);
}

void reject_citizenship_petition(agreementst &agreement)
{
    history_figurest *figure = citizenship_figure(agreement);
    if (!figure) return;
    // Without a unit there is no counter to set and nobody to react, but the petition still leaves
    // the list.
    if (unitst *u = find_unit_by_id(world.units_all, figure->unit_id)) {
        u->set_status_counter(STATUS_COUNTER_CITIZENSHIP_REFUSED, ONE_YEAR_OF_TICKS);
        react_to_answer(*u, CIRCUMSTANCE_CITIZENSHIP_REFUSED, plotinfo.group_id);
    }
    remove_waiting_petition(agreement.id);
}

void apply_petition_standing_orders()
{
    // An answer shortens the list, so it is read afresh at every step.
    for (size_t i = plotinfo.petitions.size(); i-- > 0;) {
        if (i >= plotinfo.petitions.size()) continue;
        agreementst *agreement = get_from_global_id_vector(plotinfo.petitions[i], world.agreements);
        // An id whose agreement is gone or has no usable detail stays in the list.
        if (!agreement || agreement->details.empty() || !agreement->details[0]) continue;
        const agreement_detailst &detail = *agreement->details[0];
        if (detail.type == PETITION_DETAIL_RESIDENCY) {
            // A reason without a standing order gives null here, and its petition stays waiting.
            if (const uint8_t *order = residency_standing_order(petition_value(detail, 0)))
                answer_by_order(*order, *agreement, accept_residency_petition, reject_residency_petition);
        } else if (detail.type == PETITION_DETAIL_CITIZENSHIP) {
            answer_by_order(standingorder_petition_citizenship, *agreement, accept_citizenship_petition,
                   reject_citizenship_petition);
        }
    }
}

