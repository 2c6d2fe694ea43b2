// Lost masterworks: when a made item or a meal leaves play for good, each
// masterful thing in it is recorded as lost against its maker, the player is
// told once per maker, and each maker on the map grieves once.

#include <algorithm>
#include <string>
#include <vector>

#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "objects/general_ref.h"
#include "objects/item_improvement.h"
#include "objects/item_kinds.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/environment.h"
#include "world/world.h"

namespace {

constexpr int16_t MASTERFUL = 5;

// Where the item is lost: nowhere out of play, its holder's place inside
// something, else its own.
void loss_position(const itemst &item, int16_t &x, int16_t &y, int16_t &z)
{
    x = y = z = -30000;
    if (item.flags & ITEM_FLAG_REMOVED) return;
    if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) {
        x = item.pos.x;
        y = item.pos.y;
        z = item.pos.z;
        return;
    }
    for (general_refst *ref : item.general_refs) {
        if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) {
            if (const itemst *container = ref->get_item()) return container->get_map_position(x, y, z);
        } else if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) {
            if (const unitst *unit = ref->get_unit()) return get_unit_position(*unit, x, y, z);
        }
    }
}

struct lossst {
    int16_t x, y, z;
    std::vector<unitst *> makers;

    // Records one masterwork of the maker and notes the maker's unit.
    void lose(int32_t maker, int32_t masterpiece_event)
    {
        history_figurest *figure = world.history.find_figure(maker);
        if (figure && masterpiece_event != -1) {
            auto *lost = new history_event_masterpiece_lostst();
            lost->creation_event = masterpiece_event;
            lost->site = x == -30000 ? -1 : find_site_at(world, x, y, z);
            world.history.register_event(lost);
            figure->note_lost_masterpiece(masterpiece_event);
        }
        unitst *unit = maker == -1 ? nullptr : get_unit_by_figure_id(world.units_all, maker);
        if (unit && std::find(makers.begin(), makers.end(), unit) == makers.end()) makers.push_back(unit);
    }

    void tell()
    {
        for (unitst *unit : makers) {
            std::string name;
            unit->name.get_native_name(name);
            announcement_requestst request;
            request.type = ANNOUNCEMENT_ARTWORK_DEFACED;
            request.color = 4;
            request.bright = 0;
            request.pos.x = x;
            request.pos.y = y;
            request.pos.z = z;
            add_announcement(world.reports, "A masterwork of " + name + " has been lost!", request);
            thought_circumstancest grief;
            grief.kind = CIRCUMSTANCE_ARTWORK_DEFACED;
            grief.strength = 100;
            unit->add_emotion(grief);
        }
    }
};

}  // namespace

void itemst::lose_masterworks() const
{
    lossst loss;
    loss_position(*this, loss.x, loss.y, loss.z);
    if (const auto *food = dynamic_cast<const item_foodst *>(this)) {
        if (food->quality == MASTERFUL) loss.lose(food->maker, food->masterpiece_event);
        for (const item_food_ingredientst *i : food->ingredients)
            if (i->quality == MASTERFUL) loss.lose(i->maker, i->ingredient_extra);
    } else if (const auto *made = dynamic_cast<const item_constructedst *>(this)) {
        if (made->quality == MASTERFUL) loss.lose(made->maker, made->masterpiece_event);
        for (const itemimprovementst *imp : made->improvements)
            if (imp->quality == MASTERFUL) loss.lose(imp->maker, imp->masterpiece_event);
    } else {
        return;
    }
    loss.tell();
}
