/*
 * Sends an idle unit to worship, socialize, read or do research in the location zone it stands in,
 * and a child to talk or play. propose_location_outing turns away unfit units, gathers the wishes
 * of the rest and takes the first zone over the unit's tile that both admits it and serves a wish.
 * join_outing then finds or starts the event there, and take_turn makes it the unit's behaviour
 * candidate. Taking part is recorded on both sides, in the unit's activities and in the event's
 * participant lists. Since a unit with an activity listed is turned away, one outing has to leave
 * that list before the next can begin.
 */
#include "units/proposers/location_outings.h"

#include <algorithm>
#include <cstdlib>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/personality_vocab.h"
#include "defs/professions.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/location_guilds.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/activity_visit_agenda.h"
#include "units/activity_worship_event.h"
#include "units/personality.h"
#include "units/proposers/proposer_helpers.h"
#include "units/scholar_knowledge.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/next_ids.h"
#include "world/standing.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

constexpr int32_t ZONE_KIND_BEDROOM = 92;
constexpr int16_t COUNTER_READING_WAIT = 61;
constexpr int32_t READING_WAIT = 8400;
constexpr int32_t BOOK_ROLE = 2;
constexpr int32_t SLOT_LEADS = 6, SLOT_LED_BY = 7;
constexpr int16_t MENTAL_DEPRESSION = 3, MENTAL_OBLIVIOUS = 4;

// Each test here is a bar, and later steps lean on some of them: participants are sorted by
// historical figure id, and temple_fits reads the soul without a null check.
bool may_go_out(const unitst &u, bool visitor)
{
    if (!u.is_player_civ_member() && !visitor) return false;
    if (u.hist_figure_id == -1 || !u.has_caste_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return false;
    if (u.mood != -1 || u.soldier_mood == MENTAL_DEPRESSION || u.soldier_mood == MENTAL_OBLIVIOUS) return false;
    // The cast is needed because the counter is read through a non-const method. An x of -30000
    // marks an unset position: the unit must have a target position here, while a path goal
    // further down rules it out.
    if (u.target_pos.x == -30000 || const_cast<unitst &>(u).get_status_counter(COUNTER_BUSY)) return false;
    if (u.relationship_ids[SLOT_LEADS] != -1 || u.relationship_ids[SLOT_LED_BY] != -1) return false;
    if (u.path_goal.x != -30000 || !u.activity_ids_b.empty() || !u.activities.empty()) return false;
    return u.current_soul != nullptr;
}

abstract_buildingst *location_of(const building_civzonest &zone)
{
    // Null stands for a zone with no location, a world without its data, or a site that is not
    // found, so callers have to test the result. The site comes from the zone itself, not from
    // plotinfo.
    if (zone.location_id == -1 || !world.world_data) return nullptr;
    world_sitest *site = world.world_data->find_site(zone.site_id);
    return site ? find_site_building(*site, zone.location_id) : nullptr;
}

// A temple admits the prayer of a member of its religion, of one who prays
// to its deity, and anyone's at a temple of no one in particular.
bool temple_fits(const abstract_buildingst &temple, const unitst &u, const history_figurest &figure)
{
    const int32_t kind = temple.dedication_kind();
    if (kind == DEDICATION_NONE) return true;
    // A membership link counts only with a strength above 0.
    if (kind == DEDICATION_RELIGION && figure.get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, temple.dedication_id()) > 0)
        return true;
    // Devotion to a deity is read from the unit's needs, not from its figure's links. This holds
    // for a visitor as well: an agenda step to pray does not open a deity's temple without the
    // matching need.
    for (const need_entryst *need : u.current_soul->personality.need)
        if (need && need->type == NEED_PRAY_TO_HF && need->spec_id == temple.dedication_id() &&
            kind == DEDICATION_DEITY_FIGURE)
            return true;
    return false;
}

// The cast yields null for events of another class and for null entries, so both are skipped.
// Site, location and zone must all agree, which gives two zones of one location separate events.
template <class Event>
Event *keyed_event(const activity_entryst &entry, int32_t location_id, int32_t zone_id)
{
    for (activity_eventst *e : entry.events) {
        auto *event = dynamic_cast<Event *>(e);
        if (event && !(event->flags & ACTIVITY_EVENT_FINISHED) && event->site_id == plotinfo.site_id &&
            event->location_id == location_id && event->zone_id == zone_id)
            return event;
    }
    return nullptr;
}

