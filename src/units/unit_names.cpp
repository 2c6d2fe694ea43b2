#include "units/unit.h"

// The label form is built from the profession titles, the figure's identity and
// the unit's state, none of which exist yet; a unit without them has no label.
void unitst::get_name_for_label(std::string &out, bool use_custom_profession) const
{
    (void)use_custom_profession;
    out.clear();
}

void unitst::get_activity_text(std::string &out, int16_t &fg, int16_t &bg, bool &bright) const
{
    out = "No job";
    fg = 7;
    bg = 0;
    bright = false;
}
