#pragma once
// The next-id counters of every persistent record kind: each new record takes
// its id from its kind's counter, which then grows. Outside tools find them by
// name, so each is a global of its own.

#include <cstdint>

extern int32_t next_unit_global_id;
extern int32_t next_soul_global_id;
extern int32_t next_item_global_id;
extern int32_t next_civ_global_id;
extern int32_t next_nem_global_id;
extern int32_t next_artifact_global_id;
extern int32_t next_job_global_id;
extern int32_t next_schedule_global_id;
extern int32_t next_proj_global_id;
extern int32_t next_building_global_id;
extern int32_t next_machine_global_id;
extern int32_t next_flow_guide_global_id;
extern int32_t next_histfig_global_id;
extern int32_t next_histevent_global_id;
extern int32_t next_histeventcol_global_id;
extern int32_t next_unitchunk_global_id;
extern int32_t next_art_imagechunk_global_id;
extern int32_t next_task_global_id;
extern int32_t next_squad_global_id;
extern int32_t next_formation_global_id;
extern int32_t next_activity_global_id;
extern int32_t next_interaction_instance_global_id;
extern int32_t next_written_content_global_id;
extern int32_t next_identity_global_id;
extern int32_t next_incident_global_id;
extern int32_t next_crime_global_id;
extern int32_t next_vehicle_global_id;
extern int32_t next_army_global_id;
extern int32_t next_army_controller_global_id;
extern int32_t next_army_tracking_info_global_id;
extern int32_t next_cultural_identity_global_id;
extern int32_t next_agreement_global_id;
extern int32_t next_poetic_form_global_id;
extern int32_t next_musical_form_global_id;
extern int32_t next_dance_form_global_id;
extern int32_t next_scale_global_id;
extern int32_t next_rhythm_global_id;
extern int32_t next_occupation_global_id;
extern int32_t next_belief_system_global_id;
extern int32_t next_image_set_global_id;
extern int32_t next_divination_set_global_id;

inline constexpr int NEXT_GLOBAL_ID_COUNT = 41;

// Every counter above, in the order listed.
int32_t *const *next_global_id_counters();
// Sets every counter to 0, so the next record of any kind gets id 0.
void reset_next_global_ids();
