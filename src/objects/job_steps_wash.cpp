// Washing a unit with a bucket of water and soap, and the Clean patient step
// that brings both to a resting patient.

#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_steps_care.h"
#include "objects/job_steps_wash.h"
#include "objects/job_substeps.h"
#include "objects/job_water.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace wash_parts {

constexpr int16_t COUNTER_SOAKED = 6;
constexpr int32_t SOAKED_TICKS = 10080;
constexpr int32_t WASH_TICKS = 20;
constexpr uint32_t STATUS_EXPOSED = 1u << 11, STATUS_NO_CLEANING = 1u << 19;
constexpr int32_t SOIL_SHIFT = 15;
constexpr uint32_t SOIL_MASK = 7u << SOIL_SHIFT;
constexpr int16_t EFFECT_ROT = 8;
constexpr int32_t CIRCUMSTANCE_WASHED = 130, CIRCUMSTANCE_WASHED_WITH_SOAP = 131;
constexpr uint32_t CLEANING_ASKED = 1u << 0;  // in the job's item category: the soap was looked for once

itemst *item_at(const jobst &job, size_t slot)
{
  return slot < job.items.size() && job.items[slot] ? job.items[slot]->item : nullptr;
}

int32_t soil_of(uint32_t status) { return int32_t((status & SOIL_MASK) >> SOIL_SHIFT); }

void set_soil(uint32_t &status, int32_t level) { status = (status & ~SOIL_MASK) | (uint32_t(level) << SOIL_SHIFT); }

bool wound_entry_counts(const unit_wound_partst &p)
{
  // Wound parts keep no count of what soils them: only festering ones go
  // first.
  for (size_t i = p.effect_kinds.size(); i-- > 0;)
    if (p.effect_kinds[i] == EFFECT_ROT) return i < p.effect_percents.size() && p.effect_percents[i] > 0;
  return false;
}

bool internal(const unitst &u, size_t part)
{
  return u.body && part < u.body->body_parts.size() && u.body->body_parts[part]->flags.is_set(BODY_PART_FLAG_INTERNAL);
}

// Soap is used one unit a part while any is left; `soap` counts down.
void scrub(unitst &washed, int32_t target, int32_t &soap)
{
  std::vector<uint32_t> &status = washed.body_part_status;
  for (size_t w = washed.wounds.size(); w-- > 0 && soap > 0;) {
    const unit_woundst *wound = washed.wounds[w];
    if (!wound) continue;
    for (size_t i = wound->parts.size(); i-- > 0 && soap > 0;) {
      const unit_wound_partst *p = wound->parts[i];
      if (!p || p->body_part < 0 || size_t(p->body_part) >= status.size() || !wound_entry_counts(*p)) continue;
      uint32_t &word = status[size_t(p->body_part)];
      if (soil_of(word) <= target || (word & STATUS_NO_CLEANING)) continue;
      if (internal(washed, size_t(p->body_part)) && !(word & STATUS_EXPOSED)) continue;
      set_soil(word, target);
      --soap;
    }
  }
  for (size_t part = status.size(); part-- > 0 && soap > 0;)
    if (soil_of(status[part]) > target) {
      set_soil(status[part], target);
      --soap;
    }
}

}  // namespace wash_parts

void wash_unit(unitst &washer, itemst *water, itemst *soap, unitst &washed)
{
  using namespace wash_parts;
  const int32_t soap_before = soap ? soap->get_total_dimension() : 0;
  int32_t soap_left = soap_before;
  const int16_t soap_mat_type = soap ? soap->get_mat_type() : -1;
  const int32_t soap_mat_index = soap ? soap->get_mat_index() : -1;
  uint16_t temperature = water ? water->get_temperature() : 60001;
  if (temperature == 60001) temperature = 10050;
  washed.douse_body(MAT_WATER, -1, MATERIAL_STATE_LIQUID, temperature);
  washed.set_status_counter(COUNTER_SOAKED, SOAKED_TICKS);
  if (soap_left > 0) {
    const materialst *m = decode_material(world, soap_mat_type, soap_mat_index);
    const int32_t target = 3 - (m ? m->soap_level : 0);
    scrub(washed, target, soap_left);
  }
  if (water) item_list_remove_and_destroy(water, false);
  if (soap && soap_left < soap_before) {
    if (soap_left < 1)
      item_list_remove_and_destroy(soap, false);
    else
      soap->consume_dimension(soap_before - soap_left);
  }
  if (unit_health_recordst *health = washed.health_record) {
    health->flags &= ~HEALTH_NEEDS_CLEANING;
    for (uint32_t &word : health->body_part_flags) word &= ~HEALTH_PART_CLEANING;
  }
  const bool soaped = soap_left < soap_before;
  if (&washer != &washed) {
    if (washer.current_job && washer.current_job->job_type == JOB_CLEAN_PATIENT) {
      const int32_t values[5] = {soaped ? soap_mat_type : -1, soaped ? soap_mat_index : -1, -1, -1, -1};
      washed.record_treatment(washer.id, JOB_CLEAN_PATIENT, values);
    }
    return;
  }
  thought_circumstancest thought;
  thought.kind = soaped ? CIRCUMSTANCE_WASHED_WITH_SOAP : CIRCUMSTANCE_WASHED;
  thought.strength = soaped ? 100 : 50;
  washer.add_emotion(thought);
}

bool job_wash_unit(unitst &worker, unitst *unit)
{
  using namespace wash_parts;
  jobst *job = worker.current_job;
  if (!job) return true;
  if (!unit) {
    end_job_with_reason(worker, JOB_CANCEL_BAD_SCRIPT_2);
    return true;
  }
  if (job->completion_timer == 0) {
    if (itemst *bucket = item_at(*job, 0)) {
      itemst *water = nullptr;
      for (size_t i = bucket->general_refs.size(); i-- > 0 && !water;) {
        general_refst *ref = bucket->general_refs[i];
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        itemst *inside = ref->get_item();
        if (inside && inside->get_type() == ITEM_TYPE_LIQUID_MISC && inside->get_mat_type() == MAT_WATER)
          water = inside;
      }
      if (water) wash_unit(worker, water, job->items.size() >= 2 ? item_at(*job, 1) : nullptr, *unit);
    }
    return false;
  }
  if (job->completion_timer < 1) {
    job->completion_timer = WASH_TICKS;
    return true;
  }
  --job->completion_timer;
  for (int32_t attribute : {0, 1, 3}) worker.gain_physical_attribute_exp(attribute, 1);
  worker.gain_mental_attribute_exp(10, 1);
  return true;
}

void job_clean_patient(unitst &worker, unit_situationst *)
{
  using namespace wash_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  int16_t x, y, z;
  unitst *patient = job_care_patient(worker, true, false, x, y, z);
  if (!patient) return;
  if (job_get_bucket(worker, 0) || job_fill_bucket_with_water(worker, 0) || job_bring_item_to_unit(worker, 0, patient))
    return;
  if (!(job->item_category & CLEANING_ASKED)) {
    job->item_category |= CLEANING_ASKED;
    if (job_get_soap(worker, 1, true)) return;
  }
  if (job->items.size() >= 2 && job_bring_item_to_unit(worker, 1, patient)) return;
  if (job_go_next_to_unit(worker, patient) || job_wash_unit(worker, patient)) return;
  job_care_finish(worker);
}
