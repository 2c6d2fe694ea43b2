// The strange-mood claim on a building sheet: who claimed the workshop and
// how it works there, or what it demands while it waits for materials, in
// the words of its kind of mood.
#include <chrono>
#include <string>

#include "defs/item_types.h"
#include "history/identity.h"
#include "history/name.h"
#include "keepstead/building_sheet.h"
#include "keepstead/sheet_render.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/item_type_name.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "units/unit.h"
#include "units/unit_position.h"

namespace {

// A mood job's own bits: the work has begun, the demand is kept quiet.
constexpr uint32_t MOOD_JOB_WORKING = 1u << 2;
constexpr uint32_t MOOD_JOB_DEMAND_HIDDEN = 1u << 3;
// Requirement bits naming body material: any, bone, shell; and the noun
// bits passed on to the item type name.
constexpr uint32_t REQ_BODY_PART = 1u << 25;
constexpr uint32_t REQ_BONE = 1u << 17;
constexpr uint32_t REQ_SHELL = 1u << 18;

// The name record in use: the assumed identity's, else the unit's own; its
// native form when it holds a name, else the name with training.
std::string worker_name(const unitst &unit) {
  const namest *name = &unit.name;
  if (const identityst *identity = unit.get_current_identity()) name = &identity->get_name();
  std::string out;
  if (name->has_name) name->get_native_name(out);
  else unit.get_name_with_training(out, false);
  return out;
}

const char *glass_or_gems(int16_t mat_type, bool muttered) {
  switch (mat_type) {
    case 3: return muttered ? "raw... green" : "glass";
    case 4: return muttered ? "raw... clear" : "glass and burning wood";
    case 5: return muttered ? "raw... crystal" : "rough gems and glass";
    default: return muttered ? "rough... color" : "rough gems";
  }
}

// The subject of a kind-1 sketch (the second line only for bars) or of a
// kind-2 muttering.
std::string demand_subject(int16_t type, int16_t mat_type, uint32_t flags, bool muttered, std::string &second) {
  if (flags & REQ_BODY_PART) {
    if (flags & REQ_BONE) return muttered ? "bones...  yes" : "skeletons";
    if (flags & REQ_SHELL) return muttered ? "a shell" : "shells";
    return muttered ? "a corpse" : "death";
  }
  switch (type) {
    case 0:
      if (muttered) return "bars... metal";
      second = "of metal";
      return "shining bars";
    case 1: return muttered ? "gems... shining" : "cut gems";
    case 2: return muttered ? "blocks... bricks..." : "square blocks";
    case 3: return glass_or_gems(mat_type, muttered);
    case 4: return muttered ? "stone... rock" : "a quarry";
    case 5: return muttered ? "tree... life" : "a forest";
    case 55: return muttered ? "leather... skin" : "stacked leather";
    case 58: return muttered ? "cloth... thread" : "stacked cloth";
    default: return std::string();
  }
}

void draw_demand(const unitst &worker, const std::string &name, const job_item_requirementst &req, int32_t x0,
                 int32_t y0) {
  int16_t type = req.item_type;
  const uint32_t f = req.flags1;
  if (type == -1 && (f & REQ_BODY_PART)) type = ITEM_TYPE_CORPSEPIECE;
  std::string noun;
  get_item_type_name(noun, type, req.item_subtype, req.mat_type, req.mat_index, 1);
  const char *verbs[4] = {"screams", "sketches", "mutters", "broods"};
  if (worker.mood < 0 || worker.mood > 3) {
    sheet_print(y0 + 5, x0, name + " ", 7, true);
    return;
  }
  sheet_print(y0 + 5, x0, name + " " + verbs[worker.mood], 7, true);
  std::string first, second;
  switch (worker.mood) {
    case 0: first = "\"I must have " + noun + "!\""; break;
    case 1: {
      first = "pictures of " + demand_subject(type, req.mat_type, f, false, second);
      (second.empty() ? first : second) += ".";
      break;
    }
    case 2: {
      // The possessing spirit's name is not kept with the unit: the line
      // names nobody.
      first = "\" needs";
      std::string unused;
      second = demand_subject(type, req.mat_type, f, true, unused) + "...\"";
      break;
    }
    case 3:
      if (type == ITEM_TYPE_CORPSEPIECE || type == ITEM_TYPE_REMAINS) {
        first = "\"Leave me.  I need... ";
        second = "things...  certain things.\"";
      } else {
        first = "\"Yes.  I need " + noun + ".\"";
      }
      break;
  }
  sheet_print(y0 + 6, x0, first, 7, true);
  if (!second.empty()) sheet_print(y0 + 7, x0, second, 7, true);
}

}  // namespace

size_t mood_demand_index(uint64_t milliseconds, size_t count) {
  return count == 0 ? 0 : size_t((milliseconds / 2000) % count);
}

void render_building_mood_claim(const sheet_framest &f, const buildingst &b) {
  if (b.jobs.empty() || !b.jobs[0]) return;
  const jobst &job = *b.jobs[0];
  const unitst *worker = job.get_ref_unit(GENERAL_REF_UNIT_WORKER);
  if (!worker) return;
  const int32_t x0 = f.left + 2, y0 = f.top + 7;
  std::string full;
  worker->get_name_with_training(full, false);
  sheet_print(y0, x0, "This building has", 7, true);
  sheet_print(y0 + 2, x0, "been claimed by", 7, true);
  sheet_print(y0 + 3, x0, full + ".", 7, true);
  int16_t x = 0, y = 0, z = 0;
  get_unit_position(*worker, x, y, z);
  const bool on_site = x == b.centerx && y == b.centery && z == b.z;
  if (!on_site) return;
  const std::string name = worker_name(*worker);
  if (job.flags & MOOD_JOB_WORKING) {
    const char *how[5] = {"works furiously!", "works secretly...", "keeps muttering", "works, darkly brooding...",
                          "works with menacing fury!"};
    if (worker->mood < 0 || worker->mood > 4) return;
    sheet_print(y0 + 5, x0 + 2, name, 7, true);
    sheet_print(y0 + 6, x0, how[worker->mood], 7, true);
    return;
  }
  if ((job.flags & MOOD_JOB_DEMAND_HIDDEN) || worker->mood == 4 || job.job_items.empty()) return;
  const uint64_t now = uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count());
  const job_item_requirementst *req = job.job_items[mood_demand_index(now, job.job_items.size())];
  if (req) draw_demand(*worker, name, *req, x0, y0);
}
