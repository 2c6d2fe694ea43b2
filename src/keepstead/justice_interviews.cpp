/*
 * Keeps track of whom each case wants questioned and sends officers to do it. Ticking a unit adds
 * an entry to the crime's wanted list, run_keepstead_sentencing sends at most one officer per case
 * in a pass, and note_subject_questioned moves the matching entries on to the questioned list.
 * Entries name a person by figure or shown identity, not by unit, so these steps rely on
 * interview_entry_matches to recognise one.
 */
#include "keepstead/justice_interviews.h"

#include <algorithm>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/entity_vocab.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/identity.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_position.h"
#include "world/world.h"

namespace {

constexpr int32_t EXHAUSTED = 6000;

int32_t current_identity_id(const unitst &unit)
{
  const identityst *identity = unit.get_current_identity();
  return identity ? identity->id : -1;
}

// Idle and able to take a job: no strange mood and no job, on the map,
// neither caged nor chained, awake, not exhausted.
bool free_for_job(const unitst &unit)
{
  if (unit.mood != -1 || unit.current_job) return false;
  if (unit.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED | UNIT_FLAGS1_CHAINED)) return false;
  return unit.is_awake_and_free() && unit.exhaustion < EXHAUSTED;
}

// Looks through the jobs of all cases, so a subject wanted for two crimes is not given a second
// interrogation while one is pending.
bool awaits_interrogation(const unitst &subject)
{
  for (const job_list_linkst *node = world.job_handler.list.next; node; node = node->next)
    if (node->item && node->item->job_type == JOB_INTERROGATE_SUBJECT &&
        node->item->get_ref_unit(GENERAL_REF_UNIT_INTERROGATEE) == &subject)
      return true;
  return false;
}

void delete_interrogations_of(const unitst &subject)
{
  // The jobs are gathered first and deleted afterwards, so the list does not change while it is
  // being walked.
  std::vector<jobst *> doomed;
  for (const job_list_linkst *node = world.job_handler.list.next; node; node = node->next)
    if (node->item && node->item->job_type == JOB_INTERROGATE_SUBJECT &&
        node->item->get_ref_unit(GENERAL_REF_UNIT_INTERROGATEE) == &subject)
      doomed.push_back(node->item);
  for (jobst *job : doomed) delete_job(job);
}

// The first unit on the map the entry names.
unitst *named_unit(const crime_partyst &entry)
{
  for (unitst *unit : world.units_active)
    if (unit && interview_entry_matches(entry, *unit)) return unit;
  return nullptr;
}

unitst *draw_free_officer(const historical_entityst &government)
{
  std::vector<unitst *> candidates;
  const auto &seats = government.assignments_by_responsibility[POSITION_RESPONSIBILITY_LAW_ENFORCEMENT];
  for (size_t i = seats.size(); i-- > 0;) {
    if (!seats[i]) continue;
    unitst *unit = get_unit_by_figure_id(world.units_all, seats[i]->histfig);
    // An officer holding two law enforcement seats is entered once, which keeps the draw even.
    if (unit && free_for_job(*unit) && std::find(candidates.begin(), candidates.end(), unit) == candidates.end())
      candidates.push_back(unit);
  }
  if (candidates.empty()) return nullptr;
  return candidates.size() == 1 ? candidates[0] : candidates[random_below(uint32_t(candidates.size()))];
}

// Sends the officer to the first person of the list it can reach; whether
// one was sent.
bool order_interrogation(const crimest &crime, unitst &officer)
{
  for (const crime_partyst &entry : crime.wanted) {
    unitst *subject = named_unit(entry);
    if (!subject || subject == &officer || awaits_interrogation(*subject)) continue;
    int16_t x, y, z;
    get_unit_position(*subject, x, y, z);
    // An x of -30000 is treated as having no position; such a subject, or one out of reach, is
    // passed over for the next entry.
    if (x == -30000 || !officer.can_reach_tile(x, y, z, false)) continue;
    jobst *job = new_job();
    job->job_type = JOB_INTERROGATE_SUBJECT;
    job->add_general_ref(GENERAL_REF_UNIT_INTERROGATEE, subject->id);
    job->flags |= JOB_FLAG_REMOVE_ON_END;
    officer.assign_job(job);
    make_item_requirements(*job);
    officer.leave_all_activities();
    // The entry stays on the wanted list, and it is the pending job that keeps the subject from
    // being chosen again.
    return true;
  }
  return false;
}

}  // namespace

const historical_entityst *keepstead_government()
{
  if (plotinfo.site_government) return plotinfo.site_government;
  return find_in_id_vector(world.entities, plotinfo.group_id);
}

// A null government makes this false for any crime, which note_subject_questioned relies on, as it
// passes its government on unchecked.
bool is_keepstead_case(const crimest &crime, const historical_entityst *government)
{
  return (crime.flags & CRIME_FLAG_REPORTED) && crime.site_id == plotinfo.site_id && government &&
         crime.group_id == government->id;
}

// The tests against -1 keep a unit without figure or identity from matching an entry's unset
// fields. The true figure counts only while the unit shows no identity.
bool interview_entry_matches(const crime_partyst &entry, const unitst &unit)
{
  const int32_t identity = current_identity_id(unit);
  const int32_t figure = unit.hist_figure_id;
  if (identity != -1 && std::find(entry.identities.begin(), entry.identities.end(), identity) != entry.identities.end())
    return true;
  if (figure != -1 && entry.known_figure_id == figure) return true;
  return identity == -1 && figure != -1 && entry.true_figure_id == figure;
}

void set_interview_scheduled(crimest &crime, const unitst &unit, bool ticked)
{
  const int32_t figure = unit.hist_figure_id;
  // Without a figure there is nothing lasting to name the unit by, so it can be neither scheduled
  // nor taken off.
  if (figure == -1) return;
  if (ticked) {
    const int32_t identity = current_identity_id(unit);
    crime_partyst &entry = crime.wanted.emplace_back();
    entry.known_figure_id = figure;
    entry.true_figure_id = identity == -1 ? figure : -1;
    if (identity != -1) entry.identities.push_back(identity);
    return;
  }
  bool jobs_gone = false;
  // Walking backwards lets entries be erased without shifting those still to be looked at. The
  // jobs are deleted once, at the first match.
  for (size_t i = crime.wanted.size(); i-- > 0;) {
    if (!interview_entry_matches(crime.wanted[i], unit)) continue;
    if (!jobs_gone) delete_interrogations_of(unit), jobs_gone = true;
    crime.wanted.erase(crime.wanted.begin() + ptrdiff_t(i));
  }
}

void run_keepstead_sentencing()
{
  const historical_entityst *government = keepstead_government();
  if (!government) return;
  for (crimest *crime : world.crimes) {
    if (!crime || crime->wanted.empty() || !is_keepstead_case(*crime, government)) continue;
    // Drawn anew for each case, and free_for_job turns away anyone who already has a job.
    unitst *officer = draw_free_officer(*government);
    if (officer) order_interrogation(*crime, *officer);
  }
}

void note_subject_questioned(const unitst &subject)
{
  const historical_entityst *government = keepstead_government();
  for (crimest *crime : world.crimes) {
    if (!crime || !is_keepstead_case(*crime, government)) continue;
    // The index moves on only when nothing was erased, since erasing brings the next entry to the
    // same place.
    for (size_t i = 0; i < crime->wanted.size();) {
      if (interview_entry_matches(crime->wanted[i], subject)) {
        crime->questioned.push_back(std::move(crime->wanted[i]));
        crime->wanted.erase(crime->wanted.begin() + ptrdiff_t(i));
      } else {
        ++i;
      }
    }
  }
}
