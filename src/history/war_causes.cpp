/*
 * Saves and loads the three cause groups of a war as one run of fields, with no marker between
 * them. Writer and reader take each group in the same order: kinds, then the int lists, then the
 * group's value. A list added or moved on one side must change on the other too, or the fields
 * after it are misread.
 */
#include "history/war_causes.h"

#include "core/compressed_file.h"

void war_causesst::write_file(compressed_filest &file) const
{
    file.write_short_vector(personal_kinds);
    for (const auto *list : {&personal_figures, &personal_a, &personal_b, &personal_scores}) file.write_int_vector(*list);
    file.write_int32(personal_value);
    file.write_short_vector(ethic_kinds);
    for (const auto *list : {&ethic_topics, &ethic_a, &ethic_scores}) file.write_int_vector(*list);
    file.write_int32(ethic_value);
    file.write_short_vector(event_kinds);
    for (const auto *list : {&event_ids, &event_scores}) file.write_int_vector(*list);
    file.write_int32(event_value);
}

bool war_causesst::read_file(compressed_filest &file)
{
    file.read_short_vector(personal_kinds);
    for (auto *list : {&personal_figures, &personal_a, &personal_b, &personal_scores}) file.read_int_vector(*list);
    file.read_int32(personal_value);
    file.read_short_vector(ethic_kinds);
    for (auto *list : {&ethic_topics, &ethic_a, &ethic_scores}) file.read_int_vector(*list);
    file.read_int32(ethic_value);
    file.read_short_vector(event_kinds);
    for (auto *list : {&event_ids, &event_scores}) file.read_int_vector(*list);
    file.read_int32(event_value);
    // Failure is asked for once, after the last field, so false does not tell which lists were
    // filled.
    return !file.failed();
}
