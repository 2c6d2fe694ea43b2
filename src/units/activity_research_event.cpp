// The research activity's turn of one unit: who stays, the walk into the
// zone, joining a discussion held there, and the writing down of a topic.
#include "units/activity_research_event.h"

#include <algorithm>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/personality_vocab.h"
#include "defs/tool_instrument_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/occupation.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "objects/job_item.h"
#include "units/activity_visit_agenda.h"
#include "units/personality.h"
#include "units/scholar_knowledge.h"
#include "units/unit.h"
#include "units/unit_meetings.h"
#include "units/unit_position.h"
#include "units/unit_put_away.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

constexpr int16_t PATH_GOAL_RESEARCH = 190;
constexpr int16_t STATUS_WRITING_PAUSE = 62, STATUS_WROTE_ANOTHER_WORK = 63;
constexpr int32_t WRITING_PAUSE_TICKS = 8400;
// Of the generator's draw: one chance in four to try writing, one in forty
// to think of another kind of work once everything known is written down.
constexpr uint32_t WRITING_CHANCE = 536870912, ANOTHER_WORK_CHANCE = 53687092;
constexpr int32_t ROLE_WRITING_MATERIAL = 3;
// What keeps an item from being written on, and what keeps one held in a
// container: the container may stand in a building, but not be held itself.
constexpr uint32_t ITEM_NOT_FREE = ITEM_FLAG_CLAIMED | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                                   ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_OWNED |
                                   ITEM_FLAG_FORBID | ITEM_FLAG_DUMP | ITEM_FLAG_BURNING | ITEM_FLAG_MELT;
constexpr uint32_t HOLDER_NOT_FREE = (ITEM_NOT_FREE & ~ITEM_FLAG_IN_BUILDING) | ITEM_FLAG_IN_CONTAINER;

bool in_zone(const building_civzonest &zone, int16_t x, int16_t y, int16_t z)
{
    return x != -30000 && get_map_tile_byte(zone, x, y, z) != 0;
}

bool scholar_here(const unitst &unit, const activity_event_researchst &event)
{
    for (const occupationst *post : unit.occupations) {
        if (!post || post->type != OCCUPATION_SCHOLAR) continue;
        if (gamemode == GAMEMODE_KEEPSTEAD && plotinfo.site_government &&
            post->group_id == plotinfo.site_government->id)
            return true;
        if (post->site_id == event.site_id && post->location_id == event.location_id) return true;
    }
    return false;
}

bool still_belongs(unitst &unit, const activity_event_researchst &event)
{
    if (unit_visit_recordst *agenda = visit_record_of(unit)) {
        expire_visit_agenda(*agenda);
        return visit_agenda_wants(*agenda, {VISIT_STEP_STUDY});
    }
    return scholar_here(unit, event);
}

// The zones of the location the material may lie in (a bedroom never).
std::vector<building_civzonest *> writing_rooms(int32_t site_id, int32_t location_id)
{
    std::vector<building_civzonest *> rooms;
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
        auto *room = dynamic_cast<building_civzonest *>(b);
        if (!room || room->type == CIVZONE_TYPE_BEDROOM || !room->room.extents) continue;
        if (room->site_id == site_id && room->location_id == location_id) rooms.push_back(room);
    }
    return rooms;
}

bool has_writing(const itemst &item)
{
    const auto *made = dynamic_cast<const item_constructedst *>(&item);
    if (!made) return false;
    return std::any_of(made->improvements.begin(), made->improvements.end(), [](const itemimprovementst *i) {
        return dynamic_cast<const itemimprovement_writingst *>(i) != nullptr;
    });
}

bool free_to_use(const itemst &item)
{
    if (item.flags & ITEM_NOT_FREE) return false;
    if (item.flags & ITEM_FLAG_IN_CONTAINER)
        if (const itemst *holder = item.get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
            holder && (holder->flags & HOLDER_NOT_FREE))
            return false;
    return true;
}

// The first blank writing material of the world the unit can reach in one
// of the rooms, with the room it lies in.
itemst *find_blank(const unitst &unit, const std::vector<building_civzonest *> &rooms, building_civzonest *&room_of)
{
    const std::vector<itemst *> *tools = world.items.list(item_type_list_number(ITEM_TYPE_TOOL));
    if (!tools) return nullptr;
    for (itemst *item : *tools) {
        if (!item || !free_to_use(*item)) continue;
        int16_t x = -30000, y = -30000, z = -30000;
        item->get_map_position(x, y, z);
        if (x == -30000 || !unit.can_reach_tile(x, y, z, false)) continue;
        const auto at = std::find_if(rooms.begin(), rooms.end(),
                                     [&](const building_civzonest *r) { return in_zone(*r, x, y, z); });
        if (at == rooms.end()) continue;
        const auto *tool = dynamic_cast<const item_toolst *>(item);
        if (!tool || !tool->has_tool_use(TOOL_USE_CONTAIN_WRITING) || has_writing(*item)) continue;
        room_of = *at;
        return item;
    }
    return nullptr;
}

