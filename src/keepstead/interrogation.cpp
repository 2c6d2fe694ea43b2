// The report of a finished interrogation and what the keepstead learns by
// it: the subject's identities, its intrigue and agreements, its confessions
// to the open cases, and the crimes its fellow conspirators committed
// against the keepstead.

#include "keepstead/interrogation.h"

#include <algorithm>
#include <string>

#include "core/id_vector.h"
#include "defs/entity_vocab.h"
#include "history/agreement.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/entity_intelligence.h"
#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/history_event_intrigue.h"
#include "history/identity.h"
#include "history/incident.h"
#include "history/interrogation_report.h"
#include "history/intrigue_plot.h"
#include "history/known_figure.h"
#include "history/world_history.h"
#include "keepstead/heist.h"
#include "keepstead/justice_interviews.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/artifact_record.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// The crime kinds an uncovered conspiracy may be.
enum : int16_t {
    // A conspiracy left at this kind still has its agreement revealed, but no figure is recorded
    // or accused for it.
    INTERROGATION_CRIME_NONE = -1,
    INTERROGATION_CRIME_MURDER = 4,
    INTERROGATION_CRIME_BUILDING_DESTRUCTION = 6,
    INTERROGATION_CRIME_THEFT = 8,
    INTERROGATION_CRIME_EMBEZZLEMENT = 11,
    INTERROGATION_CRIME_KIDNAPPING = 13,
    INTERROGATION_CRIME_TREASON = 16,
    INTERROGATION_CRIME_ESPIONAGE = 17,
    INTERROGATION_CRIME_BRIBERY = 18,
};
// Witness report kinds: the reporter owned up to its part, or named another.
constexpr int32_t INTERROGATION_CONFESSION = 5, INTERROGATION_ACCUSATION = 6;
// Agreement detail kinds the conspiracies are made of.
enum : int32_t {
    INTERROGATION_TERM_CORRUPTION = 5,
    INTERROGATION_TERM_ARTIFACT_THEFT = 6,
    INTERROGATION_TERM_ASSASSINATION = 8,
    INTERROGATION_TERM_ABDUCTION = 9,
    INTERROGATION_TERM_SABOTAGE = 10,
    INTERROGATION_TERM_FOILED_CONSPIRACY = 11,
    INTERROGATION_TERM_INFILTRATION = 13,
    INTERROGATION_TERM_FRAMING = 14,
    INTERROGATION_TERM_WAR_STARTING = 15,
};
// Caps the parties, not the people. One party may hold several figures, and each of them is still
// considered.
constexpr size_t INTERROGATION_MAX_PARTIES = 10;
constexpr int32_t INTERROGATION_NEW_REPORT_FLAG = 64;
// The artifact's lists of claimant figures and of claiming entities.
constexpr size_t ARTIFACT_CLAIMANT_LISTS = 2, ARTIFACT_CLAIMING_ENTITIES = 2;

// Indexed by the calendar's season, 0 to 3. The caller checks the range before it reads the table.
const char *const INTERROGATION_SEASON_WORDS[] = {"Spring", "Summer", "Autumn", "Winter"};

// Gives -1 when the unit goes by no identity; callers read that as the figure appearing under its
// own name.
int32_t interrogation_unit_identity(const unitst &unit)
{
    const identityst *identity = unit.get_current_identity();
    return identity ? identity->id : -1;
}

// The identity a figure goes by: its unit's when it has one on the map, else
// the one its reputation records.
int32_t interrogation_figure_identity(const history_figurest &figure, const unitst *unit)
{
    // A unit that is given decides alone. If it wears no identity the answer is -1, even when the
    // reputation still records one.
    if (unit) return interrogation_unit_identity(*unit);
    return figure.info && figure.info->reputation ? figure.info->reputation->current_identity_id : -1;
}

// Describes a unit as it appears now. The party is reset first, so a null unit leaves a default
// one. Either an identity or the true figure is filled in, not both: a unit under identity 7 gets
// identities {7} and no true figure set here, and one without an identity gets its own figure id
// as the true figure.
void interrogation_party_from_unit(crime_partyst &party, const unitst *unit)
{
    party = crime_partyst();
    if (!unit) return;
    party.unit_id = unit->id;
    party.figure_id = party.known_figure_id = unit->hist_figure_id;
    const int32_t identity = interrogation_unit_identity(*unit);
    if (identity != -1) party.identities.push_back(identity);
    else party.true_figure_id = unit->hist_figure_id;
}

