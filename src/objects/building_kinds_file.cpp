// The own records of the physical building kinds, written after the common
// parts, with the conversions of older files; the workshop profile's record;
// the per-kind settings and the unit links of cages and chains.

#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// Save versions from which parts of the records are present.
constexpr int32_t VERSION_AUX_FIELDS = 3508;
// Tested apart from the facing version: a file from 3512 to 3518 already ends its siege engine
// record with engine_flag but still holds a single facing byte.
constexpr int32_t VERSION_ENGINE_FLAG = 3512;
constexpr int32_t VERSION_ENGINE_FACING = 3519;
// Later than the version that brought depot_value2, so a depot saved at 3520, for example, has its
// second value but not its third.
constexpr int32_t VERSION_DEPOT_VALUE3 = 3535;

// The unit is stored by id behind a presence byte, so an empty link takes one byte and no id
// follows it. read_unit_link relies on that byte to know whether to read on.
void write_unit_link(compressed_filest &file, const unitst *unit)
{
  file.write_byte(unit ? 1 : 0);
  if (unit) file.write_int32(unit->id);
}

// The result tells whether the bytes could be read, not whether a unit was found. The id is
// resolved against world.units_all at once, so the units have to be loaded before any building
// that calls this.
bool read_unit_link(compressed_filest &file, unitst *&unit)
{
  uint8_t present = 0;
  if (!file.read_byte(present)) return false;
  // Cleared before the presence test, so that a stored empty link also empties a pointer that was
  // set earlier.
  unit = nullptr;
  if (!present) return true;
  int32_t id = -1;
  if (!file.read_int32(id)) return false;
  unit = find_unit_by_id(world.units_all, id);
  return true;
}

// The ids come first and the values second, each list through its own vector call; the order must
// stay that of write_use_lists, since nothing in the file marks which list is which.
bool read_use_lists(compressed_filest &file, building_use_listsst &lists)
{
  return file.read_int_vector(lists.ids) && file.read_short_vector(lists.values);
}

void write_use_lists(compressed_filest &file, const building_use_listsst &lists)
{
  file.write_int_vector(lists.ids);
  file.write_short_vector(lists.values);
}

// Drops the ids that name nothing, last first, with a line for each.
template <class Exists>
void drop_missing(std::vector<int32_t> &ids, Exists exists, const char *line)
{
  // Walking from the back keeps the erase simple: only entries already checked move down. With {5,
  // 9, 7} and 9 missing, 7 is kept, 9 is erased, 7 slides to index 1, and 5 is checked next. An
  // empty list ends at the first test, before the body can use the wrapped index.
  for (size_t i = ids.size(); i-- > 0;)
    if (!exists(ids[i])) {
      // Logged once for each dropped id, so two missing ids give the same line twice; the line
      // does not carry the id.
      errorlog_write(line);
      ids.erase(ids.begin() + (ptrdiff_t)i);
    }
}

}  // namespace

// The profile sits in the middle of the furnace, workshop and trap records and takes no version. A
// field added here changes all three records, and read_file would need the version passed in to
// still load older files.
void workshop_profilest::write_file(compressed_filest &file) const
{
  file.write_int_vector(permitted_workers);
  file.write_int32(profile_value1);
  file.write_int32(profile_value2);
  links.write(file);
  file.write_int32(profile_value3);
  file.write_int32(profile_value4);
  // No count goes before the flags, so the reader depends on the array having exactly
  // WORKSHOP_PROFILE_FLAGS entries.
  for (uint8_t flag : profile_flags) file.write_byte(flag);
}

bool workshop_profilest::read_file(compressed_filest &file)
{
  // The chain stops at the first read that fails, leaving the later fields as they were. The links
  // stand between the second and third values, in the same place as in write_file.
  if (!file.read_int_vector(permitted_workers) || !file.read_int32(profile_value1) ||
      !file.read_int32(profile_value2) || !links.read(file) || !file.read_int32(profile_value3) ||
      !file.read_int32(profile_value4))
    return false;
  return file.read_data(profile_flags, WORKSHOP_PROFILE_FLAGS);
}

// ---- doors, hatches, gates and bridges ----

