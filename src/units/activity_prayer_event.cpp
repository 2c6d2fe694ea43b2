#include "units/activity_prayer_event.h"

#include "core/text_helpers.h"
#include "defs/converters/sphere_converters.h"
#include "history/history_text_context.h"
#include "history/link_phrases.h"

void activity_event_prayerst::get_name(std::string &out, int32_t) const
{
    if (sphere == -1) {
        out = "Pray to ";
        history_text_contextst context;
        init_history_text_context(context);
        append_figure_name(out, deity_id, context, FIGURE_CASE_OBJECT, FIGURE_FORM_RACE_BEFORE);
        return;
    }
    std::string sphere_name;
    get_sphere_definite_name(sphere, sphere_name);
    capitalize_string_words(sphere_name);
    out = "Meditate on " + sphere_name;
}