// A confession or an accusation, dated for the deed and made now.
witness_reportst interrogation_crime_report(int32_t incident_id, int32_t crime_id, int32_t kind, int32_t deed_year,
                                   int32_t deed_tick, const unitst &reporter, int32_t accused_unit_id,
                                   const crime_partyst &accused)
{
    witness_reportst r;
    // The order is fixed: interrogation_holds_report finds the kind again at index 2 of these
    // values.
    const int32_t front[5] = {incident_id, crime_id, kind, deed_year, deed_tick};
    std::copy(front, front + 5, r.record_values);
    r.reporter_unit_id = reporter.id;
    r.reporter_figure_id = r.reporter_figure_id2 = reporter.hist_figure_id;
    // Follows the same split as interrogation_party_from_unit: the reporter is named by its
    // current identity, or by its figure if it has none.
    const int32_t identity = interrogation_unit_identity(reporter);
    if (identity != -1) r.identity_id = identity;
    else r.identity_figure_id = reporter.hist_figure_id;
    r.accused_unit_id = accused_unit_id;
    r.values[0] = accused.figure_id;
    r.values[1] = accused.known_figure_id;
    r.values[2] = accused.true_figure_id;
    // A report has room for one identity, so only the first of the accused's identities is carried
    // over, and has_extra marks that it is there.
    if (!accused.identities.empty()) {
        r.has_extra = true;
        r.extra = accused.identities[0];
    }
    r.year = year;
    r.tick = season_count;
    return r;
}

// Kind, reporter and accused unit together make a report a duplicate; dates are ignored. This
// keeps a second interrogation of the same subject from piling up the same statement on a case.
bool interrogation_holds_report(const crimest &crime, int32_t kind, int32_t reporter_unit_id, int32_t accused_unit_id)
{
    for (const witness_reportst &r : crime.reports)
        if (r.record_values[2] == kind && r.reporter_unit_id == reporter_unit_id && r.accused_unit_id == accused_unit_id)
            return true;
    return false;
}

// Turns a crime into a reported case. The first report fixes the date, so calling this again on a
// reported crime changes nothing.
void interrogation_make_case(crimest &crime)
{
    if (crime.flags & CRIME_FLAG_REPORTED) return;
    crime.flags |= CRIME_FLAG_REPORTED;
    crime.report_year = year;
    crime.report_tick = season_count;
}

// Gives null for -1 as well as for an id that is not found, so callers must test the result.
incidentst *interrogation_incident(int32_t id) { return id == -1 ? nullptr : find_in_id_vector_or_null(world.incidents, id); }

// Accepts null, for crimes without an incident. Unlike interrogation_make_case it overwrites an
// earlier date, so callers first check that the statement is new.
void interrogation_incident_reported(incidentst *incident)
{
    if (!incident) return;
    incident->discovered_year = year;
    incident->discovered_tick = season_count;
}

// The keepstead's open case the subject matches an interview entry of.
bool interrogation_wanted_for(const crimest &crime, const unitst &subject)
{
    // One matching entry is enough; a crime with an empty wanted list matches nobody.
    for (const crime_partyst &entry : crime.wanted)
        if (interview_entry_matches(entry, subject)) return true;
    return false;
}

// Working state of one interrogation, passed to the helpers. All but the agreement list are
// references to objects that must outlive it. The list gathers ids from the subject's own
// agreements and from heists before any is revealed.
struct interrogation_workst {
    unitst &interrogator;
    unitst &subject;
    const interrogation_targetsst &targets;
    interrogation_reportst &report;
    std::vector<int32_t> agreements;  // to reveal, ascending
};

// The subject owns up to the crime, when it was its deed; true when it has
// (now or before).
bool interrogation_confess(interrogation_workst &w, crimest &crime)
{
    // The deed is the subject's if the incident's participant 1 is its figure, or if the case
    // names its unit as the criminal.
    const unitst &s = w.subject;
    incidentst *incident = interrogation_incident(crime.incident_id);
    crime_partyst self;
    interrogation_party_from_unit(self, &s);
    // The test against -1 keeps a subject without a historical figure from matching a participant
    // that has none either.
    const bool own_incident = incident && incident->participants[1].figure != -1 &&
                              incident->participants[1].figure == s.hist_figure_id;
    if (!own_incident && s.id != crime.criminal.unit_id) return false;
    // A confession already on the case is not added again, but the result is still true, so the
    // caller lists the crime in the new report and follows its heist as well.
    if (!interrogation_holds_report(crime, INTERROGATION_CONFESSION, s.id, s.id)) {
        interrogation_incident_reported(incident);
        // When the incident names the subject, the report takes the incident's id and the crime id
        // stored in it. Otherwise it points at no incident and at the case itself.
        const int32_t incident_id = own_incident ? incident->id : -1;
        const int32_t crime_id = own_incident ? incident->crime_id : crime.id;
        crime.reports.push_back(
            interrogation_crime_report(incident_id, crime_id, INTERROGATION_CONFESSION, year, season_count, s, s.id, self));
    }
    return true;
}

