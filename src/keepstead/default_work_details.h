#pragma once
// The keepstead's eleven default work details, made when it has none (a new
// keepstead, or every detail deleted), and the labor numbers they switch on.

#include <cstdint>

class plotinfost;

enum unit_labor : int16_t {
  LABOR_MINE = 0,
  LABOR_HAUL_STONE = 1,
  LABOR_HAUL_ANIMALS = 8,
  LABOR_CUTWOOD = 10,
  LABOR_STONECUTTER = 12,
  LABOR_ENGRAVER = 14,
  LABOR_SUTURING = 21,
  LABOR_DRESSING_WOUNDS = 22,
  LABOR_FEED_WATER_CIVILIANS = 23,
  LABOR_RECOVER_WOUNDED = 24,
  LABOR_PLANT = 39,
  LABOR_HERBALIST = 40,
  LABOR_FISH = 41,
  LABOR_HUNT = 44,
  LABOR_SIEGEOPERATE = 58,
  LABOR_HANDLE_VEHICLES = 73,
  LABOR_HAUL_TRADE = 74,
  LABOR_HAUL_WATER = 77,
};

// Nothing when the keepstead has a work detail already. The planters' and
// fishermen's names follow the keepstead's race.
void create_default_work_details(plotinfost &p);
