// The names of a unit as lists, sheets and reports show them. Assumed
// identities, the adventurer's knowledge of names, the arena modes and sex
// symbols join these forms with the figures and the adventure mode; until then
// the personal name is always the unit's own and always known.
#include "units/unit.h"

// The label form is built from the profession titles, the figure's identity and
// the unit's state, none of which exist yet; a unit without them has no label.
void unitst::get_name_for_label(std::string &out, bool use_custom_profession) const
{
    (void)use_custom_profession;
    out.clear();
}

const char *training_level_word(int32_t level)
{
    switch (level) {
        case 1: return "Trained";
        case 2: return "-Trained-";
        case 3: return "+Trained+";
        case 4: return "*Trained*";
        case 5: return "\xf0Trained\xf0";
        case 6: return "\x0fTrained\x0f";
        case 7: return "Tame";
        default: return "Semi-Wild";
    }
}

void unitst::get_known_name(std::string &out) const
{
    out.clear();
    name.get_native_name(out);
}

void unitst::get_name_or_label(std::string &out, bool translated) const
{
    out.clear();
    if (translated)
        name.get_translated_name(out, true, false);
    else
        name.get_native_name(out);
    if (out.empty()) get_name_for_label(out, true);
}

void unitst::get_label_with_training(std::string &out, bool show_sex) const
{
    (void)show_sex;
    get_name_for_label(out, true);
    if (flags1 & UNIT_FLAGS1_TAME) {
        out += " (";
        out += training_level_word(training_level);
        out += ")";
    }
}

void unitst::get_name_with_training(std::string &out, bool show_sex) const
{
    get_known_name(out);
    std::string label;
    get_label_with_training(label, show_sex);
    if (!out.empty() && !label.empty()) out += ", ";
    out += label;
}

