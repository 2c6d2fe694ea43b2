/*
 * Creates, links and frees the jobs of the world, keeps their ties to items, units and buildings,
 * and orders applications for them in a fixed-size heap. A job can be reached from several places
 * at once: a node in the handler's linked list, a posting slot, its worker's current job and its
 * holder's job list. delete_job undoes these ties before freeing the job, so it is the way to
 * remove one while the world is running. Items tied to a job carry a claimed flag, set when they
 * are added and normally cleared when they are detached.
 */
#include "objects/job.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "objects/building.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job_item.h"
#include "persist/specific_ref.h"
#include "units/unit.h"
#include "world/next_ids.h"
#include "world/world.h"

// Handles only the records the job owns. Item claims, the posting and the list node are not
// touched here, which is why delete_job releases them first.
jobst::~jobst() {
  clear_owned_pointer_list(general_refs);
  clear_owned_pointer_list(specific_refs);
  clear_owned_pointer_list(items);
  clear_owned_pointer_list(job_items);
}

jobst *new_job(bool loading) {
  auto *job = new jobst();
  world.job_handler.link_job(job);
  // A job being loaded takes no number from the counter, so reading a save does not use up ids.
  if (!loading) job->id = next_job_global_id++;
  return job;
}

namespace {

void release_posting(jobst &job) {
  std::vector<job_postingst> &postings = world.job_handler.postings;
  if (job.posting_index >= 0 && (size_t)job.posting_index < postings.size()) {
    // The slot is flagged for reuse instead of erased, because other jobs hold their slots by
    // position and erasing one would shift them.
    postings[(size_t)job.posting_index].flags |= JOB_POSTING_FREE;
    postings[(size_t)job.posting_index].job = nullptr;
  }
  job.posting_index = -1;
}

// Frees the reference as well as removing it, and moves later ones down. Loops that call it and go
// on therefore walk from the back, so that no entry is skipped.
void erase_ref_at(jobst &job, size_t i) {
  delete job.general_refs[i];
  job.general_refs.erase(job.general_refs.begin() + (std::ptrdiff_t)i);
}

// The references a job lets go of as it is deleted; the others go with it.
void release_held_refs(jobst &job) {
  release_posting(job);
  for (size_t i = job.general_refs.size(); i-- > 0;) {
    general_refst *ref = job.general_refs[i];
    switch (ref->get_type()) {
      case GENERAL_REF_UNIT_WORKER: {
        unitst *worker = ref->get_unit();
        if (!worker) break;  // goes with the job
        // A worker who has already moved on to another job keeps that job and its path.
        if (worker->current_job == &job) {
          worker->clear_path();
          worker->current_job = nullptr;
        }
        erase_ref_at(job, i);
        break;
      }
      case GENERAL_REF_BUILDING_HOLDER:
        // The holder's list must not keep a job that is going away.
        if (buildingst *holder = ref->get_building()) remove_pointer_from_vector(&job, holder->jobs);
        erase_ref_at(job, i);
        break;
      case GENERAL_REF_BUILDING_WELL_TAG:
      case GENERAL_REF_BUILDING_USE_TARGET_1:
      case GENERAL_REF_BUILDING_USE_TARGET_2:
        erase_ref_at(job, i);
        break;
      default:
        break;
    }
  }
}

}  // namespace

void delete_job(jobst *job) {
  if (!job) return;
  // Comes first because the worker and the holder are found through the references, which must
  // still exist.
  release_held_refs(*job);
  // Asking for all roles detaches each item, so claims are cleared before the links are freed with
  // the job.
  job->release_items(nullptr, true);
  world.job_handler.unlink_job(job);
  // A unit still at the job loses it rather than keep a freed record.
  for (unitst *unit : world.units_all)
    if (unit->current_job == job) unit->current_job = nullptr;
  delete job;
}

void job_handlerst::remove_job(jobst *job) {
  if (job) delete_job(job);
}

// Takes the first free slot or appends a new one, and sets both directions of the tie. The job
// should not hold a slot already, since an earlier one is not released here.
int32_t assign_job_slot(job_handlerst &handler, jobst *job) {
  for (job_postingst &posting : handler.postings)
    if (posting.flags & JOB_POSTING_FREE) {
      posting.flags = 0;
      posting.job = job;
      job->posting_index = posting.idx;
      return posting.idx;
    }
  job_postingst posting;
  // The index equals the position in the vector, which release_posting relies on to find the slot
  // again.
  posting.idx = (int32_t)handler.postings.size();
  posting.job = job;
  handler.postings.push_back(posting);
  job->posting_index = posting.idx;
  return posting.idx;
}

