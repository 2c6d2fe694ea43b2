/*
 * Saves and loads one interrogation report, including the contest between the two figures and the
 * text lines. Writer and reader are mirror images: the fields carry no tags, so order and width
 * alone tell them apart. A field added, moved or resized in one must change the same way in the
 * other. No file version is passed in, so the reader knows a single layout.
 */
#include "history/interrogation_report.h"

#include "core/compressed_file.h"

void interrogation_report_write(compressed_filest &file, const interrogation_reportst &report)
{
    file.write_string(report.title);
    file.write_int32(report.interrogator_hfid);
    file.write_int32(report.subject_hfid);
    file.write_string(report.interrogator_name);
    for (int32_t v : {report.flags, report.year, report.year_tick}) file.write_int32(v);
    const interrogation_rollst &r = report.roll;
    file.write_int32(r.interrogator_hfid);
    file.write_int32(r.subject_hfid);
    // The spare fields are written although nothing is kept in them, because dropping one would
    // shift all that follows.
    file.write_int16(r.spare_short);
    for (int32_t v : {r.spare_int, r.approach, r.perceived_score, r.modifier, r.facet}) file.write_int32(v);
    // This value is 16 bits wide and sits between 32-bit ones, which is why the list of numbers is
    // split in two around it.
    file.write_int16(r.facet_value);
    for (int32_t v : {r.facet_term, r.value, r.value_strength, r.value_term, r.relation, r.relation_value,
                      r.relation_term, r.result_flags, r.spare_a, r.spare_b, r.appeal_target, r.appeal_mark})
        file.write_int32(v);
    file.write_int_vector(report.confessed_crime_ids);
    file.write_int32(report.subject_identity_id);
    file.write_int_vector(report.alias_identity_ids);
    file.write_int_vector(report.revealed_agreement_ids);
    file.write_int_vector(report.revealed_event_ids);
    file.write_string_vector(report.lines);
}

bool interrogation_report_read(compressed_filest &file, interrogation_reportst &report)
{
    file.read_string(report.title);
    file.read_int32(report.interrogator_hfid);
    file.read_int32(report.subject_hfid);
    file.read_string(report.interrogator_name);
    for (int32_t *v : {&report.flags, &report.year, &report.year_tick}) file.read_int32(*v);
    interrogation_rollst &r = report.roll;
    file.read_int32(r.interrogator_hfid);
    file.read_int32(r.subject_hfid);
    file.read_int16(r.spare_short);
    for (int32_t *v : {&r.spare_int, &r.approach, &r.perceived_score, &r.modifier, &r.facet}) file.read_int32(*v);
    file.read_int16(r.facet_value);
    for (int32_t *v : {&r.facet_term, &r.value, &r.value_strength, &r.value_term, &r.relation, &r.relation_value,
                       &r.relation_term, &r.result_flags, &r.spare_a, &r.spare_b, &r.appeal_target, &r.appeal_mark})
        file.read_int32(*v);
    file.read_int_vector(report.confessed_crime_ids);
    file.read_int32(report.subject_identity_id);
    file.read_int_vector(report.alias_identity_ids);
    file.read_int_vector(report.revealed_agreement_ids);
    file.read_int_vector(report.revealed_event_ids);
    file.read_string_vector(report.lines);
    // Failure is checked once, at the end, so a false result can leave the report partly filled;
    // the caller should not use it then.
    return !file.failed();
}
