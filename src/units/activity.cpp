#include "units/activity.h"

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "history/knowledge_topics.h"
#include "history/histfig.h"
#include "units/unit.h"
#include "units/unit_lookup.h"

activity_eventst::~activity_eventst() { clear_owned_pointer_list(tagged_items); }

void activity_eventst::get_name(std::string &out, int32_t) const { out.clear(); }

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

activity_event_performancest::~activity_event_performancest() { clear_owned_pointer_list(roles); }

activity_entryst::~activity_entryst() { clear_owned_pointer_list(events); }
