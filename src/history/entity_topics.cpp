// What an entity learns from the topics its people bring.

#include <algorithm>

#include "core/dated_reference.h"
#include "history/entity.h"
#include "units/unit_knowledge.h"
#include "world/calendar.h"

void historical_entityst::learn_topics(const std::vector<dated_referencest *> &topics, int32_t learned_year,
                                       int32_t learned_tick)
{
    for (const dated_referencest *topic : topics) {
        // Topics not dated before the entity's current year and season count are left for later.
        if (!topic || !dated_ref_is_before(*topic, year, season_count)) continue;
        // Topics of kinds 29 to 32 can only refresh knowledge already held: kind and first id must
        // both match an entry. Other kinds may also be added as new.
        if (topic->kind >= 29 && topic->kind <= 32) {
            const bool held = std::any_of(knowledge.begin(), knowledge.end(), [&](const dated_referencest *k) {
                return k && k->kind == topic->kind && k->id[0] == topic->id[0];
            });
            if (!held) continue;
        }
        knowledge_list_add_or_update(knowledge, *topic, learned_year, learned_tick);
    }
}
