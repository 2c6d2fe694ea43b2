#pragma once
// Who the keepstead's justice means to question about its crimes: the
// interview list the justice tab ticks and unticks, the law officers'
// interrogation orders that the civilisation events give every 100 ticks,
// and the moving of a questioned person from a crime's wanted list to its
// questioned list.

#include <cstdint>

struct crime_partyst;
struct historical_entityst;
struct crimest;
struct unitst;

// The job a law officer is given to question a person.
inline constexpr int16_t JOB_INTERROGATE_SUBJECT = 240;

// The keepstead's government: its site government, else its civilisation.
const historical_entityst *keepstead_government();
// Whether the crime is one of the keepstead's cases: reported at its site
// to its government (none without a government).
bool is_keepstead_case(const crimest &crime, const historical_entityst *government);

// Whether a person of an interview list is the unit: the identity the unit
// goes by is among the entry's, its figure is the one the entry knows, or,
// going by no identity, its figure is the entry's own (a -1 never matches).
bool interview_entry_matches(const crime_partyst &entry, const unitst &unit);

// The justice tab's tick on a suspect: ticked, the unit joins the crime's
// wanted list (twice when ticked twice); unticked, every entry that is the
// unit leaves it, and with the first one every interrogation job waiting
// to question the unit goes, whichever crime it was made for. A unit
// without a figure cannot be listed.
void set_interview_scheduled(crimest &crime, const unitst &unit, bool ticked);

// The law officers' orders: for each case of the keepstead with persons to
// question, one free law officer, drawn among them, is sent to question the
// first of them it can reach who is on the map and not already waited for.
void run_keepstead_sentencing();

// After a subject was questioned: every entry of the keepstead's cases
// that is the subject moves from the wanted to the questioned list, so that
// nobody is sent to question it again for the same crime.
void note_subject_questioned(const unitst &subject);