// The unfinished event of the kind held in the zone, or a new entry with one.
template <class Event>
Event *join_or_start(int16_t kind, int32_t location_id, int32_t zone_id, activity_entryst *&entry, Event *make())
{
    // The entry's type is compared first, which spares casting the events of unrelated activities.
    for (activity_entryst *a : world.activities) {
        if (!a || a->type != kind) continue;
        if (Event *event = keyed_event<Event>(*a, location_id, zone_id)) {
            entry = a;
            return event;
        }
    }
    entry = new activity_entryst();
    entry->id = next_activity_global_id++;
    entry->type = kind;
    id_vector_insert(entry, world.activities);
    Event *event = make();
    // Event ids are counted within their entry, while entry ids come from the global counter. The
    // site, location and zone set below are the very fields keyed_event compares, so the next unit
    // to come finds this event and joins it instead of starting another.
    event->event_id = entry->next_event_id++;
    event->activity_id = entry->id;
    event->site_id = plotinfo.site_id;
    event->location_id = location_id;
    event->zone_id = zone_id;
    entry->events.push_back(event);
    return event;
}

// The binary search relies on figure_ids being in ascending order, which add_participant
// preserves.
bool takes_part(const activity_participantsst &p, const unitst &u)
{
    return std::binary_search(p.figure_ids.begin(), p.figure_ids.end(), u.hist_figure_id);
}

void add_participant(activity_participantsst &p, const unitst &u)
{
    const auto at = std::lower_bound(p.figure_ids.begin(), p.figure_ids.end(), u.hist_figure_id);
    if (at != p.figure_ids.end() && *at == u.hist_figure_id) return;
    // The two lists run in parallel, so the unit id must go in at the same index as the figure id.
    // The index is taken before the insertion, which invalidates the iterator. Adding figure 20 to
    // {10, 30} gives index 1 in both lists; a figure already present changes neither.
    const auto index = at - p.figure_ids.begin();
    p.figure_ids.insert(at, u.hist_figure_id);
    p.unit_ids.insert(p.unit_ids.begin() + index, u.id);
}

// A reader takes a book of the library it may learn from; with none there
// the wish waits.
activity_eventst *start_reading(unitst &u, const abstract_buildingst &library, const building_civzonest &zone)
{
    itemst *book = nullptr;
    int32_t book_zone = -1;
    u.choose_book_to_read(zone.site_id, library.id, book, book_zone);
    if (!book) {
        // A wait already running is not started afresh. While it lasts, zone_wanted refuses the
        // library to a unit that wishes to read but not to learn, so the search for a book is not
        // repeated on each call.
        if (!u.get_status_counter(COUNTER_READING_WAIT)) u.set_status_counter(COUNTER_READING_WAIT, READING_WAIT);
        return nullptr;
    }
    // Reading does not look for an event to share: each reader gets a new entry of its own.
    activity_entryst *entry = new_activity_entry(ACTIVITY_KIND_READ);
    auto *event = static_cast<activity_event_readst *>(entry->add_event(int16_t(ACTIVITY_EVENT_READ), -1));
    // The zone is the one reported along with the book, which need not be the zone the reader
    // stands in.
    event->zone_id = book_zone;
    event->site_id = zone.site_id;
    event->location_id = library.id;
    event->tag_item(BOOK_ROLE, book->id);
    // The list of the activities it takes part in, as for the other outings:
    // the clean-up keeps only fights in the first list, and would take the
    // reader away from its book within fifty ticks.
    add_unique_to_binary_vector(entry->id, u.activities);
    add_participant(event->participants, u);
    return event;
}