// A confessed theft of a heist: the other crime of the heist becomes a case
// in which the subject names the incident's culprit, and the agreement the
// heist carried out is to be revealed.
void interrogation_reveal_heist(interrogation_workst &w, const crimest &crime)
{
    for (const heistst &heist : plotinfo.heists) {
        // The confessed crime may be either half of the heist, the theft or the handoff.
        if (heist.theft_crime_id != crime.id && heist.handoff_crime_id != crime.id) continue;
        // Picks the opposite half. With theft 12 and handoff 15, confessing to 15 leads to 12, and
        // confessing to 12 leads to 15.
        const int32_t other_id = heist.theft_crime_id == crime.id ? heist.handoff_crime_id : heist.theft_crime_id;
        // If both halves are the same crime there is no second case to open, and the subject is
        // not made to accuse anyone in the one it just confessed to.
        crimest *other = other_id == crime.id ? nullptr : find_in_id_vector_or_null(world.crimes, other_id);
        if (other) {
            // The other half becomes a case even when it has no incident; only the accusation
            // below needs one.
            interrogation_make_case(*other);
            if (incidentst *incident = interrogation_incident(other->incident_id)) {
                const incident_participantst &culprit = incident->participants[1];
                if (!interrogation_holds_report(*other, INTERROGATION_ACCUSATION, w.subject.id, culprit.unit_id)) {
                    interrogation_incident_reported(incident);
                    crime_partyst accused;
                    // The culprit is copied as the incident recorded it, identities included, so
                    // the accusation names whoever was seen and not necessarily the true figure.
                    accused.unit_id = culprit.unit_id;
                    accused.figure_id = culprit.figure;
                    accused.known_figure_id = culprit.known_figure;
                    accused.true_figure_id = culprit.true_figure;
                    accused.identities = culprit.identities;
                    // Accusations go to the front of the list, while confessions from
                    // interrogation_confess go to the back.
                    other->reports.insert(other->reports.begin(),
                                          interrogation_crime_report(incident->id, incident->crime_id, INTERROGATION_ACCUSATION,
                                                            other->year, other->tick, w.subject, culprit.unit_id,
                                                            accused));
                }
            }
        }
        // The way to the agreement runs from the master's figure through its intrigue record to
        // the plot with the heist's id, and then to an actor of that plot. A missing link ends the
        // search for this heist only.
        const history_figurest *master = world.history.find_figure(heist.master_figure_id);
        const intrigue_recordst *record =
            master && master->info && master->info->relationship ? master->info->relationship->intrigue.get() : nullptr;
        if (!record) continue;
        for (const auto &plot : record->plots) {
            if (plot->local_id != heist.plot_id) continue;
            for (const plot_actorst *actor : plot->plot_actors)
                if (actor->agreement_id != -1) {
                    // The id is only queued here. The caller reveals the queue after it has gone
                    // through all crimes, so agreements found by way of a heist are still
                    // included.
                    if (find_in_id_vector_or_null(world.agreements, actor->agreement_id))
                        add_unique_to_binary_vector(actor->agreement_id, w.agreements);
                    // The first actor with an agreement id settles the plot, whether or not that
                    // agreement was found.
                    break;
                }
        }
    }
}

// Whether the figure's first member link to the entity (-1: any) is not
// of strength 0.
bool interrogation_member_of(int32_t figure_id, int32_t entity_id)
{
    const history_figurest *figure = world.history.find_figure(figure_id);
    return figure && figure->get_entity_link_strength(HISTFIG_ENTITY_LINK_MEMBER, entity_id) != 0;
}

// A conspiracy's target counts as one of the keepstead's people by membership in either the
// civilization or the site government. A target of -1 is nobody.
bool interrogation_keepstead_people(const interrogation_targetsst &t, int32_t figure_id)
{
    return figure_id != -1 && (interrogation_member_of(figure_id, t.civ_id) || interrogation_member_of(figure_id, t.site_government_id));
}