// The job owns the new link. A position inside the list inserts before that entry; -1 or one past
// the end appends. Links with the reference role, or without an item, leave the claimed flag
// alone.
job_item_linkst *jobst::add_item(itemst *item, int32_t role, int32_t job_item_idx, int32_t position) {
  auto *link = new job_item_linkst{item, role, 0, job_item_idx};
  if (position >= 0 && (size_t)position < items.size()) items.insert(items.begin() + position, link);
  else items.push_back(link);
  if (role == JOB_ITEM_ROLE_REFERENCE || !item) return link;
  // A second claim is only logged, outside adventure mode; the item is added all the same.
  if (gamemode != GAMEMODE_ADVENTURE && (item->flags & ITEM_FLAG_CLAIMED)) {
    std::string name, item_name;
    get_name(name);
    item->get_full_name(item_name, 0, 0);
    errorlog_write_string("DOUBLE TAGGED ITEM: " + name + ", " + item_name);
  }
  item->flags |= ITEM_FLAG_CLAIMED;
  return link;
}

void jobst::detach_item_at(size_t index) {
  if (index >= items.size()) return;
  job_item_linkst *link = items[index];
  itemst *item = link->item;
  if (item && link->role != JOB_ITEM_ROLE_REFERENCE) {
    // An item with a projectile reference stays claimed even though its link goes.
    bool in_flight = false;
    for (general_refst *ref : item->general_refs) in_flight |= ref->get_type() == GENERAL_REF_PROJECTILE;
    if (!in_flight) item->flags &= ~ITEM_FLAG_CLAIMED;
  }
  delete link;
  items.erase(items.begin() + (std::ptrdiff_t)index);
}

// Removes just one link, the last that names the item; a second link to it would stay.
void jobst::detach_item(itemst *item) {
  for (size_t i = items.size(); i-- > 0;)
    if (items[i]->item == item) {
      detach_item_at(i);
      return;
    }
}

bool jobst::has_item(const itemst *item) const {
  for (size_t i = items.size(); i-- > 0;)
    if (items[i]->item == item) return true;
  return false;
}

// Role -1 matches any link, so it returns the first one, or null if the job has no items.
job_item_linkst *jobst::find_item_link(int32_t role) const {
  for (job_item_linkst *link : items)
    if (role == -1 || link->role == role) return link;
  return nullptr;
}

void jobst::clear_item_link_flags() {
  // Clears the lowest bit and leaves the link's other flags as they are.
  for (job_item_linkst *link : items) link->flags &= ~1u;
}

// Lets go of the items and use targets without ending the job. Unless all is set, links with roles
// 2 to 4 stay: of roles 1, 3 and 5, only 3 is kept.
void jobst::release_items(unitst *unit, bool all) {
  for (size_t i = items.size(); i-- > 0;) {
    const int32_t role = items[i]->role;
    if (all || role < 2 || role > 4) detach_item_at(i);
  }
  flags &= ~JOB_FLAG_WALK_STATES;
  clear_item_link_flags();
  for (size_t i = general_refs.size(); i-- > 0;) {
    const int32_t type = general_refs[i]->get_type();
    if (type != GENERAL_REF_BUILDING_USE_TARGET_1 && type != GENERAL_REF_BUILDING_USE_TARGET_2) continue;
    buildingst *building = general_refs[i]->get_building();
    // The user entry is keyed by unit id, so without a unit, as when delete_job calls, only the
    // reference goes.
    if (building && unit) remove_building_user(world.buildings_in_use, building, unit->id);
    erase_ref_at(*this, i);
  }
  // Drinking, filling and cleaning let go of the well they tagged; the
  // second drink and waterskin types keep theirs here.
  if (job_type == 19 || job_type == 21 || job_type == 206 || job_type == 174 || job_type == 175)
    for (size_t i = general_refs.size(); i-- > 0;)
      if (general_refs[i]->get_type() == GENERAL_REF_BUILDING_WELL_TAG) erase_ref_at(*this, i);
}

void jobst::add_general_ref(int32_t type, int32_t id) {
  general_refst *ref = make_general_ref(type);
  // A type for which no reference can be made is silently ignored, so the caller gets no sign that
  // nothing was added.
  if (!ref) return;
  ref->set_id(id);
  general_refs.push_back(ref);
}

// The id must match exactly; -1 is no wildcard here, unlike in remove_general_ref.
bool jobst::has_general_ref(int32_t type, int32_t id) const {
  for (size_t i = general_refs.size(); i-- > 0;)
    if (general_refs[i]->get_type() == type && general_refs[i]->get_id() == id) return true;
  return false;
}

// Looks for the same worker reference as has_worker, so the two agree.
bool jobst::has_kind19_reference() const {
  for (const general_refst *ref : general_refs)
    if (ref->get_type() == GENERAL_REF_UNIT_WORKER) return true;
  return false;
}

