// The per-tick updates of the places goods change hands: a trade depot drops
// its hauling jobs once no caravan trades, and a shop counts how long it has
// had an owner.

#include "keepstead/plotinfo.h"
#include "keepstead/visit_records.h"
#include "objects/building_kinds.h"
#include "objects/job.h"

namespace {

constexpr int16_t BRING_ITEM_TO_DEPOT_JOB = 15;
constexpr int32_t CARAVAN_FLAG_DONE_TRADING = 1 << 8;
constexpr int32_t SHOP_OWNED_TIME_CAP = 200000000;

// A caravan that has arrived or stands at the depot and is not done.
bool caravan_trading()
{
  for (const caravan_recordst *caravan : plotinfo.caravans)
    if (caravan != nullptr && (caravan->state == 1 || caravan->state == 2) &&
        !(caravan->flags & CARAVAN_FLAG_DONE_TRADING))
      return true;
  return false;
}

}  // namespace

void building_tradedepotst::update_tick()
{
  if (caravan_trading()) return;
  for (size_t i = jobs.size(); i-- > 0;)
    if (i < jobs.size() && jobs[i] != nullptr && jobs[i]->job_type == BRING_ITEM_TO_DEPOT_JOB) delete_job(jobs[i]);
}

void building_shopst::update_tick()
{
  if (owner != nullptr && shop_count < SHOP_OWNED_TIME_CAP) ++shop_count;
}