bool interrogation_keepstead_entity(const interrogation_targetsst &t, int32_t entity_id)
{
    // The id is tested first because the site government's id may itself be -1; an unset term
    // value would otherwise match it.
    return entity_id != -1 && (entity_id == t.civ_id || entity_id == t.site_government_id);
}

// An artifact concerns the keepstead if the civilization or site government claims it, or if a
// figure listed with either of them is among its claimants. The entity claims are tried first,
// which avoids searching the long figure lists.
bool interrogation_artifact_touches(const interrogation_targetsst &t, int32_t artifact_id)
{
    const artifact_recordst *artifact = find_artifact_record(artifact_id);
    if (!artifact) return false;
    for (int32_t entity : artifact->id_lists[ARTIFACT_CLAIMING_ENTITIES])
        if (interrogation_keepstead_entity(t, entity)) return true;
    for (int32_t entity_id : {t.site_government_id, t.civ_id}) {
        const historical_entityst *entity = find_in_id_vector_or_null(world.entities, entity_id);
        if (!entity) continue;
        for (size_t list = 0; list < ARTIFACT_CLAIMANT_LISTS; ++list)
            for (int32_t figure : artifact->id_lists[list])
                if (std::find(entity->histfig_ids.begin(), entity->histfig_ids.end(), figure) != entity->histfig_ids.end())
                    return true;
    }
    return false;
}

// Reads a term's value by position, with -1 for a missing payload or one that is too short. A
// short payload therefore reads as unset values.
int32_t interrogation_payload_value(const agreement_detailst &term, size_t i)
{
    return term.payload && i < term.payload->values.size() ? term.payload->values[i] : -1;
}

// What a conspiracy against the keepstead amounts to.
struct interrogation_conspiracyst {
    // Stays at this value if no term of a known kind is found, which stops
    // interrogation_reveal_agreement before it reaches the figures.
    int16_t crime_kind = INTERROGATION_CRIME_NONE;
    std::vector<int32_t> party_ids;  // at most 10
    bool touches_keepstead = false;
    int32_t year = -1, tick = -1;

    // Drops unset ids and whatever comes after the tenth. Repeats are kept and use up room; they
    // disappear later, when the figures are gathered into a list without duplicates.
    void add_party(int32_t id)
    {
        if (id != -1 && party_ids.size() < INTERROGATION_MAX_PARTIES) party_ids.push_back(id);
    }
};