void building_doorst::write_file(compressed_filest &file) const
{
  // The common part goes first in each record of this file, and the reader takes it first too,
  // because the fields of the kind start where it ends.
  building_actualst::write_file(file);
  file.write_int16((int16_t)door_flags);
  file.write_int16(door_value);
}
bool building_doorst::read_file(compressed_filest &file, int32_t version)
{
  // The && terms run from left to right, so their order is the order of the fields in the file.
  // Swapping two terms would put the bytes of one field into another without any error being
  // reported.
  return building_actualst::read_file(file, version) && file.read_int16(door_flags) && file.read_int16(door_value);
}

void building_hatchst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  // The hatch record has the same layout as the door record, but each has its own pair of
  // functions, so a change to one does not reach the other.
  file.write_int16((int16_t)door_flags);
  file.write_int16(door_value);
}
bool building_hatchst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(door_flags) && file.read_int16(door_value);
}

void building_gatest::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16((int16_t)gate_flags);
  file.write_byte((uint8_t)gate_value);
}
bool building_gatest::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(gate_flags) && file.read_byte(gate_value);
}

void building_bridgest::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16((int16_t)bridge_flags);
  file.write_byte((uint8_t)bridge_value);
  // The direction takes one byte here, while the rollers store theirs as a 32-bit number; the two
  // records cannot share a reader.
  file.write_byte((uint8_t)direction);
  file.write_int32(size_units);
}
bool building_bridgest::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(bridge_flags) &&
         file.read_byte(bridge_value) && file.read_byte(direction) && file.read_int32(size_units);
}

// ---- furniture ----

template <int16_t Type>
void building_seatst<Type>::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16(specific_flags);
  write_use_lists(file, use_lists);
}
template <int16_t Type>
bool building_seatst<Type>::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(specific_flags) &&
         read_use_lists(file, use_lists);
}
// The member bodies are visible only in this file, so the types listed here are the ones other
// files can link against. A further seat type needs its own line, or its read_file and write_file
// stay undefined at link time.
template struct building_seatst<BUILDING_TYPE_CHAIR>;
template struct building_seatst<BUILDING_TYPE_TABLE>;
template struct building_seatst<BUILDING_TYPE_TRACTION_BENCH>;

void building_bedst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  // Unlike the seats, a bed stores no specific_flags; the squad id and position stand between the
  // common part and the use lists.
  file.write_int32(squad_id);
  file.write_int32(squad_position);
  write_use_lists(file, use_lists);
}
bool building_bedst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int32(squad_id) &&
         file.read_int32(squad_position) && read_use_lists(file, use_lists);
}

template <int16_t Type>
void building_squad_storagest<Type>::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16(specific_flags);
  file.write_int32(squad_id);
  file.write_int32(squad_position);
}
template <int16_t Type>
bool building_squad_storagest<Type>::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(specific_flags) &&
         file.read_int32(squad_id) && file.read_int32(squad_position);
}
// Box, armor stand and cabinet share one layout: flags, squad id, squad position. A change to the
// template changes the saved form of all three.
template struct building_squad_storagest<BUILDING_TYPE_BOX>;
template struct building_squad_storagest<BUILDING_TYPE_ARMORSTAND>;
template struct building_squad_storagest<BUILDING_TYPE_CABINET>;

void building_weaponrackst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16(specific_flags);
  // The record ends with the squad id; there is no squad position as in the squad storage kinds,
  // so the two layouts are not interchangeable.
  file.write_int32(squad_id);
}
bool building_weaponrackst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(specific_flags) && file.read_int32(squad_id);
}

template <int16_t Type>
void building_flaggedst<Type>::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16(specific_flags);
}
template <int16_t Type>
bool building_flaggedst<Type>::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(specific_flags);
}
// These five kinds add nothing but the flags to the common part. A kind that needs another field
// has to leave this template, or the field would enter the records of the other four as well.
template struct building_flaggedst<BUILDING_TYPE_STATUE>;
template struct building_flaggedst<BUILDING_TYPE_WINDOW_GLASS>;
template struct building_flaggedst<BUILDING_TYPE_WINDOW_GEM>;
template struct building_flaggedst<BUILDING_TYPE_SUPPORT>;
template struct building_flaggedst<BUILDING_TYPE_SLAB>;

void building_constructionst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16(construction_type);
}
bool building_constructionst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(construction_type);
}

// ---- farms, workshops and furnaces ----

