// The fire steps of the siege engines. The operator holds the fire job shot
// after shot: each tick it chooses what to aim at, walks to its post beside
// the engine and, when the engine is loaded, ready and pointed at the
// target, sends the ammunition off as a flying item. An empty engine ends
// the job and hands the operator a load job; the bolt thrower turns one
// direction step at a time towards its target.

#include "objects/job_steps_siege.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "audio/sound_events.h"
#include "core/game_mode.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/skills.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_requirements.h"
#include "units/actions/conflict.h"
#include "units/actions/unit_situation.h"
#include "units/job_cancel.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_death.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/line_of_sight.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

// Steps for the eight directions, in turning order: 0 is towards smaller y, 2 larger x, 4 larger
// y, 6 smaller x, with the diagonals between. Adding 4 and masking with 7 gives the opposite
// direction, which post_for and the turning code rely on.
constexpr int8_t STEP[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

constexpr int16_t JOB_LOAD_CATAPULT = 135, JOB_LOAD_BALLISTA = 136, JOB_LOAD_BOLT_THROWER = 246;
constexpr int16_t PATH_GOAL_JOB_BUILDING = 0;
constexpr int32_t NO_BOLT_WAIT = 100;
constexpr int8_t TURN_WAIT = 4;
constexpr int32_t CONFLICT_LEVEL_SIEGE = 6;
constexpr int32_t SOUND_BOLT_THROWER_SHOT = 5533;
constexpr uint32_t UNIT_FLAGS3_YIELDED_BIT = 1u << 22;
constexpr uint32_t ITEM_FLAG_IN_FLIGHT_BIT = 1u << 1;

// These accessors name the engine's raw bytes. Those returning a reference are written by the fire
// steps; the action is only read, since it is the order the engine has been given.
int8_t &facing_of(building_siegeenginest &e) { return e.engine_bytes[0]; }
int8_t action_of(const building_siegeenginest &e) { return e.engine_bytes[2]; }
int8_t &reload_of(building_siegeenginest &e) { return e.engine_bytes[3]; }
int8_t &turn_delay_of(building_siegeenginest &e) { return e.engine_flag; }
int16_t &load_delay_of(building_siegeenginest &e) { return e.engine_setting; }

// The engine of the job when it is one of the kind; otherwise the job ends
// with its reason and the answer is null.
building_siegeenginest *job_engine(unitst &worker, int16_t kind)
{
  // The worker must have a current job; both fire steps test that first. After a null answer the
  // job is already cancelled, so the caller must return without touching it.
  buildingst *holder = worker.current_job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING);
    return nullptr;
  }
  auto *engine = holder->get_type() == BUILDING_TYPE_SIEGEENGINE ? static_cast<building_siegeenginest *>(holder)
                                                                   : nullptr;
  if (!engine || engine->engine_type != kind) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING);
    return nullptr;
  }
  return engine;
}

// The operator's post for a direction: beside a ballista (a quarter turn),
// behind a catapult or a bolt thrower.
void post_for(const building_siegeenginest &e, int8_t direction, int32_t &x, int32_t &y)
{
  x = e.centerx, y = e.centery;
  // For direction 0 a ballista gives (0 + 2) & 7 = 2, the tile at x + 1, and the other kinds give
  // 4, the tile at y + 1. The post is one step from the engine's centre.
  const int8_t turn = e.engine_type == SIEGE_ENGINE_BALLISTA ? 2 : 4;
  siege_step_along(int8_t((direction + turn) & 7), 1, x, y);
}

// The coordinates are written even when the answer is false, so callers may use them only after a
// true one.
bool post_is_open(unitst &worker, const building_siegeenginest &e, int8_t direction, int32_t &x, int32_t &y)
{
  post_for(e, direction, x, y);
  return worker.can_step_to(int16_t(x), int16_t(y), int16_t(e.z), false);
}

bool is_enemy(unitst &worker, unitst &u)
{
  // The listed categories are enemies outright, as is category 6 without the friendly-arrival
  // flag; the others depend on hostility towards this operator.
  switch (u.get_list_category()) {
  case 1: case 5: case 9: case 12: case 14: case 16: return true;
  case 6:
    if (!(u.flags4 & UNIT_FLAGS4_FRIENDLY_ARRIVAL)) return true;
    return worker.is_hostile_to(u);
  default: return worker.is_hostile_to(u);
  }
}

