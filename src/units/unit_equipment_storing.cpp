// A unit taking an artifact it carries to a location of its groups that
// wants it, or a written work to a library, in a store-object activity.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/random.h"
#include "history/abstract_building.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/activity_store_object.h"
#include "units/proposers/location_outings.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// At most this many of the emptiest displays are drawn from.
constexpr size_t STORE_DISPLAY_CHOICES = 10;

artifact_recordst *artifact_record_of_item(itemst &item)
{
    for (general_refst *ref : item.general_refs)
        if (ref && ref->get_type() == GENERAL_REF_IS_ARTIFACT) return ref->get_artifact();
    return nullptr;
}

// A location wants the artifact while an open request of it names it.
bool location_wants_artifact(const abstract_buildingst &location, int32_t artifact_id)
{
    const auto *library = dynamic_cast<const abstract_building_libraryst *>(&location);
    if (!library) return false;
    return std::any_of(library->requests.begin(), library->requests.end(), [&](const library_artifact_requestst &r) {
        return !(r.flags & 1) && r.state == 0 && r.artifact_id == artifact_id;
    });
}

// The first zone of the location that still stands on the map.
building_civzonest *location_store_zone(const abstract_buildingst &location)
{
    const location_contentsst *contents = location.get_contents();
    if (!contents) return nullptr;
    for (int32_t id : contents->zone_ids)
        if (auto *zone = dynamic_cast<building_civzonest *>(find_building(id))) return zone;
    return nullptr;
}

// The location of the unit's groups (its positions and squads) that wants
// the artifact and admits the unit; failing that, for a written work, a
// library that admits it. Only the site the unit stands in is searched: the
// artifact is carried on foot.
building_civzonest *find_artifact_store_place(const unitst &unit, const history_figurest &figure,
                                     const artifact_recordst &artifact)
{
    const world_sitest *site = unit.get_current_site();
    if (!site) return nullptr;
    const bool visitor = (unit.flags3 & UNIT_FLAGS3_GUEST) != 0;
    std::vector<int32_t> groups;
    for (const histfig_entity_linkst *link : figure.entity_links) {
        if (!link) continue;
        const histfig_entity_link_type kind = link->get_type();
        if (kind == HISTFIG_ENTITY_LINK_POSITION || kind == HISTFIG_ENTITY_LINK_SQUAD) groups.push_back(link->entity_id);
    }
    auto usable = [&](const abstract_buildingst *location) {
        return location && !(location->flags & ABSTRACT_BUILDING_FLAGS_GONE) && location_admits(*location, unit, visitor);
    };
    for (const abstract_buildingst *location : site->buildings) {
        if (!usable(location) || std::find(groups.begin(), groups.end(), location->owner_entity_id) == groups.end())
            continue;
        if (!location_wants_artifact(*location, artifact.id)) continue;
        if (building_civzonest *zone = location_store_zone(*location)) return zone;
    }
    if (!artifact_is_written_work(artifact)) return nullptr;
    for (const abstract_buildingst *location : site->buildings)
        if (usable(location) && location->get_kind() == ABSTRACT_BUILDING_LIBRARY)
            if (building_civzonest *zone = location_store_zone(*location)) return zone;
    return nullptr;
}

// One of the emptiest displays of the zone the unit can reach and step to,
// -1 none. Displays keep no capacity, so each has room.
int32_t choose_store_display(unitst &unit, const building_civzonest &zone)
{
    std::vector<const building_display_furniturest *> emptiest;
    size_t fewest = SIZE_MAX;
    for (const buildingst *b : zone.contained_buildings) {
        const auto *display = dynamic_cast<const building_display_furniturest *>(b);
        if (!display) continue;
        const int16_t x = int16_t(display->centerx), y = int16_t(display->centery), z = int16_t(display->z);
        if (!unit.can_reach_tile(x, y, z, false) || !unit.can_step_to(x, y, z, false)) continue;
        const size_t held = display->displayed_items.size();
        if (held < fewest) {
            fewest = held;
            emptiest.clear();
        }
        if (held == fewest && emptiest.size() < STORE_DISPLAY_CHOICES) emptiest.push_back(display);
    }
    if (emptiest.empty()) return -1;
    return emptiest[random_below(uint32_t(emptiest.size()))]->id;
}

}  // namespace

void unitst::start_storing_artifact(itemst &item)
{
    if ((item.flags & ITEM_FLAG_ARTIFACT) && hist_figure_id != -1) {
        const history_figurest *figure = world.history.find_figure(hist_figure_id);
        const artifact_recordst *artifact = artifact_record_of_item(item);
        if (building_civzonest *zone = figure && artifact ? find_artifact_store_place(*this, *figure, *artifact) : nullptr) {
            leave_all_activities();
            if (current_job) cancel_job(false, 0, false, nullptr);
            activity_event_store_objectst *event = open_store_object_activity(*this, item.id, zone->id, -1);
            event->furniture_id = choose_store_display(*this, *zone);
        }
    }
    if (!(item.flags2 & ITEM_FLAG2_HOLDS_ARTIFACT)) return;
    for (general_refst *ref : std::vector<general_refst *>(item.general_refs)) {
        if (!activity_ids_b.empty()) return;
        if (!ref || ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        itemst *inner = ref->get_item();
        if (inner && ((inner->flags & ITEM_FLAG_ARTIFACT) || (inner->flags2 & ITEM_FLAG2_HOLDS_ARTIFACT)))
            start_storing_artifact(*inner);
    }
}
