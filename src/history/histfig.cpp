#include "history/histfig.h"

#include "core/id_vector.h"
#include "history/entity.h"
#include "world/world.h"

histfig_infost::~histfig_infost()
{
    delete body;
    delete curse;
    delete whereabouts;
}

history_figurest::~history_figurest()
{
    clear_owned_pointer_list(entity_links);
    clear_owned_pointer_list(histfig_links);
    clear_owned_pointer_list(site_links);
    delete info;
}

histfig_curse_infost &history_figurest::ensure_curse_info()
{
    if (!info) info = new histfig_infost();
    if (!info->curse) info->curse = new histfig_curse_infost();
    return *info->curse;
}

void history_figurest::remove_entity_links() { clear_owned_pointer_list(entity_links); }

int32_t history_figurest::get_entity_link_strength(histfig_entity_link_type kind, int32_t entity) const
{
    for (const histfig_entity_linkst *l : entity_links)
        if (l->get_type() == kind && (entity == -1 || l->entity_id == entity))
            return l->link_strength;
    return 0;
}

int32_t history_figurest::get_hf_link_strength(histfig_hf_link_type kind, int32_t figure) const
{
    for (const histfig_hf_linkst *l : histfig_links)
        if (l->get_type() == kind && (figure == -1 || l->target_hf == figure))
            return l->link_strength;
    return 0;
}

const entity_positionst *history_figurest::get_highest_position(
    int32_t entity, historical_entityst **entity_out, entity_position_assignmentst **assignment_out) const
{
    const entity_positionst *best = nullptr;
    for (historical_entityst *e : world.entities) {
        if (entity != -1 && e->id != entity)
            continue;
        for (entity_position_assignmentst *a : e->positions.assignments) {
            if (a->histfig != global_id || global_id == -1)
                continue;
            const entity_positionst *p = find_in_id_vector_or_null(e->positions.own, a->position_id);
            if (!p || (best && best->precedence <= p->precedence))
                continue;
            best = p;
            if (entity_out)
                *entity_out = e;
            if (assignment_out)
                *assignment_out = a;
        }
    }
    return best;
}

void history_figurest::note_lost_masterpiece(int32_t event_id)
{
    for (int32_t id : lost_masterpieces)
        if (id == event_id)
            return;
    lost_masterpieces.push_back(event_id);
}
