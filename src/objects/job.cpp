#include "objects/job.h"

#include <string>
#include <vector>

#include "core/id_vector.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "world/world.h"

jobst::~jobst() {
  clear_owned_pointer_list(general_refs);
}

void delete_job(jobst *job) {
  if (!job) return;
  world.job_handler.unlink_job(job);
  std::vector<job_postingst> &postings = world.job_handler.postings;
  if (job->posting_index >= 0 && (size_t)job->posting_index < postings.size() &&
      postings[(size_t)job->posting_index].job == job) {
    postings[(size_t)job->posting_index].job = nullptr;
    postings[(size_t)job->posting_index].flags |= JOB_POSTING_FREE;
  }
  // A unit still at the job loses it rather than keep a freed record.
  for (unitst *unit : world.units_all)
    if (unit->current_job == job) unit->current_job = nullptr;
  delete job;
}

// At the end of the program the units may be gone already, so the jobs are
// freed without delete_job's search for their workers.
job_handlerst::~job_handlerst() {
  job_list_linkst *node = list.next;
  while (node) {
    job_list_linkst *next = node->next;
    delete node->item;
    delete node;
    node = next;
  }
}

void job_handlerst::clear() {
  while (job_list_linkst *first = list.next) {
    if (first->item) {
      delete_job(first->item);
      continue;
    }
    // A node without a job (never made by link_job) only goes away.
    list.next = first->next;
    if (first->next) first->next->prev = &list;
    delete first;
  }
}

void delete_jobs_at(int16_t x, int16_t y, int16_t z, std::initializer_list<int16_t> types) {
  std::vector<jobst *> doomed;
  for (job_list_linkst *node = world.job_handler.list.next; node; node = node->next) {
    jobst *job = node->item;
    if (!job || job->pos.x != x || job->pos.y != y || job->pos.z != z) continue;
    for (int16_t type : types)
      if (job->job_type == type) doomed.push_back(job);
  }
  for (jobst *job : doomed) delete_job(job);
}

void job_handlerst::link_job(jobst *job) {
  if (!job || job->list_link) return;
  job_list_linkst *tail = &list;
  while (tail->next) tail = tail->next;
  auto *node = new job_list_linkst;
  node->item = job;
  node->prev = tail;
  tail->next = node;
  job->list_link = node;
}

void job_handlerst::unlink_job(jobst *job) {
  if (!job || !job->list_link) return;
  job_list_linkst *node = job->list_link;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  job->list_link = nullptr;
  delete node;
}

jobst *job_handlerst::find_job(int32_t id) const {
  if (id < 0) return nullptr;
  for (const job_list_linkst *node = list.next; node; node = node->next)
    if (node->item && node->item->id == id) return node->item;
  return nullptr;
}

namespace {

// The names of the types whose name is one plain text, by type. The names of
// types that show their materials and products come with job naming.
constexpr const char *PLAIN_JOB_NAMES[] = {
    "Carve fortification", "Smooth wall", "Smooth floor", "Detail wall", "Detail floor", "Dig",
    "Carve upward staircase", "Carve downward staircase", "Carve up/down staircase", "Carve ramp", "Dig channel",
    "Fell tree", "Gather plants", "Remove construction", "Collect webs", "Bring item to depot",
    "Bring item to shop", "Eat", "Get provisions", "Drink", "Drink", "Fill waterskin", "Fill waterskin", "Sleep",
    "Collect sand", "Fish", "Hunt", "Hunt for small creature", "Kidnap", "Beat criminal", "Starting fist fight",
    "Collect taxes", "Guard tax collector", "Catch live land animal", "Catch live fish", "Return kill",
    "Store owned item", "Place item in tomb", "Store item in stockpile", "Store item in bag",
    "Store item in location", "Store weapon", "Store armor", "Store item in barrel", "Store item in bin",
    "Seek artifact", "Seek infant", "Go shopping", "Go shopping", "Clean", "Rest", "Pickup equipment",
    "Dump item",
};

}  // namespace

void jobst::get_name(std::string &out) const {
  out.clear();
  constexpr int16_t plain_count = (int16_t)(sizeof(PLAIN_JOB_NAMES) / sizeof(PLAIN_JOB_NAMES[0]));
  if (job_type >= 0 && job_type < plain_count) out = PLAIN_JOB_NAMES[job_type];
  else if (job_type >= 53 && job_type <= 65) out = "Strange mood";
  else if (job_type == JOB_CONSTRUCT_BUILDING) out = "Construct building";
}
