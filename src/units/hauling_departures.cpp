/*
 * Walks the hauling routes and posts at most one job per route in a pass. A route gets that far
 * only when its first cart is at rest and free. A cart away from its stop has the stop's wait
 * count reset and a placing job posted; one on its stop has the count raised, its load turned into
 * two percentages, and the stop's rules tried in stored order until one holds. The count lives in
 * the stop between passes.
 */
#include "units/hauling_departures.h"

#include <algorithm>
#include <vector>

#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "units/unit.h"
#include "units/vehicle.h"
#include "world/world.h"

namespace {

constexpr int16_t JOB_PUSH_TRACK_VEHICLE = 226, JOB_PLACE_TRACK_VEHICLE = 227;
constexpr int32_t JOB_ITEM_ROLE_HAULED = 2;
constexpr int32_t IDLE_TICKS_AT_REST = 5;
constexpr int32_t RULE_AT_MOST = 1, RULE_DESIRED_ONLY = 2;
constexpr int32_t MODE_RIDE = 1, MODE_GUIDE = 2;

// A cart that is carried, inside something, forbidden, built in or already
// tied to a job is left alone.
constexpr uint32_t CART_BUSY_FLAGS = (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 10) | (1u << 11) |
                                     (1u << 15) | (1u << 16) | (1u << 19) | (1u << 21) | (1u << 22) | (1u << 23);
constexpr uint32_t CART_BUSY_FLAGS2 = 1u << 3;

bool lies_free(const itemst &cart)
{
  return cart.pos.x != -30000 && !(cart.flags & CART_BUSY_FLAGS) && !(cart.flags2 & CART_BUSY_FLAGS2);
}

// The volume of what the cart holds, and of what the stop's filter takes.
void cart_contents_volume(itemst &cart, const hauling_stopst &stop, int64_t &all, int64_t &desired)
{
  all = desired = 0;
  std::vector<itemst *> items;
  std::vector<unitst *> units;
  cart.collect_contents(items, units);
  for (itemst *item : items) {
    // The cart's own volume must not count toward its load.
    if (item == &cart) continue;
    const int64_t v = get_item_stack_volume(*item);
    all += v;
    int32_t reason = -1;
    if (stop.settings.accepts_item(*item, reason, false)) desired += v;
  }
  // Units add to the total only, so a creature in the cart never raises the desired share.
  for (unitst *unit : units)
    if (unit) all += unit->size;
}

void post_cart_job(int16_t type, const hauling_routest &route, const hauling_stopst &stop, itemst &cart,
                   const hauling_stopst *next)
{
  jobst *job = new_job();
  job->job_type = type;
  job->pos = {stop.x, stop.y, stop.z};
  job->spec_id = route.id;
  // With no next stop the job keeps the destination that new_job gave it.
  if (next) job->dest_pos = {next->x, next->y, next->z};
  job->add_item(&cart, JOB_ITEM_ROLE_HAULED, -1, -1);
  job->flags |= JOB_FLAG_OPEN_HAUL;
  make_item_requirements(*job);
}

}  // namespace

int32_t cart_fill_percent(int64_t volume, int32_t capacity)
{
  const int64_t c = std::max(1, capacity);
  if (volume <= 0) return 0;
  // Adding c - 1 before dividing rounds up: volume 891 in capacity 1000 gives (89100 + 999) / 1000
  // = 90, while 890 gives 89. An overfull cart goes past 100; only the int32 limit caps the
  // result.
  return int32_t(std::min<int64_t>((100 * volume + c - 1) / c, INT32_MAX));
}

bool departure_condition_holds(const hauling_stop_rulest &rule, int32_t waited, int32_t all_percent,
                               int32_t desired_percent)
{
  // The wait is a gate of its own: until it has passed, no fill level can make the rule hold.
  if (rule.values[HAULING_RULE_TIME] > waited) return false;
  const int32_t flags = rule.values[HAULING_RULE_FLAGS];
  const int32_t w = (flags & RULE_DESIRED_ONLY) ? desired_percent : all_percent;
  const bool at_most = (flags & RULE_AT_MOST) != 0;
  const int32_t p = rule.values[HAULING_RULE_PERCENT];
  // "At least 0" holds for any load, "at most 0" only for an empty cart. "At most 100" must be
  // answered apart from the general comparison, which would refuse a cart at 101 percent.
  if (p == 0) return at_most ? w == 0 : true;
  if (p == 100) return at_most ? true : w >= 90;
  return at_most ? w <= p : w >= p;
}

void advance_hauling_routes()
{
  for (plotinfo_owned_recordst *record : plotinfo.hauling_routes.list) {
    auto *route = dynamic_cast<hauling_routest *>(record);
    // first_ids are the route's vehicles, second_ids the stop each is at.
    if (!route || route->stops.empty() || route->first_ids.empty()) continue;
    vehiclest *vehicle = find_vehicle_by_id(world.vehicles, route->first_ids[0]);
    if (!vehicle) continue;
    if (vehicle->speed_x || vehicle->speed_y || vehicle->speed_z || vehicle->pending_x || vehicle->pending_y ||
        vehicle->pending_z || vehicle->idle_ticks <= IDLE_TICKS_AT_REST)
      continue;
    itemst *cart = find_item_by_id(world.items.all_items, vehicle->item_id);
    if (!cart || !lies_free(*cart)) continue;
    if (route->second_ids.empty()) continue;
    // Index 0 here pairs with index 0 of first_ids, so both lists must keep the same order.
    const int32_t at = route->second_ids[0];
    if (at < 0 || size_t(at) >= route->stops.size() || !route->stops[size_t(at)]) continue;
    hauling_stopst &stop = *route->stops[size_t(at)];
    // The stop keeps the ticks the cart waited (value) and the cart's id.
    if (cart->pos.x != stop.x || cart->pos.y != stop.y || cart->pos.z != stop.z) {
      stop.value = 0;
      stop.second_value = -1;
      post_cart_job(JOB_PLACE_TRACK_VEHICLE, *route, stop, *cart, nullptr);
      continue;
    }
    // Raised before the rules are tried, so the first pass at the stop already counts as 1 tick
    // waited.
    ++stop.value;
    stop.second_value = cart->id;
    int64_t all = 0, desired = 0;
    cart_contents_volume(*cart, stop, all, desired);
    const int32_t capacity = cart->get_capacity();
    const int32_t all_percent = cart_fill_percent(all, capacity);
    const int32_t desired_percent = cart_fill_percent(desired, capacity);
    for (const hauling_stop_rulest &rule : stop.rules) {
      if (!departure_condition_holds(rule, stop.value, all_percent, desired_percent)) continue;
      const int32_t mode = rule.values[HAULING_RULE_MODE];
      const hauling_stopst *next = nullptr;
      // The modulo sends the last stop back to the first: with 3 stops, at = 2 gives (2 + 1) % 3 =
      // 0. A route of one stop names itself.
      if (mode == MODE_RIDE || mode == MODE_GUIDE) next = route->stops[(size_t(at) + 1) % route->stops.size()];
      post_cart_job(JOB_PUSH_TRACK_VEHICLE, *route, stop, *cart, next);
      // The first rule that holds wins; trying further ones could post a second job for the same
      // cart.
      break;
    }
  }
}
