#include "objects/item_actual.h"

#include "core/id_vector.h"
#include "defs/item_types.h"
#include "objects/item_history.h"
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
    target.copy_flags_and_owner(*this);
    // Joining the source's place belongs to the container storage; a part
    // that keeps its place lies where the source lies.
    if (keep_place && (flags & ITEM_FLAG_ON_GROUND)) target.move_to_ground(pos.x, pos.y, pos.z);
}

void item_actualst::copy_flags_and_owner(const item_actualst &source)
{
    constexpr uint32_t inherited = ITEM_FLAG_CITIZEN_REMAINS | ITEM_FLAG_MOOD_REMAINS | ITEM_FLAG_SITE_FURNISHING |
                                   ITEM_FLAG_TRADER | ITEM_FLAG_FORBID;
    flags |= source.flags & inherited;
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
