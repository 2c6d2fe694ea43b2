#include "units/activity.h"

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "history/knowledge_topics.h"
#include "history/histfig.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "units/activity_research_event.h"
#include "units/combat/item_skills.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

activity_eventst::~activity_eventst()
{
    clear_owned_pointer_list(tagged_items);
    clear_owned_pointer_list(building_uses);
}

void activity_eventst::get_name(std::string &out, int32_t) const { out.clear(); }

int32_t activity_eventst::get_unit_status(unitst *) { return 4; }

bool activity_eventst::take_turn(unitst *) { return false; }

int32_t activity_event_topicst::get_unit_status(unitst *unit)
{
    if (type == ACTIVITY_EVENT_RESEARCH) return common_unit_status();
    if (flags & ACTIVITY_EVENT_FINISHED) return 1;
    if (!unit) return 6;
    const auto *zone = dynamic_cast<const building_civzonest *>(zone_id == -1 ? nullptr : find_building(zone_id));
    if (zone && zone->site_id == site_id && zone->location_id == location_id) return 0;
    end();
    return 18;
}

void activity_event_topicst::get_name(std::string &out, int32_t unit_id) const
{
    switch (type) {
    case ACTIVITY_EVENT_PONDER_TOPIC: out = "Ponder "; break;
    case ACTIVITY_EVENT_DISCUSS_TOPIC: out = "Discuss "; break;
    default: {
        int32_t hint = -1;
        const unitst *unit = find_unit_by_id_hint(unit_id, hint);
        out = unit && unit->hist_figure_id != -1 && unit->hist_figure_id == leader_hfid ? "Teach "
                                                                                          : "Learn ";
        break;
    }
    }
    if (topic.kind == 0) {
        if (const char *name = knowledge_topic_name(topic.category, uint32_t(topic.flag))) {
            std::string words = name;
            capitalize_string_words(words);
            out += words;
        }
    }
}

void activity_event_make_believest::get_name(std::string &out, int32_t) const { out = "Play Make Believe"; }

activity_event_play_with_toyst::~activity_event_play_with_toyst() { clear_owned_pointer_list(toy_assignments); }

void activity_event_play_with_toyst::get_name(std::string &out, int32_t) const
{
    const itemst *toy = tagged_items.empty() ? nullptr : find_world_item(tagged_items.front()->item_id);
    if (!toy) {
        out = "Play with Toy";
        return;
    }
    std::string name;
    toy->get_full_name(name, 0, -1);
    capitalize_string_first_word(name);
    out = "Play with " + name;
}

activity_event_performancest::~activity_event_performancest() { clear_owned_pointer_list(roles); }

activity_entryst::~activity_entryst() { clear_owned_pointer_list(events); }

namespace {

bool takes_part(activity_eventst &event, int32_t unit_id)
{
    const activity_participantsst *p = event.get_participants();
    if (!p) return false;
    for (int32_t id : p->unit_ids)
        if (id == unit_id) return true;
    return false;
}

// The common answer of an event for one of its units: 0 while the unit
// should act in it, 1 once the event is finished or has run its course.
int32_t event_status_for(const activity_eventst &event)
{
    return (event.flags & ACTIVITY_EVENT_FINISHED) || event.is_over() ? 1 : 0;
}

}  // namespace

// The activities the unit takes part in, in the order it joined them; inside
// one, the newest event first. The opening event speaks for the whole
// activity, so it needs no participant list; a later one is the unit's only
// when the unit is listed among its participants.
activity_eventst *get_current_activity_event(const unitst &unit)
{
    for (int32_t id : unit.activities) {
        const activity_entryst *entry = find_in_id_vector(world.activities, id);
        if (!entry) continue;
        for (size_t i = entry->events.size(); i-- > 0;) {
            activity_eventst *event = entry->events[i];
            if (!event) continue;
            if (i != 0 && !takes_part(*event, unit.id)) continue;
            if (event_status_for(*event) == 0) return event;
        }
    }
    return nullptr;
}

// The activities the unit is entered in (its first list, where a squad's
// training finds the drill the unit is at): the last event of the first one
// that has begun.
activity_eventst *get_last_activity_event(const unitst &unit)
{
    for (int32_t id : unit.activity_ids_b) {
        const activity_entryst *entry = find_in_id_vector(world.activities, id);
        if (entry && !entry->events.empty()) return entry->events.back();
    }
    return nullptr;
}

conflict_sidest::~conflict_sidest() { clear_owned_pointer_list(opponents); }

conflict_opponentst *conflict_sidest::find_opponent(int32_t side_id) const
{
    const int32_t at = id_vector_search(opponents, side_id, [](const conflict_opponentst *o) { return o->side_id; });
    return at < 0 ? nullptr : opponents[size_t(at)];
}

bool conflict_sidest::holds(int32_t figure_id, int32_t unit_id) const
{
    return (figure_id != -1 && get_index_in_binary_vector(figure_id, figure_ids) >= 0) ||
           get_index_in_binary_vector(unit_id, unit_ids) >= 0;
}

activity_event_conflictst::~activity_event_conflictst() { clear_owned_pointer_list(sides); }

conflict_sidest *activity_event_conflictst::add_side()
{
    auto *side = new conflict_sidest();
    side->id = next_side_id++;
    id_vector_insert(side, sides);
    return side;
}
