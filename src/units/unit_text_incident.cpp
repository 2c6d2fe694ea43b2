/*
 * Builds one spoken sentence about a recorded incident, from the viewpoint of the unit telling it.
 * append_incident_statement resolves speaker and listener to historical figures, gathers them in a
 * tellingst and picks a sentence builder by incident type. The builders name people through that
 * tellingst, which is how the listener becomes "you", and look up crimes, works, events and
 * buildings in the global world. Text is appended to the caller's string, and an incident type
 * without a builder leaves it untouched.
 */
#include "units/unit_text_incident.h"

#include "core/id_vector.h"
#include "core/text_helpers.h"
#include "defs/converters/sphere_converters.h"
#include "history/art_forms.h"
#include "history/creature_words.h"
#include "history/crime.h"
#include "history/figure_relationship_view.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/incident.h"
#include "history/link_phrases.h"
#include "history/person_reference.h"
#include "history/abstract_building.h"
#include "history/world_site.h"
#include "objects/general_ref.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Returns only the predicate; death_sentence supplies the subject before it and the full stop
// after it. Codes without a case of their own, such as 9 or 23, read "died". Codes 5 and 53 share
// "drowned" here, but death_sentence extends 53 with a reflexive pronoun, so the two must stay
// distinct codes.
const char *death_phrase(int16_t cause) {
    switch (cause) {
        case 0: return "fell to the passing years";
        case 1: return "starved to death";
        case 2: return "died of thirst";
        case 3: return "was shot and killed";
        case 4: return "bled to death";
        case 5:
        case 53: return "drowned";
        case 6: return "suffocated";
        case 7: return "was slain";
        case 8: return "was scuttled";
        case 10:
        case 11:
        case 28:
        case 29: return "died in magma";
        case 12: return "burned in dragonfire";
        case 13: return "burned to death";
        case 14: return "was scalded to death";
        case 15: return "was crushed";
        case 16: return "was crushed by a bridge";
        case 17: return "was crushed by a rock";
        case 18: return "fell into a chasm";
        case 19: return "died in a cage";
        case 20: return "was murdered";
        case 21: return "died in a trap";
        case 22: return "vanished";
        case 25: return "died in the heat";
        case 26: return "died in the cold";
        case 27: return "was killed by spikes";
        case 30: return "froze to death";
        case 31: return "was beheaded";
        case 32: return "was crucified";
        case 33: return "was buried alive";
        case 34: return "was executed by drowning";
        case 35: return "was burned alive";
        case 36: return "was fed to beasts";
        case 37: return "was hacked to pieces";
        case 38: return "was left out to suffocate";
        case 43: return "died of an illness";
        case 44: return "was put to rest";
        case 45: return "was scared to death";
        case 46: return "died in the dark";
        case 47: return "collapsed";
        case 48: return "was drained of blood";
        case 49: return "was slaughtered";
        case 52: return "leapt from a great height";
        case 54: return "was executed";
        default: return "died";
    }
}

// Indexed directly by crime kind, so the order is fixed and the length must agree with the bound
// of 19 tested in crime_sentence. Each entry carries its own article where it needs one, because
// it follows the verb with nothing in between.
constexpr const char *CRIME_PHRASES[19] = {
    "a production order violation", "a export prohibition violation", "a job order violation",
    "a conspiracy to slow labor",   "a murder",                       "disorderly conduct",
    "building destruction",         "vandalism",                      "a theft",
    "a robbery",                    "blood-drinking",                 "embezzlement",
    "a murder",                     "a kidnapping",                   "a kidnapping",
    "a theft",                      "treason",                        "espionage",
    "bribery",
};

// The speaker's side of the telling: its figure, how it sees the listener,
// and the context every participant is named in.
struct tellingst {
    // Stays -1 when the speaking unit has no figure that can be found; the telling then never uses
    // the first person for a participant.
    int32_t speaker_figure = -1;
    relationship_viewst view;
    // True only when both speaker and listener resolved to figures and the view was filled. While
    // it is false, is_listener answers no for everyone, so a listener who took part is named like
    // any third person.
    bool has_view = false;
    history_text_contextst context;

