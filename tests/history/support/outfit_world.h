#pragma once
// A small world to outfit people in: clothing, armour, a sword and a shield
// among the item definitions, a stoutling-shaped body on a caste that
// equips, and a civilisation that makes those things of a leather, a cloth
// and a metal. Everything is taken out again when the fixture ends.

#include <memory>
#include <string>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature_flags.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef_flags.h"
#include "defs/skills.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "history/entity_outfit_candidates.h"
#include "objects/item.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/world.h"

class outfit_world {
public:
    // Body parts: upper body, lower body, head, right and left hand, right
    // and left foot.
    enum : int32_t { UPPER = 0, LOWER, HEAD, RIGHT_HAND, LEFT_HAND, RIGHT_FOOT, LEFT_FOOT, PARTS };
    // Materials the civilisation makes things of (types only matter here).
    static constexpr int16_t LEATHER = 25, CLOTH = 420, METAL = 0;
    static constexpr int32_t METAL_INDEX = 3;

    one_caste_creature creature;
    historical_entityst civ;
    // Subtypes: body armour 0 shirt (under), 1 mail shirt (armour, level 2,
    // metal); trousers 0 (over); helms 0 cap (under), 1 hood (cover); gloves
    // 0 gloves (under), 1 mittens (cover); shoes 0 socks (under), 1 shoes
    // (over); weapon 0 a sword; shield 0 a buckler of level 1.
    outfit_world()
    {
        auto &caste = creature.caste();
        caste.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        caste.caste_flags.set_flag(CASTE_RAW_FLAG_EQUIPS);
        const body_part_flag flags[PARTS][2] = {
            {BODY_PART_FLAG_UPPERBODY, BODY_PART_FLAG_UPPERBODY}, {BODY_PART_FLAG_LOWERBODY, BODY_PART_FLAG_LOWERBODY},
            {BODY_PART_FLAG_HEAD, BODY_PART_FLAG_HEAD},           {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_RIGHT},
            {BODY_PART_FLAG_GRASP, BODY_PART_FLAG_LEFT},          {BODY_PART_FLAG_STANCE, BODY_PART_FLAG_RIGHT},
            {BODY_PART_FLAG_STANCE, BODY_PART_FLAG_LEFT}};
        for (const auto &f : flags) {
            auto *part = new caste_body_partst();
            part->flags.set_flag(f[0]);
            part->flags.set_flag(f[1]);
            caste.body_info.body_parts.push_back(part);
        }
        auto &defs = world.raws.itemdefs;
        saved_sizes_ = {defs.armor.size(), defs.pants.size(), defs.helms.size(), defs.gloves.size(),
                        defs.shoes.size(),  defs.weapons.size(), defs.shields.size()};
        civ.armor_types = {add<itemdef_armorst>(defs.armor, 0, 0, 10, 15, false, false),
                           add<itemdef_armorst>(defs.armor, 2, 2, 15, 20, true, true)};
        civ.pants_types = {add<itemdef_pantsst>(defs.pants, 1, 0, 10, 15, false, false)};
        civ.helm_types = {add<itemdef_helmst>(defs.helms, 0, 0, 10, 15, false, false),
                          add<itemdef_helmst>(defs.helms, 3, 0, 10, 30, false, false)};
        civ.gloves_types = {add<itemdef_glovesst>(defs.gloves, 0, 0, 10, 15, false, false),
                            add<itemdef_glovesst>(defs.gloves, 3, 0, 10, 30, false, false)};
        civ.shoes_types = {add<itemdef_shoesst>(defs.shoes, 0, 0, 10, 15, false, false),
                           add<itemdef_shoesst>(defs.shoes, 1, 0, 15, 20, false, true)};
        auto sword = std::make_unique<itemdef_weaponst>();
        sword->melee_skill = SKILL_SWORD;
        sword->twohandsize = 1;  // one hand is enough for a body of any size
        defs.weapons.push_back(sword.get());
        civ.weapon_types = {int16_t(defs.weapons.size() - 1)};
        owned_.push_back(std::move(sword));
        auto shield = std::make_unique<itemdef_shieldst>();
        defs.shields.push_back(shield.get());
        civ.shield_types = {int16_t(defs.shields.size() - 1)};
        owned_.push_back(std::move(shield));

        civ.id = 61;
        civ.type = 0;
        civ.race = int16_t(creature.race);
        auto &leather = civ.resources.equipment_materials[7];
        leather.mat_type = {LEATHER};
        leather.mat_index = {2};
        auto &fiber = civ.resources.equipment_materials[9];
        fiber.mat_type = {CLOTH};
        fiber.mat_index = {0};
        for (int32_t list : {1, 5}) {  // weapons, armour
            civ.resources.equipment_materials[list].mat_type = {METAL};
            civ.resources.equipment_materials[list].mat_index = {METAL_INDEX};
        }
        associate_uniform_items(civ);
        world.entities.push_back(&civ);
    }
    ~outfit_world()
    {
        std::erase(world.entities, &civ);
        auto &defs = world.raws.itemdefs;
        std::vector<itemdefst *> *lists[] = {&defs.armor, &defs.pants,   &defs.helms,  &defs.gloves,
                                             &defs.shoes, &defs.weapons, &defs.shields};
        for (size_t i = 0; i < 7; ++i) lists[i]->resize(saved_sizes_[i]);
        for (caste_body_partst *part : creature.caste().body_info.body_parts) delete part;
        creature.caste().body_info.body_parts.clear();
    }
    outfit_world(const outfit_world &) = delete;
    outfit_world &operator=(const outfit_world &) = delete;

