// The words of an interrogation report: the account of the meeting, built
// from the approach and the subject's facet, value and feeling that decided
// it, then the confessions, the exposed aliases and the revealed events.

#include <string>

#include "core/id_vector.h"
#include "defs/personality_vocab.h"
#include "history/crime.h"
#include "history/entity_intelligence.h"
#include "history/history_text_context.h"
#include "history/identity.h"
#include "history/interrogation_report.h"
#include "history/link_phrases.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// If one of these facets is renumbered, the build stops here, so that the wording below can be
// checked against the new numbers before any report is written with it.
static_assert(FACET_BRAVERY == 18 && FACET_VANITY == 20 && FACET_CLOSEMINDED == 34 && FACET_SWAYED_BY_EMOTIONS == 37 &&
                  FACET_TRUST == 42 && FACET_GREGARIOUSNESS == 43,
              "the report's facet words follow the facet numbers");

// The words are sentence fragments and must keep their grammar: `refusal` and `yielding_sentence`
// follow "Subject ", while `yielding_phrase` and `resisting_phrase` follow "despite ". A refusal
// cites the yielding phrase as the reason that lost, and a talk cites the resisting one.
struct interrogation_facet_wordsst {
    int32_t facet;
    const char *refusal, *yielding_phrase, *yielding_sentence, *resisting_phrase;
};

// Bravery's refusal and resisting phrases depend on the feeling cited and
// are chosen where they are used.
const interrogation_facet_wordsst INTERROGATION_FACET_WORDS[] = {
    {FACET_BRAVERY, "was not afraid and refused", "being afraid", "was too afraid not to comply", "being unafraid"},
    {FACET_VANITY, "was unaffected by the comments and refused", "feelings of vanity", "succumbed to vanity",
     "being unaffected by the comments"},
    {FACET_SWAYED_BY_EMOTIONS, "was unswayed by the emotional appeal and refused", "being swayed by the emotional appeal",
     "was swayed by the emotional appeal", "being unswayed by the emotional appeal"},
    {FACET_CLOSEMINDED, "was intellectually stubborn and refused to listen", "an acquiescing nature",
     "acquiesced to the argument", "being intellectually stubborn"},
    {FACET_GREGARIOUSNESS, "was a natural loner and refused to listen", "being inclined to converse",
     "was naturally inclined to speak", "being a natural loner"},
    {FACET_TRUST, "had a distrustful nature and refused to listen", "being trusting by nature",
     "had a trusting nature and agreed", "a distrustful nature"},
};

// `refusal` and `yielding` follow "Subject "; the other three follow "despite " or "and ".
// `scorn_second` is used when the facet decided the talk and `scorn_first` when the feeling did;
// they differ for value 5 alone.
struct interrogation_value_wordsst {
    int32_t value;
    const char *refusal, *praise, *yielding, *scorn_first, *scorn_second;
};

const interrogation_value_wordsst INTERROGATION_VALUE_WORDS[] = {
    {0, "spurned the law and refused to listen", "valuing the law", "value the law", "spurning the law",
     "spurning the law"},
    {5, "spurning the truth and refused to listen", "valuing the truth", "valued honesty", "spurning the truth",
     "spurning the value of honesty"},
    {12, "spurning the value of cooperation and refused to listen", "a belief in the value of cooperation",
     "believed in the value of cooperation", "spurning the value of cooperation", "spurning the value of cooperation"},
    {18, "spurned harmony and refused to listen", "valuing harmony", "valued harmony", "spurning the value of harmony",
     "spurning the value of harmony"},
};

// `refusal` and `yielding` stand between "Subject " and " interrogator". `noun` and `reproach`
// follow the subject's name and "'s ", as in "trust of interrogator", so they must end in a
// preposition.
struct interrogation_feeling_wordsst {
    const char *refusal, *yielding, *noun, *reproach;
};

// By interrogation_rollst::relation: trust, loyalty, love, fear, respect.
const interrogation_feeling_wordsst INTERROGATION_FEELING_WORDS[] = {
    {"distrusted", "trusted", "trust of", "distrust of"},
    {"felt no loyalty to", "accepted out of loyalty to", "loyalty toward", "lack of loyalty toward"},
    {"hated", "agreed for love of", "love of", "hatred of"},
    {"was unafraid of", "complied out of fear of", "fear of", "lack of fear toward"},
    {"had no respect for", "respected", "respect of", "lack of respect of"},
};

// A facet outside the table gives null, which the callers pass on as null words that add nothing
// to the sentence.
const interrogation_facet_wordsst *facet_words(int32_t facet)
{
    for (const interrogation_facet_wordsst &w : INTERROGATION_FACET_WORDS)
        if (w.facet == facet) return &w;
    return nullptr;
}

