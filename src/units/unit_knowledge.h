#pragma once
// What units and figures remember of topics: whether newer knowledge makes an
// older topic obsolete, and the one way to file a topic in a knowledge list.
// A topic is a dated reference whose two qualifiers hold the topic's own date
// (year, tick) and whose date is when it was learned.

#include <cstdint>
#include <vector>

struct dated_referencest;
struct incidentst;
struct unitst;

// Whether the newer reference makes the older one obsolete (kinds compared by
// their subjects, pairs, incidents and rumours).
bool topic_is_superseded_by(const dated_referencest &older, const dated_referencest &newer);

// Files the reference learned at (year, tick): 0 added (in the slot of a
// superseded entry when there is one), 1 an earlier learned date kept in the
// entry already there, 2 nothing changed (known already, superseded, or made
// obsolete by what is known). The list owns its entries.
int32_t knowledge_list_add_or_update(std::vector<dated_referencest *> &list, const dated_referencest &reference,
                                     int32_t year, int32_t tick);

// The unit learns of the incident now, filed as `kind` (the report names the
// incident's first party): the incident counts as discovered today and the
// unit reacts to it with the involvement.
void learn_incident(unitst &unit, incidentst &incident, int32_t kind, int32_t involvement);
