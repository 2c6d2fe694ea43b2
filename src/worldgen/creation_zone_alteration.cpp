#include "worldgen/creation_zone_alteration.h"

remains_recordst::~remains_recordst()
{
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) delete *it;
}

creation_zone_pwg_alteration_location_deathst *new_location_death_alteration()
{
  return new creation_zone_pwg_alteration_location_deathst();
}

creation_zone_pwg_alteration_campst *new_camp_alteration() { return new creation_zone_pwg_alteration_campst(); }

creation_zone_pwg_alteration_srb_ruinedst *new_srb_ruined_alteration()
{
  return new creation_zone_pwg_alteration_srb_ruinedst();
}

creation_zone_pwg_alteration_srp_ruinedst *new_srp_ruined_alteration()
{
  return new creation_zone_pwg_alteration_srp_ruinedst();
}