const interrogation_value_wordsst *value_words(int32_t value)
{
    for (const interrogation_value_wordsst &w : INTERROGATION_VALUE_WORDS)
        if (w.value == value) return &w;
    return nullptr;
}

const interrogation_feeling_wordsst *feeling_words(int32_t relation)
{
    // The relation is used directly as the row index, so the bound 5 must match the number of rows
    // and their order must match the relation numbers.
    return relation >= 0 && relation < 5 ? &INTERROGATION_FEELING_WORDS[relation] : nullptr;
}

// An unlisted value gives an empty string and not null, because `describe` adds the result to a
// std::string directly, without `append_str`.
const char *appeal_value_words(int32_t value)
{
    switch (value) {
    case 0: return "belief in the law";
    case 5: return "belief in the truth";
    case 12: return "belief in cooperation";
    case 18: return "belief in harmony";
    default: return "";
    }
}

// The report nouns of the crime kinds, by kind.
const char *const CRIME_REPORT_NOUNS[] = {
    "the production order violation", "the export prohibition violation", "the job order violation",
    "the conspiracy to slow labor", "the murder", "disorderly conduct", "building destruction", "vandalism",
    "the theft", "the robbery", "blood-drinking", "embezzlement", "attempted murder", "the kidnapping",
    "attempted kidnapping", "attempted theft", "treason", "espionage", "bribery",
};

// A crime that can't be found still gets a general noun, while a kind beyond the table gives an
// empty one. Kind 4, for example, gives "the murder". The bound comes from the array size, so a
// noun added at the end is in range at once.
const char *crime_report_noun(const crimest *crime)
{
    if (!crime) return "the crime";
    const int32_t n = int32_t(sizeof(CRIME_REPORT_NOUNS) / sizeof(CRIME_REPORT_NOUNS[0]));
    return crime->kind >= 0 && crime->kind < n ? CRIME_REPORT_NOUNS[crime->kind] : "";
}

// Adding a null `const char *` to a std::string is undefined, so this check is what lets
// `describe` use a failed table lookup without a test at each place.
void append_str(std::string &out, const char *text)
{
    if (text) out += text;
}

// The quoted translated name of an identity, or the words for one without.
void append_identity_name(std::string &out, const identityst &identity, const char *nameless)
{
    if (!identity.name.has_name) {
        out += nameless;
        return;
    }
    std::string name;
    identity.name.get_translated_name(name, true, false);
    out += "\"" + name + "\"";
}

}  // namespace

