// A unit's side of conversations: how it answers when an incident or another
// topic is raised.

#include <algorithm>

#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "history/incident.h"
#include "units/unit.h"
#include "units/unit_relationship.h"
#include "world/world.h"

namespace {

// Reply codes.
constexpr int32_t REPLY_NEUTRAL = 2;
constexpr int32_t REPLY_LIKES = 4;
constexpr int32_t REPLY_UNKNOWN = 5;
constexpr int32_t REPLY_DISLIKES = 7;
constexpr int32_t REPLY_NOTHING_TO_SAY = 8;
constexpr int32_t REPLY_SAD = 11;
constexpr int32_t REPLY_SHOCKED = 12;
constexpr int32_t REPLY_REUNION = 13;

// Turns the unit's score for a victim into a reply: below 0 dislike, at 0 indifference, above 0
// shock or sadness. A score of 5 gives shock when `shocking` is set and sadness otherwise.
int32_t by_score(int32_t score, bool shocking)
{
    if (score < 0) return REPLY_DISLIKES;
    if (score == 0) return REPLY_NEUTRAL;
    return shocking ? REPLY_SHOCKED : REPLY_SAD;
}

} // namespace

// Deaths, crimes and demands to yield are answered by the unit's relationship with the first
// participant, other types by a fixed reply. `value` and `strength` leave as -1 and 0 on every
// path.
int32_t unitst::react_to_incident_topic(const incidentst &incident, int32_t &value, int32_t &strength)
{
    value = -1;
    strength = 0;
    // Only a witness brings the figure the victim was known as into the judgement; for others -1
    // is passed in its place.
    const bool witness =
        std::find(incident.witnesses.begin(), incident.witnesses.end(), id) != incident.witnesses.end();
    // Read before the type is looked at, so an incident of whatever type needs at least one
    // participant.
    const incident_participantst &victim = incident.participants[0];
    value_contextst context;
    switch (incident.type) {
    case INCIDENT_TYPE_DEATH: {
        relationship_resultst r;
        evaluate_relationship_with(r, victim.true_figure, victim.identities.empty() ? -1 : victim.identities[0],
                                   witness ? victim.known_figure : -1, victim.unit_id, 0, context);
        return by_score(r.score, (incident.flags & INCIDENT_FLAG_UNEXPECTED) != 0);
    }
    case INCIDENT_TYPE_CRIME:
    case INCIDENT_TYPE_DEMAND_YIELD: {
        if (victim.figure == -1) return REPLY_NEUTRAL;
        relationship_resultst r;
        evaluate_relationship_with(r, victim.true_figure, victim.identities.empty() ? -1 : victim.identities[0],
                                   witness ? victim.known_figure : -1, victim.unit_id, 0, context);
        // Unlike a death, this does not depend on the unexpected flag: a positive score gives
        // shock.
        return by_score(r.score, true);
    }
    case INCIDENT_TYPE_CONFLICT:
    case INCIDENT_TYPE_CONFLICT_LEVEL: return REPLY_NEUTRAL;
    case INCIDENT_TYPE_REUNION: return REPLY_REUNION;
    default: return REPLY_NOTHING_TO_SAY;
    }
}

int32_t unitst::react_to_incident_id(int32_t incident_id, int32_t &value, int32_t &strength)
{
    const incidentst *incident = find_in_id_vector(world.incidents, incident_id);
    // An id that finds no incident still sets both outputs, to the same -1 and 0 the other paths
    // leave.
    if (!incident) {
        value = -1;
        strength = 0;
        return REPLY_UNKNOWN;
    }
    return react_to_incident_topic(*incident, value, strength);
}

int32_t unitst::react_to_topic(const dated_referencest &topic, unitst *other, int32_t &value, int32_t &strength)
{
    value = -1;
    strength = 0;
    switch (topic.kind) {
    case 1: {
        relationship_resultst r;
        value_contextst context;
        evaluate_relationship_with(r, topic.id[0], -1, -1, -1, 0, context);
        // The topic is the figure itself and not a harm done to it, so a positive score means
        // liking here and by_score() does not fit.
        return r.score > 0 ? REPLY_LIKES : r.score < 0 ? REPLY_DISLIKES : REPLY_NEUTRAL;
    }
    // The incident's id sits in the second slot, while kinds 1 and 3 use the first.
    case 2: return react_to_incident_id(topic.id[1], value, strength);
    case 3: return get_entity_stance_toward(topic.id[0], other);
    case 4:
    case 5:
    case 6: return REPLY_LIKES;
    case 7:
    case 8: return REPLY_SHOCKED;
    // Kinds above the maximum are unknown; the others without a case, such as 0, are neutral.
    default: return topic.kind > DATED_REF_KIND_MAX ? REPLY_UNKNOWN : REPLY_NEUTRAL;
    }
}