    bool is_speaker(const figure_identity_refst &person) const {
        return speaker_figure != -1 && person.figure == speaker_figure;
    }
    bool is_listener(const figure_identity_refst &person) const { return has_view && view.refers_to(person); }

    // Hands the participant's several ids to the shared naming code. The fields do not pair up by
    // name: figure goes in as the actual id, while true_figure goes in as the seen id.
    void named(std::string &out, const figure_identity_refst &person, int16_t grammar_case) const {
        person_referencest reference;
        reference.actual_figure_id = person.figure;
        reference.seen_figure_id = person.true_figure;
        reference.known_figure_id = person.known_figure;
        reference.identity_ids = person.identities;
        append_person_phrase(out, reference, context, grammar_case, true);
    }
    // Starts a sentence with a person. The name is built in a string of its own so that
    // capitalising affects its first word and not whatever text the caller already has in out.
    void opening(std::string &out, const figure_identity_refst &person) const {
        if (is_listener(person)) {
            out += "You";
            return;
        }
        std::string text;
        named(text, person, FIGURE_CASE_SUBJECT);
        capitalize_string_first_word(text);
        out += text;
    }
    void object(std::string &out, const figure_identity_refst &person) const {
        if (is_listener(person)) out += "you";
        else named(out, person, FIGURE_CASE_OBJECT);
    }
    void witness(std::string &out, const figure_identity_refst &person) const {
        if (is_listener(person)) out += "you";
        else named(out, person, FIGURE_CASE_SUBJECT);
    }
};

// Names a single location, the first one set in the order site, region, underground region. A
// structure is said only together with its site: with both set the text is " in", the structure, "
// in", the site, while a structure without a site is passed over. With everything at -1 nothing is
// added, so the caller can close the sentence directly.
void place_phrase(std::string &out, const incident_artifact_blockst &block) {
    const int32_t site = block.place[0], structure = block.place[1], region = block.place[2],
                  underground = block.place[3];
    if (site != -1) {
        out += " in ";
        if (structure != -1) {
            append_structure_name(out, site, structure, true, 0);
            out += " in ";
        }
        append_site_name(out, site, 0);
    } else if (region != -1) {
        out += " in ";
        append_region_name(out, region, 0);
    } else if (underground != -1) {
        out += " in ";
        append_underground_region_name(out, underground, 0);
    }
}

void death_sentence(const tellingst &t, const incidentst &incident, const incident_statement_optionst *statement,
                    std::string &out) {
    const incident_participantst &victim = incident.participants[0];
    const bool own = t.is_speaker(victim);
    // The discovery form is decided before the ordinary one, because it replaces the cause of
    // death altogether. The statement may be null, in which case the death is simply reported.
    if (statement && statement->circumstance == 1) {
        if (own) {
            out += "I found myself dead.";
            return;
        }
        out += "I found ";
        t.witness(out, victim);
        out += " dead.";
        return;
    }
    if (own) {
        out += "I died.";
        return;
    }
    t.opening(out, victim);
    out += " ";
    out += death_phrase(incident.death_cause);
    // Cause 53 is the self-inflicted variant of "drowned", so the pronoun matching the victim's
    // gender follows the verb. If the victim's figure cannot be found, the sentence ends after
    // "drowned".
    if (incident.death_cause == 53) {
        if (const history_figurest *figure = world.history.find_figure(victim.figure)) {
            std::string pronoun;
            get_reflexive_pronoun(figure->gender, pronoun);
            out += " " + pronoun;
        }
    }
    out += ".";
}

void crime_sentence(const tellingst &t, const incidentst &incident, std::string &out) {
    t.opening(out, incident.participants[1]);
    if (const crimest *crime = find_in_id_vector_bisect(world.crimes, incident.crime_id)) {
        const int16_t kind = crime->kind;
        if (kind >= 0 && kind < 19) {
            // Kinds 12, 14 and 15 share their nouns with the completed crimes 4, 13 and 8, and
            // only the verb tells them apart: kind 4 gives " perpetrated a murder", kind 12 gives
            // " attempted a murder".
            out += (kind == 12 || kind == 14 || kind == 15) ? " attempted " : " perpetrated ";
            out += CRIME_PHRASES[kind];
        }
    }
    out += ".";
}