// Removes at most one reference, the last that matches, with -1 accepting any id. Use
// remove_general_refs_of_type to drop them all.
bool jobst::remove_general_ref(int32_t type, int32_t id) {
  for (size_t i = general_refs.size(); i-- > 0;)
    if (general_refs[i]->get_type() == type && (id == -1 || general_refs[i]->get_id() == id)) {
      erase_ref_at(*this, i);
      return true;
    }
  return false;
}

bool jobst::remove_general_refs_of_type(int32_t type) {
  bool removed = false;
  for (size_t i = general_refs.size(); i-- > 0;)
    if (general_refs[i]->get_type() == type) {
      erase_ref_at(*this, i);
      removed = true;
    }
  return removed;
}

bool jobst::has_worker() const {
  for (general_refst *ref : general_refs)
    if (ref->get_type() == GENERAL_REF_UNIT_WORKER) return true;
  return false;
}

unitst *jobst::get_ref_unit(int32_t type) const {
  // The first reference of the type decides: if its unit cannot be found the result is null, even
  // if a later one would have a unit.
  for (general_refst *ref : general_refs)
    if (ref->get_type() == type) return ref->get_unit();
  return nullptr;
}

buildingst *jobst::get_ref_building(int32_t type) const {
  for (general_refst *ref : general_refs)
    if (ref->get_type() == type) return ref->get_building();
  return nullptr;
}

itemst *jobst::get_ref_item() const {
  for (general_refst *ref : general_refs)
    if (ref->get_type() == GENERAL_REF_ITEM) return ref->get_item();
  return nullptr;
}

// Old entries stay in the array, but those at or past the count are not read before a push
// overwrites them.
void application_heap_clear(application_heapst &heap) { heap.count = 0; }

// Keeps the highest score at index 0 by swapping a new entry up past lower-scored parents. Pushing
// 5, 3 and 9 puts 9 at index 2, whose parent is 0, and leaves 9, 3, 5. When the heap is full a new
// entry is dropped, whatever its score.
void application_heap_push(application_heapst &heap, unitst *unit, int32_t posting_index, int32_t score) {
  if (heap.count >= APPLICATION_HEAP_CAPACITY) return;
  int32_t i = heap.count++;
  heap.entries[i] = {unit, posting_index, score};
  while (i > 0 && heap.entries[(i - 1) / 2].score < heap.entries[i].score) {
    std::swap(heap.entries[i], heap.entries[(i - 1) / 2]);
    i = (i - 1) / 2;
  }
}

// Discards the top entry without returning it, so it has to be read from index 0 beforehand. The
// last entry takes its place and sinks below the larger child: 9, 3, 5 becomes 5, 3.
void application_heap_pop(application_heapst &heap) {
  if (heap.count <= 0) return;
  heap.entries[0] = heap.entries[--heap.count];
  int32_t i = 0;
  for (;;) {
    const int32_t l = 2 * i + 1, r = l + 1;
    int32_t best = i;
    if (l < heap.count && heap.entries[l].score > heap.entries[best].score) best = l;
    if (r < heap.count && heap.entries[r].score > heap.entries[best].score) best = r;
    if (best == i) break;
    std::swap(heap.entries[i], heap.entries[best]);
    i = best;
  }
}

// At the end of the program the units may be gone already, so the jobs are
// freed without delete_job's search for their workers.
job_handlerst::~job_handlerst() {
  job_list_linkst *node = list.next;
  while (node) {
    // The next pointer is read before the node is freed. The list head is a member of the handler
    // and is not deleted.
    job_list_linkst *next = node->next;
    delete node->item;
    delete node;
    node = next;
  }
}

void job_handlerst::clear() {
  // Starts again from the head each time, because delete_job unlinks and frees the node just
  // looked at.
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

// Gathers the matches first, since deleting during the walk would free the node the loop stands
// on. Each type must be given only once, or a job would be gathered and deleted twice.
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
  // The back pointer marks a job as already linked, so linking it again adds no second node.
  if (!job || job->list_link) return;
  job_list_linkst *tail = &list;
  while (tail->next) tail = tail->next;
  auto *node = new job_list_linkst;
  node->item = job;
  node->prev = tail;
  tail->next = node;
  job->list_link = node;
}

// Uses the job's own node, so no search is needed. The head node means prev is set even for the
// first job. The job itself is not freed, and a second call does nothing.
void job_handlerst::unlink_job(jobst *job) {
  if (!job || !job->list_link) return;
  job_list_linkst *node = job->list_link;
  if (node->prev) node->prev->next = node->next;
  if (node->next) node->next->prev = node->prev;
  job->list_link = nullptr;
  delete node;
}

jobst *job_handlerst::find_job(int32_t id) const {
  // Negative ids are refused before the walk, so a job that still has one cannot be found by it.
  if (id < 0) return nullptr;
  for (const job_list_linkst *node = list.next; node; node = node->next)
    if (node->item && node->item->id == id) return node->item;
  return nullptr;
}