void building_farmplotst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  // The number of plants is not stored, it is the fixed size of the array. Changing that size
  // would shift the fields after it in files already saved.
  for (int16_t plant : plant_id) file.write_int16(plant);
  file.write_int32(size_units);
  file.write_byte(farm_flags);
  file.write_int32(farm_value2);
  file.write_int32(farm_value3);
  // farm_value1 is written after the second and third values. The reader follows the same order,
  // so sorting the lines by number on one side would mix up the values.
  file.write_int32(farm_value1);
  file.write_int16(farm_value4);
}
bool building_farmplotst::read_file(compressed_filest &file, int32_t version)
{
  if (!building_actualst::read_file(file, version)) return false;
  // The loop variable is a reference, so each read lands in the array itself. On a failure, the
  // plants read so far stay filled in.
  for (int16_t &plant : plant_id)
    if (!file.read_int16(plant)) return false;
  return file.read_int32(size_units) && file.read_byte(farm_flags) && file.read_int32(farm_value2) &&
         file.read_int32(farm_value3) && file.read_int32(farm_value1) && file.read_int16(farm_value4);
}

void building_furnacest::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int_vector(furnace_ids);
  file.write_int16(furnace_value);
  file.write_int16(furnace_type);
  profile.write_file(file);
  file.write_int32(custom_type);
  // Has to remain the last field: older files simply stop before it, and the reader skips it by
  // returning early.
  file.write_int32(furnace_aux);
}
bool building_furnacest::read_file(compressed_filest &file, int32_t version)
{
  if (!building_actualst::read_file(file, version) || !file.read_int_vector(furnace_ids) ||
      !file.read_int16(furnace_value) || !file.read_int16(furnace_type) || !profile.read_file(file) ||
      !file.read_int32(custom_type))
    return false;
  // For a file at 3507 this returns true without reading, and furnace_aux keeps the value it had;
  // from 3508 on the field is read. Reading it from an older file would take bytes that belong to
  // whatever follows the record.
  return version < VERSION_AUX_FIELDS || file.read_int32(furnace_aux);
}

void building_workshopst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16(workshop_type);
  profile.write_file(file);
  // The workshop saves the machine id without the machine tile, unlike the building kinds in the
  // machines section, which save both.
  file.write_int32(machine.machine_id);
  file.write_int32(workshop_aux);
  file.write_int32(custom_type);
  file.write_int32(workshop_aux2);
}
bool building_workshopst::read_file(compressed_filest &file, int32_t version)
{
  if (!building_actualst::read_file(file, version) || !file.read_int16(workshop_type) || !profile.read_file(file) ||
      !file.read_int32(machine.machine_id) || !file.read_int32(workshop_aux) || !file.read_int32(custom_type))
    return false;
  // The version test covers workshop_aux2 alone. workshop_aux comes before custom_type and is read
  // from files of every version.
  return version < VERSION_AUX_FIELDS || file.read_int32(workshop_aux2);
}

void building_tradedepotst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int32(depot_value1);
  file.write_int32(depot_value2);
  file.write_int32(depot_value3);
}
bool building_tradedepotst::read_file(compressed_filest &file, int32_t version)
{
  // The record grew twice: below 3508 it holds one value, from 3508 to 3534 two, and from 3535 on
  // three. Each added value is tested against its own version, so the fields missing from a file
  // keep what the object already had.
  if (!building_actualst::read_file(file, version) || !file.read_int32(depot_value1)) return false;
  if (version >= VERSION_AUX_FIELDS && !file.read_int32(depot_value2)) return false;
  return version < VERSION_DEPOT_VALUE3 || file.read_int32(depot_value3);
}

void building_shopst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  // A shop without an owner still writes the zero presence byte; without it the reader would take
  // the first byte of shop_count for the link.
  write_unit_link(file, owner);
  file.write_int32(shop_count);
  file.write_int16(shop_flags);
  file.write_int16(shop_type);
}
bool building_shopst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && read_unit_link(file, owner) &&
         file.read_int32(shop_count) && file.read_int16(shop_flags) && file.read_int16(shop_type);
}

void building_wellst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16((int16_t)well_flags);
  // One-byte and two-byte fields alternate from here on, so each read must use the same width as
  // its write to keep the rest of the record in step.
  file.write_byte((uint8_t)well_value1);
  file.write_int16(well_value2);
  file.write_byte((uint8_t)well_value3);
  file.write_int16(well_value4);
}
bool building_wellst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(well_flags) &&
         file.read_byte(well_value1) && file.read_int16(well_value2) && file.read_byte(well_value3) &&
         file.read_int16(well_value4);
}

