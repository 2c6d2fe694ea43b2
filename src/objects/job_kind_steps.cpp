// The table of the job-kind steps handed to the job step driver.

#include "objects/job_kind_steps.h"

#include "objects/job.h"
#include "objects/job_step.h"
#include "objects/job_steps_animal.h"
#include "objects/job_steps_blood.h"
#include "objects/job_steps_care.h"
#include "objects/job_steps_clay.h"
#include "objects/job_steps_feed.h"
#include "objects/job_steps_heist.h"
#include "objects/job_steps_hunt.h"
#include "objects/job_steps_interrogate.h"
#include "objects/job_steps_justice.h"
#include "objects/job_steps_link.h"
#include "objects/job_steps_report.h"
#include "objects/job_steps_restraint.h"
#include "objects/job_steps_shop.h"
#include "objects/job_steps_office.h"
#include "objects/job_steps_siege.h"
#include "objects/job_steps_surgery.h"
#include "objects/job_steps_tame.h"
#include "objects/job_steps_trouble.h"
#include "objects/job_steps_treat.h"
#include "objects/job_steps_vehicle.h"
#include "objects/job_steps_wash.h"
#include "objects/job_substeps.h"
#include "objects/job_steps_water.h"
#include "units/unit.h"
#include "units/unit_eating.h"

