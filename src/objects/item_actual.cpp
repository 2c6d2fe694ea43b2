#include "objects/item_actual.h"

#include "world/next_ids.h"

// The world's list of all items does not exist yet; once it does, a new item
// joins it here, sorted by id.
item_actualst::item_actualst(bool loading)
{
    if (!loading) id = next_item_global_id++;
}

// The material adjective takes the place of the generic noun once materials
// can be decoded; until then every tanned skin is a "tanned hide".
void item_skin_tannedst::get_display_name(std::string &out, uint8_t name_mode) const
{
    bool plural = name_mode == 2 || (name_mode == 0 && stack_size != 1);
    out += plural ? "tanned hides" : "tanned hide";
    if (name_mode == 0 && stack_size > 1) out += " [" + std::to_string(stack_size) + "]";
}

item_skin_tannedst* new_item_skin_tanned() { return new item_skin_tannedst(false); }