// Folds all terms of the agreement into one result. Parties add up and one term touching the
// keepstead is enough, but each term of a known kind replaces the crime kind. An artifact theft
// followed by a corruption therefore comes out as treason, with the parties of both.
interrogation_conspiracyst interrogation_read_conspiracy(const agreementst &agreement, const interrogation_targetsst &t)
{
    interrogation_conspiracyst c;
    for (const agreement_detailst *term : agreement.details) {
        if (!term) continue;
        const auto v = [&](size_t i) { return interrogation_payload_value(*term, i); };
        switch (term->type) {
        case INTERROGATION_TERM_CORRUPTION:
            c.crime_kind = INTERROGATION_CRIME_TREASON;
            // The order matters only at the limit of ten, where earlier parties win; the figures
            // are sorted afterwards.
            for (size_t i : {2, 1, 3}) c.add_party(v(i));
            c.touches_keepstead |= interrogation_keepstead_entity(t, v(4));
            break;
        case INTERROGATION_TERM_ARTIFACT_THEFT:
            c.crime_kind = INTERROGATION_CRIME_THEFT;
            for (size_t i : {1, 0, 2}) c.add_party(v(i));
            c.touches_keepstead |= interrogation_artifact_touches(t, v(3));
            break;
        case INTERROGATION_TERM_ASSASSINATION:
        case INTERROGATION_TERM_ABDUCTION:
            c.crime_kind = term->type == INTERROGATION_TERM_ASSASSINATION ? INTERROGATION_CRIME_MURDER
                                                                          : INTERROGATION_CRIME_KIDNAPPING;
            for (size_t i : {1, 0, 2}) c.add_party(v(i));
            c.touches_keepstead |= interrogation_keepstead_people(t, v(3));
            break;
        case INTERROGATION_TERM_SABOTAGE:
            c.crime_kind = INTERROGATION_CRIME_BUILDING_DESTRUCTION;
            for (size_t i : {1, 0, 2}) c.add_party(v(i));
            // Sabotage can touch the keepstead in three ways: through a person, an entity or the
            // site. The site is tested against -1 so that an unset value cannot match an unset
            // site.
            c.touches_keepstead |= interrogation_keepstead_people(t, v(3)) || interrogation_keepstead_entity(t, v(4)) ||
                                   (v(5) != -1 && v(5) == t.site_id);
            break;
        // This kind keeps its parties in a list and not in single values, and it leaves
        // touches_keepstead alone. On its own it makes the conspirators known but opens no case
        // against them.
        case INTERROGATION_TERM_FOILED_CONSPIRACY: {
            const int32_t code = interrogation_payload_value(*term, 0);
            // The code selects the crime: 0 gives bribery, 2 treason and 3 embezzlement. Any
            // other, such as 1 or the -1 of a missing payload, gives none and overrides the kind
            // set by an earlier term.
            c.crime_kind = code == 0   ? INTERROGATION_CRIME_BRIBERY
                           : code == 2 ? INTERROGATION_CRIME_TREASON
                           : code == 3 ? INTERROGATION_CRIME_EMBEZZLEMENT
                                       : INTERROGATION_CRIME_NONE;
            if (term->payload && !term->payload->lists.empty())
                for (int32_t id : term->payload->lists[0]) c.add_party(id);
            break;
        }
        case INTERROGATION_TERM_INFILTRATION:
            c.crime_kind = INTERROGATION_CRIME_ESPIONAGE;
            for (size_t i : {1, 0}) c.add_party(v(i));
            c.touches_keepstead |= interrogation_keepstead_entity(t, v(2));
            break;
        case INTERROGATION_TERM_FRAMING:
            c.crime_kind = INTERROGATION_CRIME_ESPIONAGE;
            c.add_party(v(1));
            // Both roles may be held by one party; with 3 in both places, party 3 is added once.
            if (v(0) != v(1)) c.add_party(v(0));
            c.touches_keepstead |= interrogation_keepstead_people(t, v(2));
            break;
        case INTERROGATION_TERM_WAR_STARTING:
            c.crime_kind = INTERROGATION_CRIME_TREASON;
            for (size_t i : {1, 0}) c.add_party(v(i));
            c.touches_keepstead |= interrogation_keepstead_entity(t, v(2)) || interrogation_keepstead_entity(t, v(3));
            break;
        default:
            break;
        }
        // Reached after each non-null term, even one of an unhandled kind, so the conspiracy is
        // dated by the last of them.
        c.year = term->start_year;
        c.tick = term->start_tick;
    }
    return c;
}

// Who the keepstead takes a conspirator to be: its unit as it is seen now,
// else the interrogator's own view of it.
crime_partyst interrogation_perceive(const history_figurest &figure, const unitst *unit, history_figurest *interrogator)
{
    // Three outcomes: a unit on hand is described by its present appearance; with no unit and no
    // interrogator figure the conspirator is taken at its true name; otherwise the interrogator's
    // view decides.
    crime_partyst party;
    if (unit) {
        interrogation_party_from_unit(party, unit);
        return party;
    }
    party.figure_id = party.known_figure_id = figure.global_id;
    if (!interrogator) {
        party.true_figure_id = figure.global_id;
        return party;
    }
    const relationship_hf_visualst *view =
        get_visual_relationship(*interrogator, figure.global_id, false);
    // Without a usable view holding at least one known identity, the figure counts as known by its
    // true name. Otherwise all identities in the view are taken and the true figure is not filled
    // in.
    if (!view || (view->flags & 1) || view->known_identity_id.empty()) party.true_figure_id = figure.global_id;
    else party.identities = view->known_identity_id;
    return party;
}

// Each conspirator gets a case of its own, so both the agreement and the criminal must match.
// Finding an existing one prevents a second case for the same deed.
crimest *interrogation_crime_of_agreement(int32_t agreement_id, int32_t figure_id)
{
    for (crimest *crime : world.crimes)
        if (crime && crime->agreement_id == agreement_id && crime->criminal.figure_id == figure_id) return crime;
    return nullptr;
}