void reunion_sentence(const tellingst &t, const incidentst &incident, std::string &out) {
    const incident_participantst &victim = incident.participants[0], &actor = incident.participants[1],
                                 &benefactor = incident.participants[2];
    // A reunion is mutual, so the speaker may be either side and the sentence still starts with
    // "I"; the participant named afterwards is the other one. When the speaker is the actor that
    // is the victim, otherwise the actor.
    if (t.is_speaker(actor) || t.is_speaker(victim)) {
        out += "I was reunited with ";
        t.object(out, t.is_speaker(actor) ? victim : actor);
    } else {
        // Handled apart from opening because the verb has to agree: "You were" against a name
        // followed by "was". A listener on the other side needs no such case, since object turns
        // that participant into "you".
        if (t.is_listener(actor)) {
            out += "You were";
        } else {
            t.opening(out, actor);
            out += " was";
        }
        out += " reunited with ";
        t.object(out, victim);
    }
    // The third participant is optional; -1 means nobody brought the reunion about, and the clause
    // of thanks is dropped.
    if (benefactor.figure != -1) {
        if (t.is_listener(benefactor)) {
            out += " due to your efforts";
        } else {
            out += " and it is all thanks to ";
            t.object(out, benefactor);
        }
    }
    out += ".";
}

void possession_sentence(const tellingst &t, const incidentst &incident, std::string &out) {
    const incident_artifact_blockst *block = incident.artifact_block;
    if (!block) return;
    // The block's kind is read differently per incident type: 0 to 5 for a moved artifact, 0 or 1
    // in the other branch. Values outside those ranges return before anything is appended, so no
    // lone place or full stop is left behind.
    const int32_t action = block->kind;
    if (incident.type == INCIDENT_TYPE_ARTIFACT_MOVED) {
        static constexpr const char *VERBS[5] = {"had", "placed", "obtained", "gave", "would not give"};
        // Destruction has no acting person in the sentence, so the artifact itself is the subject
        // and the verb table is bypassed.
        if (action == 5) {
            append_artifact_name(out, incident.detail_key, 0);
            out += " was destroyed";
        } else if (action >= 0 && action < 5) {
            t.opening(out, block->first);
            out += " ";
            out += VERBS[action];
            out += " ";
            append_artifact_name(out, incident.detail_key, 0);
            // Verbs 3 ("gave") and 4 ("would not give") need a recipient, taken from the block's
            // second person; verbs 0 to 2 end with the artifact. Reordering VERBS means changing
            // this threshold too.
            if (action >= 3) {
                out += " to ";
                t.object(out, block->second);
            }
        } else {
            return;
        }
    } else {
        if (action != 0 && action != 1) return;
        t.opening(out, block->first);
        out += action == 0 ? " placed " : " gave ";
        // In this branch detail_key is the id of a written work, not of an artifact as above. A
        // work that cannot be found is still mentioned, as "an untitled work".
        const written_contentst *work = find_in_id_vector_bisect(world.written_contents, incident.detail_key);
        out += work ? work->title : std::string("an untitled work");
        if (action == 1) {
            out += " to ";
            t.object(out, block->second);
        }
    }
    place_phrase(out, *block);
    out += ".";
}

void naming_sentence(const tellingst &t, const incidentst &incident, std::string &out) {
    // One builder serves two incident types, and this flag is the whole difference between them:
    // an encounter tells of a refusal, a gathering of a name being given.
    const bool refused = incident.type == INCIDENT_TYPE_ENCOUNTER;
    // The person comes from parties, not from the participants the other builders use. An empty
    // list and a null first entry both end up as "Somebody".
    const figure_identity_refst *person = incident.parties.empty() ? nullptr : incident.parties[0];
    if (!person) {
        out += refused ? "Somebody refused to name themself" : "Somebody named themself";
    } else if (t.is_listener(*person)) {
        out += refused ? "You refused to name yourself" : "You named yourself";
    } else {
        t.opening(out, *person);
        out += refused ? " refused to give a name" : " self-identified";
    }
    out += " to ";
    append_entity_name(out, incident.entity, 0);
    out += ".";
}