void building_road_dirtst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int32(size_units);
}
bool building_road_dirtst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int32(size_units);
}

void building_road_pavedst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int32(size_units);
  // This field is the one difference from the dirt road record, which ends after size_units.
  file.write_int16(road_value);
}
bool building_road_pavedst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int32(size_units) && file.read_int16(road_value);
}

// ---- engines and traps ----

void building_siegeenginest::set_setting(int32_t key, int32_t value)
{
  // Both keys write the same field and other keys are ignored. The value is cut to 16 bits, so
  // 70000 would be kept as 4464.
  if (key == SIEGE_SETTING_KEY_A || key == SIEGE_SETTING_KEY_B) engine_setting = (int16_t)value;
}

void building_siegeenginest::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16(engine_type);
  // The reader takes these bytes one at a time as indexes 0 to 3, since the second one depends on
  // the version; the array and those four reads must agree in length.
  for (int8_t b : engine_bytes) file.write_byte((uint8_t)b);
  file.write_int16(engine_setting);
  file.write_byte((uint8_t)engine_flag);
}
bool building_siegeenginest::read_file(compressed_filest &file, int32_t version)
{
  if (!building_actualst::read_file(file, version) || !file.read_int16(engine_type) ||
      !file.read_byte(engine_bytes[0]))
    return false;
  // Older files keep one facing byte for the first two.
  if (version >= VERSION_ENGINE_FACING) {
    if (!file.read_byte(engine_bytes[1])) return false;
  } else {
    // No byte is consumed here, because the next one in an older file already belongs to
    // engine_bytes[2]. A stored facing of 2 becomes 2 in both entries.
    engine_bytes[1] = engine_bytes[0];
  }
  if (!file.read_byte(engine_bytes[2]) || !file.read_byte(engine_bytes[3]) || !file.read_int16(engine_setting))
    return false;
  // A file at 3515 takes the single-facing branch above and still reads the flag here; one at 3511
  // has neither the second facing byte nor the flag.
  return version < VERSION_ENGINE_FLAG || file.read_byte(engine_flag);
}

void building_trapst::set_setting(int32_t key, int32_t value)
{
  // The four keys share one field, and the key itself is not kept: a value set under 141 is
  // replaced by a later one set under 144.
  if (key >= 141 && key <= 144) trap_keyed_value = (int16_t)value;
}

void building_trapst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16(trap_type);
  file.write_byte((uint8_t)trap_byte);
  file.write_int16(trap_keyed_value);
  file.write_int16((int16_t)trap_flags);
  // The count includes null entries, and each of them is written as -1 below. Skipping them in the
  // loop alone would leave the reader expecting more ids than the file holds.
  file.write_int32((int32_t)linked_items.size());
  for (const itemst *item : linked_items) file.write_int32(item ? item->id : -1);
  file.write_int_vector(trap_ids);
  profile.write_file(file);
  file.write_int32(trap_setting1);
  file.write_int32(trap_setting2);
  // The cast keeps the bits: a setting of -1 is stored as the byte 255 and has the same bit
  // pattern when it is read back into a signed byte.
  for (int8_t b : trap_setting_bytes) file.write_byte((uint8_t)b);
  file.write_int32(trap_setting_flags);
  // Written in this order with no count; the matching list in read_file must name the same six
  // fields in the same order.
  for (int32_t v : {trap_setting3, trap_setting4, trap_setting5, trap_setting6, trap_setting7, trap_setting8})
    file.write_int32(v);
  file.write_byte((uint8_t)trap_setting_byte);
  file.write_int16(trap_value1);
}
bool building_trapst::read_file(compressed_filest &file, int32_t version)
{
  if (!building_actualst::read_file(file, version) || !file.read_int16(trap_type) || !file.read_byte(trap_byte) ||
      !file.read_int16(trap_keyed_value) || !file.read_int16(trap_flags))
    return false;
  int32_t count = 0;
  if (!file.read_record_count(count, "Trap item")) return false;
  for (int32_t i = 0; i < count; ++i) {
    // This local hides the id of the building, which is why the log line below uses this->id for
    // the trap. The id is read before the lookup, so a missing item still uses up its entry and
    // the next read starts at the right place. With three ids and the middle one missing, two
    // items end up in the list, in their saved order.
    int32_t id = -1;
    if (!file.read_int32(id)) return false;
    // An item that did not come back is dropped, so no later code meets an
    // empty entry.
    if (itemst *item = get_from_global_id_vector(id, world.items.all_items))
      linked_items.push_back(item);
    else
      errorlog_write_string("Trap " + std::to_string(this->id) + ": Null Trap Item (Id " + std::to_string(id) + ")");
  }
  if (!file.read_int_vector(trap_ids) || !profile.read_file(file) || !file.read_int32(trap_setting1) ||
      !file.read_int32(trap_setting2))
    return false;
  for (int8_t &b : trap_setting_bytes)
    if (!file.read_byte(b)) return false;
  if (!file.read_int32(trap_setting_flags)) return false;
  // The list holds addresses because a braced list of the fields themselves would hold copies, and
  // the values read would be lost.
  for (int32_t *v : {&trap_setting3, &trap_setting4, &trap_setting5, &trap_setting6, &trap_setting7, &trap_setting8})
    if (!file.read_int32(*v)) return false;
  return file.read_byte(trap_setting_byte) && file.read_int16(trap_value1);
}

