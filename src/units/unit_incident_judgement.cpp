// Weighing the incidents a unit knows of against another person: deaths,
// crimes, conflicts, reunions, demands to yield and performances raise the
// counts of the relationship record, the first incident behind each count
// becoming its example.

#include <algorithm>

#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/world_raws.h"
#include "history/crime.h"
#include "history/cultural_identity.h"
#include "history/figure_match.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/incident.h"
#include "history/world_history.h"
#include "units/unit.h"
#include "units/unit_relationship.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// Count indexes of the relationship record raised by incidents.
enum : int32_t {
    // These values index both counts and count_example, so the two arrays must agree on them. The
    // gaps belong to counts that this code does not raise.
    JUDGED_GREAT_DEED = 0,
    JUDGED_CONFLICT_LOW = 2,
    JUDGED_CONFLICT_HIGH = 3,
    JUDGED_KILLED_PERSON = 6,
    JUDGED_KILLED_LIKED = 7,
    JUDGED_KILLED_OUR_OFFICER = 11,
    JUDGED_KILLED_THEIR_OFFICER = 12,
    JUDGED_DEMANDED_YIELD = 13,
    JUDGED_ROBBED = 14,
    JUDGED_BLOOD_DRINKER = 16,
    JUDGED_KILLED_BEAST = 23,
    JUDGED_KILLED_OUTLAW = 24,
};
// Indexed by a performer entry's value2, which must be 0 to 7; the last four values share count
// 30.
constexpr int32_t JUDGED_PERFORMANCE[8] = {17, 18, 19, 20, 30, 30, 30, 30};

constexpr int16_t CRIME_KIND_ROBBERY = 9, CRIME_KIND_BLOOD_DRINKING = 10;
// The tag bit of a curse word that grants or takes away a mind that learns.
constexpr uint32_t CURSE_TAG_CAN_LEARN = 1u << 25;
constexpr int32_t QUALITY_VOID_BIT = 1 << 30;

// Adds to the count but writes the example only while it is -1, so the first incident judged stays
// the example however many follow.
void raise(relationship_resultst &r, int32_t count, int32_t incident_id, int32_t amount = 1)
{
    r.counts[count] += amount;
    if (r.count_example[count] == -1) r.count_example[count] = incident_id;
}

// Steps rather than a scale: a strength of 299 weighs 1, 300 weighs 10, 3000 weighs 25, 15000
// weighs 50 and 25000 or more weighs 100.
int32_t victim_weight(const history_figurest &victim)
{
    const int32_t s = victim.get_strength_value();
    if (s < 300) return 1;
    if (s < 3000) return 10;
    if (s < 15000) return 25;
    if (s < 25000) return 50;
    return 100;
}

bool caste_flag(const history_figurest &f, int32_t flag)
{
    return world.raws.creatures.caste_has_flag(f.race, f.caste, flag);
}

// A curse that takes the learning tag away overrides both the caste's own flag and a tag that a
// curse adds. A caste without the flag counts as a person only through an added tag.
bool is_person(const history_figurest &f)
{
    const histfig_curse_infost *curse = f.get_curse_info();
    const bool removed = curse && (curse->removed_tags & CURSE_TAG_CAN_LEARN);
    if (caste_flag(f, CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) return !removed;
    return curse && (curse->added_tags & CURSE_TAG_CAN_LEARN) && !removed;
}

// A victim whose curse holds it in a state of unlife weighs as a beast.
bool is_curse_marked(const history_figurest &f)
{
    const histfig_curse_infost *curse = f.get_curse_info();
    return curse && curse->undead_state;
}

// Null both for a reference without a figure and for an id the history does not find, so callers
// must test the result.
history_figurest *figure_of(const figure_identity_refst &block)
{
    return block.figure == -1 ? nullptr : world.history.find_figure(block.figure);
}

// Crimes are few next to incidents; ids ascend.
const crimest *find_crime(int32_t id)
{
    // The bisecting search relies on world.crimes staying sorted by ascending id.
    return id == -1 ? nullptr : find_in_id_vector_bisect(world.crimes, id);
}

bool is_office_link(const histfig_entity_linkst &link)
{
    return link.get_type() == HISTFIG_ENTITY_LINK_POSITION || link.get_type() == HISTFIG_ENTITY_LINK_SQUAD;
}

// Stances outside these two pairs are neither friendly nor hostile and raise nothing, except 57 in
// the conflict case.
bool friendly_stance(int16_t s) { return s == 6 || s == 7; }
bool hostile_stance(int16_t s) { return s == 9 || s == 10; }

}  // namespace