// A form's or work's name in capitalised words; empty when it has none.
std::string translated_words(const namest &name)
{
    std::string out;
    name.get_translated_name(out, true, false);
    return out;
}

template <class T>
const T *record_by_id(const std::vector<T *> &list, int32_t id)
{
    // An id of -1 means "no reference" and is answered without searching, so callers can pass
    // optional ids straight through.
    return id == -1 ? nullptr : find_in_id_vector_or_null(list, id);
}

// What was performed, and the musical form whose parts tell the verb.
void performance_work(const tellingst &t, const incident_performancest &p, std::string &work,
                      const musical_formst *&music)
{
    // Cleared first because several kinds return without setting it; the caller reads null as "no
    // musical form known" and keeps the neutral verb "performed".
    music = nullptr;
    // For kinds 1 to 3 the topic is a form's id, and -1 there means that a particular written work
    // was performed instead. For the other kinds the same field holds an event, a figure, a sphere
    // or a value, as each case below shows.
    const written_contentst *written = p.topic == -1 ? record_by_id(world.written_contents, p.written_content) : nullptr;
    switch (p.performance_kind) {
        case 0: {
            if (const history_eventst *event = world.history.find_event(p.topic)) {
                history_text_contextst context;
                init_history_text_context(context);
                // Tells the event with the speaker as the familiar figure. If the event is missing
                // or yields no phrase, the work falls back to "history".
                context.familiar_histfig_id = t.speaker_figure;
                event->get_noun_phrase(work, context, true, false);
            }
            if (work.empty()) work = "history";
            return;
        }
        case 1:
            if (p.topic == -1) {
                if (written) work = written->title;
            } else if (const poetic_formst *form = record_by_id(world.poetic_forms, p.topic)) {
                work = translated_words(form->name);
            }
            if (work.empty()) work = "a poem";
            return;
        case 2:
            if (p.topic == -1) {
                if (written) {
                    work = written->title;
                    // form_id refers to a musical form only when the work is a musical
                    // composition. For any other type the title is still used, but music stays
                    // null.
                    if (written->type == WRITTEN_CONTENT_MUSICAL_COMPOSITION)
                        music = record_by_id(world.musical_forms, written->form_id);
                }
            } else if ((music = record_by_id(world.musical_forms, p.topic))) {
                work = translated_words(music->name);
            }
            if (work.empty()) work = "music";
            return;
        case 3: {
            const dance_formst *dance = nullptr;
            if (p.topic == -1) {
                if (written) {
                    work = written->title;
                    if (written->type == WRITTEN_CONTENT_CHOREOGRAPHY) dance = record_by_id(world.dance_forms, written->form_id);
                }
            } else if ((dance = record_by_id(world.dance_forms, p.topic))) {
                work = translated_words(dance->name);
            }
            if (work.empty()) work = "dance";
            // A dance has no voices itself, so the verb comes from its music: the musical form it
            // names directly, or else the form of the composition it is set to. If neither
            // resolves, music stays null.
            if (dance) {
                if (dance->musical_form_id != -1) {
                    music = record_by_id(world.musical_forms, dance->musical_form_id);
                } else if (const written_contentst *score = record_by_id(world.written_contents, dance->musical_composition_id);
                           score && score->type == WRITTEN_CONTENT_MUSICAL_COMPOSITION) {
                    music = record_by_id(world.musical_forms, score->form_id);
                }
            }
            return;
        }
        case 4: {
            history_text_contextst fresh;
            init_history_text_context(fresh);
            work = "on ";
            append_figure_name(work, p.topic, fresh, FIGURE_CASE_SUBJECT, FIGURE_FORM_NO_RACE);
            return;
        }
        case 5: {
            std::string sphere;
            // Only the low 16 bits of the topic are used as the sphere: 65541 gives 5, and 0xffff
            // becomes -1 once converted.
            work = "on " + get_sphere_name(int16_t(p.topic & 0xffff), sphere);
            return;
        }
        case 6:
        case 7: {
            general_ref_value_levelst value;
            value.value = p.topic;
            // Kinds 6 and 7 share a value id and differ only in the sign of the level, so the
            // description is asked for at 25 or at -25.
            value.level = p.performance_kind == 6 ? 25 : -25;
            std::string phrase;
            value.get_description(phrase, 0);
            work = "on " + phrase;
            return;
        }
        default: return;
    }
}

