// Track vehicles: the per-tick pass over the world's vehicles and the step of
// one cart (friction, liquid, ramps, the speed limit, rolling from tile to
// tile, crashes and collisions with other carts), and the displacement of a
// creature that something else moves.
#include "units/actions/situation_scan.h"
#include "units/unit_trail.h"
#include "units/vehicle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/item/item_id_lists.h"
#include "defs/skills.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job_lookups.h"
#include "units/projectile.h"
#include "units/unit.h"
#include "units/unit_announcement.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// Offsets count from the middle of a tile, so x and y run to 50000 either way; one unit more puts
// the cart in the neighbouring tile, and the offset is taken back by a whole TILE_XY.
constexpr int32_t TILE_HALF_XY = 50000, TILE_XY = 100000;
constexpr int32_t TILE_HALF_Z = 75000, TILE_Z = 150000;
// Speed a ramp adds each tick: a cart at rest on a track ramp gets 4900, loses 10 to track
// friction and rolls at 4890.
constexpr int32_t RAMP_PUSH = 4900;
constexpr int32_t IDLE_CAP = 1000;
constexpr int16_t TRAP_KIND_TRACK_STOP = 5;
constexpr int32_t BUILDING_OCC_FLOORED = 5, BUILDING_OCC_DYNAMIC = 7;

// The track stop on the tile, or null.
building_trapst *track_stop_at(int16_t x, int16_t y, int16_t z)
{
  if (world.get_building_occupancy(x, y, z) != BUILDING_OCC_DYNAMIC) return nullptr;
  auto *trap = dynamic_cast<building_trapst *>(find_building_at(x, y, z));
  return trap && trap->trap_type == TRAP_KIND_TRACK_STOP ? trap : nullptr;
}

bool finished_bridge_at(int16_t x, int16_t y, int16_t z)
{
  if (world.get_building_occupancy(x, y, z) != BUILDING_OCC_FLOORED) return false;
  auto *bridge = dynamic_cast<building_bridgest *>(find_building_at(x, y, z));
  return bridge && bridge->is_complete();
}

bool is_track_surface(int16_t x, int16_t y, int16_t z)
{
  if (is_tiletype_track_or_later(world.get_tiletype(x, y, z))) return true;
  return finished_bridge_at(x, y, z) || track_stop_at(x, y, z) != nullptr;
}

bool is_track_ramp(int32_t tiletype)
{
  return tiletype_is_material_ramp(tiletype) && is_tiletype_track_or_later(tiletype);
}

// The open directions of a track ramp and the push they give; true when
// exactly one is open and at least one leads into a wall.
bool ramp_push(int16_t x, int16_t y, int16_t z, int32_t &push_x, int32_t &push_y)
{
  push_x = push_y = 0;
  const uint16_t tt = world.get_tiletype(x, y, z);
  if (!is_track_ramp(tt) || finished_bridge_at(x, y, z)) return false;
  const uint32_t dirs = tiletype_track_directions(tt);
  struct dirst {
    uint32_t bit;
    int16_t dx, dy;
  };
  static constexpr dirst all[4] = {{TRACK_N, 0, -1}, {TRACK_S, 0, 1}, {TRACK_E, 1, 0}, {TRACK_W, -1, 0}};
  int32_t open = 0, walls = 0;
  // With tracks north and south, a wall to the north and open floor to the south, walls is 1, open
  // is 1 and the push is (0, 4900). A second open side leaves no single way down, and the push
  // written by the loop is zeroed again below.
  for (const dirst &d : all) {
    if (!(dirs & d.bit)) continue;
    if (tiletype_is_solid_wall(world.get_tiletype(int16_t(x + d.dx), int16_t(y + d.dy), z))) {
      ++walls;
    } else {
      ++open;
      push_x = d.dx * RAMP_PUSH;
      push_y = d.dy * RAMP_PUSH;
    }
  }
  if (open == 1 && walls >= 1) return true;
  push_x = push_y = 0;
  return false;
}

bool can_enter(int16_t x, int16_t y, int16_t z) { return tile_is_passable(world, x, y, z, 0, true); }

