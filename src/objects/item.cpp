#include "objects/item.h"

// Marks for quality, wear and the like frame the display name once the item kinds
// answer them; the base record has only the kind's own name to give.
void itemst::get_full_name(std::string &out, uint8_t name_mode, int32_t article_mode) const
{
    (void)article_mode;
    out.clear();
    get_display_name(out, name_mode);
}

void make_item_description(const itemst &item, std::string &out, bool detail)
{
    // The materials, decorations and history that `detail` adds come with the
    // item kinds; the base item is described by its name.
    (void)detail;
    item.get_full_name(out, 0, 0);
    out += ".";
}
