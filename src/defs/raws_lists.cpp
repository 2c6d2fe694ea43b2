#include "core/id_vector.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "defs/plant_raw.h"

inorganic_listst::~inorganic_listst() { clear(); }

void inorganic_listst::clear()
{
  cheap_inorganics.clear();
  clear_owned_pointer_list(inorganics);
}

plant_rawst::plant_rawst()
{
  flags.resize(88);
  flags.set_flag(PLANT_TWIGS_SIDE_BRANCHES);
  flags.set_flag(PLANT_TWIGS_ABOVE_BRANCHES);
  for (int i = 0; i < PLANT_MAT_SLOT_COUNT; ++i) {
    material_types[i] = -1;
    material_indexes[i] = -1;
  }
}

plant_rawst::~plant_rawst()
{
  for (plant_growthst *g : growths) delete g;
  clear_owned_pointer_list(materials);
}

plant_growthst::~plant_growthst()
{
  for (plant_growth_printst *p : prints) delete p;
}

plant_listst::~plant_listst() { clear(); }

void plant_listst::clear()
{
  clear_owned_pointer_list(plants);
}