// Within the engine's reach from its centre: no steeper than 45 degrees,
// not on the centre column, at most 25 away and not farther than the best.
bool in_reach(const building_siegeenginest &e, int32_t x, int32_t y, int32_t z, int32_t best, int32_t &distance)
{
  const int32_t adx = std::abs(int16_t(x - e.centerx)), ady = std::abs(int16_t(y - e.centery));
  const int32_t adz = std::abs(int16_t(z - e.z));
  // Horizontal against vertical distance, both squared: 3 across and 4 down make 25, so 5 levels
  // pass (25 against 25) and 6 do not (25 against 36).
  if (adx * adx + ady * ady < adz * adz) return false;
  // A target on the centre tile at the same level passes the slope test as 0 against 0, so it
  // needs this test of its own.
  if (adx == 0 && ady == 0) return false;
  distance = int32_t(std::sqrt(float(adx * adx + ady * ady + adz * adz)));
  // A negative best means no target yet. An equal distance is accepted, so of two equally near
  // targets the later one wins. The distance is rounded down before the comparison.
  return distance <= SIEGE_RANGE && (best < 0 || distance <= best);
}

// Takes the nearest seen enemy the engine can serve. A catapult or ballista does not turn, so its
// target must lie in the facing; a bolt thrower may take any direction whose post the operator can
// step to.
void choose_enemy(unitst &worker, building_siegeenginest &e, const unit_situationst &situation, siege_aimst &aim)
{
  const bool turns = e.engine_type == SIEGE_ENGINE_BOLT_THROWER;
  int32_t best = -1;
  // The count is capped so that the loop stays within the seen_units array.
  const int32_t count = std::min(situation.seen_count, int32_t(SITUATION_MAX_SEEN));
  for (int32_t i = 0; i < count; ++i) {
    unitst *u = situation.seen_units[i];
    if (!u || u->led_by_unit_id != -1 || (u->flags1 & (UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_CAGED)) ||
        u->unconscious > 0)
      continue;
    if (!is_enemy(worker, *u)) continue;
    int32_t distance = 0;
    if (!in_reach(e, u->pos.x, u->pos.y, u->pos.z, best, distance)) continue;
    const int8_t direction = siege_direction_of(u->pos.x - e.centerx, u->pos.y - e.centery);
    int32_t px = -30000, py = -30000;
    if (turns ? !post_is_open(worker, e, direction, px, py) : direction != facing_of(e)) continue;
    // Raised only after the direction or post test has passed, so a near enemy that cannot be
    // aimed at does not hide a farther one that can.
    best = distance;
    aim.enemy = u;
    if (turns) aim.direction = direction, aim.has_post = true, aim.post_x = px, aim.post_y = py;
  }
  if (!aim.enemy) return;
  int16_t x, y, z;
  get_unit_position(*aim.enemy, x, y, z);
  // With no position the enemy and post stay chosen but has_point stays false, and the fire steps
  // do not shoot without a point.
  if (x == -30000) return;
  aim.has_point = true, aim.x = x, aim.y = y, aim.z = z;
}

void choose_archery_target(unitst &worker, building_siegeenginest &e, siege_aimst &aim)
{
  const bool turns = e.engine_type == SIEGE_ENGINE_BOLT_THROWER;
  // How firmly the operator stands is not kept yet: it counts as braced.
  const int32_t sight = worker.get_sight_kind() == 2 ? 2 : worker.get_sight_kind() == 1 ? 1 : 0;
  int32_t best = -1;
  for (buildingst *t : world.building_handler.lists[BUILDING_LIST_ARCHERY_TARGET]) {
    if (!t || !t->is_complete() || t->is_forbidden()) continue;
    int32_t distance = 0;
    if (!in_reach(e, t->centerx, t->centery, t->z, best, distance)) continue;
    const int8_t direction = siege_direction_of(t->centerx - e.centerx, t->centery - e.centery);
    // Holds for the bolt thrower too: it turns for enemies but not towards an archery target.
    if (direction != facing_of(e)) continue;
    // Sight is measured from where the operator stands now, not from the engine, so the choice can
    // change while it walks to its post.
    if (!has_line_of_sight(world, worker.pos.x, worker.pos.y, worker.pos.z, int16_t(t->centerx),
                           int16_t(t->centery), int16_t(t->z), sight))
      continue;
    int32_t px = -30000, py = -30000;
    if (turns && !post_is_open(worker, e, direction, px, py)) continue;
    best = distance;
    aim.has_point = true, aim.practice = true;
    aim.x = int16_t(t->centerx), aim.y = int16_t(t->centery), aim.z = int16_t(t->z);
    if (turns) aim.direction = direction, aim.has_post = true, aim.post_x = px, aim.post_y = py;
  }
}

