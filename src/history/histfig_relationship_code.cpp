/*
 * Reduces a relationship record to a single code and looks up its counters by key.
 */
#include "history/histfig.h"

#include <algorithm>

int32_t figure_relationship_code(const histfig_relationshipst &record)
{
    // Strong rapport outranks the kinds: 50 gives 13, while 49 falls through to the first kind.
    if (record.rapport >= 50) return 13;
    if (record.rapport <= -50) return 14;
    return record.kinds.empty() ? -1 : record.kinds.front();
}

int32_t figure_relationship_get_counter(const histfig_relationshipst &record, int32_t key)
{
    // Keys must ascend for the binary search; a missing key counts as 0.
    const std::vector<int32_t> &keys = record.counters.keys;
    const auto at = std::lower_bound(keys.begin(), keys.end(), key);
    return at != keys.end() && *at == key ? record.counters.counts[size_t(at - keys.begin())] : 0;
}
