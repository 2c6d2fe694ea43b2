/*
 * Decides from a job's state, requirements and type number whether details are still open to
 * choice. job_has_details first turns away jobs that don't qualify, then puts the requirements to
 * requirement_leaves_detail, and asks job_type_offers_details when none of them says yes. Nothing
 * here changes the job.
 */
#include "objects/job_detail_tests.h"

#include <algorithm>
#include <initializer_list>

#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_item.h"

bool requirement_leaves_detail(const job_item_requirementst &r) {
  // choose_requirement_material sets this bit when it overwrites the material, so a requirement
  // whose material was already picked still counts as open.
  if (r.detail_flags & 0x1) return true;
  if (r.mat_type == 0 && r.mat_index == -1) return true;
  if ((r.item_type == ITEM_TYPE_WOOD || r.item_type == ITEM_TYPE_SKIN_TANNED) && r.mat_type == -1) return true;
  if (r.flags1 & (1u << 24)) return true;
  constexpr uint32_t FLAGS2_DETAILS = (1u << 14) | (1u << 15) | (1u << 17) | (1u << 18) | (1u << 20) | (1u << 21) |
                                      (1u << 24) | (1u << 26) | (1u << 31);
  if (r.flags2 & FLAGS2_DETAILS) return true;
  return (r.flags3 & ((1u << 17) | (1u << 20))) != 0;
}

bool job_type_offers_details(int16_t job_type, bool for_order) {
  const auto listed = [job_type](std::initializer_list<int16_t> types) {
    return std::find(types.begin(), types.end(), job_type) != types.end();
  };
  if (listed({79, 86, 87, 100, 101, 102, 103, 106, 110, 112, 113, 116, 117, 130, 145, 149, 192, 230})) return true;
  return for_order && listed({190, 191, 243, 244});
}

bool job_has_details(const jobst &job) {
  if (job.completion_timer >= 1 || !job.items.empty()) return false;
  // The holder is the building of the first holder reference.
  general_refst *holder = nullptr;
  // The search stops at the first holder reference. If that one has no building the job has no
  // details, even if a later reference has one.
  for (general_refst *ref : job.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_BUILDING_HOLDER) {
      holder = ref;
      break;
    }
  if (!holder || !holder->get_building()) return false;
  for (const job_item_requirementst *r : job.job_items)
    if (r && requirement_leaves_detail(*r)) return true;
  return job_type_offers_details(job.job_type, false);
}
