#pragma once
// interrogation_reportst: what one of the keepstead's interrogations found:
// who questioned whom and when, the contest between them
// (interrogation_rollst), the crimes the subject confessed to, the aliases,
// agreements and history events it gave away, and the report's text, one
// entry per paragraph. The keepstead keeps its reports for good, in the order
// they were made, in the announcements section of the save.

#include <cstdint>
#include <string>
#include <vector>

class compressed_filest;
struct entity_intelligencest;
struct history_text_contextst;

enum interrogation_approach : int32_t {
    INTERROGATION_APPROACH_NONE = -1,
    INTERROGATION_INTIMIDATE = 0,
    INTERROGATION_FLATTER = 1,
    INTERROGATION_SHARED_WORSHIP = 2,
    INTERROGATION_APPEAL_TO_VALUE = 3,
    INTERROGATION_BUILD_RAPPORT = 4,
    INTERROGATION_MISREPRESENT = 5,
};

// Bits of interrogation_rollst::result_flags.
inline constexpr int32_t INTERROGATION_TALKED = 1;
inline constexpr int32_t INTERROGATION_MISJUDGED = 2;
// interrogation_rollst::appeal_mark when the worship appealed to is shared.
inline constexpr int32_t INTERROGATION_SHARED_DEITY = 16;
// Bit of interrogation_reportst::flags: the assumed identity was exposed.
inline constexpr int32_t INTERROGATION_IDENTITY_EXPOSED = 2;

// The feelings an approach may cite (interrogation_rollst::relation).
enum : int32_t {
    INTERROGATION_FEELING_TRUST = 0,
    INTERROGATION_FEELING_LOYALTY = 1,
    INTERROGATION_FEELING_LOVE = 2,
    INTERROGATION_FEELING_FEAR = 3,
    INTERROGATION_FEELING_RESPECT = 4,
};

struct interrogation_rollst {
    int32_t interrogator_hfid = -1;
    int32_t subject_hfid = -1;
    int16_t spare_short = -1;  // unused; kept for the file
    int32_t spare_int = -1;    // unused; kept for the file
    int32_t approach = INTERROGATION_APPROACH_NONE;
    int32_t perceived_score = 0;  // what the interrogator believed the approach would do
    int32_t modifier = 0;         // what it truly did
    // The facet, value and feeling of the subject the approach leaned on
    // (-1 none), the subject's own level of each and what each added.
    int32_t facet = -1;
    int16_t facet_value = 50;
    int32_t facet_term = 0;
    int32_t value = -1;
    int32_t value_strength = 0;
    int32_t value_term = 0;
    int32_t relation = -1;
    int32_t relation_value = 0;
    int32_t relation_term = 0;
    int32_t result_flags = 0;
    int32_t spare_a = -1, spare_b = -1;  // unused; kept for the file
    // Shared worship: the deity; an appeal to a value: the value.
    int32_t appeal_target = -1;
    int32_t appeal_mark = -1;

    // Appends the account of the meeting: the approach and how the subject
    // answered it (interrogation_report_text.cpp).
    void describe(std::string &text, const history_text_contextst &context) const;
};

struct interrogation_reportst {
    std::string title;
    int32_t interrogator_hfid = -1;
    int32_t subject_hfid = -1;
    std::string interrogator_name;
    int32_t flags = 0;
    int32_t year = -1, year_tick = -1;
    interrogation_rollst roll;
    std::vector<int32_t> confessed_crime_ids;  // ascending
    int32_t subject_identity_id = -1;          // the identity the subject was using
    std::vector<int32_t> alias_identity_ids;   // newly revealed as the subject's
    std::vector<int32_t> revealed_agreement_ids;
    std::vector<int32_t> revealed_event_ids;
    std::vector<std::string> lines;
};

// The report, then its roll, then the id lists and the lines.
void interrogation_report_write(compressed_filest &file, const interrogation_reportst &report);
bool interrogation_report_read(compressed_filest &file, interrogation_reportst &report);

// Appends the report's paragraphs to its lines: the meeting, the confessions,
// the aliases and the revealed events, whose sentences are told with the
// intelligence record that learned them (none: told plainly).
void write_interrogation_report_lines(interrogation_reportst &report, const entity_intelligencest *intelligence);