// The last resort in practice: a point SIEGE_RANGE steps along the facing, pulled back onto the
// map, on the engine's own level.
void choose_open_field(unitst &worker, building_siegeenginest &e, siege_aimst &aim)
{
  int32_t x = e.centerx, y = e.centery;
  siege_step_along(facing_of(e), SIEGE_RANGE, x, y);
  // The inner max keeps the upper bound from falling below 0, as std::clamp requires.
  x = std::clamp(x, 0, std::max(world.map_size_x - 1, 0));
  y = std::clamp(y, 0, std::max(world.map_size_y - 1, 0));
  // Pulling the point back can bend the direction. From (3, 40) facing 7, 25 steps lead to (-22,
  // 15), clamped to (0, 15); the offset of -3, -25 is direction 0. A bolt thrower takes the new
  // direction, a fixed engine gives up.
  const int8_t direction = siege_direction_of(x - e.centerx, y - e.centery);
  if (e.engine_type == SIEGE_ENGINE_BOLT_THROWER) {
    int32_t px = -30000, py = -30000;
    if (!post_is_open(worker, e, direction, px, py)) return;
    aim.direction = direction, aim.has_post = true, aim.post_x = px, aim.post_y = py;
  } else if (direction != facing_of(e)) {
    // Clamping at the map's edge turned the point away from the facing.
    return;
  }
  aim.has_point = true;
  aim.x = int16_t(x), aim.y = int16_t(y), aim.z = int16_t(e.z);
}

// Only answers whether a load job is worth handing out, so it stops at the first bolt that fits.
// Bolts assigned to hunters or squads are left to them.
bool free_bolt_in_reach(unitst &worker)
{
  for (itemst *item : world.items.play_items) {
    if (!item || item->get_type() != ITEM_TYPE_AMMO || !siege_ammo_is_free(*item)) continue;
    if (!ammo_has_class(*item, "BOLT") || bolt_is_assigned(item->id)) continue;
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    if (x != -30000 && worker.can_reach_tile(x, y, z, true)) return true;
  }
  return false;
}

// The job is tied to the engine from both sides, by the holder reference and by the engine's job
// list. Type, reaction name and holder are set before make_item_requirements, which is given
// nothing but the job.
void hand_load_job(unitst &worker, building_siegeenginest &e, int16_t type, int32_t x, int32_t y)
{
  jobst *job = new_job();
  job->job_type = type;
  job->pos.x = int16_t(x), job->pos.y = int16_t(y), job->pos.z = int16_t(e.z);
  if (type == JOB_LOAD_BALLISTA) job->reaction_name = "BALLISTA";
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, e.id);
  e.add_job(job, false);
  make_item_requirements(*job);
  worker.assign_job(job);
}

// The empty engine: the fire job ends and, when the engine is to be kept
// loaded and nothing else works it, the operator goes for ammunition.
void engine_ran_empty(unitst &worker, building_siegeenginest &e)
{
  // Cancelled first, because the next line looks at the worker's current job and the engine's job
  // list, where this fire job would otherwise stand in the way.
  cancel_job_with_reason(worker, -1);
  if (action_of(e) < SIEGE_ACTION_KEEP_LOADED || worker.current_job || !e.jobs.empty() || e.is_forbidden()) return;
  if (e.engine_type == SIEGE_ENGINE_BOLT_THROWER) {
    if (free_bolt_in_reach(worker))
      hand_load_job(worker, e, JOB_LOAD_BOLT_THROWER, e.centerx, e.centery);
    else
      load_delay_of(e) = NO_BOLT_WAIT;
    return;
  }
  int32_t x, y;
  post_for(e, facing_of(e), x, y);
  hand_load_job(worker, e, e.engine_type == SIEGE_ENGINE_BALLISTA ? JOB_LOAD_BALLISTA : JOB_LOAD_CATAPULT, x, y);
}

int64_t weight_millionths(itemst &item)
{
  if (auto *actual = dynamic_cast<item_actualst *>(&item)) {
    if (!(actual->flags & ITEM_FLAG_WEIGHT_VALID)) actual->update_total_weight();
    // Widened before multiplying, since a weight above 2147 times a million would overflow 32
    // bits. A weight of 2 with a fraction of 500000 gives 2500000.
    return int64_t(actual->weight) * 1000000 + actual->weight_fraction;
  }
  return int64_t(item.get_total_weight()) * 1000000;
}

