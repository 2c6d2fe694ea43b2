/*
 * Holds the next free id of each record kind as a separate global and offers a table of their
 * addresses, so that code can go through all of them without naming each one. The table points at
 * the globals themselves, so a change made through it is seen by code that uses a counter by name,
 * and the other way round. A new kind needs a declaration, a definition, a table entry and a
 * higher NEXT_GLOBAL_ID_COUNT, all together.
 */
#include "world/next_ids.h"

int32_t next_unit_global_id = 0;
int32_t next_soul_global_id = 0;
int32_t next_item_global_id = 0;
int32_t next_civ_global_id = 0;
int32_t next_nem_global_id = 0;
int32_t next_artifact_global_id = 0;
int32_t next_job_global_id = 0;
int32_t next_schedule_global_id = 0;
int32_t next_proj_global_id = 0;
int32_t next_building_global_id = 0;
int32_t next_machine_global_id = 0;
int32_t next_flow_guide_global_id = 0;
int32_t next_histfig_global_id = 0;
int32_t next_histevent_global_id = 0;
int32_t next_histeventcol_global_id = 0;
int32_t next_unitchunk_global_id = 0;
int32_t next_art_imagechunk_global_id = 0;
int32_t next_task_global_id = 0;
int32_t next_squad_global_id = 0;
int32_t next_formation_global_id = 0;
int32_t next_activity_global_id = 0;
int32_t next_interaction_instance_global_id = 0;
int32_t next_written_content_global_id = 0;
int32_t next_identity_global_id = 0;
int32_t next_incident_global_id = 0;
int32_t next_crime_global_id = 0;
int32_t next_vehicle_global_id = 0;
int32_t next_army_global_id = 0;
int32_t next_army_controller_global_id = 0;
int32_t next_army_tracking_info_global_id = 0;
int32_t next_cultural_identity_global_id = 0;
int32_t next_agreement_global_id = 0;
int32_t next_poetic_form_global_id = 0;
int32_t next_musical_form_global_id = 0;
int32_t next_dance_form_global_id = 0;
int32_t next_scale_global_id = 0;
int32_t next_rhythm_global_id = 0;
int32_t next_occupation_global_id = 0;
int32_t next_belief_system_global_id = 0;
int32_t next_image_set_global_id = 0;
int32_t next_divination_set_global_id = 0;

// The const parts protect the table, not the counters: callers may change a counter's value but
// cannot point an entry elsewhere.
int32_t *const *next_global_id_counters()
{
  // Surplus entries would not compile, but with too few the remaining ones would silently be null
  // and reset_next_global_ids would write through them.
  static int32_t *const counters[NEXT_GLOBAL_ID_COUNT] = {
      &next_unit_global_id,
      &next_soul_global_id,
      &next_item_global_id,
      &next_civ_global_id,
      &next_nem_global_id,
      &next_artifact_global_id,
      &next_job_global_id,
      &next_schedule_global_id,
      &next_proj_global_id,
      &next_building_global_id,
      &next_machine_global_id,
      &next_flow_guide_global_id,
      &next_histfig_global_id,
      &next_histevent_global_id,
      &next_histeventcol_global_id,
      &next_unitchunk_global_id,
      &next_art_imagechunk_global_id,
      &next_task_global_id,
      &next_squad_global_id,
      &next_formation_global_id,
      &next_activity_global_id,
      &next_interaction_instance_global_id,
      &next_written_content_global_id,
      &next_identity_global_id,
      &next_incident_global_id,
      &next_crime_global_id,
      &next_vehicle_global_id,
      &next_army_global_id,
      &next_army_controller_global_id,
      &next_army_tracking_info_global_id,
      &next_cultural_identity_global_id,
      &next_agreement_global_id,
      &next_poetic_form_global_id,
      &next_musical_form_global_id,
      &next_dance_form_global_id,
      &next_scale_global_id,
      &next_rhythm_global_id,
      &next_occupation_global_id,
      &next_belief_system_global_id,
      &next_image_set_global_id,
      &next_divination_set_global_id,
  };
  return counters;
}

// Records that still hold ids from before would share them with new ones, so old records should be
// gone by then.
void reset_next_global_ids()
{
  int32_t *const *counters = next_global_id_counters();
  for (int i = 0; i < NEXT_GLOBAL_ID_COUNT; ++i) *counters[i] = 0;
}
