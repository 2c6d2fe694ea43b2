// Whether a participant block of an incident names a described person.

#include "history/figure_match.h"

#include <algorithm>

#include "history/incident.h"

bool figure_match_recordst::matches(const figure_identity_refst &block) const
{
    for (int32_t named : {block.figure, block.known_figure, block.true_figure}) {
        if (named == -1) continue;
        if (named == figure_id || named == known_figure_id) return true;
    }
    return identity_id != -1 &&
           std::find(block.identities.begin(), block.identities.end(), identity_id) != block.identities.end();
}