// Makes the agreement known, then the living figures behind it, then opens or extends a case for
// each if the keepstead was a target. The caller must have skipped agreements already known, and
// targets.intelligence must not be null.
void interrogation_reveal_agreement(interrogation_workst &w, agreementst &agreement)
{
    entity_intelligencest &known = *w.targets.intelligence;
    const history_eventst *formed = nullptr;
    for (const history_eventst *event : world.history.events)
        if (event && event->get_type() == HISTORY_EVENT_AGREEMENT_FORMED &&
            static_cast<const history_event_agreement_formedst *>(event)->agreement_id == agreement.id) {
            formed = event;
            break;
        }
    // Without the event of its forming the agreement is not marked as known either, so a later
    // interrogation will try it again.
    if (!formed) return;
    // A result of -1 means the event was already known; the report lists only what is new.
    if (add_unique_to_binary_vector(formed->id, known.known_event_ids) != -1)
        add_unique_to_binary_vector(formed->id, w.report.revealed_event_ids);
    add_unique_to_binary_vector(agreement.id, known.known_agreement_ids);
    add_unique_to_binary_vector(agreement.id, w.report.revealed_agreement_ids);

    const interrogation_conspiracyst c = interrogation_read_conspiracy(agreement, w.targets);
    // Kept ascending and without repeats, so a figure that belongs to two parties of the
    // conspiracy is handled once.
    std::vector<int32_t> figures;
    for (int32_t party_id : c.party_ids) {
        const agreement_partyst *party = nullptr;
        for (const agreement_partyst *p : agreement.parties)
            if (p && p->id == party_id) party = p;
        if (!party) continue;
        for (int32_t id : party->figure_ids) {
            const history_figurest *figure = world.history.find_figure(id);
            // A died_year of -1 means the figure is alive. Dead conspirators are neither recorded
            // nor accused.
            if (figure && figure->died_year == -1) add_unique_to_binary_vector(id, figures);
        }
    }
    if (c.crime_kind == INTERROGATION_CRIME_NONE) return;

    history_figurest *interrogator = world.history.find_figure(w.interrogator.hist_figure_id);
    for (int32_t id : figures) {
        // Interrogators do not build a case against themselves. The subject is not skipped,
        // because its own part becomes a confession below.
        if (id == w.interrogator.hist_figure_id) continue;
        history_figurest *figure = world.history.find_figure(id);
        if (!figure) continue;
        unitst *unit = get_unit_by_figure_id(world.units_all, id);
        bool created = false;
        known_figurest &record = known.get_or_add_figure(id, &created);
        // A member of the site government who is new to the records is entered as it goes by now,
        // whatever the interrogator's view. The id is tested too, since -1 would ask for
        // membership in any entity.
        if (created && interrogation_member_of(id, w.targets.site_government_id) && w.targets.site_government_id != -1) {
            const int32_t identity = interrogation_figure_identity(*figure, unit);
            if (identity != -1) add_unique_to_binary_vector(identity, record.identity_ids);
            else record.knowledge |= KNOWN_FIGURE_TRUE_NAME;
        }
        const crime_partyst seen = interrogation_perceive(*figure, unit, interrogator);
        if (unit) {
            const int32_t identity = interrogation_figure_identity(*figure, unit);
            if (identity != -1) add_unique_to_binary_vector(identity, record.identity_ids);
        }
        // The true name counts as known only if the conspirator was perceived under it; one seen
        // under an identity adds just that identity.
        if (seen.true_figure_id == id) record.knowledge |= KNOWN_FIGURE_TRUE_NAME;
        for (int32_t identity : seen.identities) add_unique_to_binary_vector(identity, record.identity_ids);

        // Conspirators against others are still remembered in the intelligence above; only cases
        // and reports need the keepstead as a target.
        if (!c.touches_keepstead) continue;
        crimest *crime = interrogation_crime_of_agreement(agreement.id, id);
        if (!crime) {
            crime = crimest_create();
            crime->kind = c.crime_kind;
            crime->agreement_id = agreement.id;
            crime->item_id = -1;
            set_crime_sentence(*crime, c.crime_kind, w.targets.site_government);
            // The case names the criminal as perceived, so a disguised conspirator is listed under
            // its identity. The unit id is then set separately, to -1 if the figure has no unit.
            crime->criminal = seen;
            crime->criminal.unit_id = unit ? unit->id : -1;
            crime->accused_unit_id = -1;
            crime->victim_unit_id = -1;
            crime->incident_id = -1;
            crime->flags |= CRIME_FLAG_TO_INVESTIGATE;
            crime->year = c.year;
            crime->tick = c.tick;
            crime->site_id = w.targets.site_id;
            crime->group_id = w.targets.site_government_id;
        }
        // Also needed for a crime found above, which may exist without having been reported yet.
        interrogation_make_case(*crime);
        // The same statement is a confession when the conspirator is the subject itself, and an
        // accusation for anyone else.
        const int32_t kind = id == w.subject.hist_figure_id ? INTERROGATION_CONFESSION : INTERROGATION_ACCUSATION;
        const int32_t accused_unit = unit ? unit->id : -1;
        if (!interrogation_holds_report(*crime, kind, w.subject.id, accused_unit)) {
            crime_partyst accused = crime->criminal;
            // An older case may hold another unit id for its criminal, so the report's copy takes
            // the present one and the case is left unchanged.
            accused.unit_id = accused_unit;
            crime->reports.insert(crime->reports.begin(), interrogation_crime_report(-1, crime->id, kind, c.year, c.tick,
                                                                            w.subject, accused_unit, accused));
        }
    }
}

}  // namespace