// Appends to `text` without clearing it. The first part tells the approach, with the verb chosen
// by whether the subject talked; the second compares the three terms and explains the outcome by
// the strongest one, adding the terms that pulled the other way after "despite".
void interrogation_rollst::describe(std::string &text, const history_text_contextst &context) const
{
    const bool talked = (result_flags & INTERROGATION_TALKED) != 0;
    text += "Met with subject.  ";
    switch (approach) {
    case INTERROGATION_INTIMIDATE:
        text += talked ? "Made" : "Attempted to make";
        text += " intimidating remarks in order to elicit information.";
        break;
    case INTERROGATION_FLATTER:
        text += talked ? "Made" : "Attempted to make";
        text += " flattering remarks in order to elicit information.";
        break;
    case INTERROGATION_SHARED_WORSHIP:
        // With any other mark this approach adds no sentence of its own, and the account goes on
        // to the outcome.
        if (appeal_mark == INTERROGATION_SHARED_DEITY) {
            text += talked ? "Appealed" : "Attempted to appeal";
            text += " to shared worship of ";
            // When bit 0 of the caller's flags is set, the worshipped figure is named with a blank
            // context in place of the caller's.
            history_text_contextst fresh;
            append_figure_name(text, appeal_target, (context.flags & 1) ? fresh : context, FIGURE_CASE_OBJECT,
                               FIGURE_FORM_NO_RACE);
            text += " in order to elicit information.";
        }
        break;
    case INTERROGATION_APPEAL_TO_VALUE:
        text += talked ? "Appealed" : "Attempted to appeal";
        text += " to subject's ";
        text += appeal_value_words(appeal_target);
        text += ".";
        break;
    case INTERROGATION_BUILD_RAPPORT:
        text += talked ? "Built" : "Attempted to build";
        text += " rapport in order to elicit information.";
        break;
    case INTERROGATION_MISREPRESENT:
        text += talked ? "Misrepresented" : "Attempted to misrepresent";
        text += " facts surrounding case in order to elicit information.";
        break;
    default:
        break;
    }

    // A negative term speaks for refusing and a positive one for talking; zero is not cited. The
    // branches below depend on these signs.
    const int32_t n = facet_term, v = value_term, t = relation_term;
    const interrogation_facet_wordsst *fw = facet_words(facet);
    const interrogation_value_wordsst *vw = value_words(value);
    const interrogation_feeling_wordsst *lw = feeling_words(relation);
    const bool fear_cited = relation == INTERROGATION_FEELING_FEAR;
    // Writes the subject's name and the feeling, as in "'s loyalty toward interrogator". It is
    // shared by the refusal and talk branches, which pass `noun` or `reproach`.
    const auto subject_feeling = [&](const char *words) {
        append_figure_name(text, subject_hfid, context, FIGURE_CASE_OBJECT, FIGURE_FORM_RACE_BEFORE);
        text += "'s ";
        append_str(text, words);
        text += " interrogator";
    };
    const char *facet_refusal = fw ? fw->refusal : nullptr;
    const char *facet_resisting = fw ? fw->resisting_phrase : nullptr;
    // With fear cited, plain "was not afraid" would clash with a "despite ... fear of
    // interrogator" that follows, so the words are narrowed to the moment. The refusal changes
    // only when the fear term is positive, since only then is that fear cited after it.
    if (facet == FACET_BRAVERY) {
        if (fear_cited && t > 0) facet_refusal = "was unafraid in the moment";
        if (fear_cited) facet_resisting = "being unafraid in the moment";
    }

    if (!talked) {
        // The lowest negative term explains a refusal, and ties go to the facet, then the value.
        // With n = -3, v = 2 and t = 1 the facet's refusal comes first, then ", despite " with the
        // value's praise, then " and " with the feeling.
        if (n < 0 && t >= n && v >= n) {
            text += "  Subject ";
            append_str(text, facet_refusal);
            const bool value_named = v >= 1;
            if (value_named) {
                text += ", despite ";
                append_str(text, vw ? vw->praise : nullptr);
            }
            // The second counter-reason is joined by " and " only if a first one was written;
            // otherwise it must bring ", despite " itself.
            if (t > 0) {
                text += value_named ? " and " : ", despite ";
                subject_feeling(lw ? lw->noun : nullptr);
            }
            text += ".";
        } else if (v < 0 && t >= v) {
            text += "  Subject ";
            append_str(text, vw ? vw->refusal : nullptr);
            const bool facet_named = n >= 1;
            if (facet_named) {
                text += ", despite ";
                append_str(text, fw ? fw->yielding_phrase : nullptr);
            }
            if (t > 0) {
                text += facet_named ? " and " : ", despite ";
                subject_feeling(lw ? lw->noun : nullptr);
            }
            text += ".";
        } else if (t >= 0) {
            // Reached when none of the three terms is negative, so there is no reason to name: a
            // negative facet or value would have been taken by a branch above.
            text += "  Subject was cagey and refused to comply.";
        } else {
            // Here the feeling is negative and strictly lower than both other terms.
            text += "  Subject ";
            append_str(text, lw ? lw->refusal : nullptr);
            text += " interrogator and refused";
            const bool facet_named = n >= 1;
            if (facet_named) {
                text += ", despite ";
                append_str(text, fw ? fw->yielding_phrase : nullptr);
            }
            if (v > 0) {
                text += facet_named ? " and " : ", despite ";
                append_str(text, vw ? vw->praise : nullptr);
            }
            text += ".";
        }
        // The misjudgement is mentioned only after a refusal; a talk with the same flag set says
        // nothing of it.
        if (result_flags & INTERROGATION_MISJUDGED)
            text += "  In retrospect, interrogator may have completely misjudged subject's character.";
        return;
    }

    // The talk mirrors the refusal: the highest term of at least 1 explains it, with ties going to
    // the facet, then the value. With n = 2, v = 2 and t = -1 the facet's sentence is written,
    // followed by "despite" and the feeling's reproach; the equal value is left out because it did
    // not pull the other way.
    if (n >= 1 && n >= t && n >= v) {
        text += "  Subject ";
        append_str(text, fw ? fw->yielding_sentence : nullptr);
        const bool value_named = v < 0;
        if (value_named) {
            text += ", despite ";
            append_str(text, vw ? vw->scorn_second : nullptr);
        }
        if (t < 0) {
            text += value_named ? " and " : ", despite ";
            subject_feeling(lw ? lw->reproach : nullptr);
        }
        text += ".";
    } else if (v >= 1 && v >= t) {
        text += "  Subject ";
        append_str(text, vw ? vw->yielding : nullptr);
        const bool facet_named = n < 0;
        if (facet_named) {
            text += ", despite ";
            append_str(text, facet_resisting);
        }
        if (t < 0) {
            text += facet_named ? " and " : ", despite ";
            subject_feeling(lw ? lw->reproach : nullptr);
        }
        text += ".";
    } else if (t < 1) {
        // No term is positive at this point, so nothing explains why the subject talked.
        text += "  Subject naively complied.";
    } else {
        text += "  Subject ";
        append_str(text, lw ? lw->yielding : nullptr);
        text += " interrogator";
        // "trusted" and "respected" do not say that the subject gave in, while the words for
        // loyalty, love and fear already do, so these two need the extra verb.
        if (relation == INTERROGATION_FEELING_TRUST || relation == INTERROGATION_FEELING_RESPECT) text += " and agreed";
        const bool facet_named = n < 0;
        if (facet_named) {
            // Uses the adjusted phrase and not the table's, so that bravery reads correctly beside
            // a cited fear.
            text += ", despite ";
            append_str(text, facet_resisting);
        }
        if (v < 0) {
            text += facet_named ? " and " : ", despite ";
            append_str(text, vw ? vw->scorn_first : nullptr);
        }
        text += ".";
    }
}