// The flying item: the fourth item of a catapult or ballista, one bolt of
// the fifth item of a bolt thrower.
itemst *take_ammunition(building_siegeenginest &e)
{
  if (e.engine_type != SIEGE_ENGINE_BOLT_THROWER) {
    // Relies on the caller having found more than three contained items; the bolt thrower's branch
    // below checks its own size.
    itemst *item = e.contained_items[3] ? e.contained_items[3]->item : nullptr;
    if (item) item->remove_all_refs(2);
    return item;
  }
  itemst *item = e.contained_items.size() > 4 && e.contained_items[4] ? e.contained_items[4]->item : nullptr;
  if (!item) return nullptr;
  // A stack of 10 loses one bolt and stays in the engine as 9. The split-off bolt is a new item
  // and must be entered in the world lists; a single bolt is itself taken out of the engine.
  if (item->is_stackable_kind() && item->get_stack_size() != 1) {
    itemst *one = item->split_off(1, true);
    if (one) {
      one->add_to_world_lists(true);
      return one;
    }
  }
  item->remove_all_refs(2);
  return item;
}

void note_fired(unitst &u, const itemst &item)
{
  // The list is kept sorted by item id, which the binary search needs. The iterator is taken again
  // from insert, as growing the vector invalidates the old one.
  auto at = std::lower_bound(u.fired_items.begin(), u.fired_items.end(), item.id,
                             [](const unitst::fired_itemst &f, int32_t id) { return f.item_id < id; });
  if (at == u.fired_items.end() || at->item_id != item.id) {
    at = u.fired_items.insert(at, unitst::fired_itemst{});
    at->item_id = item.id;
  }
  ++at->count;
}

// Takes the ammunition out, builds the projectile around it and rolls the accuracy. The callers
// must already have checked that the operator is at its post, the engine is ready and the aim has
// a point.
void shoot(unitst &worker, building_siegeenginest &e, const siege_aimst &aim)
{
  const bool bolt_thrower = e.engine_type == SIEGE_ENGINE_BOLT_THROWER;
  itemst *item = take_ammunition(e);
  if (!item) {
    cancel_job_with_reason(worker, -1);
    return;
  }
  if (bolt_thrower) {
    if (worker.flags3 & UNIT_FLAGS3_YIELDED_BIT) {
      worker.flags3 &= ~UNIT_FLAGS3_YIELDED_BIT;
      worker.resume_fighting();
    }
    item->add_use_count();
    note_fired(worker, *item);
    if (gamemode == GAMEMODE_KEEPSTEAD && forbid_order_applies(standingorder_autoforbid_projectile)) {
      item->flags |= ITEM_FLAG_FORBID;
      item->remove_all_refs(3);
    }
    if (gamemode == GAMEMODE_ADVENTURE && &worker == world.adventurer) dispatchSoundEvent(SOUND_BOLT_THROWER_SHOT);
  }
  proj_itemst *p = new_item_projectile();
  const int64_t weight = weight_millionths(*item);
  // Heavier items fly slower: a weight of 10 is 10000000 millionths and gives 100. A weight of 2
  // gives 500, cut to 200, and one of 100 gives 10, raised to 20. Zero weight takes 200 without
  // dividing.
  const int64_t velocity = weight > 0 ? int64_t(1000000000) / weight : 200;
  p->velocity = int32_t(std::clamp<int64_t>(velocity, 20, 200));
  int32_t sx = e.centerx, sy = e.centery;
  // A catapult or ballista shot starts one tile ahead of the centre; a bolt starts at the centre
  // itself.
  if (!bolt_thrower) siege_step_along(facing_of(e), 1, sx, sy);
  p->origin_pos = p->prev_pos = p->cur_pos = {int16_t(sx), int16_t(sy), int16_t(e.z)};
  p->target_pos = {aim.x, aim.y, aim.z};
  item->pos.x = int16_t(sx), item->pos.y = int16_t(sy), item->pos.z = int16_t(e.z);
  // Item and projectile point at each other, the item by this reference and the projectile by its
  // item field, and the item's own position is set to the starting tile.
  item->add_general_ref(GENERAL_REF_PROJECTILE, p->id);
  item->flags |= ITEM_FLAG_IN_FLIGHT_BIT;
  p->item = item;
  p->distance_flown = 0;
  p->hit_min_distance = 0;
  p->step_wait = p->step_delay = 0;
  if (bolt_thrower) {
    // Against a prone enemy the range is the larger of the x and y distances from the operator, so
    // the flight ends at the target. Otherwise it is the velocity, at most 60: a velocity of 100
    // gives range 60 and low_hit_distance 59.
    p->max_range = (aim.enemy && (aim.enemy->flags1 & UNIT_FLAGS1_PRONE))
                       ? std::max(std::abs(worker.pos.x - aim.x), std::abs(worker.pos.y - aim.y))
                       : std::min(p->velocity, 60);
    p->low_hit_distance = p->max_range - 1;
    p->firer = &worker;
  } else {
    p->max_range = 200;
    p->low_hit_distance = -1;
    p->firer = nullptr;
  }
  p->target_unit_id = aim.enemy ? aim.enemy->id : -1;
  if (e.engine_type == SIEGE_ENGINE_CATAPULT)
    p->flags |= PROJ_FLAG_BOUNCING | PROJ_FLAG_HEAVY;
  else if (e.engine_type == SIEGE_ENGINE_BALLISTA)
    p->flags |= item->get_type() == ITEM_TYPE_SIEGEAMMO ? PROJ_FLAG_HEAVY : PROJ_FLAG_BOUNCING;
  if (worker.soldier_mood == 2) p->flags |= PROJ_FLAG_ANY_TARGET;
  // One row for each engine type, picked by its number, so the rows must stay in the order of
  // those numbers and a new type needs a row of its own. Practice shots are given three times the
  // experience of others.
  struct {
    int16_t kind;
    int32_t practice_exp, exp, bonus;
  } const roll[3] = {{59, 75, 25, 100}, {58, 150, 50, 200}, {57, 3, 1, 100}};
  const auto &r = roll[e.engine_type];
  const int32_t exp = aim.practice ? r.practice_exp : r.exp;
  p->accuracy = worker.compute_skill_roll(r.kind, 11, 15, exp, exp, item, nullptr, 1, SKILL_SIEGEOPERATE, -1) + r.bonus;
  if (aim.enemy) start_conflict_between(&worker, aim.enemy, CONFLICT_LEVEL_SIEGE);
  // Holds back the next shot until it is 0 again. The job itself goes on, so the same operator
  // fires the next one.
  reload_of(e) = 1;
  worker.receive_job_pay();
}

