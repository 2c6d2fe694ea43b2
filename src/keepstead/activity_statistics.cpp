#include "keepstead/activity_statistics.h"

void entity_activity_statisticsst::clear() { *this = entity_activity_statisticsst(); }