// The topics the figure knows that no written work of the world covers.
void unwritten_topics(const histfig_knowledgest &known, uint32_t (&words)[SCHOLAR_CATEGORY_COUNT])
{
    for (int32_t c = 0; c < SCHOLAR_CATEGORY_COUNT; ++c) words[c] = uint32_t(known.topic_words[c]);
    if (const std::vector<itemst *> *books = world.items.list(item_type_list_number(ITEM_TYPE_BOOK)))
        for (const itemst *book : *books)
            if (book) clear_written_knowledge_pages(*book, words);
    if (const std::vector<itemst *> *tools = world.items.list(item_type_list_number(ITEM_TYPE_TOOL)))
        for (const itemst *tool : *tools)
            if (tool) clear_written_knowledge_writing(*tool, words);
}

// What else the figure would write once all it knows is written down: no
// rule of the figure's decides that yet, so it thinks of nothing.
int32_t choose_other_writing(const history_figurest &, int32_t &detail, activity_topicst &topic)
{
    detail = -1;
    topic = {};
    return -1;
}

}  // namespace

void activity_event_researchst::get_name(std::string &out, int32_t) const { out = "Research"; }

void activity_event_researchst::process_unit(unit_situationst &, unitst &unit)
{
    if (flags & ACTIVITY_EVENT_FINISHED) return;
    auto *zone = dynamic_cast<building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
    activity_entryst *entry = find_in_id_vector_or_null(world.activities, activity_id);
    if (!zone || !entry) {
        dismiss_activity_event(*this, true);
        return;
    }
    const auto leave = [&] {
        remove_activity_participant(participants, unit.hist_figure_id);
        const auto at = std::lower_bound(unit.activities.begin(), unit.activities.end(), activity_id);
        if (at != unit.activities.end() && *at == activity_id) unit.activities.erase(at);
    };
    if (!still_belongs(unit, *this)) {
        leave();
        return;
    }
    add_free_activity_participant(participants, unit.hist_figure_id, unit.id);

    int16_t ux = -30000, uy = -30000, uz = -30000;
    get_unit_position(unit, ux, uy, uz);
    if (!unit.current_job) put_away_hauled_item(unit, nullptr);
    if (unit.current_job) return;
    if (!in_zone(*zone, ux, uy, uz)) {
        if (!go_to_zone_tile(unit, *zone, PATH_GOAL_RESEARCH)) leave();
        return;
    }

    // A discussion held in the zone takes in whoever feels like talking.
    if (unit.current_soul)
        for (activity_eventst *e : entry->events) {
            auto *talk = dynamic_cast<activity_event_topicst *>(e);
            if (!talk || talk->get_type() != ACTIVITY_EVENT_DISCUSS_TOPIC || (talk->flags & ACTIVITY_EVENT_FINISHED) ||
                talk->zone_id != zone_id)
                continue;
            if (!unit.current_soul->personality.roll_facet_above(FACET_GREGARIOUSNESS, 0)) continue;
            remove_free_activity_participant(participants, unit.hist_figure_id);
            add_activity_participant(talk->participants, unit.hist_figure_id, unit.id);
            return;
        }

    if (random_draw() < WRITING_CHANCE && !unit.get_status_counter(STATUS_WRITING_PAUSE)) {
        unit.set_status_counter(STATUS_WRITING_PAUSE, WRITING_PAUSE_TICKS);
        history_figurest *figure = world.history.find_figure(unit.hist_figure_id);
        const histfig_knowledgest *known = figure && figure->info ? figure->info->knowledge : nullptr;
        if (known) {
            building_civzonest *room = nullptr;
            itemst *blank = find_blank(unit, writing_rooms(site_id, location_id), room);
            if (blank) {
                int32_t content_type = -1, content_detail = -1;
                activity_topicst subject;
                uint32_t words[SCHOLAR_CATEGORY_COUNT];
                unwritten_topics(*known, words);
                std::vector<activity_topicst> topics;
                for (int32_t c = 0; c < SCHOLAR_CATEGORY_COUNT; ++c)
                    if (words[c]) topics.push_back({0, c, int32_t(random_set_bit(words[c]))});
                if (!topics.empty()) {
                    subject = topics[random_below(uint32_t(topics.size()))];
                    content_type = 0;
                } else if (random_draw() < ANOTHER_WORK_CHANCE && !unit.get_status_counter(STATUS_WROTE_ANOTHER_WORK)) {
                    content_type = choose_other_writing(*figure, content_detail, subject);
                    // A further essay on a learned topic is started one time in four.
                    if (content_type == 0 && subject.kind == 0 && random_below(4) != 0) content_type = -1;
                }
                if (content_type != -1) {
                    auto *writing = dynamic_cast<activity_event_writest *>(
                        entry->add_event(int16_t(ACTIVITY_EVENT_WRITE), event_id));
                    if (writing) {
                        writing->zone_id = room->id;
                        writing->site_id = site_id;
                        writing->location_id = location_id;
                        writing->content_type = content_type;
                        writing->content_detail = content_detail;
                        writing->topic = subject;
                        writing->tag_item(ROLE_WRITING_MATERIAL, blank->id);
                        remove_free_activity_participant(participants, unit.hist_figure_id);
                        add_activity_participant(writing->participants, unit.hist_figure_id, unit.id);
                        return;
                    }
                }
            }
        }
    }
    // Teaching, reading, discussing and pondering come next; until a unit
    // has one of them to go to it waits in the zone for its next turn.
}