void fire_fixed_engine(unitst &worker, unit_situationst *situation, int16_t kind)
{
  if (!worker.current_job) return;
  building_siegeenginest *e = job_engine(worker, kind);
  if (!e) return;
  // The ammunition is the fourth contained item, so three or fewer means the engine is empty.
  if (e->contained_items.size() <= 3) {
    engine_ran_empty(worker, *e);
    return;
  }
  // The order no longer asks for shooting, so the job ends and the ammunition stays where it is.
  if (action_of(*e) <= SIEGE_ACTION_KEEP_LOADED) {
    cancel_job_with_reason(worker, -1);
    return;
  }
  const siege_aimst aim = find_siege_engine_aim(worker, *e, situation);
  int32_t px, py;
  post_for(*e, facing_of(*e), px, py);
  // The operator goes to its post even without a target, and then waits there with the job in
  // hand.
  if (worker.pos.x != px || worker.pos.y != py || worker.pos.z != e->z) {
    worker.set_path_goal(int16_t(px), int16_t(py), int16_t(e->z), PATH_GOAL_JOB_BUILDING);
    return;
  }
  if (reload_of(*e) != 0 || action_of(*e) < SIEGE_ACTION_FIRE || !aim.has_point) return;
  shoot(worker, *e, aim);
}

}  // namespace

int8_t siege_direction_of(int32_t dx, int32_t dy)
{
  const int32_t ax = std::abs(dx), ay = std::abs(dy);
  // A straight direction wins when the other offset is at most half as large; the rest is
  // diagonal. (1, -2) gives 0, (2, -3) gives 1 and (4, 1) gives 2. Equal positions give 0.
  if (dy < 0 && 2 * ax <= ay) return 0;
  if (dy > 0 && 2 * ax <= ay) return 4;
  if (dx < 0) return 2 * ay <= ax ? 6 : dy > 0 ? 5 : 7;
  if (dx > 0) return 2 * ay <= ax ? 2 : dy < 0 ? 1 : 3;
  return 0;
}

// Adds to x and y rather than setting them, so callers load the starting tile first. The mask
// keeps the index within the eight steps.
void siege_step_along(int8_t direction, int32_t steps, int32_t &x, int32_t &y)
{
  const auto &s = STEP[direction & 7];
  x += s[0] * steps;
  y += s[1] * steps;
}

