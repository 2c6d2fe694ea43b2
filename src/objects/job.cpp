#include "objects/job.h"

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
  // A unit still at the job loses it rather than keep a freed record.
  for (unitst *unit : world.units_all)
    if (unit->current_job == job) unit->current_job = nullptr;
  delete job;
}

job_handlerst::~job_handlerst() {
  job_list_linkst *node = list.next;
  while (node) {
    job_list_linkst *next = node->next;
    if (node->item) node->item->list_link = nullptr;
    delete node;
    node = next;
  }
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