    // A unit of the creature with every part whole and usable, of the
    // civilisation.
    void set_up_unit(unitst &unit, int16_t profession) const
    {
        unit.race = creature.race;
        unit.caste = 0;
        unit.civ_id = civ.id;
        unit.profession = profession;
        unit.body = &creature_body();
        unit.body_part_status.assign(PARTS, 0);
        unit.body_part_usable.assign(PARTS, 1);
        unit.usable_grasp_count = unit.grasp_part_count = 2;
        unit.flags2 |= UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        unit.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        unit.preferred_grasp_part = RIGHT_HAND;
    }
    const caste_body_infost &creature_body() const { return const_cast<one_caste_creature &>(creature).caste().body_info; }

    // Deletes what the unit carries (and the items inside) and empties its
    // inventory.
    static void strip(unitst &unit)
    {
        std::vector<itemst *> items;
        for (unit_inventory_itemst *e : unit.inventory) {
            if (e && e->item) items.push_back(e->item);
            delete e;
        }
        unit.inventory.clear();
        for (itemst *item : items) delete_with_contents(item);
        unit.owned_item_ids.clear();
        for (auto &set : unit.item_sets) set.clear();
    }
    static void delete_with_contents(itemst *item)
    {
        std::vector<itemst *> inside;
        std::vector<unitst *> units;
        item->collect_contents(inside, units);
        for (itemst *i : inside) {
            i->remove_from_world_lists();
            delete i;
        }
    }

    // The unit's worn pieces of the item type and subtype (-1 any).
    static int count_worn(const unitst &unit, int16_t type, int16_t subtype = -1)
    {
        int n = 0;
        for (const unit_inventory_itemst *e : unit.inventory)
            if (e && e->item && e->mode == INVENTORY_WORN && e->item->get_type() == type &&
                (subtype == -1 || e->item->get_subtype() == subtype))
                ++n;
        return n;
    }
    static int count_held(const unitst &unit, int16_t type)
    {
        int n = 0;
        for (const unit_inventory_itemst *e : unit.inventory)
            if (e && e->item && e->mode == INVENTORY_WEAPON && e->item->get_type() == type) ++n;
        return n;
    }

private:
    template <class T>
    int16_t add(std::vector<itemdefst *> &list, int32_t layer, int8_t level, int16_t size, int16_t permit, bool metal,
                bool shaped)
    {
        auto def = std::make_unique<T>();
        def->props.layer = layer;
        def->props.layer_size = size;
        def->props.layer_permit = permit;
        def->armorlevel = level;
        def->props.flags.set_flag(metal ? ARMOR_PROPERTY_FLAG_MAT_METAL : ARMOR_PROPERTY_FLAG_MAT_SOFT);
        if (shaped) def->props.flags.set_flag(ARMOR_PROPERTY_FLAG_SHAPED);
        def->id = int16_t(list.size());
        list.push_back(def.get());
        owned_.push_back(std::move(def));
        return int16_t(list.size() - 1);
    }

    std::vector<size_t> saved_sizes_;
    std::vector<std::unique_ptr<itemdefst>> owned_;
};