// Enemies come first, under any order. Only with the practice order does it fall back to an
// archery target and then to the open field. The result may hold a post without a point, so
// callers must test the two separately.
siege_aimst find_siege_engine_aim(unitst &worker, building_siegeenginest &engine, const unit_situationst *situation)
{
  siege_aimst aim;
  if (situation) choose_enemy(worker, engine, *situation, aim);
  if (!aim.has_point && action_of(engine) == SIEGE_ACTION_PRACTICE) {
    choose_archery_target(worker, engine, aim);
    if (!aim.has_point) choose_open_field(worker, engine, aim);
  }
  return aim;
}

void job_step_fire_catapult(unitst &worker, unit_situationst *situation)
{
  fire_fixed_engine(worker, situation, SIEGE_ENGINE_CATAPULT);
}

void job_step_fire_ballista(unitst &worker, unit_situationst *situation)
{
  fire_fixed_engine(worker, situation, SIEGE_ENGINE_BALLISTA);
}

void job_step_fire_bolt_thrower(unitst &worker, unit_situationst *situation)
{
  if (!worker.current_job) return;
  building_siegeenginest *e = job_engine(worker, SIEGE_ENGINE_BOLT_THROWER);
  if (!e) return;
  // One more than for the other engines, since the bolts are the fifth contained item.
  if (e->contained_items.size() <= 4) {
    engine_ran_empty(worker, *e);
    return;
  }
  if (action_of(*e) <= SIEGE_ACTION_KEEP_LOADED) {
    cancel_job_with_reason(worker, -1);
    return;
  }
  siege_aimst aim = find_siege_engine_aim(worker, *e, situation);
  if (!aim.has_post) {
    // Nothing fixed the post: behind the facing, else the first open side.
    aim.has_point = false;
    aim.direction = facing_of(*e);
    if (!post_is_open(worker, *e, aim.direction, aim.post_x, aim.post_y)) {
      bool found = false;
      // The directions are tried from 0 upwards, and the loop ends on success so that post_x and
      // post_y still belong to the chosen one.
      for (int8_t d = 0; d < 8 && !found; ++d)
        if (d != facing_of(*e) && post_is_open(worker, *e, d, aim.post_x, aim.post_y)) aim.direction = d, found = true;
      if (!found) {
        cancel_job_with_reason(worker, JOB_CANCEL_BUILDING_INACCESSIBLE);
        return;
      }
    }
  }
  // The post belongs to the direction aimed at, not the present facing, so the operator walks
  // round first and the engine turns afterwards.
  if (worker.pos.x != aim.post_x || worker.pos.y != aim.post_y || worker.pos.z != e->z) {
    worker.set_path_goal(int16_t(aim.post_x), int16_t(aim.post_y), int16_t(e->z), PATH_GOAL_JOB_BUILDING);
    return;
  }
  if (reload_of(*e) != 0) return;
  int8_t &facing = facing_of(*e);
  if (action_of(*e) >= SIEGE_ACTION_FIRE && aim.direction == facing && aim.has_point) {
    shoot(worker, *e, aim);
    return;
  }
  if (aim.direction == facing || turn_delay_of(*e) > 0) return;
  // Takes the shorter way round. From facing 7 to direction 1 the difference is -6, which becomes
  // 2, so the step goes up: (7 + 1) % 8 = 0. Adding 7 is one step down without going negative. An
  // exact half turn follows the sign of the difference.
  int32_t diff = aim.direction - facing;
  if (diff < -4) diff += 8;
  if (diff > 4) diff -= 8;
  facing = int8_t((facing + (diff > 0 ? 1 : 7)) % 8);
  // The next step must wait until this delay has run out, though a shot is not held up by it once
  // the facing is right.
  turn_delay_of(*e) = TURN_WAIT;
}

bool bolt_is_assigned(int32_t id)
{
  // Binary search needs each assigned_items list sorted by id; in an unsorted one an assigned bolt
  // could pass as free.
  auto in = [id](const std::vector<int32_t> &ids) { return std::binary_search(ids.begin(), ids.end(), id); };
  for (const ammunition_specst *ammo : plotinfo.hunter_ammunition)
    if (ammo && in(ammo->assigned_items)) return true;
  for (const squadst *squad : world.squads) {
    if (!squad) continue;
    for (const ammunition_specst *ammo : squad->ammunition)
      if (ammo && in(ammo->assigned_items)) return true;
  }
  return false;
}
