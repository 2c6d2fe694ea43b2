/*
 * Supplies a cloth item with a settable quality and a holder that owns such items for a test. The
 * unit's inventory, the world's lists and the caller get plain pointers, so these are good only
 * while the holder lives.
 */
#pragma once
// Items a test unit carries: each put into the unit's inventory in a mode,
// listed among the world's items, and taken out of the world's lists (the
// ground list too) when the holder goes.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

struct carried_test_itemst : itemst {
    int16_t quality = 0;
    int16_t get_type() const override { return ITEM_TYPE_CLOTH; }
    void get_display_name(std::string &out, uint8_t) const override { out += "cloth"; }
    int16_t get_quality() const override { return quality; }
};

class carried_items {
public:
    carried_items() = default;
    carried_items(const carried_items &) = delete;
    carried_items &operator=(const carried_items &) = delete;
    ~carried_items()
    {
        // The lists are purged here because items_ frees the items after this body has run.
        std::vector<itemst *> &ground = *world.items.list(WORLD_ITEM_LIST_NEW_GROUND);
        for (const auto &item : items_) std::erase(ground, item.get());
        for (const auto &item : items_) std::erase(world.items.all_items, item.get());
    }
    // Links both ways: the inventory entry points to the item, and the item's holder reference
    // stores the unit's id. The unit must therefore have its final id before this call.
    carried_test_itemst *carry(unitst &u, int32_t id, int16_t mode, int16_t body_part = -1)
    {
        auto item = std::make_unique<carried_test_itemst>();
        item->id = id;
        world.items.all_items.push_back(item.get());
        auto *entry = new unit_inventory_itemst();
        entry->item = item.get();
        entry->mode = mode;
        entry->body_part_id = body_part;
        u.inventory.push_back(entry);
        item->flags |= ITEM_FLAG_IN_CONTAINER;
        general_refst *holder = make_general_ref(GENERAL_REF_UNIT_HOLDER);
        holder->set_id(u.id);
        item->general_refs.push_back(holder);
        items_.push_back(std::move(item));
        return items_.back().get();
    }

private:
    std::vector<std::unique_ptr<carried_test_itemst>> items_;
};