activity_eventst *join_outing(unitst &u, const abstract_buildingst &location, const building_civzonest &zone,
                              const outing_wishesst &wishes)
{
    activity_entryst *entry = nullptr;
    activity_eventst *event = nullptr;
    activity_participantsst *participants = nullptr;
    // Each case leaves the event in its base type and keeps a pointer to its participants, because
    // the enrolment after the switch serves all of the classes alike.
    switch (location.get_kind()) {
        case ABSTRACT_BUILDING_TEMPLE: {
            auto *e = join_or_start<activity_event_worshipst>(ACTIVITY_KIND_WORSHIP, location.id, zone.id, entry,
                                                              [] { return new activity_event_worshipst(); });
            event = e;
            participants = &e->participants;
            break;
        }
        // Taverns and guildhalls share one kind of event; the location and zone ids keep their
        // gatherings apart.
        case ABSTRACT_BUILDING_INN_TAVERN:
        case ABSTRACT_BUILDING_GUILDHALL: {
            auto *e = join_or_start<location_socialize_eventst>(ACTIVITY_KIND_SOCIALIZE, location.id, zone.id, entry,
                                                                [] { return new location_socialize_eventst(); });
            event = e;
            participants = &e->participants;
            break;
        }
        case ABSTRACT_BUILDING_LIBRARY: {
            // The wish to learn wins over the wish to read when a unit has both. start_reading
            // enrols the reader itself, hence the direct return past the common enrolment below.
            if (!wishes.learn) return start_reading(u, location, zone);
            auto *e = join_or_start<activity_event_researchst>(ACTIVITY_KIND_RESEARCH, location.id, zone.id, entry,
                                                               [] { return new activity_event_researchst(); });
            event = e;
            participants = &e->participants;
            break;
        }
        default: return nullptr;
    }
    if (!entry || !event) return nullptr;
    if (!takes_part(*participants, u)) {
        add_unique_to_binary_vector(entry->id, u.activities);
        add_participant(*participants, u);
    }
    return event;
}

// The location zone (any kind but a bedroom) whose area holds the tile.
const building_civzonest *location_zone_at(int16_t x, int16_t y, int16_t z, bool needs_location)
{
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE]) {
        if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
        const auto &zone = *static_cast<const building_civzonest *>(b);
        // The first zone in list order wins where several overlap. A zone can carry a location id
        // whose location is not found; needs_location turns such zones away, but join_play passes
        // false because it compares ids alone.
        if (zone.location_id == -1 || zone.type == ZONE_KIND_BEDROOM || !get_map_tile_byte(zone, x, y, z)) continue;
        if (needs_location && !location_of(zone)) continue;
        return &zone;
    }
    return nullptr;
}

bool area_holds(const play_areast &area, int16_t x, int16_t y, int16_t z)
{
    // The mask is 7 by 7, stored row by row, with the area's own position at column 3, row 3. A
    // tile 2 west and 2 south of it has column 1, row 5 and index 5 * 7 + 1 = 36. The range tests
    // must precede the mask read, which would otherwise leave the array.
    const int32_t column = x - area.x + 3, row = y - area.y + 3;
    return z == area.z && column >= 0 && column < 7 && row >= 0 && row < 7 && area.mask[row * 7 + column];
}

// A child joins the talk of the location it stands in, else a game whose
// area holds it and whose centre it can reach, else starts a game.
activity_eventst *join_play(unitst &u)
{
    activity_entryst *entry = nullptr;
    activity_eventst *event = nullptr;
    activity_participantsst *participants = nullptr;
    // A child joins a talk that is already going on, but does not start one; with no such event in
    // its zone it goes on to the games.
    if (const building_civzonest *zone = location_zone_at(u.pos.x, u.pos.y, u.pos.z, false)) {
        for (activity_entryst *a : world.activities) {
            if (!a || a->type != ACTIVITY_KIND_SOCIALIZE) continue;
            if (auto *e = keyed_event<location_socialize_eventst>(*a, zone->location_id, zone->id)) {
                entry = a;
                event = e;
                participants = &e->participants;
                break;
            }
        }
    }
    // The break inside leaves only the loop over one entry's events; the test of event in this
    // condition is what ends the search through the activities.
    for (size_t i = 0; !event && i < world.activities.size(); ++i) {
        activity_entryst *a = world.activities[i];
        if (!a || a->type != ACTIVITY_KIND_PLAY) continue;
        for (activity_eventst *e : a->events) {
            auto *play = dynamic_cast<location_play_eventst *>(e);
            if (!play || (play->flags & ACTIVITY_EVENT_FINISHED) || !area_holds(play->area, u.pos.x, u.pos.y, u.pos.z) ||
                !u.can_reach_tile(play->area.x, play->area.y, play->area.z, false))
                continue;
            entry = a;
            event = play;
            participants = &play->participants;
            break;
        }
    }
    if (!event) {
        entry = new activity_entryst();
        entry->id = next_activity_global_id++;
        entry->type = ACTIVITY_KIND_PLAY;
        id_vector_insert(entry, world.activities);
        // A game gets no location or zone here, since later children find it by its area. That
        // area is built around the founder's tile, with the founder's own reach and movement.
        auto *play = new location_play_eventst();
        play->event_id = entry->next_event_id++;
        play->activity_id = entry->id;
        play->area = build_play_area(u, u.pos.x, u.pos.y, u.pos.z);
        entry->events.push_back(play);
        event = play;
        participants = &play->participants;
    }
    // Entry, event and participants are set together on all three paths, so none is null here. The
    // same enrolment serves joining and founding.
    add_unique_to_binary_vector(entry->id, u.activities);
    add_participant(*participants, u);
    return event;
}

