// The news a figure carries, handed to the groups of the site it reaches:
// the entities there that it serves, and the cultures there that stand as its
// own does toward the site's owner.

#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "history/cultural_identity.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "units/unit_knowledge.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// News takes a little while to spread once the figure arrives.
constexpr int32_t NEWS_DELAY_TICKS = 50;

void pass_news(std::vector<dated_referencest *> &into, const std::vector<dated_referencest *> &news, int32_t year_at,
               int32_t tick_at)
{
    for (const dated_referencest *entry : news) knowledge_list_add_or_update(into, *entry, year_at, tick_at);
}

}  // namespace

void nemesis_recordst::share_news_at_site(world_sitest *site)
{
    if (!site || !figure || !figure->info || !figure->info->knowledge) return;
    std::vector<dated_referencest *> &news = figure->info->knowledge->news;
    if (news.empty()) return;
    int32_t year_at = ::year;
    int32_t tick_at = ::season_count + NEWS_DELAY_TICKS;
    if (tick_at >= TICKS_PER_YEAR) {
        tick_at -= TICKS_PER_YEAR;
        ++year_at;
    }
    bool received = false;
    for (const entity_site_linkst *link : site->entity_links) {
        if (!link || !(link->flags & 1) || !figure->is_tied_to_entity(link->entity_id)) continue;
        historical_entityst *entity = get_from_global_id_vector(link->entity_id, world.entities);
        if (!entity) continue;
        pass_news(entity->knowledge, news, year_at, tick_at);
        received = true;
    }
    // The figure's cultural identity id is kept in inherited_group_id.
    if (cultural_identityst *own = get_from_global_id_vector(figure->inherited_group_id, world.cultural_identities)) {
        const historical_entityst *owner = get_site_owner(*site);
        const bool tied = owner && own->counts_as_people_of(owner->id);
        pass_news(own->knowledge, news, year_at, tick_at);
        for (cultural_identityst *other : site->cultural_identities) {
            if (!other || other == own) continue;
            if ((owner && other->counts_as_people_of(owner->id)) == tied)
                pass_news(other->knowledge, news, year_at, tick_at);
        }
        received = true;
    }
    if (!received) return;
    for (dated_referencest *entry : news) delete entry;
    news.clear();
}