void building_animaltrapst::set_setting(int32_t key, int32_t value)
{
  // A single key is accepted here, against a range for the other trap kind; the value is likewise
  // cut to 16 bits.
  if (key == 107) trap_keyed_value = (int16_t)value;
}

void building_animaltrapst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16((int16_t)trap_flags);
  file.write_int16(trap_keyed_value);
}
bool building_animaltrapst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(trap_flags) &&
         file.read_int16(trap_keyed_value);
}

// ---- chains and cages ----

void building_chainst::unassign_unit(unitst *unit)
{
  // A null unit matches a link that is already empty. The chaining and
  // unchaining jobs go with the jobs of the building.
  if (unit == chained_unit) chained_unit = nullptr;
  // Tested apart from the link above, since the same unit can be both chained and assigned, and
  // then both links are cleared. The unit itself is not changed.
  if (unit == assigned_unit) assigned_unit = nullptr;
}

void building_chainst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  // The chained unit comes before the assigned one. Both links have the same form in the file, so
  // exchanging them on one side would load without an error and swap the two roles.
  write_unit_link(file, chained_unit);
  write_unit_link(file, assigned_unit);
  file.write_int16(chain_value);
}
bool building_chainst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && read_unit_link(file, chained_unit) &&
         read_unit_link(file, assigned_unit) && file.read_int16(chain_value);
}

void building_cagest::set_setting(int32_t key, int32_t value)
{
  // Either key sets the same field, and which of the two was used is not remembered.
  if (key == 173 || key == 174) cage_setting = (int16_t)value;
}

void building_cagest::unassign_unit(unitst *unit)
{
  // Returns before the flag is touched. The cage compares ids and has to look into the unit,
  // whereas the chain compares pointers and can take a null.
  if (!unit) return;
  // Set for any unit passed in, even one whose id is not in the assigned list.
  cage_flags |= CAGE_FLAG_UNIT_TAKEN;
  // Goes on after a match, so repeated entries are removed too: taking unit 4 out of {4, 7, 4}
  // leaves {7}.
  for (size_t i = assigned_units.size(); i-- > 0;)
    if (assigned_units[i] == unit->id) assigned_units.erase(assigned_units.begin() + (ptrdiff_t)i);
}

void building_cagest::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16((int16_t)cage_flags);
  file.write_int_vector(assigned_units);
  file.write_int_vector(assigned_items);
  file.write_int16(cage_setting);
}
bool building_cagest::read_file(compressed_filest &file, int32_t version)
{
  if (!building_actualst::read_file(file, version) || !file.read_int16(cage_flags) ||
      !file.read_int_vector(assigned_units) || !file.read_int_vector(assigned_items) ||
      !file.read_int16(cage_setting))
    return false;
  // Runs after the whole record has been read, so the checks do not affect the position in the
  // file. Both lookups need the units and items of the world to be loaded already, or valid
  // assignments would be dropped as missing. A dropped id does not make the load fail.
  drop_missing(assigned_units, [](int32_t id) { return find_unit_by_id(world.units_all, id) != nullptr; },
               "Cage: Null Unit Assignment");
  drop_missing(assigned_items,
               [](int32_t id) { return get_from_global_id_vector(id, world.items.all_items) != nullptr; },
               "Cage: Null Item Assignment");
  return true;
}

// ---- machines ----