// The candidate of a joined outing: its event's turn, at the main priority.
bool take_turn(unit_behaviour_choicest &choice, activity_eventst *event)
{
    if (!event) return false;
    // True says that the unit has an outing, not that the choice was changed. A candidate already
    // at the main priority or above stays, though the unit is enrolled by now and keeps the
    // activity.
    if (choice.priority >= PRIORITY_MAIN) return true;
    choice.kind = BEHAVIOUR_ACTIVITY_TURN;
    choice.event = event;
    choice.priority = PRIORITY_MAIN;
    return true;
}

bool zone_wanted(const abstract_buildingst &location, const building_civzonest &zone, const unitst &u,
                 const history_figurest &figure, const outing_wishesst &w, bool visitor)
{
    switch (location.get_kind()) {
        // The wish to pray is not enough by itself; the temple must also suit the unit.
        case ABSTRACT_BUILDING_TEMPLE: return w.pray && temple_fits(location, u, figure);
        case ABSTRACT_BUILDING_INN_TAVERN: return w.social;
        // outing_wishes sets this wish from the needs for company, art and learning of units that
        // are not visitors. The visitor branches do not set it, so a visitor is not drawn to a
        // guildhall.
        case ABSTRACT_BUILDING_GUILDHALL: return w.any;
        case ABSTRACT_BUILDING_LIBRARY:
            // The reading wait holds back only the wish to read. A unit that wishes to learn
            // passes even while the counter runs, because research needs no book to be found.
            if (!w.learn && !(w.reading && !const_cast<unitst &>(u).get_status_counter(COUNTER_READING_WAIT)))
                return false;
            // A visitor may use whichever library admitted it; others are held to the libraries
            // their research goals name.
            return visitor || library_named_by_aims(u, zone, location);
        default: return false;
    }
}

void give_up_outing_steps(const unitst &u)
{
    unit_visit_recordst *plan = visit_record_of(u);
    if (!plan) return;
    // Steps already done are ignored, the five outing kinds are closed, and one unfinished step of
    // another kind keeps the plan open. With a prayer and such a step, the prayer is closed and
    // the plan goes on; with a prayer alone, departure falls due. A plan with no goals is also
    // marked for departure.
    bool open = false;
    for (unit_visit_goalst &goal : plan->goals) {
        if (goal.flags & VISIT_GOAL_DONE) continue;
        switch (goal.kind) {
            case VISIT_STEP_PRAY: case VISIT_STEP_STUDY: case VISIT_STEP_SOCIALIZE: case VISIT_STEP_PERFORM:
            case VISIT_STEP_MINGLE: goal.flags |= VISIT_GOAL_DONE; break;
            default: open = true; break;
        }
    }
    if (!open) plan->flags |= VISIT_DEPARTURE_DUE;
}

}  // namespace

