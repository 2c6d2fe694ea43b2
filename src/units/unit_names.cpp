#include "units/unit.h"

// The label form is built from the profession titles, the figure's identity and
// the unit's state, none of which exist yet; a unit without them has no label.
void unitst::get_name_for_label(std::string &out, bool use_custom_profession) const
{
    (void)use_custom_profession;
    out.clear();
}
