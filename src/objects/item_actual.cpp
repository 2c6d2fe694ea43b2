#include "objects/item_actual.h"

#include "core/id_vector.h"
#include "defs/item_types.h"
#include "world/next_ids.h"
#include "world/world.h"

// A new item joins the world's list of all items, sorted by id; the loader
// lists the items it reads itself, once their ids are known.
item_actualst::item_actualst(bool loading)
{
    if (loading) return;
    id = next_item_global_id++;
    id_vector_insert(static_cast<itemst *>(this), world.items.all_items);
}

item_actualst::~item_actualst()
{
    clear_owned_pointer_list(contaminants);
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
