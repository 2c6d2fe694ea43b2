/*
 * Holds the shared menu choice, which starts with no unit chosen.
 */
#include "keepstead/units_menu.h"

int32_t modeunit = -1;
