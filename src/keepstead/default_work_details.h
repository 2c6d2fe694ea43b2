#pragma once
// The keepstead's eleven default work details, made when it has none (a new
// keepstead, or every detail deleted).

#include <cstdint>

class plotinfost;

// Nothing when the keepstead has a work detail already. The planters' and
// fishermen's names follow the keepstead's race.
void create_default_work_details(plotinfost &p);