void building_screw_pumpst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_byte((uint8_t)pump_value);
  file.write_byte((uint8_t)direction);
  file.write_byte((uint8_t)pump_flag);
  // The machine link follows the pump's own bytes here, while gears and axles write it first. The
  // place of the link differs between kinds, so a reader cannot be copied from one to another
  // without checking the order.
  file.write_int32(machine.machine_id);
  file.write_int32(machine.machine_tile);
}
bool building_screw_pumpst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_byte(pump_value) && file.read_byte(direction) &&
         file.read_byte(pump_flag) && file.read_int32(machine.machine_id) && file.read_int32(machine.machine_tile);
}

void building_gear_assemblyst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  // The machine is stored as a number and is not looked up when it is read back, so loading this
  // record does not depend on the machines being present.
  file.write_int32(machine.machine_id);
  file.write_int32(machine.machine_tile);
  file.write_int32(gear_value);
}
bool building_gear_assemblyst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int32(machine.machine_id) &&
         file.read_int32(machine.machine_tile) && file.read_int32(gear_value);
}

void building_axle_horizontalst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int32(machine.machine_id);
  file.write_int32(machine.machine_tile);
  // Comes after the machine link, and is the one field that sets this record apart from that of
  // the vertical axle.
  file.write_bool(along_y);
}
bool building_axle_horizontalst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int32(machine.machine_id) &&
         file.read_int32(machine.machine_tile) && file.read_bool(along_y);
}

void building_axle_verticalst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int32(machine.machine_id);
  file.write_int32(machine.machine_tile);
}
bool building_axle_verticalst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int32(machine.machine_id) &&
         file.read_int32(machine.machine_tile);
}

void building_water_wheelst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_byte((uint8_t)wheel_value);
  file.write_bool(producing);
  file.write_int32(machine.machine_id);
  file.write_int32(machine.machine_tile);
}
bool building_water_wheelst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_byte(wheel_value) && file.read_bool(producing) &&
         file.read_int32(machine.machine_id) && file.read_int32(machine.machine_tile);
}

void building_windmillst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int16(wind_value1);
  file.write_int16(wind_value2);
  file.write_int16(wind_strength);
  // A single byte among 16-bit values; reading it with the wider call would shift the last two
  // wind values and the machine link.
  file.write_byte((uint8_t)wind_flag);
  file.write_int16(wind_value3);
  file.write_int16(wind_value4);
  file.write_int32(machine.machine_id);
  file.write_int32(machine.machine_tile);
}
bool building_windmillst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int16(wind_value1) &&
         file.read_int16(wind_value2) && file.read_int16(wind_strength) && file.read_byte(wind_flag) &&
         file.read_int16(wind_value3) && file.read_int16(wind_value4) && file.read_int32(machine.machine_id) &&
         file.read_int32(machine.machine_tile);
}

void building_rollersst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  // The braced list compiles only if its members have one common type, so giving one of these
  // fields another width means writing it on its own line, and changing its read as well.
  for (int32_t v : {machine.machine_id, machine.machine_tile, direction, speed}) file.write_int32(v);
}
bool building_rollersst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int32(machine.machine_id) &&
         file.read_int32(machine.machine_tile) && file.read_int32(direction) && file.read_int32(speed);
}

// ---- the rest ----

void building_nest_boxst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int32(nest_box_id);
  file.write_int32(nest_box_count);
}
bool building_nest_boxst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int32(nest_box_id) &&
         file.read_int32(nest_box_count);
}

void building_hivest::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  // Stored without a count, so the size of the array is part of the file format.
  for (int32_t v : hive_values) file.write_int32(v);
}
bool building_hivest::read_file(compressed_filest &file, int32_t version)
{
  if (!building_actualst::read_file(file, version)) return false;
  for (int32_t &v : hive_values)
    if (!file.read_int32(v)) return false;
  return true;
}

void building_instrumentst::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int32(instrument_value);
}
bool building_instrumentst::read_file(compressed_filest &file, int32_t version)
{
  return building_actualst::read_file(file, version) && file.read_int32(instrument_value);
}

void building_display_furniturest::write_file(compressed_filest &file) const
{
  building_actualst::write_file(file);
  file.write_int_vector(displayed_items);
}
bool building_display_furniturest::read_file(compressed_filest &file, int32_t version)
{
  // The ids are kept as read, without the lookup that the cage makes for its assigned items.
  return building_actualst::read_file(file, version) && file.read_int_vector(displayed_items);
}