// The cart leaves where it lay and flies on from the tile with the offsets
// and speed it had.
void launch_cart(itemst &cart, const int32_t offset[3], const int32_t speed[3], int16_t x, int16_t y, int16_t z)
{
  proj_itemst *flight = start_item_fall(cart, x, y, z);
  for (int axis = 0; axis < 3; ++axis) {
    flight->fine_offset[axis] = offset[axis];
    flight->speed[axis] = speed[axis];
  }
  flight->accuracy = random_tenth();
  for (general_refst *ref : cart.general_refs) {
    if (ref->get_type() != GENERAL_REF_UNIT_RIDER) continue;
    if (unitst *rider = ref->get_unit()) rider->prepare_displacement(x, y, z);
  }
}

// Puts the cart item on the ground of the new tile and takes its riders along; the vehicle itself
// stores no tile and reads it from the item.
void move_cart_to(itemst &cart, int16_t x, int16_t y, int16_t z)
{
  if (cart.flags & ITEM_FLAG_ON_GROUND) cart.leave_ground(false, false);
  cart.move_to_ground(x, y, z);
  for (general_refst *ref : cart.general_refs) {
    if (ref->get_type() != GENERAL_REF_UNIT_RIDER) continue;
    if (unitst *rider = ref->get_unit()) {
      // Has to run while pos is still the old tile: the facing comes from the difference between
      // the two.
      rider->prepare_displacement(x, y, z);
      rider->pos.x = x;
      rider->pos.y = y;
      rider->pos.z = z;
      note_unit_moved(*rider);
    }
  }
}

int32_t cart_weight(itemst &item) { return std::max(1, item.get_total_weight()); }

// Other carts on the tile take momentum from the mover; true when one was hit.
bool hit_other_carts(vehiclest &mover, itemst &mover_cart, int16_t x, int16_t y, int16_t z)
{
  if (!(world.get_occupancy(x, y, z) & OCC_ITEMS)) return false;
  bool hit = false;
  for (vehiclest *other : world.vehicles) {
    if (other == &mover || other->item_id == -1) continue;
    itemst *cart = find_item_by_id(world.items.all_items, other->item_id);
    if (!cart || cart->pos.x != x || cart->pos.y != y || cart->pos.z != z) continue;
    const int32_t m = cart_weight(mover_cart), n = cart_weight(*cart);
    const int32_t nx = cart_momentum_transfer(m, mover.speed_x, n, other->speed_x);
    const int32_t ny = cart_momentum_transfer(m, mover.speed_y, n, other->speed_y);
    // The struck cart's change waits in pending until the whole pass is over, while the mover
    // keeps its speed until the loop ends, so each cart on the tile is pushed by the full speed.
    other->pending_x += nx - other->speed_x;
    other->pending_y += ny - other->speed_y;
    hit = true;
  }
  if (hit) {
    const int32_t before[3] = {mover.speed_x, mover.speed_y, mover.speed_z}, after[3] = {0, 0, 0};
    mover_cart.handle_abrupt_stop(mover_cart.pos.x, mover_cart.pos.y, mover_cart.pos.z, before, after);
    mover.speed_x = mover.speed_y = mover.speed_z = 0;
    mover.pending_x = mover.pending_y = mover.pending_z = 0;
  }
  return hit;
}


constexpr int16_t ANNOUNCEMENT_DODGE_FLYING_OBJECT = 162;
constexpr uint32_t RIDING_FLAGS3 = (1u << 19) | (1u << 20);

// The tiles around the creature it could jump to: standable, with nobody
// standing there, and not where the cart comes from.
std::vector<std::array<int16_t, 3>> free_tiles_around(const unitst &c, int16_t from_x, int16_t from_y)
{
  std::vector<std::array<int16_t, 3>> out;
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy) {
      if (!dx && !dy) continue;
      const int16_t x = int16_t(c.pos.x + dx), y = int16_t(c.pos.y + dy), z = c.pos.z;
      if (x == from_x && y == from_y) continue;
      if (!tile_is_standable(x, y, z) || (world.get_occupancy(x, y, z) & OCC_UNIT)) continue;
      out.push_back({x, y, z});
    }
  return out;
}