// Ties job type numbers to the functions that carry them out, so the step driver can dispatch by
// type. A step receives the worker and its situation but no type; one registered for several types
// has to learn which it is serving from the job the worker holds. Numbers and JOB_ constants are
// mixed here, so check both forms before giving a type a new entry.
void register_job_kind_steps()
{
  // The water finder is not a job step and has no type number; it is handed over through a
  // registration of its own.
  register_find_water_tile(find_open_water_for_job);
  // Of the types in this group, 41, 42 and 52 are also listed in held_only_by_storage_job in the
  // item search, as are 38, 39, 43, 44 and 228 below. A new storage type whose claimed items
  // should stay available to such searches has to be added there too.
  for (int16_t type : {36, 37, 40, 41, 42, 52, 242}) register_job_step(type, job_carry_item);
  register_job_step(38, job_store_in_stockpile);
  for (int16_t type : {39, 43, 44}) register_job_step(type, job_store_in_container);
  for (int16_t type : {17, 18}) register_job_step(type, job_eat_or_take_provisions);
  register_job_step(22, job_fill_waterskin);
  register_job_step(24, job_collect_sand);
  register_job_step(12, job_gather_plants);
  // Both ends are included, which makes thirteen mood types. The item search tests the same range,
  // 53 to 65, to lift the stockpile limit, so the two must change together.
  for (int16_t type = 53; type <= 65; ++type) register_job_step(type, job_strange_mood);
  register_job_step(20, job_step_drink);
  // The drink action takes the worker and the drink item instead of a situation, so it cannot be
  // registered by type like the step for 20 above it.
  register_drink_action(drink_step);
  register_job_step(200, job_step_remove_stairs);
  register_job_step(137, job_step_fire_catapult);
  register_job_step(138, job_step_fire_ballista);
  register_job_step(247, job_step_fire_bolt_thrower);
  // Types 136 and 143 share the loading step, while the bolt thrower's 246 has its own.
  register_job_step(136, job_step_load_item);
  register_job_step(143, job_step_load_item);
  register_job_step(246, job_step_load_bolt_thrower);
  register_job_step(195, job_step_manage_work_orders);
  register_job_step(196, job_step_update_stockpile_records);
  register_job_step(197, job_step_trade_at_depot);
  register_job_step(226, job_push_track_vehicle);
  register_job_step(26, job_hunt);
  register_job_step(27, job_hunt_small_creature);
  register_job_step(108, job_milk_creature);
  register_job_step(JOB_SLAUGHTER_ANIMAL, job_slaughter_animal);
  register_job_step(JOB_GELD_ANIMAL, job_geld_animal);
  register_job_step(JOB_SHEAR_ANIMAL, job_shear_animal);
  register_job_step(218, job_install_colony_in_hive);
  register_job_step(219, job_collect_hive_products);
  register_job_step(JOB_COLLECT_CLAY, job_collect_clay);
  register_job_step(JOB_PUT_ITEM_ON_DISPLAY, job_put_item_on_display);
  register_job_step(JOB_LINK_TRIGGER, job_link_building_to_trigger);
  register_job_step(JOB_TAME_ANIMAL, job_tame_animal);
  register_job_step(154, job_chain_creature);
  for (int16_t type : {155, 156}) register_job_step(type, job_unchain_creature);
  // Release and handling of large animals and pets go through the caged-creature step; the
  // small-creature types are kept apart because a different function serves them.
  for (int16_t type : {JOB_RELEASE_LARGE_ANIMAL, JOB_RELEASE_PET, JOB_HANDLE_LARGE_ANIMAL})
    register_job_step(type, job_release_caged_creature);
  for (int16_t type : {JOB_RELEASE_SMALL_CREATURE, JOB_HANDLE_SMALL_CREATURE})
    register_job_step(type, job_release_small_creature);
  // Caging, pitting and pasturing share one step per size of animal, so a change to either
  // function affects all three kinds of job.
  for (int16_t type : {JOB_CAGE_LARGE_ANIMAL, JOB_PIT_LARGE_ANIMAL, JOB_PASTURE_LARGE_ANIMAL})
    register_job_step(type, job_confine_creature);
  for (int16_t type : {JOB_CAGE_SMALL_ANIMAL, JOB_PIT_SMALL_ANIMAL, JOB_PASTURE_SMALL_ANIMAL})
    register_job_step(type, job_confine_small_creature);
  register_job_step(33, job_catch_live_land_animal);
  register_job_step(34, job_catch_live_fish);
  register_job_step(35, job_return_kill);
  register_job_step(227, job_place_track_vehicle);
  register_job_step(228, job_store_in_vehicle);
  register_job_step(JOB_RECOVER_WOUNDED, job_recover_wounded);
  register_job_step(165, job_diagnose_patient);
  register_job_step(JOB_PLACE_IN_TRACTION, job_place_in_traction);
  register_job_step(JOB_CLEAN_PATIENT, job_clean_patient);
  // The numbers interleave: 176 and 178 give water, 177 and 179 give food. A range loop over 176
  // to 179 would mix the two steps.
  for (int16_t type : {176, 178}) register_job_step(type, job_give_water);
  for (int16_t type : {177, 179}) register_job_step(type, job_give_food);
  register_job_step(180, job_recover_pet);
  register_job_step(JOB_DRAIN_AQUARIUM, job_drain_aquarium);
  for (int16_t type : {JOB_BEAT_CRIMINAL, JOB_START_FIST_FIGHT}) register_job_step(type, job_beat_target);
  register_job_step(JOB_EXECUTE_CRIMINAL, job_execute_criminal);
  // The interrogation step takes only the worker, so a lambda brings it to the two-parameter form
  // and drops the situation.
  register_job_step(240, [](unitst &worker, unit_situationst *) { do_interrogation_step(worker); });
  register_job_step(JOB_DRINK_BLOOD, job_step_drink_blood);
  register_job_step(JOB_CAUSE_TROUBLE, job_step_cause_trouble);
  register_job_step(JOB_REPORT_CRIME, job_step_report_crime);
  register_job_step(JOB_KIDNAP, job_kidnap);
  register_job_step(JOB_FILL_AQUARIUM, job_fill_aquarium);
  register_job_step(JOB_FILL_POND, job_fill_pond);
  // Four treatments share the supply step, whereas setting bones, surgery and casts have functions
  // of their own below.
  for (int16_t type : {JOB_IMMOBILIZE_BREAK, JOB_DRESS_WOUND, JOB_SUTURE, JOB_BRING_CRUTCH})
    register_job_step(type, job_treat_with_supply);
  register_job_step(JOB_SET_BONE, job_set_bone);
  register_job_step(JOB_SURGERY, job_perform_surgery);
  register_job_step(JOB_APPLY_CAST, job_apply_cast);
  register_job_step(JOB_HEIST, job_step_heist);
  register_job_step(JOB_AWAIT_HANDOFF, job_step_await_handoff);
  register_job_step(JOB_SEEK_ARTIFACT, job_step_seek_artifact);
  for (int16_t type : {JOB_GO_SHOPPING, JOB_BUY_SHOP_ITEM}) register_job_step(type, job_step_go_shopping);
  // These three steps are methods of the unit itself, so each is wrapped in a lambda that calls it
  // on the worker and ignores the situation.
  register_job_step(46, [](unitst &worker, unit_situationst *) { worker.seek_infant(); });
  register_job_step(31, [](unitst &worker, unit_situationst *) { worker.collect_taxes(); });
  register_job_step(32, [](unitst &worker, unit_situationst *) { worker.guard_tax_collector(); });
  // The general step is registered without a type number and has the worker gather the job's
  // items. It stands apart from the entries above, which are each bound to a job type.
  register_general_job_step([](unitst &worker, unit_situationst *) { worker.gather_job_items(); });
}