// Adds paragraphs to `report.lines` in a fixed order: meeting, confession, aliases, events.
// Existing lines are kept, so a second call on the same report would write the account twice.
void write_interrogation_report_lines(interrogation_reportst &report, const entity_intelligencest *intelligence)
{
    const history_text_contextst plain;
    std::string meeting;
    report.roll.describe(meeting, plain);
    report.lines.push_back(meeting);

    if (!report.confessed_crime_ids.empty()) {
        std::string line = "Subject confessed to ";
        if (report.confessed_crime_ids.size() == 1)
            line += crime_report_noun(find_in_id_vector_or_null(world.crimes, report.confessed_crime_ids[0]));
        else
            line += "multiple crimes";
        report.lines.push_back(line + ".");
    }

    // Confessions do not count as new information here: a subject who talked and confessed, but
    // gave no alias or event, still gets the closing sentence. After a refusal nothing is added.
    if (report.alias_identity_ids.empty() && report.revealed_event_ids.empty()) {
        if (report.roll.result_flags & INTERROGATION_TALKED)
            report.lines.emplace_back("Unfortunately, no new pertinent information was revealed.");
        return;
    }

    if (!report.alias_identity_ids.empty()) {
        std::string entry;
        // The identity is looked up only if the subject has one and it was exposed; a failed
        // lookup is treated like no identity.
        const identityst *used =
            report.subject_identity_id != -1 && (report.flags & INTERROGATION_IDENTITY_EXPOSED)
                ? find_identity(report.subject_identity_id)
                : nullptr;
        if (used) {
            entry += "Subject revealed that ";
            append_identity_name(entry, *used, "being nameless");
            entry += " is in fact an assumed identity.  Subject's true name is ";
            append_figure_name(entry, report.roll.subject_hfid, plain, FIGURE_CASE_OBJECT, FIGURE_FORM_NO_RACE);
            entry += ".";
        }
        for (int32_t alias : report.alias_identity_ids) {
            // The subject's current identity is kept out of the past aliases, whether or not the
            // sentence above was written.
            if (alias == report.subject_identity_id) continue;
            const identityst *identity = find_identity(alias);
            if (!identity) continue;
            // The alias sentences share one paragraph, so the two spaces are added only when
            // something precedes them.
            if (!entry.empty()) entry += "  ";
            entry += "Subject has used ";
            if (identity->name.has_name) {
                append_identity_name(entry, *identity, "");
                entry += " as an alias";
            } else {
                entry += "a nameless identity";
            }
            entry += " in the past.";
        }
        report.lines.push_back(entry);
    }

    // The events are told with the interrogation's own context, which points at the report and, if
    // given, the known figures of the intelligence. These are borrowed pointers, so both must
    // outlive the loop.
    history_text_contextst told;
    told.flags = HISTORY_TEXT_INTERROGATION;
    told.known_figures = intelligence ? &intelligence->known_figures : nullptr;
    told.interrogation = &report;
    for (int32_t event_id : report.revealed_event_ids) {
        const history_eventst *event = world.history.find_event(event_id);
        // An id that no longer finds an event is passed over without a line.
        if (!event) continue;
        std::string sentence;
        event->get_sentence(sentence, told);
        // A kind that has no sentence of its own yet adds no empty paragraph.
        if (!sentence.empty()) report.lines.push_back(sentence);
    }
}