// Rules out creatures tied to the spot by a chain, a wrestling hold or an inventory item that
// names another unit as its holder, as well as immobile ones and those in certain moods.
bool may_step_aside(unitst &c)
{
  if (c.has_caste_flag(CASTE_RAW_FLAG_IMMOBILE) || c.counters_over_limits()) return false;
  if ((c.flags1 & UNIT_FLAGS1_CHAINED) || c.soldier_mood == 1 || c.soldier_mood == 2 || c.mood == 7) return false;
  if (c.undead_info || !c.holds.empty()) return false;
  for (const unit_inventory_itemst *e : c.inventory)
    if (e && e->item)
      for (general_refst *ref : e->item->general_refs)
        if (ref && ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() != c.id) return false;
  return true;
}

void announce_dodge(unitst &c, itemst &cart)
{
  const bool you = gamemode == GAMEMODE_ADVENTURE && world.adventurer == &c;
  std::string text, cart_name;
  c.get_name_for_text(text, true, true, true);
  if (!(c.flags1 & UNIT_FLAGS1_PRONE)) text += you ? " jump" : " jumps";
  else if (random_below(2) == 0) text += you ? " scramble" : " scrambles";
  else text += you ? " roll" : " rolls";
  cart.get_full_name(cart_name, 0, 0);
  text += " away from the " + cart_name + "!";
  const bool ours = you || c.is_player_civ_member();
  announce_about_unit(c, ANNOUNCEMENT_DODGE_FLYING_OBJECT, text, ours ? 4 : 7, ours, 2000);
}

// The creatures on the tile the cart rolls into step aside or are run down;
// true when the cart was stopped by one of them.
bool meet_creatures(vehiclest &v, itemst &cart, int16_t from_x, int16_t from_y, int16_t x, int16_t y, int16_t z)
{
  if (!(world.get_occupancy(x, y, z) & (OCC_UNIT | OCC_UNIT_PRONE))) return false;
  const int32_t before[3] = {v.speed_x, v.speed_y, v.speed_z};
  bool stopped = false;
  // A copy, so that a blow or a throw that changes the world's own list cannot upset the loop.
  const std::vector<unitst *> active = world.units_active;
  for (unitst *c : active) {
    if (!c || c->pos.x != x || c->pos.y != y || c->pos.z != z) continue;
    if (c->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_CAGED | UNIT_FLAGS1_PROJECTILE | UNIT_FLAGS1_RIDING)) continue;
    if (c->flags3 & RIDING_FLAGS3) continue;
    const std::vector<std::array<int16_t, 3>> free = free_tiles_around(*c, from_x, from_y);
    const bool can_dodge = !free.empty() && may_step_aside(*c);
    int32_t roll = c->compute_skill_roll(0, 11, 15, 50, 0, nullptr, nullptr, 3, -1, -1);
    if (c->flags1 & UNIT_FLAGS1_PRONE) roll /= 2;
    if (can_dodge) {
      c->add_skill_experience(SKILL_DODGING, 3);
      if (c->tires_from_exertion()) c->exhaustion += 10;
      // Judged by the speed on entering the tile, since running down an earlier creature may
      // already have zeroed the vehicle's speeds.
      if (cart_dodge_succeeds(std::max(std::abs(before[0]), std::abs(before[1])), roll)) {
        announce_dodge(*c, cart);
        const auto &to = free[size_t(random_below_int(int32_t(free.size())))];
        c->move_to_tile(to[0], to[1], to[2], true);
        c->gait_buildup = 0;
        c->clear_path();
        c->flags1 &= ~((1u << 0) | (1u << 14));
        continue;
      }
    }
    // Run down: the creature takes the cart's momentum.
    const int32_t m = cart_weight(cart), n = std::max(1, c->get_weight());
    const int32_t hit_x = cart_momentum_transfer(m, v.speed_x, n, 0);
    const int32_t hit_y = cart_momentum_transfer(m, v.speed_y, n, 0);
    // The first creature run down takes the whole momentum. For another on the same tile the
    // transfer from speed 0 gives 0, so it can be struck with the saved speeds but is not thrown.
    v.speed_x = v.speed_y = v.speed_z = 0;
    v.pending_x = v.pending_y = v.pending_z = 0;
    stopped = true;
    if (std::max({std::abs(before[0]), std::abs(before[1]), std::abs(before[2])}) > 9999)
      strike_unit_with_moving_item(&cart, c, x, y, z, before[0], before[1], before[2]);
    // The inactive flag is read again because the blow just above may have changed it. A cart of
    // weight 100 at 30000 gives a creature of weight 400 a speed of 7500, past the threshold, so
    // it is thrown.
    if ((std::abs(hit_x) > 4999 || std::abs(hit_y) > 4999) && !(c->flags1 & UNIT_FLAGS1_INACTIVE)) {
      auto *flight = new proj_unitst(false);
      flight->unit = c;
      flight->origin_pos = flight->prev_pos = flight->cur_pos = {x, y, z};
      flight->flags = PROJ_FLAG_LAUNCHED | PROJ_FLAG_FREE_FLIGHT;
      flight->speed[0] = hit_x + 1000 * (random_below_int(21) - 10);
      flight->speed[1] = hit_y + 1000 * (random_below_int(21) - 10);
      flight->speed[2] = 1000 * (random_below_int(21) - 10);
      c->add_occupancy();
      c->flags1 = (c->flags1 | UNIT_FLAGS1_PROJECTILE) & ~UNIT_FLAGS1_PRONE;
      c->release_climb_hold();
      c->gait_buildup = 0;
      c->release_all_links();
    }
  }
  return stopped;
}

}  // namespace