play_areast build_play_area(unitst &u, int16_t x, int16_t y, int16_t z)
{
    play_areast area;
    area.x = x;
    area.y = y;
    area.z = z;
    // The centre, index 24, is set without a test. It is the seed: the other tiles are marked only
    // by touching one already marked, so without it the area would stay empty.
    area.mask[3 * 7 + 3] = 1;
    const uint32_t movement = u.get_movement_flags(false, false);
    auto set = [&](int32_t dx, int32_t dy) { return area.mask[(dy + 3) * 7 + (dx + 3)] != 0; };
    // A tile of a row pass looks at the three tiles one row inward; one of a
    // column pass at the three one column inward.
    auto consider = [&](int32_t dx, int32_t dy, bool row_pass) {
        const int16_t tx = int16_t(x + dx), ty = int16_t(y + dy);
        // A tile must be reachable, within the length of a chain and fit to stand on. One that
        // fails stays unmarked and so gives no support to the tiles beyond it.
        if (!u.can_reach_tile(tx, ty, z, false) || u.is_beyond_chain_reach(tx, ty, z) ||
            !can_stand_at(world, tx, ty, z, true, movement))
            return;
        for (int32_t s : {-1, 0, 1}) {
            // Row passes have dy at -r or r and column passes have dx there, never 0, so the sign
            // test points inward. For dx 2, dy -2 in a row pass the tiles looked at are (1, -1),
            // (2, -1) and (3, -1).
            const int32_t nx = row_pass ? dx + s : dx - (dx > 0 ? 1 : -1);
            const int32_t ny = row_pass ? dy - (dy > 0 ? 1 : -1) : dy + s;
            // The sideways step can leave the mask, as dx 3 with s 1 gives 4, so the range must be
            // tested before set reads the array.
            if (std::abs(nx) > 3 || std::abs(ny) > 3 || !set(nx, ny)) continue;
            area.mask[(dy + 3) * 7 + (dx + 3)] = 1;
            return;
        }
    };
    // Rings grow outward because ring r leans on ring r - 1. Within a ring the rows come before
    // the columns, and the order matters: the column tile (-2, -1) may be held up by (-1, -2),
    // which the row pass has just marked. Corners are tried in both passes and so get a second
    // chance.
    for (int32_t r = 1; r <= 3; ++r) {
        for (int32_t dx = -r; dx <= r; ++dx) consider(dx, -r, true);
        for (int32_t dx = -r; dx <= r; ++dx) consider(dx, r, true);
        for (int32_t dy = -r; dy <= r; ++dy) consider(-r, dy, false);
        for (int32_t dy = -r; dy <= r; ++dy) consider(r, dy, false);
    }
    return area;
}

bool has_library_research_goal(const unitst &u)
{
    for (const unit_research_goalst &goal : u.research_goals)
        if (goal.type == RESEARCH_GOAL_LIBRARY) return true;
    return false;
}

bool library_named_by_aims(const unitst &u, const building_civzonest &zone, const abstract_buildingst &library)
{
    bool aimed = false;
    for (const unit_research_goalst &goal : u.research_goals) {
        if (goal.type != RESEARCH_GOAL_LIBRARY) continue;
        aimed = true;
        // In keepstead mode a goal fits by its entity being the player's group, whichever library
        // is asked about. In other modes it must name this very site and location.
        if (gamemode == GAMEMODE_KEEPSTEAD ? goal.entity_id == plotinfo.group_id
                                           : goal.site_id == zone.site_id && goal.location_id == library.id)
            return true;
    }
    // A unit without library goals is content with any library; one whose goals all name other
    // places is refused.
    return !aimed;
}

outing_wishesst outing_wishes(const unitst &u, bool visitor)
{
    outing_wishesst w;
    if (!visitor) {
        if (!u.current_soul) return w;
        // Only the type of a need is read, not how pressing it is, and the wishes add up over the
        // whole list.
        for (const need_entryst *need : u.current_soul->personality.need) {
            if (!need) continue;
            switch (need->type) {
                case NEED_BE_WITH_PEOPLE: case NEED_ADMIRE_ART: w.social = w.any = true; break;
                case NEED_PRAY_TO_HF: w.pray = true; break;
                case NEED_DO_SOMETHING_CREATIVE: case NEED_DO_SOMETHING_EXCITING: w.social = true; break;
                case NEED_LEARN_SOMETHING: w.reading = w.any = true; break;
                case NEED_THINK_ABSTRACTLY: w.reading = true; break;
                default: break;
            }
        }
        // For a unit that is not a visitor, the wish to learn comes from a research goal alone.
        // The need to learn something leads to reading instead.
        if (has_library_research_goal(u)) w.learn = true;
        return w;
    }
    // A visitor who came with an agenda goes out for what is still on it.
    if (unit_visit_recordst *agenda = visit_record_of(u); agenda && !agenda->goals.empty()) {
        // The agenda is brought up to date before its steps are read. Whatever is left decides
        // alone: with nothing wanted the wishes stay empty, and the profession is not consulted.
        expire_visit_agenda(*agenda);
        w.pray = visit_agenda_wants(*agenda, {VISIT_STEP_PRAY});
        w.learn = visit_agenda_wants(*agenda, {VISIT_STEP_STUDY});
        w.social = visit_agenda_wants(*agenda, {VISIT_STEP_SOCIALIZE, VISIT_STEP_PERFORM, VISIT_STEP_MINGLE});
        return w;
    }
    const int16_t p = u.profession;
    // The range tests here and below depend on the order of the profession values, so a profession
    // inserted between the bounds would gain the wish too.
    if (p == PROFESSION_ENGINEER || p == PROFESSION_DOCTOR || (p >= PROFESSION_SAGE && p <= PROFESSION_GEOGRAPHER))
        w.learn = true;
    if ((p >= PROFESSION_PERFORMER && p <= PROFESSION_DANCER) || p == PROFESSION_TAVERN_KEEPER) w.social = true;
    // A visitor without an agenda thus ends up with at least one wish: a sage to learn, a
    // performer to socialize, and one of an unrelated trade to socialize as well.
    if (w.none()) w.social = true;
    return w;
}

