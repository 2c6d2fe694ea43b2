#include "history/histfig.h"

int32_t figure_relationship_code(const histfig_relationshipst &record)
{
    if (record.rapport >= 50) return 13;
    if (record.rapport <= -50) return 14;
    return record.kinds.empty() ? -1 : record.kinds.front();
}