vehiclest *find_vehicle_by_id(const std::vector<vehiclest *> &list, int32_t id)
{
  return find_entity_by_id(list, id);
}

// Expects a step along one axis only, which step() checks before the call. With tracks north and
// east, a cart leaving to the west has no track there and turns north, (0, -1); leaving to the
// east it follows its track and the answer is false.
bool corner_turn(uint32_t track_directions, int32_t dx, int32_t dy, int32_t &turn_x, int32_t &turn_y)
{
  turn_x = turn_y = 0;
  const uint32_t ns = track_directions & (TRACK_N | TRACK_S), ew = track_directions & (TRACK_E | TRACK_W);
  // A corner has exactly one track along each axis.
  if (track_directions != (ns | ew) || (ns != TRACK_N && ns != TRACK_S) || (ew != TRACK_E && ew != TRACK_W))
    return false;
  const uint32_t leaving = dx > 0 ? TRACK_E : dx < 0 ? TRACK_W : dy > 0 ? TRACK_S : TRACK_N;
  if (track_directions & leaving) return false;
  if (dx != 0) turn_y = ns == TRACK_N ? -1 : 1;
  else turn_x = ew == TRACK_E ? 1 : -1;
  return true;
}

bool cart_dodge_succeeds(int32_t cart_speed, int32_t roll)
{
  // At speed 30000 the square over 100000000 is 9, so the roll must be 11 or more; the division
  // truncates, so below 10000 a roll of 2 is enough.
  const int64_t s = cart_speed;
  return s * s / 100000000 + 1 < roll;
}

// The modulus leaves at most 2147483646, and eleven times the divisor is 2147483657, so the
// quotient cannot pass 10.
int32_t random_tenth() { return int32_t((random_draw() % 2147483647u) / 195225787u); }

int32_t cart_friction(bool on_track, int32_t stop_friction, int32_t liquid_depth, bool magma)
{
  // A negative stop_friction means no track stop, and off the track the value is ignored. On plain
  // track in water 4 deep the sum is 10 + 100 * 3 = 310.
  int32_t f = on_track ? (stop_friction >= 0 ? stop_friction : 10) : 200;
  if (liquid_depth >= 2) f += (magma ? 500 : 100) * (liquid_depth - 1);
  return f;
}

