#pragma once
// What comes of the keepstead's interrogations: the contest of wits between
// an interrogator and its subject, and the report that follows it, in which a
// subject that talks gives away its identities, the intrigue it took part in
// and the agreements that bound it, confesses to its open cases and names its
// fellow conspirators, whose deeds against the keepstead become cases of
// their own.

#include <cstdint>
#include <vector>

struct crimest;
struct entity_intelligencest;
struct historical_entityst;
struct interrogation_reportst;
struct interrogation_rollst;
struct unitst;

// The skill kinds of the contest (unitst::compute_skill_roll).
enum : int16_t {
    INTERROGATION_ROLL_PERSUASION = 46,
    INTERROGATION_ROLL_INTIMIDATION = 47,
    INTERROGATION_ROLL_JUDGING_INTENT = 48,
    INTERROGATION_ROLL_FLATTERY = 49,
    INTERROGATION_ROLL_CONVERSATION = 50,
    INTERROGATION_ROLL_COMEDY = 51,
    INTERROGATION_ROLL_CONSOLE = 52,
    INTERROGATION_ROLL_PACIFY = 53,
    INTERROGATION_ROLL_LYING = 54,
    INTERROGATION_ROLL_INTRIGUE = 55,
};

// The interrogator picks the approach it believes best of its social skills
// and its reading of the subject, then the true worth of that approach and
// both units' insight decide whether the subject talks; the two change
// their feelings for each other by it. Without both figures and their
// nemesis records, or without the subject's soul, the roll keeps its
// defaults: no approach, not talked.
void roll_interrogation(unitst &interrogator, unitst &subject, interrogation_rollst &roll);

// Where a report is kept and what it adds to.
struct interrogation_targetsst {
    entity_intelligencest *intelligence = nullptr;  // never null
    std::vector<interrogation_reportst *> *reports = nullptr;  // never null; takes the report
    int32_t *new_report_flags = nullptr;  // raised by 64; may be null
    // The keepstead's civilisation and site government ids (-1 none).
    int32_t civ_id = -1;
    int32_t site_government_id = -1;
    int32_t site_id = -1;
    const historical_entityst *site_government = nullptr;  // its law sets new crimes' sentences
};

// One finished interrogation: the report is made and joins the list, the
// contest is rolled, and what the subject gave away is learned and written
// up. Returns the report (owned by the list).
interrogation_reportst &make_interrogation_report(unitst &interrogator, unitst &subject,
                                                  const interrogation_targetsst &targets);
// What a rolled report teaches the keepstead: when the subject talked, its
// true identity, aliases, intrigue events and agreements; its confessions to
// the open cases it is wanted for (every matching interview entry moves to
// the questioned list, talked or not); the conspiracies revealed and the
// crimes they were against the keepstead; then the report's text.
void learn_from_interrogation(unitst &interrogator, unitst &subject, const interrogation_targetsst &targets,
                              interrogation_reportst &report);

// The entity whose justice learns from the keepstead's interrogations: its
// site government, else its own group; null for neither.
historical_entityst *keepstead_intelligence_holder();
// The interrogation job's report: kept with the keepstead's reports, learned
// by the holder above (its record made on first need). Null without one.
interrogation_reportst *make_keepstead_interrogation_report(unitst &interrogator, unitst &subject);

// The sentence the site government's law gives the crime kind: prison and a
// beating for a serious punishment, hammerstrikes and prison for a capital
// one, nothing for any other response; a beating alone without a government.
void set_crime_sentence(crimest &crime, int32_t kind, const historical_entityst *site_government);
