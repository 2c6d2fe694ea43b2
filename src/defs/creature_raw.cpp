#include "defs/creature_raw.h"

#include "core/id_vector.h"
#include "defs/material.h"
#include "history/histfig.h"

creature_rawst::~creature_rawst()
{
    for (caste_rawst *c : caste)
        delete c;
    clear_owned_pointer_list(material);
}

creature_handlerst::~creature_handlerst()
{
    for (creature_rawst *c : creatures)
        delete c;
}

materialst *creature_handlerst::get_creature_material(int16_t type, int32_t index,
                                                      const std::vector<history_figurest *> &figures)
{
    int32_t race;
    int32_t number;
    if (type >= 19 && type <= 218) {
        race = index;
        number = type - 19;
    } else if (type >= 219 && type <= 418) {
        if (index == -1) return nullptr;
        number = type - 219;
        auto cached = figure_race_cache.find(index);
        if (cached != figure_race_cache.end()) {
            race = cached->second;
        } else {
            int32_t at = id_vector_search(figures, index, [](const history_figurest *f) { return f->global_id; });
            if (at < 0) return nullptr;
            race = figures[at]->race;
            figure_race_cache.emplace(index, (int16_t)race);
        }
    } else {
        return nullptr;
    }
    if (race < 0 || race >= (int32_t)creatures.size()) return nullptr;
    const creature_rawst *creature = creatures[race];
    if (number >= (int32_t)creature->material.size()) return nullptr;
    return creature->material[number];
}
