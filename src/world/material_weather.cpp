/*
 * Defines the one shared list, empty at program start.
 */
#include "world/material_weather.h"

std::vector<material_weatherst> material_weather;
