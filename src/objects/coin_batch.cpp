// Assigning a new coin to the batch of its minting: the same civilisation,
// material and year (or ruler, for civilisations that do not date coins).

#include "objects/coin_batch.h"

#include "core/random.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/site_world_vocab.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/item_kinds.h"
#include "world/calendar.h"
#include "world/map_access.h"
#include "world/world.h"

namespace {

constexpr int32_t ENTITY_LINK_PARENT = 0;

// The civilisation above an entity: itself when it is one, else the first
// civilisation up its parent links.
historical_entityst *civilization_of(historical_entityst *entity)
{
    for (int depth = 0; entity && depth < 16; ++depth) {
        if (entity->type == 0) return entity;
        historical_entityst *parent = nullptr;
        for (const entity_entity_linkst *link : entity->entity_links)
            if (link->type == ENTITY_LINK_PARENT)
                if ((parent = get_entity_by_id(world.entities, link->target))) break;
        entity = parent;
    }
    return nullptr;
}

int32_t coin_ruler(const historical_entityst &civ)
{
    for (const entity_position_assignmentst *a : civ.positions.assignments)
        for (const entity_positionst *p : civ.positions.own)
            if (p->id == a->position_id && p->flags.is_set(POSITION_FLAG_DETERMINES_COIN_DESIGN)) return a->histfig;
    return -1;
}

}  // namespace

void item_coinst::assign_coin_batch(historical_entityst *entity)
{
    if (!entity) return;
    // A lone entity outside any civilisation mints in its own name.
    historical_entityst *civ = civilization_of(entity);
    if (!civ) civ = entity;
    const int32_t ruler = coin_ruler(*civ);
    const bool dated = civ->entity_raw && civ->entity_raw->flags.is_set(ENTITY_RAW_FLAG_CURRENCY_BY_YEAR);
    std::vector<coin_batchst *> &batches = world.coin_batches;
    for (size_t i = 0; i < batches.size(); ++i) {
        const coin_batchst &b = *batches[i];
        if ((dated ? b.year == ::year : b.ruler == ruler) && b.mat_type == mat_type && b.mat_index == mat_index &&
            b.entity_id == civ->id) {
            coin_batch = (int16_t)i;
            return;
        }
    }
    auto *batch = new coin_batchst();
    if (dated)
        batch->year = ::year;
    else
        batch->ruler = ruler;
    batch->mat_type = mat_type;
    batch->mat_index = mat_index;
    batch->entity_id = civ->id;
    // The entity keeps no face designs of its own yet, so no image is chosen;
    // the draw that would decide whether a face is struck stays in the stream.
    (void)random_draw();
    batches.push_back(batch);
    coin_batch = (int16_t)(batches.size() - 1);
}

void coin_batch_label(const coin_batchst &batch, std::string &out)
{
    if (batch.entity_id == -1) return;
    const historical_entityst *entity = get_entity_by_id(world.entities, batch.entity_id);
    if (!entity) return;
    std::string word;
    entity->name.get_native_name(word);
    out += word;
    out += ' ';
    if (entity->entity_raw && entity->entity_raw->flags.is_set(ENTITY_RAW_FLAG_CURRENCY_BY_YEAR)) {
        if (batch.year != -1) out += std::to_string(batch.year) + ' ';
        return;
    }
    if (batch.ruler == -1) return;
    if (const history_figurest *ruler = world.history.find_figure(batch.ruler)) {
        word.clear();
        ruler->name.get_native_name(word);
        out += word;
        out += ' ';
    }
}
