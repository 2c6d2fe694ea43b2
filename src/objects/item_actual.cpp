#include "objects/item_actual.h"

#include <string>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/entity_raw.h"
#include "defs/entity_vocab.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "history/entity.h"
#include "keepstead/plotinfo.h"
#include "objects/item_history.h"
#include "objects/item_kinds.h"
#include "objects/item_storage.h"
#include "world/map_access.h"
#include "world/material_reference.h"
#include "world/next_ids.h"
#include "world/world.h"

// A new item joins the world's list of all items, sorted by id; the loader
// lists the items it reads itself, once their ids are known.
item_actualst::item_actualst(bool loading)
{
    if (loading) return;
    id = next_item_global_id++;
    insert_item_sorted_by_id(this, world.items.all_items);
}

item_actualst::~item_actualst()
{
    delete history_record;
    if (special_records) clear_owned_pointer_list(*special_records);
    delete special_records;
    clear_owned_pointer_list(contaminants);
}

void item_actualst::split_stack_into(item_actualst &target, int32_t units, bool keep_place)
{
    target.stack_size = units;
    stack_size -= units;
    target.flags &= ~ITEM_FLAG_WEIGHT_VALID;
    flags &= ~ITEM_FLAG_WEIGHT_VALID;
    target.inherited_value = inherited_value;
    if (history_record) {
        delete target.history_record;
        target.history_record = new item_history_block();
        target.history_record->attack_uses = history_record->attack_uses;
        target.history_record->defence_uses = history_record->defence_uses;
        if (history_record->kill_tally) {
            target.history_record->kill_tally = new item_kill_tallyst();
            target.history_record->kill_tally->copy_from(*history_record->kill_tally);
        }
    }
    if (special_records) {
        target.special_records = new std::vector<item_special_recordst *>();
        for (const item_special_recordst *record : *special_records)
            target.special_records->push_back(new item_special_recordst{record->kind, record->value, 0});
    }
    // Walked from the end, so the part holds its contaminants in reverse.
    for (size_t i = contaminants.size(); i-- > 0;) target.contaminants.push_back(new contaminantst(*contaminants[i]));
    target.wear = wear;
    target.wear_timer = wear_timer;
    target.temperature = temperature;
    target.temperature_fraction = temperature_fraction;
    place_split_part(*this, target, keep_place);
}

int16_t item_skin_tannedst::get_type() const { return ITEM_TYPE_SKIN_TANNED; }

// The material adjective takes the place of the generic noun once materials
// can be decoded; until then every tanned skin is a "tanned hide".
void item_skin_tannedst::get_display_name(std::string &out, uint8_t name_mode) const
{
    bool plural = name_mode == 2 || (name_mode == 0 && stack_size != 1);
    out += plural ? "tanned hides" : "tanned hide";
    if (name_mode == 0 && stack_size > 1) out += " [" + std::to_string(stack_size) + "]";
}

item_skin_tannedst* new_item_skin_tanned() { return new item_skin_tannedst(false); }

namespace {

constexpr uint32_t ITEM_FLAGS_NOT_GOODS = ITEM_FLAG_WEB | ITEM_FLAG_TRADER | ITEM_FLAG_FORBID | ITEM_FLAG_DUMP |
                                          ITEM_FLAG_MELT | ITEM_FLAG_MOOD_ARTIFACT;
// The material types that name one creature's own materials (the index is
// the creature).
constexpr int16_t FIRST_CREATURE_MATERIAL = 19, LAST_CREATURE_MATERIAL = 218;

bool civ_accepts_sapient_remains(const historical_entityst *civ)
{
    if (!civ || !civ->entity_raw) return false;
    const int16_t response = civ->entity_raw->base_ethic[ETHIC_EAT_SAPIENT_OTHER];
    return response == ETHIC_RESPONSE_ACCEPTABLE || response == ETHIC_RESPONSE_PERSONAL_MATTER ||
           response == ETHIC_RESPONSE_REQUIRED;
}

// Remains of a thinking people: leather, bone, horn or tooth of a creature
// whose kind learns.
bool is_sapient_remains(const itemst &item)
{
    const int16_t type = item.get_actual_mat_type();
    const int32_t index = item.get_actual_mat_index();
    if (type < FIRST_CREATURE_MATERIAL || type > LAST_CREATURE_MATERIAL) return false;
    const materialst *material = decode_material(world, type, index);
    if (!material) return false;
    if (!material->flags.is_set(MATERIAL_FLAG_LEATHER) && !material->flags.is_set(MATERIAL_FLAG_BONE) &&
        !material->flags.is_set(MATERIAL_FLAG_HORN) && !material->flags.is_set(MATERIAL_FLAG_TOOTH))
        return false;
    return world.raws.creatures.creature_has_flag(index, CREATURE_RAW_FLAG_HAS_ANY_INTELLIGENT_LEARNS);
}

// Whether one of the civilisation's weapons shoots rounds of the class.
bool civ_shoots_class(const historical_entityst &civ, const std::string &ammo_class)
{
    const auto &weapons = world.raws.itemdefs.weapons;
    for (int16_t subtype : civ.weapon_types) {
        if (subtype < 0 || (size_t)subtype >= weapons.size() || !weapons[(size_t)subtype]) continue;
        if (static_cast<const itemdef_weaponst *>(weapons[(size_t)subtype])->ammo_token == ammo_class) return true;
    }
    return false;
}

}  // namespace

bool item_actualst::is_usable_by_current_civ() const
{
    if (gamemode != GAMEMODE_KEEPSTEAD) return true;
    if (flags & ITEM_FLAGS_NOT_GOODS) return false;
    const historical_entityst *civ = get_entity_by_id(world.entities, plotinfo.civ_id);
    if (is_sapient_remains(*this) && !civ_accepts_sapient_remains(civ)) return false;
    switch (get_type()) {
        case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES: case ITEM_TYPE_PANTS:
            return get_armor_level() == 0;
        case ITEM_TYPE_FIGURINE: case ITEM_TYPE_AMULET: case ITEM_TYPE_SCEPTER: case ITEM_TYPE_CROWN:
        case ITEM_TYPE_RING: case ITEM_TYPE_EARRING: case ITEM_TYPE_BRACELET: case ITEM_TYPE_GEM:
        case ITEM_TYPE_TOTEM:
            return true;
        case ITEM_TYPE_AMMO: {
            if (!civ) return false;
            const auto *ammo = dynamic_cast<const item_ammost *>(this);
            const std::string *ammo_class =
                ammo && ammo->subtype_def ? &static_cast<const itemdef_ammost *>(ammo->subtype_def)->iclass : nullptr;
            return !ammo_class || !civ_shoots_class(*civ, *ammo_class);
        }
        case ITEM_TYPE_COIN:
            // The keepstead keeps no list of coin metals it refuses, so every
            // coin counts.
            return true;
        default:
            return false;
    }
}
