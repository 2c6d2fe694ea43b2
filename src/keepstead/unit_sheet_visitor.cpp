/*
 * Words what is known of a visitor from its visit record and wraps the text into the sheet's
 * lines. Readiness to leave outranks everything else, then comes whether a local has chatted with
 * it, and only after that are its goals and purpose spelled out. The lines are built only while
 * the sheet has none, so they must be emptied before another unit's can appear.
 */
#include "keepstead/unit_sheet_visitor.h"

#include <vector>

#include "core/id_vector.h"
#include "core/word_wrap.h"
#include "history/creature_words.h"
#include "keepstead/view_sheet.h"
#include "units/unit.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"

namespace {

constexpr uint8_t VISIT_CHATTED = 1u << 0;
constexpr uint8_t VISIT_READY_TO_LEAVE = 1u << 2;

// The bound of 10 is the last index of the table and has to move with it; other kinds give an
// empty string.
const char *visit_reason_words(int32_t kind)
{
    static const char *const words[] = {"to pray",
                                        "to study",
                                        "to relax",
                                        "to perform",
                                        "to slay beasts",
                                        "seeking work as a performer",
                                        "seeking work as a mercenary",
                                        "seeking work as a scholar",
                                        "for diplomacy",
                                        "seeking sanctuary",
                                        "asking questions"};
    return kind >= 0 && kind <= 10 ? words[kind] : "";
}

// The sentence of why the unit set out; the place it heard of is not yet
// kept with the visit, so it reads as "this".
std::string visit_purpose_sentence(int32_t purpose)
{
    const std::string place = "this";
    // Each text lacks its subject, which the caller puts in front as a pronoun. An unlisted
    // purpose gives an empty string, and the caller then leaves the second sentence out.
    switch (purpose) {
    case 41: return "heard this was a good place to search for monsters.";
    case 42: return "heard " + place + " was the place to entertain people.";
    case 44: return "heard " + place + " was the place to perform research.";
    case 54: return "went on this journey out of curiosity.";
    case 55: return "heard " + place + " would make a good base for a mercenary.";
    case 56: return "heard " + place + " was the place to look for long-term work.";
    case 57: return "heard " + place + " was the place for long-term scholarship.";
    case 58: return "heard " + place + " was the place for a good drink.";
    case 59: return "heard " + place + " was the place to admire fine architecture.";
    case 60: return "heard " + place + " was the place for prayer.";
    case 61: return "heard " + place + " was the place to enjoy oneself.";
    case 62: return "heard this was the place for those seeking danger.";
    case 74: return "is seeking information.";
    case 75: return "believes " + place + " would be a safe place to stay.";
    default: return {};
    }
}

} // namespace

std::string visitor_information_text(const unitst &unit)
{
    const unit_visit_recordst *record = visit_record_of(unit);
    if (!record) return {};
    // Tested before the chat flag, so a visitor with both flags shows only that it is ready to
    // leave.
    if (record->flags & VISIT_READY_TO_LEAVE) return "This visitor is ready to leave.";
    if (!(record->flags & VISIT_CHATTED)) return "You can learn more about this visitor after they chat with a local.";
    std::string text = "This visitor has come ";
    const size_t n = record->goals.size();
    for (size_t i = 0; i < n; ++i) {
        text += visit_reason_words(record->goals[i].kind);
        // Counts the goals still to come, which picks the separator. Three goals leave 2, 1 and 0,
        // giving "to pray, to study and to relax".
        const size_t after = n - 1 - i;
        if (after >= 2) text += ", ";
        else if (after == 1) text += " and ";
    }
    text += ".";
    // The purpose comes from the unit's own visit, while the goals come from the record.
    const std::string purpose = visit_purpose_sentence(unit.visit.id);
    if (!purpose.empty()) {
        std::string pronoun;
        get_subject_pronoun(unit.sex, pronoun, true);
        text += "  " + pronoun + " " + purpose;
    }
    return text;
}

void refresh_visitor_lines(view_sheetst &sheet, const unitst &unit)
{
    if (!sheet.visitor_lines.empty()) return;
    const std::string text = visitor_information_text(unit);
    // Nothing is stored for an empty text, so the next call tries again.
    if (text.empty()) return;
    owned_string_list lines;
    word_wrap_text(lines, text, 28);
    // The sheet gets its own strings, since the wrapped list ends with this call.
    for (const std::string *line : lines) sheet.visitor_lines.push_back(*line);
}