int32_t cart_speed_limit(int32_t liquid_depth, bool magma)
{
  if (liquid_depth == 7) return magma ? 5000 : 10000;
  return 270000;
}

int32_t cart_slow_axis(int32_t speed, int32_t friction, int32_t limit)
{
  // Friction works first, then the limit: 300000 with friction 200 and limit 270000 becomes
  // 299800, then 289800. From 275000 the same tick ends at exactly 270000, because max keeps the
  // cut from going below the limit.
  if (speed > 0) speed = std::max(0, speed - friction);
  else if (speed < 0) speed = std::min(0, speed + friction);
  if (speed > limit) speed = std::max(limit, speed - 10000);
  else if (speed < -limit) speed = std::min(-limit, speed + 10000);
  return speed;
}

int32_t cart_momentum_transfer(int32_t m, int32_t s, int32_t n, int32_t t)
{
  const int64_t mm = std::max(1, m), nn = std::max(1, n);
  const bool closing = (s > 0 && s > t) || (s < 0 && s < t);
  if (!closing) return t;
  // A mover of weight 100 at 20000 meeting a resting cart of weight 200 has 2000000 against
  // 4000000, so the other gets 10000. With a weight of 50 it is 2000000 against 1000000, and the
  // other takes the mover's own 20000 rather than 40000.
  const int64_t ms = mm * s, gap = nn * (int64_t(s) - t);
  const bool within = s > 0 ? ms <= gap : ms >= gap;
  // The quotient can be as large as s - t, which two opposed speeds can push past 32 bits, hence
  // the clamp.
  if (within) return int32_t(std::clamp<int64_t>(ms / nn, INT32_MIN, INT32_MAX));
  return s;
}