void performance_sentence(const tellingst &t, const unitst &speaker, const incidentst &incident, bool capitalise,
                          std::string &out)
{
    const incident_performancest *p = incident.performance;
    if (!p) return;
    const int32_t kind = p->performance_kind;
    if (kind < 0 || kind > 7) return;
    int32_t role = -1, part = -1;
    // Performers are matched by figure id, and the first entry for the speaker settles both role
    // and part. A matching entry whose role is -1 does not count as having performed.
    for (const incident_performer_entryst *e : p->performers)
        if (e && t.speaker_figure != -1 && e->performer.figure == t.speaker_figure) {
            role = e->role;
            part = e->part;
            break;
        }
    const bool performed = role != -1;
    bool witnessed = false;
    for (const int32_t id : incident.witnesses) witnessed = witnessed || id == speaker.id;
    const figure_identity_refst *first = p->performers.empty() || !p->performers[0] ? nullptr : &p->performers[0]->performer;

    std::string work;
    const musical_formst *music = nullptr;
    performance_work(t, *p, work, music);
    std::string past = "performed", infinitive = "perform";
    // The speaker's part is an index into the form's voices, so it is checked for range and for a
    // null entry before use. Without a usable voice the verb stays "performed".
    if (music && part >= 0 && size_t(part) < music->voices.size() && music->voices[size_t(part)]) {
        const musical_form_voicest &voice = *music->voices[size_t(part)];
        past = "played";
        infinitive = "play";
        if (voice.instrument == -1) {
            // An instrument of -1 marks a vocal part, and its bits are tested in order of
            // preference: a vocal_kind of 5 has both bits set and reads "sang", 4 reads "chanted",
            // and 2 falls through to "spoke".
            if (voice.vocal_kind & 1) past = "sang", infinitive = "sing";
            else if (voice.vocal_kind & 4) past = "chanted", infinitive = "chant";
            else past = "spoke", infinitive = "speak";
        }
    }
    // The forms that begin with the work.
    auto opening_work = [&](const std::string &rest) {
        // Works on a copy, and only when asked, so the sentence can also be placed after other
        // words. Forms opening with a person go through opening, which capitalises regardless of
        // this flag.
        std::string text = work;
        if (capitalise) capitalize_string_first_word(text);
        out += text + rest;
    };
    // Decides for music alone whether the performer is named: with one, the sentence is about that
    // person; with several, or a null entry, it is about the work. Stories, recitals and sermons
    // name the first performer however many there are.
    const bool one_performer = p->performers.size() == 1 && first;
    // Kinds 4 to 7 get a work that already begins with "on ", which is why the preaching phrases
    // below add no preposition.
    const bool sermon = kind >= 4;

    if (performed) {
        if (kind == 0) out += "I told the story of " + work;
        else if (kind == 1) out += "I recited " + work;
        else if (kind == 2) out += "I " + past + " " + work;
        else if (kind == 3) out += "I " + std::string(role == 3 ? "danced" : past) + " " + work;
        else out += "I preached " + work;
    } else if (witnessed) {
        out += "I saw ";
        if (kind == 3) {
            out += "a performance of " + work;
        } else if (kind == 2) {
            if (one_performer) {
                t.witness(out, *first);
                out += " " + infinitive + " " + work;
            } else {
                out += "a performance of " + work;
            }
        } else if (first) {
            t.witness(out, *first);
            out += kind == 0 ? " tell the story of " + work : sermon ? " preach " + work : " recite " + work;
        } else {
            out += kind == 0 ? "a telling of the story of " + work : sermon ? "a sermon " + work : "a recital of " + work;
        }
    } else {
        if (kind == 3) {
            opening_work(" was performed");
        } else if (kind == 2) {
            if (one_performer) {
                t.opening(out, *first);
                out += " " + past + " " + work;
            } else {
                opening_work(" was performed");
            }
        } else if (first) {
            t.opening(out, *first);
            out += kind == 0 ? " told the story of " + work : sermon ? " preached " + work : " recited " + work;
        } else if (kind == 0) {
            out += std::string(capitalise ? "The" : "the") + " story of " + work + " was told";
        } else if (sermon) {
            out += std::string(capitalise ? "A" : "a") + " sermon " + work + " was preached";
        } else {
            opening_work(" was recited");
        }
    }

    // The venue is a building id that has meaning only within the incident's site, so both must be
    // set. A building that is absent, unnamed or has an empty translated name drops the " at ..."
    // part without affecting the rest.
    if (incident.site != -1 && p->venue != -1 && world.world_data)
        if (const world_sitest *site = world.world_data->find_site(incident.site))
            for (const abstract_buildingst *building : site->buildings)
                if (building && building->id == p->venue) {
                    if (const namest *name = building->get_name()) {
                        const std::string place = translated_words(*name);
                        if (!place.empty()) out += " at " + place;
                    }
                    break;
                }
    out += ".";
}

}  // namespace