void unitst::build_value_context(value_contextst &context) const
{
    // Built once and then shared by the nested evaluations; a second run would append the same
    // lists again.
    if (context.built) return;
    context.personality = current_soul ? &current_soul->personality : nullptr;
    // The context keeps addresses of the lists and not copies, so it must not outlive this unit or
    // the culture it points into. Lists beyond the cap are dropped silently.
    auto add_list = [&](const std::vector<dated_referencest *> &list) {
        if (context.knowledge_list_count < VALUE_CONTEXT_MAX_KNOWLEDGE_LISTS)
            context.knowledge_lists[context.knowledge_list_count++] = &list;
    };
    add_list(known_topics);
    if (cultural_identity != -1)
        if (const cultural_identityst *culture = find_in_id_vector(world.cultural_identities, cultural_identity))
            add_list(culture->knowledge);
    context.incident_lists[context.incident_list_count++] = &incident_reports;
    context.built = true;
}

void unitst::judge_incident(const incidentst &incident, relationship_resultst &r, int32_t depth,
                            value_contextst &context, figure_match_recordst &match)
{
    // The unit's own report of the incident is attached to match before the cases below call
    // match.matches. Only reports of kind 0 count, and the first one found ends the search.
    if (!match.report && !(match.flags & FIGURE_MATCH_NO_REPORT_SEARCH)) {
        build_value_context(context);
        for (int32_t l = 0; l < context.incident_list_count && !match.report; ++l)
            for (const incident_reportst *report : *context.incident_lists[l])
                if (report && report->kind == 0 && report->incident_id == incident.id) {
                    match.report = report;
                    break;
                }
    }
    const int32_t id = incident.id;
    // Asks how this unit regards another figure by running the whole evaluation for it, one level
    // deeper and with the same context. Since that evaluation may weigh incidents in turn, depth +
    // 1 must be passed on.
    auto nested_score = [&](int32_t figure_id, relationship_resultst *out = nullptr) {
        relationship_resultst nested;
        evaluate_relationship_with(nested, figure_id, -1, -1, -1, depth + 1, context);
        if (out) *out = nested;
        return nested.score;
    };

    switch (incident.type) {
    case INCIDENT_TYPE_DEATH: {
        // Which participant is judged depends on the type: the second here and in most cases, the
        // third in a reunion, any performer in a performance. No match means the incident says
        // nothing about the person being judged.
        if (!match.matches(incident.participants[1])) return;
        const history_figurest *victim = figure_of(incident.participants[0]);
        if (!victim) return;
        relationship_resultst nested;
        const int32_t score = nested_score(victim->global_id, &nested);
        const int32_t w = victim_weight(*victim);
        // A person counts 1 whatever their strength, while a beast counts its weight: one of
        // strength 5000 adds 25. An undead victim goes with the beasts even if it can learn.
        if (!is_curse_marked(*victim) && is_person(*victim)) raise(r, JUDGED_KILLED_PERSON, id);
        else raise(r, JUDGED_KILLED_BEAST, id, w);
        // Only the first matching rank counts, and it comes on top of the beast count. A hostile
        // link below can add more: a megabeast of strength 20000 that is an enemy of one
        // befriended entity gives 100 + 50 = 150.
        if (caste_flag(*victim, CASTE_RAW_FLAG_MEGABEAST) || caste_flag(*victim, CASTE_RAW_FLAG_TITAN))
            raise(r, JUDGED_GREAT_DEED, id, 100);
        else if (caste_flag(*victim, CASTE_RAW_FLAG_SEMIMEGABEAST))
            raise(r, JUDGED_GREAT_DEED, id, 25);
        else if (caste_flag(*victim, CASTE_RAW_FLAG_NIGHT_CREATURE))
            raise(r, JUDGED_GREAT_DEED, id, 10);
        if (score > 0) raise(r, JUDGED_KILLED_LIKED, id);
        // The unit's regard for the victim is reused here: a victim it holds guilty of a robbery
        // makes the killer a slayer of outlaws.
        if (nested.counts[JUDGED_ROBBED] > 0) raise(r, JUDGED_KILLED_OUTLAW, id);
        // Each link is weighed by itself, so a victim with two positions in befriended entities
        // raises the officer count by 2.
        for (const histfig_entity_linkst *link : victim->entity_links) {
            if (!link) continue;
            const int16_t stance = get_entity_stance(link->entity_id, context);
            switch (link->get_type()) {
            case HISTFIG_ENTITY_LINK_ENEMY:
                if (friendly_stance(stance)) raise(r, JUDGED_GREAT_DEED, id, w);
                break;
            case HISTFIG_ENTITY_LINK_CRIMINAL:
                if (friendly_stance(stance)) raise(r, JUDGED_KILLED_OUTLAW, id, w);
                break;
            case HISTFIG_ENTITY_LINK_POSITION:
            case HISTFIG_ENTITY_LINK_SQUAD:
                if (friendly_stance(stance)) raise(r, JUDGED_KILLED_OUR_OFFICER, id);
                else if (hostile_stance(stance)) raise(r, JUDGED_KILLED_THEIR_OFFICER, id);
                break;
            default: break;
            }
        }
        return;
    }
    case INCIDENT_TYPE_CRIME: {
        if (!match.matches(incident.participants[1])) return;
        // Stays null when the incident names no crime or the crime is not found; the incident then
        // raises nothing.
        const crimest *crime = find_crime(incident.crime_id);
        if (crime && crime->kind == CRIME_KIND_BLOOD_DRINKING) raise(r, JUDGED_BLOOD_DRINKER, id);
        const int32_t robbed = incident.participants[0].figure;
        if (robbed != -1 && crime && crime->kind == CRIME_KIND_ROBBERY) {
            // A robbery counts only if the victim is this unit or somebody it regards well. The
            // cheap id test comes first and spares the nested evaluation.
            if (robbed == hist_figure_id || nested_score(robbed) >= 1) raise(r, JUDGED_ROBBED, id);
        }
        return;
    }
    case INCIDENT_TYPE_REUNION: {
        if (!match.matches(incident.participants[2])) return;
        const history_figurest *a = figure_of(incident.participants[1]);
        const history_figurest *b = figure_of(incident.participants[0]);
        if (!a || !b) return;
        const int32_t sa = nested_score(a->global_id), sb = nested_score(b->global_id);
        // Liking one of the two is enough, and liking both still adds 25 only once.
        if (sa > 0 || sb > 0) raise(r, JUDGED_GREAT_DEED, id, 25);
        return;
    }
    case INCIDENT_TYPE_DEMAND_YIELD: {
        if (!match.matches(incident.participants[1])) return;
        const int32_t subject = incident.participants[0].figure;
        // Without a known subject there is nobody whose regard could be weighed.
        if (subject == -1) return;
        if (subject == hist_figure_id || nested_score(subject) >= 1) raise(r, JUDGED_DEMANDED_YIELD, id);
        return;
    }
    case INCIDENT_TYPE_PERFORMANCE: {
        if (!incident.performance) return;
        for (const incident_performer_entryst *entry : incident.performance->performers) {
            if (!entry || !match.matches(entry->performer)) continue;
            // Guards the table of eight counts. The first matching performer settles the incident,
            // so a value out of range ends it without looking at later entries.
            if (entry->value2 < 0 || entry->value2 > 7) return;
            const int32_t count = JUDGED_PERFORMANCE[entry->value2];
            const int32_t quality = entry->value3;
            // Quality is doubled and capped at 100: 30 gives 60, and 70 gives 100. The doubling is
            // done in 64 bits so that it cannot overflow, and the void bit makes the performance
            // worth 0.
            const int32_t q = (quality & QUALITY_VOID_BIT) ? 0 : int32_t(std::min<int64_t>(int64_t(quality) * 2, 100));
            // Keeps the best performance instead of a sum, which is why raise is not used: 40,
            // then 60, then 50 leaves 60. The example stays the first one that counted, not the
            // best.
            if (q > r.counts[count]) {
                r.counts[count] = q;
                if (r.count_example[count] == -1) r.count_example[count] = id;
            }
            return;
        }
        return;
    }
    case INCIDENT_TYPE_CONFLICT:
    case INCIDENT_TYPE_CONFLICT_LEVEL: {
        if (!match.matches(incident.participants[1])) return;
        const history_figurest *victim = figure_of(incident.participants[0]);
        if (!victim) return;
        // Records whether an office of the victim already accounted for the conflict, in which
        // case its level is not counted as well.
        bool raised = false;
        for (const histfig_entity_linkst *link : victim->entity_links) {
            if (!link || !is_office_link(*link)) continue;
            const int16_t stance = get_entity_stance(link->entity_id, context);
            if (friendly_stance(stance)) raise(r, JUDGED_KILLED_OUR_OFFICER, id);
            else if (hostile_stance(stance)) raise(r, JUDGED_KILLED_THEIR_OFFICER, id);
            else if (stance == 57) raise(r, JUDGED_KILLED_OUTLAW, id);
            else continue;
            raised = true;
        }
        if (raised || is_curse_marked(*victim) || !is_person(*victim)) return;
        // Only levels 3 to 6 count for a victim without a telling office: 3 and 4 as low, 5 and 6
        // as high. Any other level leaves the record as it was.
        if (incident.conflict_level == 3 || incident.conflict_level == 4) raise(r, JUDGED_CONFLICT_LOW, id);
        else if (incident.conflict_level == 5 || incident.conflict_level == 6) raise(r, JUDGED_CONFLICT_HIGH, id);
        return;
    }
    default: return;
    }
}