bool vehiclest::step()
{
  if (kind == 1) return route == nullptr;  // a siege vehicle lives by its part record
  if (item_id == -1) return true;
  itemst *cart = find_item_by_id(world.items.all_items, item_id);
  // A vehicle whose cart is gone would stay in the lists for good.
  if (!cart) return true;
  // A cart that is not lying on the ground does not roll; its vehicle stays in the list and just
  // counts idle ticks up to the cap.
  if (!(cart->flags & ITEM_FLAG_ON_GROUND)) {
    ++idle_ticks;
    idle_ticks = std::min(idle_ticks, IDLE_CAP);
    return false;
  }
  int16_t x = cart->pos.x, y = cart->pos.y, z = cart->pos.z;
  const bool on_track = is_track_surface(x, y, z);
  flags = on_track ? (flags | 1u) : (flags & ~1u);

  int32_t push_x = 0, push_y = 0;
  const bool ramped = ramp_push(x, y, z, push_x, push_y);
  // The push goes in before friction and the speed limit, so both act on it in the same tick.
  speed_x += push_x;
  speed_y += push_y;
  if (dump_x != -30000 && (dump_x != x || dump_y != y || dump_z != z)) dump_x = dump_y = dump_z = -30000;

  int32_t stop_friction = -1;
  if (on_track) {
    // The stop's friction setting (50000 as placed) brakes the cart.
    if (building_trapst *stop = track_stop_at(x, y, z)) stop_friction = stop->trap_setting5;
  }
  const uint32_t desig = get_tile_designation(world, x, y, z);
  const int32_t depth = int32_t(desig & DESIG_LIQUID_DEPTH);
  const bool magma = (desig & DESIG_MAGMA) != 0;
  const int32_t friction = cart_friction(on_track, stop_friction, depth, magma);
  const int32_t limit = cart_speed_limit(depth, magma);
  speed_x = cart_slow_axis(speed_x, friction, limit);
  speed_y = cart_slow_axis(speed_y, friction, limit);
  speed_z = 0;

  const int16_t start_x = x, start_y = y, start_z = z;
  // What is still to be travelled this tick, in the units of speed. x, y and z run ahead of the
  // cart item, which is moved at the end of the walk or just before a launch. The guard ends the
  // walk after 64 rounds whatever the speed.
  int64_t left_x = speed_x, left_y = speed_y;
  for (int guard = 0; (left_x != 0 || left_y != 0) && guard < 64; ++guard) {
    int64_t mx, my;
    if (ramped) {
      // On a ramp a round uses up to a tile's length of the distance, cut to 70/99, close to one
      // over the square root of two: 100000 becomes 70707.
      mx = std::clamp<int64_t>(left_x, -TILE_XY, TILE_XY);
      my = std::clamp<int64_t>(left_y, -TILE_XY, TILE_XY);
      left_x -= mx;
      left_y -= my;
      mx = mx * 70 / 99;
      my = my * 70 / 99;
    } else {
      // Only as far as the tile's edge; the rest waits for the next tile.
      auto to_edge = [](int64_t left, int32_t offset) {
        // One unit past the edge is what makes the crossing test true. From offset 20000 with
        // 90000 left the first step is 30001, the offset 50001 wraps to -49999 in the next tile,
        // and the other 59999 bring it to 10000.
        if (left > 0) return std::min<int64_t>(left, TILE_HALF_XY + 1 - offset);
        if (left < 0) return std::max<int64_t>(left, -TILE_HALF_XY - 1 - offset);
        return int64_t(0);
      };
      mx = to_edge(left_x, offset_x);
      my = to_edge(left_y, offset_y);
      left_x -= mx;
      left_y -= my;
    }
    offset_x = int32_t(offset_x + mx);
    offset_y = int32_t(offset_y + my);
    int16_t nx = x, ny = y, nz = z;
    if (offset_x > TILE_HALF_XY) { ++nx; offset_x -= TILE_XY; }
    else if (offset_x < -TILE_HALF_XY) { --nx; offset_x += TILE_XY; }
    if (offset_y > TILE_HALF_XY) { ++ny; offset_y -= TILE_XY; }
    else if (offset_y < -TILE_HALF_XY) { --ny; offset_y += TILE_XY; }
    if (offset_z > TILE_HALF_Z) { ++nz; offset_z -= TILE_Z; }
    else if (offset_z < -TILE_HALF_Z) { --nz; offset_z += TILE_Z; }
    if (nx == x && ny == y && nz == z) {
      // On flat ground no crossing means that both axes have used up their distance; on a ramp a
      // round may stop short of the edge with distance left, so the walk goes on.
      if (!ramped) break;
      continue;
    }
    // A corner turns a slow cart (or one that cannot go straight on) along
    // its track: the speed and offset of the old axis go over to the other.
    if ((flags & 1u) && nz == z && ((nx != x) != (ny != y)) && !finished_bridge_at(x, y, z)) {
      int32_t turn_x = 0, turn_y = 0;
      const bool slow = std::abs(speed_x) <= 50000 && std::abs(speed_y) <= 50000;
      if (corner_turn(tiletype_track_directions(world.get_tiletype(x, y, z)), nx - x, ny - y, turn_x, turn_y) &&
          (slow || !can_enter(nx, ny, nz))) {
        if (nx != x) {
          const int32_t speed = std::max(0, std::abs(speed_x) - 1000);
          speed_x = 0;
          speed_y = turn_y * speed;
          // offset_x has already wrapped into the next tile, so a tile is added back to find how
          // far the cart got: moving east, -49999 becomes 50001, held to 50000. With tracks west
          // and south and speed 30000, the cart ends with speed_y 29000 at the south edge of the
          // same tile.
          offset_y = turn_y * std::min(std::abs(offset_x + (nx > x ? TILE_XY : -TILE_XY)), TILE_HALF_XY);
          offset_x = 0;
          left_y = turn_y * std::abs(left_x);
          left_x = 0;
        } else {
          const int32_t speed = std::max(0, std::abs(speed_y) - 1000);
          speed_y = 0;
          speed_x = turn_x * speed;
          offset_x = turn_x * std::min(std::abs(offset_y + (ny > y ? TILE_XY : -TILE_XY)), TILE_HALF_XY);
          offset_y = 0;
          left_x = turn_x * std::abs(left_y);
          left_y = 0;
        }
        continue;
      }
    }
    // Down the open top of a ramp, slowly or pushed by a ramp.
    if (world.get_tiletype(nx, ny, nz) == 1 && tile_is_open_for_move(world, nx, ny, nz) &&
        ((std::abs(speed_x) <= 50000 && std::abs(speed_y) <= 50000) || ramped))
      --nz;
    if (!can_enter(nx, ny, nz)) {
      offset_x = std::clamp(offset_x, -TILE_HALF_XY, TILE_HALF_XY);
      offset_y = std::clamp(offset_y, -TILE_HALF_XY, TILE_HALF_XY);
      offset_z = std::clamp(offset_z, -TILE_HALF_Z, TILE_HALF_Z);
      const int32_t offset[3] = {offset_x, offset_y, offset_z};
      // The flight takes the waiting push as well, since pending is cleared here and would
      // otherwise be lost.
      const int32_t speed[3] = {speed_x + pending_x, speed_y + pending_y, speed_z + pending_z};
      speed_x = speed_y = speed_z = 0;
      pending_x = pending_y = pending_z = 0;
      // The item still lies where the tick began, so it is brought to the last tile reached before
      // it takes off.
      if (x != start_x || y != start_y || z != start_z) move_cart_to(*cart, x, y, z);
      launch_cart(*cart, offset, speed, x, y, z);
      return false;
    }
    // Both calls zero this vehicle's speeds when they stop it, and it stays on the tile before the
    // obstacle. Once a cart has been hit, creatures on that tile are not looked at.
    if (hit_other_carts(*this, *cart, nx, ny, nz) || meet_creatures(*this, *cart, x, y, nx, ny, nz)) {
      offset_x = std::clamp(offset_x, -TILE_HALF_XY, TILE_HALF_XY);
      offset_y = std::clamp(offset_y, -TILE_HALF_XY, TILE_HALF_XY);
      break;
    }
    x = nx;
    y = ny;
    z = nz;
  }
  if (x != start_x || y != start_y || z != start_z) {
    flags = is_track_surface(x, y, z) ? (flags | 1u) : (flags & ~1u);
    move_cart_to(*cart, x, y, z);
  }
  // A push still waiting counts as motion, since it becomes speed at the end of the pass.
  if (speed_x || speed_y || speed_z || pending_x || pending_y || pending_z) idle_ticks = 0;
  else idle_ticks = std::min(idle_ticks + 1, IDLE_CAP);
  return false;
}

