// The per-tick update of siege engines: by the crew setting it posts the job
// that loads the engine or the one that mans it for firing, rests after each
// shot and, for bolt throwers, waits between bolts.

#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/item.h"
#include "objects/job_kind_steps.h"
#include "world/world.h"

namespace {

constexpr int16_t ENGINE_CATAPULT = 0, ENGINE_BOLT_THROWER = 2;
constexpr int16_t LOAD_JOB[3] = {135, 136, 246};
constexpr int16_t FIRE_JOB[3] = {137, 138, 247};
constexpr int32_t FULL_BOLT_LOAD = 100;
constexpr int16_t NO_BOLT_WAIT = 100;
// Item flags that keep a bolt from being taken (bit 19: forbidden).
constexpr uint32_t BOLT_BLOCKING_FLAGS = (1u << 1) | (1u << 4) | (1u << 5) | (1u << 7) | (1u << 10) | (1u << 11) |
                                         (1u << 13) | (1u << 16) | (1u << 19) | (1u << 21) | (1u << 22) | (1u << 23);
constexpr uint32_t BOLT_BLOCKING_FLAGS2 = 1u << 3;

// The loading tile beside a catapult or ballista by its facing.
constexpr int8_t CATAPULT_LOAD[8][2] = {{0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}};
constexpr int8_t BALLISTA_LOAD[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

// Whether a bolt lies ready to be fetched somewhere in the world.
bool bolt_available()
{
  for (const itemst *item : world.items.play_items) {
    if (item == nullptr || item->get_type() != ITEM_TYPE_AMMO) continue;
    if ((item->flags & BOLT_BLOCKING_FLAGS) || (item->flags2 & BOLT_BLOCKING_FLAGS2)) continue;
    if (!item_is_loose_or_in_bin(*item)) continue;
    const auto *def = dynamic_cast<const itemdef_ammost *>(find_ammo_def(item->get_subtype()));
    if (def != nullptr && def->iclass == "BOLT") return true;
  }
  return false;
}

int32_t bolt_load(const building_actualst &engine)
{
  int32_t bolts = 0;
  for (const building_itemst *entry : engine.contained_items)
    if (entry != nullptr && entry->item != nullptr && entry->item->get_type() == ITEM_TYPE_AMMO)
      bolts += entry->item->get_stack_size();
  return bolts;
}

}  // namespace

void building_siegeenginest::update_tick()
{
  if (!is_complete() || engine_type < 0 || engine_type > ENGINE_BOLT_THROWER) return;
  int8_t &facing = engine_bytes[0];
  int8_t &action = engine_bytes[2];
  int8_t &fired = engine_bytes[3];
  const bool bolt_thrower = engine_type == ENGINE_BOLT_THROWER;
  if (bolt_thrower && engine_flag > 0) --engine_flag;
  if (fired != 0) {
    // The rest after a shot: nine ticks for catapults and ballistae, three
    // for bolt throwers; the job delay waits too.
    fired = int8_t((fired + 1) % (bolt_thrower ? 4 : 10));
    return;
  }
  const bool usable = jobs.empty() && !first_item_has_flag19();
  if (!bolt_thrower) {
    if (contained_items.size() == 3) {
      if (action >= 1 && usable && engine_setting == 0) {
        const auto &offsets = engine_type == ENGINE_CATAPULT ? CATAPULT_LOAD : BALLISTA_LOAD;
        if (facing >= 0 && facing < 8)
          make_building_job(*this, LOAD_JOB[engine_type], centerx + offsets[facing][0], centery + offsets[facing][1], z,
                            false);
        else
          make_building_job(*this, LOAD_JOB[engine_type], -30000, -30000, -30000, false);
      }
    } else if (usable && action >= 2) {
      make_building_job(*this, FIRE_JOB[engine_type], centerx, centery, z, false);
    }
  } else {
    const int32_t bolts = bolt_load(*this);
    const bool load = bolts == 0 ? action >= 1 : bolts < FULL_BOLT_LOAD && action == 1;
    const bool fire = bolts >= FULL_BOLT_LOAD || (bolts > 0 && action != 1);
    if (fire && usable && action >= 2) {
      make_building_job(*this, FIRE_JOB[engine_type], centerx, centery, z, false);
    } else if (load && usable && engine_setting == 0) {
      if (bolt_available())
        make_building_job(*this, LOAD_JOB[engine_type], centerx, centery, z, false);
      else
        engine_setting = NO_BOLT_WAIT;
    }
  }
  if (engine_setting > 0) --engine_setting;
}