// Picks a punishment by the site government's attitude to the crime. The kind selects one of its
// ethics, 14 if no case fits, and the response to that ethic selects the sentence. For example,
// kind 4 reads ethic 0; a capital response there gives 50 hammerstrikes, 8 of prison time and no
// beating.
void set_crime_sentence(crimest &crime, int32_t kind, const historical_entityst *site_government)
{
    // hammerstrikes, prison time, beating bit
    const int32_t none[3] = {0, 0, 0}, beating[3] = {0, 0, 1}, serious[3] = {0, 1, 1}, capital[3] = {50, 8, 0};
    // Stands only when there is no site government to ask.
    const int32_t *chosen = beating;
    if (site_government) {
        int32_t ethic = 14;
        switch (kind) {
        case 4: case 12: ethic = 0; break;
        case 5: case 10: ethic = 15; break;
        case 6: case 7: ethic = 12; break;
        case 13: case 14: ethic = 16; break;
        case 16: case 17: ethic = 9; break;
        default: break;
        }
        const int16_t response = site_government->ethics[ethic];
        // Only the serious and capital responses carry a penalty; any other sets all three values
        // to zero.
        chosen = response == ETHIC_RESPONSE_PUNISH_SERIOUS   ? serious
                 : response == ETHIC_RESPONSE_PUNISH_CAPITAL ? capital
                                                             : none;
    }
    std::copy(chosen, chosen + 3, crime.punishment);
}

// Creates the report, files it in targets.reports and fills it in. The list keeps the pointer, so
// the returned reference is for use and must not be deleted. targets.reports must not be null.
interrogation_reportst &make_interrogation_report(unitst &interrogator, unitst &subject,
                                                  const interrogation_targetsst &targets)
{
    auto *report = new interrogation_reportst();
    std::string name;
    subject.get_name_with_training(name, false);
    report->title = "Interrogation Report: " + name + ", ";
    // A season outside 0 to 3 leaves its word out of the title. In range, season 0 of year 105
    // ends the title with "Spring 105".
    if (season >= 0 && season < 4) report->title += INTERROGATION_SEASON_WORDS[season];
    report->title += " " + std::to_string(year);
    report->interrogator_hfid = interrogator.hist_figure_id;
    report->subject_hfid = subject.hist_figure_id;
    interrogator.get_name_with_training(report->interrogator_name, false);
    report->year = year;
    report->year_tick = season_count;
    history_figurest *fs = world.history.find_figure(subject.hist_figure_id);
    report->subject_identity_id = fs ? interrogation_figure_identity(*fs, &subject) : -1;
    targets.reports->push_back(report);
    // The flags are optional; a null pointer files the report without raising the notice.
    if (targets.new_report_flags) *targets.new_report_flags |= INTERROGATION_NEW_REPORT_FLAG;

    // The roll has to come first, because learn_from_interrogation reads from its result flags
    // whether the subject talked.
    roll_interrogation(interrogator, subject, report->roll);
    learn_from_interrogation(interrogator, subject, targets, *report);
    return *report;
}