void append_incident_statement(const unitst &speaker, const unitst *listener, std::string &out,
                               const incidentst *incident, const incident_statement_optionst *statement,
                               bool capitalise) {
    if (!incident) return;
    tellingst t;
    init_history_text_context(t.context);
    const history_figurest *speaker_figure =
        speaker.hist_figure_id == -1 ? nullptr : world.history.find_figure(speaker.hist_figure_id);
    // Set from the figure found, not from the unit's own id, so an id that no longer resolves
    // leaves the speaker at -1.
    if (speaker_figure) t.speaker_figure = speaker_figure->global_id;
    t.context.speaker_figure_id = t.speaker_figure;
    const history_figurest *listener_figure = !listener || listener->hist_figure_id == -1
                                                  ? nullptr
                                                  : world.history.find_figure(listener->hist_figure_id);
    if (speaker_figure && listener_figure) {
        // The listener is put in as both the seen and the known figure before the speaker's figure
        // fills in the rest of the view; is_listener relies on the result.
        t.view.seen_figure = listener_figure;
        t.view.known_figure = listener_figure;
        speaker_figure->get_relationship_view(t.view);
        // Attaches the speaker's own report of this incident, the first one of kind 0, to the view
        // as its current reference. Without such a report the view is still used.
        for (const incident_reportst *report : speaker.incident_reports) {
            if (report && report->kind == 0 && report->incident_id == incident->id) {
                t.view.current_reference = report;
                break;
            }
        }
        t.has_view = true;
    }
    switch (incident->type) {
        case INCIDENT_TYPE_DEATH: death_sentence(t, *incident, statement, out); return;
        case INCIDENT_TYPE_CRIME:
            // A crime is told only when the caller passes a statement with circumstance 0; a null
            // statement or any other circumstance adds nothing.
            if (statement && statement->circumstance == 0) crime_sentence(t, *incident, out);
            return;
        case INCIDENT_TYPE_CONFLICT:
        case INCIDENT_TYPE_CONFLICT_LEVEL:
        case INCIDENT_TYPE_DEMAND_YIELD: {
            // Three types share one pattern and differ only in the verb: participant 1 acts and
            // participant 0 is acted upon. The verbs carry their own spaces on both sides.
            const char *verb = incident->type == INCIDENT_TYPE_CONFLICT         ? " attacked "
                               : incident->type == INCIDENT_TYPE_CONFLICT_LEVEL ? " escalated a conflict with "
                                                                                : " demanded submission from ";
            t.opening(out, incident->participants[1]);
            out += verb;
            t.object(out, incident->participants[0]);
            out += ".";
            return;
        }
        case INCIDENT_TYPE_REUNION: reunion_sentence(t, *incident, out); return;
        case INCIDENT_TYPE_PERFORMANCE: performance_sentence(t, speaker, *incident, capitalise, out); return;
        case INCIDENT_TYPE_ARTIFACT_MOVED:
        case INCIDENT_TYPE_ARTIFACT_SEEN: possession_sentence(t, *incident, out); return;
        case INCIDENT_TYPE_GATHERING:
        case INCIDENT_TYPE_ENCOUNTER: naming_sentence(t, *incident, out); return;
        default: return;
    }
}