bool location_admits(const abstract_buildingst &location, const unitst &u, bool visitor)
{
    // For visitors this one flag settles the matter; memberships are not looked at.
    if (visitor) return location.flags & ABSTRACT_BUILDING_FLAG_ACCESS_ALL_VISITORS;
    // This flag is tested before the members-only one, so a location carrying both lets in those
    // who are not visitors without asking for a membership.
    if (location.flags & ABSTRACT_BUILDING_FLAG_ACCESS_RESIDENTS) return true;
    const history_figurest *figure = world.history.find_figure(u.hist_figure_id);
    if (!figure || figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, plotinfo.group_id) <= 0) return false;
    // From here on the unit belongs to the player's group, which is enough unless the location is
    // kept for members.
    if (!(location.flags & ABSTRACT_BUILDING_FLAG_ACCESS_MEMBERS_ONLY)) return true;
    if (location.get_kind() == ABSTRACT_BUILDING_TEMPLE && location.dedication_kind() == DEDICATION_RELIGION)
        return figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, location.dedication_id()) > 0;
    if (location.get_kind() == ABSTRACT_BUILDING_GUILDHALL && gamemode == GAMEMODE_KEEPSTEAD) {
        const location_contentsst *contents = location.get_contents();
        // The guild is looked up by the profession in the hall's contents. Without contents, or
        // without a guild for that profession, nobody is admitted on this path.
        const historical_entityst *guild = contents ? find_craft_guild(int16_t(contents->profession)) : nullptr;
        return guild && figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, guild->id) > 0;
    }
    // Other members-only places, such as a library or a tavern, have no body of their own to ask
    // about, so membership of the group suffices.
    return true;
}

bool propose_location_outing(unitst &u, unit_behaviour_choicest &choice, unit_situationst &situation)
{
    const bool visitor = (u.flags3 & UNIT_FLAGS3_GUEST) != 0;
    if (!may_go_out(u, visitor) || u.profession == PROFESSION_BABY) return false;
    // Children leave here: their outing needs neither wishes nor the admission rules of a
    // location.
    if (u.profession == PROFESSION_CHILD) return take_turn(choice, join_play(u));
    const outing_wishesst wishes = outing_wishes(u, visitor);
    // Returning here leaves the visit plan untouched, unlike finding no fitting zone further down.
    if (wishes.none()) return false;
    const history_figurest *figure = world.history.find_figure(u.hist_figure_id);
    if (!figure) return false;
    activity_eventst *event = nullptr;
    bool passed = false;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_LOCATION_ZONE]) {
        if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
        const auto &zone = *static_cast<const building_civzonest *>(b);
        if (zone.type == ZONE_KIND_BEDROOM || !get_map_tile_byte(zone, u.pos.x, u.pos.y, u.pos.z)) continue;
        const abstract_buildingst *location = location_of(zone);
        if (!location || !location_admits(*location, u, visitor) || !zone_wanted(*location, zone, u, *figure, wishes, visitor)) continue;
        // Set before joining, because join_outing can return null when a library has no book to
        // offer. The place did suit the unit then, so the steps of its plan must not be given up.
        // The break follows either way, and no second zone is tried.
        passed = true;
        event = join_outing(u, *location, zone, wishes);
        break;
    }
    // Where it stands no place serves what it came for: those steps of its
    // plan are over, and with nothing else left the whole plan is.
    if (!passed) give_up_outing_steps(u);
    (void)situation;
    return take_turn(choice, event);
}