// Applies a finished roll. It gathers what the subject gives away about itself, goes through the
// cases it is wanted for, and reveals the agreements queued on the way. The report's roll and
// subject_identity_id must already be set.
void learn_from_interrogation(unitst &interrogator, unitst &subject, const interrogation_targetsst &targets,
                              interrogation_reportst &report_record)
{
    entity_intelligencest &known = *targets.intelligence;
    interrogation_reportst *report = &report_record;
    history_figurest *fs = world.history.find_figure(subject.hist_figure_id);
    const bool talked = (report->roll.result_flags & INTERROGATION_TALKED) != 0;
    interrogation_workst w{interrogator, subject, targets, *report, {}};

    // A subject without a historical figure has no aliases, agreements or intrigue events to give
    // away, but it can still confess to cases below.
    if (talked && fs) {
        known_figurest &record = known.get_or_add_figure(fs->global_id);
        if (!(record.knowledge & KNOWN_FIGURE_TRUE_NAME)) {
            record.knowledge |= KNOWN_FIGURE_TRUE_NAME;
            // Flagged only when the true name is new to the keepstead and the subject was going by
            // an identity at the time.
            if (report->subject_identity_id != -1) report->flags |= INTERROGATION_IDENTITY_EXPOSED;
        }
        if (fs->info && fs->info->reputation)
            for (int32_t identity : fs->info->reputation->used_identity_id)
                if (add_unique_to_binary_vector(identity, record.identity_ids) != -1)
                    report->alias_identity_ids.push_back(identity);
        // Queues each agreement with the subject in one of its parties, known ones included; those
        // are filtered out just before revealing.
        for (const agreementst *agreement : world.agreements) {
            if (!agreement) continue;
            for (const agreement_partyst *party : agreement->parties)
                if (party && std::find(party->figure_ids.begin(), party->figure_ids.end(), fs->global_id) !=
                                 party->figure_ids.end()) {
                    add_unique_to_binary_vector(agreement->id, w.agreements);
                    break;
                }
        }
        for (const history_eventst *event : world.history.events) {
            if (!event) continue;
            const int32_t type = event->get_type();
            // Of the subject's past, only these two kinds of intrigue event are given away here.
            // Agreement events are handled by interrogation_reveal_agreement.
            if (type != HISTORY_EVENT_HFS_FORMED_INTRIGUE_RELATIONSHIP && type != HISTORY_EVENT_FAILED_INTRIGUE_CORRUPTION)
                continue;
            if (!event->involves_figure(fs->global_id)) continue;
            if (add_unique_to_binary_vector(event->id, known.known_event_ids) != -1)
                add_unique_to_binary_vector(event->id, report->revealed_event_ids);
        }
    }

    const historical_entityst *government = keepstead_government();
    for (crimest *crime : world.crimes) {
        if (!crime || !is_keepstead_case(*crime, government) || !interrogation_wanted_for(*crime, subject)) continue;
        // A subject that did not talk confesses to nothing, so its cases stay as they are.
        if (!talked || !interrogation_confess(w, *crime)) continue;
        add_unique_to_binary_vector(crime->id, report->confessed_crime_ids);
        // Only a theft is looked up among the heists, so a confession to a crime of another kind
        // leads no further.
        if (crime->kind == INTERROGATION_CRIME_THEFT) interrogation_reveal_heist(w, *crime);
    }
    // Everyone matched was questioned, whether or not the subject talked.
    note_subject_questioned(subject);

    // Loops over a copy because w, which holds the list, is handed on as changeable. Ids come in
    // ascending order.
    for (int32_t agreement_id : std::vector<int32_t>(w.agreements)) {
        if (binary_vector_find(known.known_agreement_ids, agreement_id).found) continue;
        if (agreementst *agreement = find_in_id_vector_or_null(world.agreements, agreement_id))
            interrogation_reveal_agreement(w, *agreement);
    }

    // Comes last because the lines are written from the report, whose lists of aliases, crimes,
    // events and agreements are complete only now.
    write_interrogation_report_lines(*report, &known);
}

// The site government holds the intelligence if there is one, else the keepstead's own group. The
// result can be null, so callers must check it.
historical_entityst *keepstead_intelligence_holder()
{
    if (plotinfo.site_government) return plotinfo.site_government;
    return find_in_id_vector_or_null(world.entities, plotinfo.group_id);
}

interrogation_reportst *make_keepstead_interrogation_report(unitst &interrogator, unitst &subject)
{
    historical_entityst *holder = keepstead_intelligence_holder();
    // With nobody to hold the intelligence no interrogation takes place: nothing is rolled or
    // filed, and the caller gets null.
    if (!holder) return nullptr;
    // Created on first use and kept by the holder, so later interrogations add to the same
    // knowledge. It must exist before the targets are filled, as the code that learns uses it
    // without a check.
    if (!holder->intelligence) holder->intelligence = new entity_intelligencest();
    interrogation_targetsst targets;
    targets.intelligence = holder->intelligence;
    targets.reports = &world.reports.interrogation_reports;
    targets.new_report_flags = &world.reports.new_report_flags;
    targets.civ_id = plotinfo.civ_id;
    // Stays -1 when the group stands in as holder; the set_crime_sentence fallback then applies,
    // since the government pointer is null too.
    targets.site_government_id = plotinfo.site_government ? plotinfo.site_government->id : -1;
    targets.site_id = plotinfo.site_id;
    targets.site_government = plotinfo.site_government;
    return &make_interrogation_report(interrogator, subject, targets);
}
