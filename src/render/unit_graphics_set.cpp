/*
 * Turns a unit's history figure, identity and profession into one set of wishes, looks for the
 * layer set that fits them best, and composes the unit's picture from it. Both the chooser and the
 * map's request start from the same wishes, so the two agree on office, link and profession. The
 * chooser tries the caste's graphics before the creature's and composes as soon as a set matches.
 */
#include "render/unit_graphics_set.h"

#include <string>

#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/world_history.h"
#include "render/sprites/creature_layer_composition.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// An empty title or a -1 means nothing to match on, and find_set then skips that step. The token
// plays no part in the matching; it is only handed out by unit_graphic_request.
struct wanted_sett {
    std::string title;
    std::string token;  // the office's definition token
    int32_t link = -1;
    int32_t profession = -1;
};

const layer_setst *find_set(const creature_graphicsst &g, const wanted_sett &w)
{
    auto enabled = [](const layer_setst *s) { return (s->flags & LAYER_SET_PORTRAIT) != 0; };
    if (!w.title.empty())
        for (const layer_setst *s : g.layer_sets)
            if (enabled(s) && s->name == w.title)
                return s;
    if (w.link != -1)
        for (const layer_setst *s : g.layer_sets)
            if (enabled(s) && s->entity_link_type == w.link)
                return s;
    // The lower bound matters: sets made for an office or a link may carry profession -1, and an
    // unset wish would otherwise match them.
    if (w.profession >= 0 && w.profession <= 134)
        for (const layer_setst *s : g.layer_sets)
            if (enabled(s) && s->profession == w.profession)
                return s;
    // The default must have every criterion unset, so a set meant for one office or link is never
    // used as the fallback.
    for (const layer_setst *s : g.layer_sets)
        if (enabled(s) && s->name.empty() && s->entity_link_type == -1 && s->site_link_type == -1 &&
            s->profession == -1)
            return s;
    return nullptr;
}

} // namespace

void apply_graphics_set(unitst &unit, const layer_setst &set)
{
    // Only the address is kept, so the set has to outlive the unit's use of it.
    unit.graphics_set = &set;
    compose_unit_layered_graphic(unit, set);
}

namespace {

wanted_sett wanted_for(const unitst &unit)
{
    wanted_sett w;
    int32_t hint = -1;
    if (const history_figurest *figure = world.history.find_figure(unit.hist_figure_id, hint)) {
        if (const entity_positionst *p = figure->get_highest_position(-1, nullptr, nullptr)) {
            w.title = p->name[0];
            w.token = p->code;
        }
        // Prisoner is tested first, so a figure that is both prisoner and slave gets 6.
        if (figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_PRISONER, -1) > 0 ||
            figure->get_hf_link_strength(HISTFIG_HF_LINK_IMPRISONER, -1) > 0)
            w.link = 6;
        else if (figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_SLAVE, -1) > 0)
            w.link = 4;
    }
    w.profession = unit.profession;
    // An identity in use replaces the unit's real profession, unless it names none.
    if (const identityst *identity = unit.get_current_identity(); identity && identity->profession != -1)
        w.profession = identity->profession;
    return w;
}

} // namespace

void unit_graphic_request(const unitst &unit, std::string &key, int16_t &entity_link, int16_t &profession)
{
    const wanted_sett w = wanted_for(unit);
    key = w.token;
    entity_link = int16_t(w.link);
    profession = int16_t(w.profession);
}

void choose_unit_graphics_set(unitst &unit)
{
    if (unit.race < 0 || unit.race >= int32_t(world.raws.creatures.creatures.size()))
        return;
    const creature_rawst &creature = *world.raws.creatures.creatures[size_t(unit.race)];
    const wanted_sett w = wanted_for(unit);

    const bool caste_valid = unit.caste >= 0 && unit.caste < int32_t(creature.caste.size());
    if (caste_valid) {
        if (const creature_graphicsst *g = creature.caste[size_t(unit.caste)]->graphics) {
            if (const layer_setst *s = find_set(*g, w)) {
                apply_graphics_set(unit, *s);
                return;
            }
        }
    }
    // Also reached when the caste has graphics but none of its sets matched.
    const creature_graphicsst *g = creature.graphics;
    if (!g) {
        // Only a unit with an invalid caste borrows the first caste that has graphics; a valid
        // caste keeps what it had.
        if (caste_valid)
            return;
        for (const caste_rawst *c : creature.caste)
            if ((g = c->graphics) != nullptr)
                break;
        if (!g)
            return;
    }
    if (const layer_setst *s = find_set(*g, w))
        apply_graphics_set(unit, *s);
}

int32_t build_unit_portrait(unitst &unit)
{
    choose_unit_graphics_set(unit);
    return unit.layered_graphic ? unit.layered_graphic->portrait_texture : 0;
}