void advance_vehicles()
{
  // Removal waits until every vehicle has stepped, so that no step sees a
  // vehicle freed under it.
  std::vector<vehiclest *> done;
  const std::vector<vehiclest *> active = world.vehicles;
  for (vehiclest *v : active)
    if (v && v->step()) done.push_back(v);
  for (vehiclest *v : done) {
    // Taken out of the list before it is freed, because the loop below reads through
    // world.vehicles.
    remove_vehicle_by_id(*v, world.vehicles);
    delete v;
  }
  for (vehiclest *v : world.vehicles) {
    if (!v) continue;
    // A push is added to the speed only after all steps, so a cart hit in this pass rolls with it
    // from the next one, whichever of the two stepped first.
    v->speed_x += v->pending_x;
    v->speed_y += v->pending_y;
    v->speed_z += v->pending_z;
    v->pending_x = v->pending_y = v->pending_z = 0;
  }
}

void unitst::prepare_displacement(int16_t x, int16_t y, int16_t z)
{
  shift_trail_for_displacement(*this, x, y, z);
  // Facing toward where the unit is moved, ten times cosine and sine.
  if (x != pos.x || y != pos.y) {
    const double angle = std::atan2(double(y - pos.y), double(x - pos.x));
    // A diagonal move of (1, 1) gives 7.07 on both axes, cut to (7, 7). Without a move in the
    // plane the old facing stays.
    set_facing(int32_t(std::cos(angle) * 10), int32_t(std::sin(angle) * 10));
  }
  // Backwards, so that removing a hold does not shift the indices still to come.
  for (size_t i = holds.size(); i-- > 0;) remove_wrestle_hold(int32_t(i));
}
