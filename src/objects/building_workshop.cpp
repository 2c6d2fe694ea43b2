// What workshops and furnaces answer: whether they lack the magma or power
// they need, whether they need magma, their construction stages, and whether
// a reaction may be run at them; which buildings count as workshop-like.

#include "defs/misc/building_def.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "objects/building_kinds.h"
#include "objects/machine.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int16_t WORKSHOP_TYPE_MAGMA_FORGE = 6, WORKSHOP_TYPE_QUERN = 17, WORKSHOP_TYPE_CUSTOM = 23,
                  WORKSHOP_TYPE_TOOL = 24;
constexpr int16_t FURNACE_TYPE_FIRST_MAGMA = 4, FURNACE_TYPE_LAST_MAGMA = 6, FURNACE_TYPE_CUSTOM = 7;

// The definition with the id in a list sorted by id: halving while more than
// 64 candidates remain, then a scan.
const building_defst *find_def(const std::vector<building_defst *> &defs, int32_t id)
{
  // The match, if there is one, stays inside lo up to but not including hi. With 200 definitions
  // and the match at index 130, mid 100 raises lo to 100, mid 150 lowers hi to 150, and the 50
  // left are scanned. lo becomes mid and not mid + 1 because defs[mid] may itself be the match.
  size_t lo = 0, hi = defs.size();
  while (hi - lo > 64) {
    const size_t mid = lo + (hi - lo) / 2;
    if (id >= defs[mid]->id) lo = mid;
    else hi = mid;
  }
  for (size_t i = lo; i < hi; ++i)
    if (defs[i]->id == id) return defs[i];
  return nullptr;
}

bool open_for_magma(int32_t t)
{
  return t == 1 || t == 32 || t == 35 || t == 42 || (t >= 377 && t <= 380);
}

// Magma at least 4 deep under a tile of the footprint other than the centre.
bool magma_under_footprint(const buildingst &b)
{
  for (int32_t x = b.x1; x <= b.x2; ++x)
    for (int32_t y = b.y1; y <= b.y2; ++y) {
      // The centre is skipped before its tile is looked at, so a building of a single tile never
      // finds magma here.
      if (x == b.centerx && y == b.centery) continue;
      const int16_t tx = (int16_t)x, ty = (int16_t)y;
      if (!world.get_map_block(tx, ty, (int16_t)b.z) || !open_for_magma(world.get_tiletype(tx, ty, (int16_t)b.z)))
        continue;
      const map_blockst *below = world.get_map_block(tx, ty, (int16_t)(b.z - 1));
      if (!below) continue;
      const uint32_t d = below->designation[x & 15][y & 15];
      // In a three-bit depth the bit 0x4 is set just for 4 to 7: a depth of 3 (011) fails and 4
      // (100) passes.
      if ((d & DESIG_MAGMA) && (d & 0x4)) return true;
    }
  return false;
}

// An id without a definition counts as needing no magma, so such a building is not reported as
// unpowered for lack of it.
bool custom_needs_magma(const std::vector<building_defst *> &defs, int32_t id)
{
  const building_defst *def = find_def(defs, id);
  return def && def->needs_magma;
}

}  // namespace

bool building_workshopst::needs_magma() const
{
  if (workshop_type == WORKSHOP_TYPE_MAGMA_FORGE) return true;
  if (workshop_type == WORKSHOP_TYPE_CUSTOM) return custom_needs_magma(world.raws.building_defs.workshop_defs, custom_type);
  return false;
}

bool building_workshopst::is_unpowered() const
{
  // A millstone depends on its machine network and not on magma. No machine id, an empty machine
  // list or an id that is not found leaves network null, which counts as unpowered, just like a
  // network that is not running.
  if (workshop_type == WORKSHOP_TYPE_MILLSTONE) {
    const machinest *network = machine.machine_id == -1 || world.machine_handler.all.empty()
                                   ? nullptr
                                   : get_from_global_id_vector(machine.machine_id, world.machine_handler.all);
    return !(network && (network->flags & MACHINE_FLAG_RUNS));
  }
  // The footprint is searched only for a kind that needs magma; other workshops are never
  // unpowered.
  return needs_magma() && !magma_under_footprint(*this);
}

int16_t building_workshopst::get_stage_count() const
{
  switch (workshop_type) {
    case WORKSHOP_TYPE_QUERN: case WORKSHOP_TYPE_MILLSTONE: case WORKSHOP_TYPE_TOOL: return 1;
    case WORKSHOP_TYPE_CUSTOM: {
      const building_defst *def = find_def(world.raws.building_defs.workshop_defs, custom_type);
      // A custom workshop whose definition is not found gets the same 3 stages as the ordinary
      // kinds.
      return def ? (int16_t)def->stage_count : 3;
    }
    default: return 3;
  }
}

bool building_furnacest::needs_magma() const
{
  if (furnace_type >= FURNACE_TYPE_FIRST_MAGMA && furnace_type <= FURNACE_TYPE_LAST_MAGMA) return true;
  if (furnace_type == FURNACE_TYPE_CUSTOM) return custom_needs_magma(world.raws.building_defs.furnace_defs, custom_type);
  return false;
}

bool building_furnacest::is_unpowered() const { return needs_magma() && !magma_under_footprint(*this); }

bool building_actualst::find_reaction_building_entry(const reactionst &reaction, int32_t &key) const
{
  const int32_t type = get_type(), subtype = get_subtype(), custom = get_custom_type();
  // The scan runs from the back, so of several entries that fit this building the last one wins.
  // An entry fits only if type, subtype and custom type agree at the same index; the size checks
  // keep an entry without its partner in a shorter list from being read.
  for (size_t i = reaction.building_type.size(); i-- > 0;) {
    if (reaction.building_type[i] != type || i >= reaction.building_subtype.size() ||
        i >= reaction.building_custom.size() || reaction.building_subtype[i] != subtype ||
        reaction.building_custom[i] != custom)
      continue;
    // An entry beyond the end of the hotkey list gives -1. When no entry fits, key keeps what the
    // caller put there.
    key = i < reaction.building_hotkey.size() ? reaction.building_hotkey[i] : -1;
    return true;
  }
  return false;
}

bool buildingst::is_workshop_like() const
{
  const int16_t type = get_type();
  if (type == BUILDING_TYPE_WORKSHOP || type == BUILDING_TYPE_FURNACE) return true;
  return type == BUILDING_TYPE_TRAP && get_subtype() >= 2 && get_subtype() <= 5;
}
