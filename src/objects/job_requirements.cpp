/*
 * Turns a job's type and fields into item requirement records, describes the job's products with
 * the same record, and saves and loads such lists. For requirements, make_item_requirements copies
 * the job's fields to make_job_item_requirements, which empties the list and then goes either to
 * material_products, where the inputs follow from the material, or through its own switch.
 * make_job_products appends to what is already there. Both work through builderst, which puts each
 * new heap record in the caller's list at once, and the list owns it from then on. The results
 * also depend on global state: the loaded raws and a standing order.
 */
#include "objects/job_requirements.h"

#include <algorithm>
#include <initializer_list>

#include "core/compressed_file.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_armor.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/item_types.h"
#include "defs/itemdef.h"
#include "defs/material.h"
#include "defs/reaction/reaction_raw.h"
#include "defs/world_raws.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "world/material_reference.h"
#include "world/standing_orders.h"
#include "world/world.h"

namespace {

// The unsigned 1 keeps B(31) well defined; n must lie between 0 and 31. B(4) is 16.
constexpr uint32_t B(int n) { return 1u << n; }


// Built-in material types.
constexpr int16_t MAT_GLASS_GREEN = 3, MAT_GLASS_CRYSTAL = 5, MAT_COAL = 7, MAT_POTASH = 8, MAT_ASH = 9,
                  MAT_PEARLASH = 10;

bool type_is(int16_t t, std::initializer_list<int16_t> list) { return std::find(list.begin(), list.end(), t) != list.end(); }
// Both ends count, so 83 lies in the range 67 to 83.
bool type_between(int16_t t, int16_t a, int16_t b) { return t >= a && t <= b; }

// Holds references to the caller's list and fields, so both must outlive it. The records live on
// the heap, so a reference returned by a helper stays valid when later calls make the list grow.
struct builderst {
  std::vector<job_item_requirementst *> &list;
  const job_fieldsst &a;

  job_item_requirementst &add(int16_t item_type)
  {
    auto *r = new job_item_requirementst;
    r->item_type = item_type;
    r->quantity = 1;
    // Item type -1 has no list number of its own, so it gets list 1; listed() replaces that
    // straight away.
    r->item_list = item_type == -1 ? 1 : item_type_list_number(item_type);
    list.push_back(r);
    return *r;
  }
  // Copies type and index together, an index of -1 included. Callers that want a flag in place of
  // a missing index test for that first.
  job_item_requirementst &with_material(job_item_requirementst &r) const
  {
    r.mat_type = a.mat_type;
    r.mat_index = a.mat_index;
    return r;
  }
  // Asks by list number instead of item type: item_type stays -1 unless the caller sets it
  // afterwards, as make_job_products does.
  job_item_requirementst &listed(int32_t item_list, uint32_t f1, uint32_t f2 = 0)
  {
    job_item_requirementst &r = add(-1);
    r.item_list = item_list;
    r.flags1 = f1;
    r.flags2 = f2;
    return r;
  }
  // One coal bar, left out when the holder building is magma powered. The job's own material plays
  // no part here.
  void fuel()
  {
    if (building_is_magma_powered(a.building)) return;
    add(ITEM_TYPE_BAR).mat_type = MAT_COAL;
  }
  void flask() { add(ITEM_TYPE_FLASK).flags1 = B(10) | B(24); }
  // Body parts share list 21, bit 4 of flags1 and bit 25 of flags2; the argument adds the flags2
  // bit that tells the kinds apart.
  job_item_requirementst &body_material(uint32_t bit)
  {
    return listed(21, B(4), bit | B(25));
  }
  // Asks for the item to be worked on, translating item_category bits into flags1 bits. A category
  // with bits 2 and 6 set gives flags1 bits 0, 28, 29 and 30.
  void decorated_item()
  {
    uint32_t f1 = B(0);
    if (a.item_category & B(10)) f1 |= B(27);
    if (a.item_category & B(2)) f1 |= B(29) | B(30);
    if (a.item_category & B(6)) f1 |= B(28);
    listed(1, f1);
  }
  // Read at the moment a list is built, so a change of the standing order reaches a job when its
  // requirements are made again.
  uint32_t dyed_bit() const { return standingorder_dyed_clothes ? B(2) : 0; }
};

// Decides which of the two paths a type takes. A type accepted here returns before the switch in
// make_job_item_requirements, so a case added there for it would not be reached: 129 goes by
// material, 128 and 130 by the switch.
bool material_products_type(int16_t t)
{
  return type_between(t, 67, 83) || type_between(t, 96, 102) || type_between(t, 116, 127) ||
         type_is(t, {129, 131, 132, 133, 139, 140, 193, 198, 199, 210, 216, 245}) || type_between(t, 201, 204) ||
         type_between(t, 230, 237);
}

// The material size of the definition the job makes, 0 without one.
int32_t definition_material_size(int16_t t, int16_t subtype)
{
  const itemdefst *def = nullptr;
  switch (t) {
    case 96: def = find_weapon_def(subtype); return def ? static_cast<const itemdef_weaponst *>(def)->material_size : 0;
    case 140: def = find_trapcomp_def(subtype); return def ? static_cast<const itemdef_trapcompst *>(def)->material_size : 0;
    case 216: def = find_tool_def(subtype); return def ? static_cast<const itemdef_toolst *>(def)->material_size : 0;
    case 100: def = find_armor_def(subtype); break;
    case 101: def = find_helm_def(subtype); break;
    case 102: def = find_pants_def(subtype); break;
    case 116: def = find_gloves_def(subtype); break;
    case 117: def = find_shoes_def(subtype); break;
    case 118: def = find_shield_def(subtype); break;
    default: return 0;
  }
  // The six wearable kinds break out to this line and share one base that holds the size. Weapons,
  // trap components and tools keep theirs in other types and return inside the switch, so a new
  // case must pick the cast that fits its finder.
  return def ? static_cast<const itemdef_wearablest *>(def)->material_size : 0;
}

// The blocks below are separate tests, not alternatives: a job with several category bits gets a
// requirement for each, in this order. If the material cannot be decoded, flag() is false and what
// remains is the category bits and the test for type 0 without an index.
void material_products(builderst &b)
{
  const job_fieldsst &a = b.a;
  const int16_t t = a.job_type;
  const uint32_t cat = a.material_category;
  const bool any_index = a.mat_index == -1;
  const materialst *m = decode_material(world, a.mat_type, a.mat_index);
  auto flag = [&](int32_t f) { return m && m->flags.is_set(f); };

  if ((a.mat_type == 0 && any_index) || flag(MATERIAL_FLAG_IS_STONE)) {
    job_item_requirementst &r = b.with_material(b.add(ITEM_TYPE_BOULDER));
    // Without an index there is no particular stone to match, so flag bits narrow the choice
    // instead.
    if (any_index) {
      if (t == 96) r.flags1 |= B(7);
      else r.flags2 |= B(11);
      r.flags3 |= B(6);
    }
    if (t == 96) {
      job_item_requirementst &wood = b.add(ITEM_TYPE_WOOD);
      if (any_index) wood.flags2 |= B(14);
      else b.with_material(wood);
    }
  }
  if (cat & JOB_MATERIAL_WOOD) b.with_material(b.add(ITEM_TYPE_WOOD));
  for (uint32_t thread_bit : {JOB_MATERIAL_SILK, JOB_MATERIAL_YARN})
    if (cat & thread_bit) {
      job_item_requirementst &r = b.with_material(b.add(ITEM_TYPE_THREAD));
      // Silk and yarn differ by one flags2 bit; the dyed bit joins it when the standing order is
      // on.
      r.flags2 = (thread_bit == JOB_MATERIAL_SILK ? B(15) : B(31)) | b.dyed_bit();
      r.quantity = 10000;
      r.min_dimension = 10000;
    }
  if (cat & JOB_MATERIAL_SOAP) {
    job_item_requirementst &r = b.add(ITEM_TYPE_BAR);
    if (any_index) r.flags2 |= B(24);
    else b.with_material(r);
  }
  if (cat & JOB_MATERIAL_CLOTH) {
    job_item_requirementst &r = b.add(ITEM_TYPE_CLOTH);
    if (any_index) r.flags2 |= B(14);
    else b.with_material(r);
    // Added with OR because bit 14 may already be set just above.
    r.flags2 |= b.dyed_bit();
    r.quantity = 10000;
    r.min_dimension = 10000;
  }
  if (cat & JOB_MATERIAL_LEATHER) b.add(ITEM_TYPE_SKIN_TANNED).mat_index = a.mat_index;
  // Pairs each category bit with its flags2 bit. Bone is handled apart because its quantity
  // depends on the job type.
  const std::pair<uint32_t, uint32_t> BODY[] = {{JOB_MATERIAL_SHELL, B(18)}, {JOB_MATERIAL_TOOTH, B(26)}, {JOB_MATERIAL_HORN, B(20)},
                                                {JOB_MATERIAL_PEARL, B(21)}};
  for (const auto &[bit, flag2] : BODY)
    if (cat & bit) {
      job_item_requirementst &r = b.body_material(flag2);
      if (!any_index) b.with_material(r);
    }
  if (cat & JOB_MATERIAL_BONE) {
    job_item_requirementst &r = b.body_material(B(17));
    if (!any_index) b.with_material(r);
    // Three bones unless the type is named here: type 101 asks for one, type 100 for three.
    r.quantity = (type_is(t, {80, 82, 96, 101, 116, 117, 129}) || type_between(t, 230, 237)) ? 1 : 3;
  }
  // Green glass takes an item of list 81; crystal glass takes pearlash and a rough item; other
  // glass takes list 81 and pearlash. All of them then ask for fuel.
  if (flag(MATERIAL_FLAG_IS_GLASS)) {
    if (a.mat_type != MAT_GLASS_CRYSTAL) b.listed(81, B(23));
    if (a.mat_type != MAT_GLASS_GREEN) b.add(ITEM_TYPE_BAR).mat_type = MAT_PEARLASH;
    if (a.mat_type == MAT_GLASS_CRYSTAL) b.add(ITEM_TYPE_ROUGH).flags2 = B(4);
    b.fuel();
  }
  if (flag(MATERIAL_FLAG_IS_METAL)) {
    const auto &inorganics = world.raws.inorganics.inorganics;
    // The order of these tests matters: the index is checked for sign before the cast and for
    // range before the lookup, and the slot for null before its flags are read.
    const bool wafers = a.mat_type == 0 && a.mat_index >= 0 && (size_t)a.mat_index < inorganics.size() &&
                        inorganics[(size_t)a.mat_index] &&
                        inorganics[(size_t)a.mat_index]->flags.is_set(INORGANIC_WAFERS);
    const int32_t size = definition_material_size(t, a.item_subtype);
    const bool sized = type_is(t, {96, 100, 101, 102, 116, 117, 118, 140, 216});
    if (wafers) {
      // g counts wafers. Types with a definition use its whole material size, where the bar branch
      // below divides the size by 3.
      int32_t g = 1;
      if (type_between(t, 67, 73) || type_between(t, 75, 79) || type_is(t, {97, 125, 193, 198, 199, 201, 202, 210})) g = 9;
      else if (type_is(t, {74, 124, 126, 139, 204})) g = 3;
      else if (type_is(t, {80, 120, 133})) g = 4;
      else if (t == 119) g = 6;
      else if (type_is(t, {131, 132, 203})) g = 2;
      else if (sized) g = size;
      // A missing definition gives size 0; this keeps the request at one wafer or more.
      g = std::max(g, 1);
      // Backpacks and quivers are woven from the metal's wafers as cloth.
      const bool cloth = type_is(t, {131, 132});
      job_item_requirementst &r = b.with_material(b.add(cloth ? ITEM_TYPE_CLOTH : ITEM_TYPE_BAR));
      // Quantity is the count times the size of one piece. Type 119 needs 6 wafers, so 900 with a
      // minimum of 150; type 131 needs 2 cloths, so 20000 with a minimum of 10000.
      r.quantity = g * (cloth ? 10000 : 150);
      r.min_dimension = cloth ? 10000 : 150;
    } else {
      // h counts bars: 3 unless the type is listed below or has a definition.
      int32_t h = 3;
      if (type_between(t, 80, 83) || type_between(t, 120, 124) || type_is(t, {126, 127, 129, 131, 132, 139}) ||
          type_between(t, 230, 237))
        h = 1;
      else if (sized)
        h = size / 3;
      job_item_requirementst &r = b.with_material(b.add(ITEM_TYPE_BAR));
      r.min_dimension = 150;
      // The division by 3 rounds down. Size 7 gives 2 bars, a quantity of 300; size 2 gives 0,
      // which is raised to one bar of 150.
      r.quantity = h < 1 ? 150 : h * 150;
    }
    b.fuel();
  }
}

}  // namespace

bool building_is_magma_powered(const buildingst *building)
{
  // A job without a holder building counts as not magma powered, so fuel() asks for coal.
  if (!building) return false;
  const int16_t type = building->get_type(), sub = building->get_subtype();
  // Magma smelter, magma glass furnace and magma kiln; the magma forge.
  return (type == 5 && sub >= 4 && sub <= 6) || (type == 13 && sub == 6);
}

void make_job_item_requirements(std::vector<job_item_requirementst *> &list, const job_fieldsst &a)
{
  // The list owns its records, so pointers kept from an earlier fill dangle after this call.
  for (job_item_requirementst *r : list) delete r;
  list.clear();
  const int16_t t = a.job_type;
  // 14 and 245 are the lowest and highest types handled below, so a new type beyond them needs
  // this range widened. A type outside it leaves the list empty.
  if (t < 14 || t > 245) return;
  // Dye colour for types 190, 191 and 244. With art_spec_id 4 and art_spec_subid 9 it is 9; with
  // art_spec_id -1 it is spec_id.
  const int32_t color = a.art_spec_id != -1 ? a.art_spec_subid : a.spec_id;
  builderst b{list, a};
  if (material_products_type(t)) {
    material_products(b);
    return;
  }
  const uint32_t cat = a.material_category;
  switch (t) {
    case 14: {
      job_item_requirementst &r = b.add(ITEM_TYPE_THREAD);
      r.mat_type = a.mat_type;
      r.flags1 = B(5);
      r.quantity = 10;
      r.min_dimension = 10;
      r.item_list = item_type_list_number(ITEM_TYPE_THREAD);
      break;
    }
    case 84: b.with_material(b.add(ITEM_TYPE_ROUGH)).flags3 = B(20); break;
    case 85: {
      // Unlike type 84, this matches the material type without naming an index, and sets a flags1
      // bit instead.
      job_item_requirementst &r = b.add(ITEM_TYPE_ROUGH);
      r.mat_type = a.mat_type;
      r.flags1 = B(24);
      break;
    }
    // The gem comes first in the list and the item it decorates second; types 87 and 145 keep the
    // same order.
    case 86: b.with_material(b.add(ITEM_TYPE_SMALLGEM)).flags3 = B(20); b.decorated_item(); break;
    case 87: {
      job_item_requirementst &r = b.add(ITEM_TYPE_SMALLGEM);
      r.mat_type = a.mat_type;
      r.flags1 = B(24);
      b.decorated_item();
      break;
    }
    case 145: b.with_material(b.add(ITEM_TYPE_SMALLGEM)).flags3 = B(17); b.decorated_item(); break;
    case 89: b.with_material(b.add(ITEM_TYPE_BOULDER)); b.fuel(); break;
    case 90: b.listed(88, 0, B(10) | B(12)); b.fuel(); break;
    case 91: b.with_material(b.add(ITEM_TYPE_BOULDER)); break;
    case 92: b.with_material(b.add(ITEM_TYPE_SEEDS)); break;
    case 103: b.with_material(b.add(ITEM_TYPE_BAR)); b.listed(1, B(0)); break;
    case 104: b.listed(25, B(1) | B(4) | B(22)); break;
    case 105: b.add(ITEM_TYPE_FISH_RAW).flags1 = B(4); break;
    case 106:
      b.with_material(b.add(ITEM_TYPE_PLANT)).flags1 = B(2) | B(4);
      b.add(ITEM_TYPE_BAG).flags1 = B(10);
      break;
    case 107: {
      job_item_requirementst &r = b.add(a.item_type);
      r.item_subtype = a.item_subtype;
      r.mat_type = a.mat_type;
      break;
    }
    case 109: b.listed(80, B(4) | B(25)); break;
    case 110: b.with_material(b.add(ITEM_TYPE_PLANT)).flags1 = B(4) | B(11); break;
    case 111: b.with_material(b.add(ITEM_TYPE_BOULDER)).flags3 = B(17); break;
    case 112: b.with_material(b.add(ITEM_TYPE_PLANT)).flags1 = B(4) | B(17); b.flask(); break;
    case 113:
      b.with_material(b.add(ITEM_TYPE_PLANT)).flags1 = B(4) | B(19);
      b.add(ITEM_TYPE_BARREL).flags1 = B(10);
      break;
    case 114:
      b.listed(80, B(4) | B(13) | B(20));
      // mat_type serves as a count here, not as a material. A value of 3 gives three records in
      // all, while 1 or less gives just the first, which alone carries bit 20.
      for (int32_t i = 1; i < a.mat_type; ++i) b.listed(80, B(4) | B(13));
      break;
    case 115: {
      job_item_requirementst &r = b.add(ITEM_TYPE_THREAD);
      r.mat_type = a.mat_type;
      r.flags1 = B(6);
      // One bit wins when several are set: yarn before plant before silk.
      r.flags2 = (cat & JOB_MATERIAL_YARN) ? B(31) : (cat & JOB_MATERIAL_PLANT) ? B(14) : (cat & JOB_MATERIAL_SILK) ? B(15) : 0;
      if (a.item_category) r.flags2 |= B(2);
      r.quantity = 15000;
      r.min_dimension = 15000;
      break;
    }
    case 128: b.listed(21, B(4), B(19) | B(25)); break;
    case 130: {
      // Absent categories become 0 and are skipped, so each body material set in the category gets
      // its own record, followed by the item to decorate.
      for (uint32_t f2 : {(cat & JOB_MATERIAL_BONE) ? B(17) : 0u, (cat & JOB_MATERIAL_SHELL) ? B(18) : 0u,
                          (cat & JOB_MATERIAL_TOOTH) ? B(26) : 0u, (cat & JOB_MATERIAL_HORN) ? B(20) : 0u,
                          (cat & JOB_MATERIAL_PEARL) ? B(21) : 0u})
        if (f2) b.body_material(f2);
      b.listed(1, B(0));
      break;
    }
    case 134:
      b.add(ITEM_TYPE_WOOD);
      // The wood is asked for in any case; a job whose category is not wood needs an arrowhead of
      // the job's material too.
      if (!(cat & JOB_MATERIAL_WOOD)) b.with_material(b.add(ITEM_TYPE_BALLISTAARROWHEAD));
      break;
    case 135:
    case 142: {
      // Any stone will do, so this sets the same bits that material_products uses for a boulder
      // without an index.
      job_item_requirementst &r = b.add(ITEM_TYPE_BOULDER);
      r.mat_type = 0;
      r.flags2 = B(11);
      r.flags3 = B(6);
      break;
    }
    case 141: b.add(ITEM_TYPE_CAGE).flags1 = B(10); break;
    case 149: b.with_material(b.add(ITEM_TYPE_PLANT)).flags1 = B(4) | B(14); b.flask(); break;
    case 150: b.listed(24, B(4) | B(15)); b.flask(); break;
    case 151: b.listed(24, B(4) | B(16)); b.flask(); break;
    case 152: b.listed(24, B(21)); b.listed(31, B(4)); break;
    case 184:
    case 185: b.add(ITEM_TYPE_WOOD); break;
    case 186: b.add(ITEM_TYPE_BAR).mat_type = MAT_ASH; b.add(ITEM_TYPE_BUCKET).flags1 = B(10); break;
    case 187: b.listed(51, B(31)); break;
    case 188: b.add(ITEM_TYPE_BAR).mat_type = MAT_POTASH; break;
    case 189: b.add(ITEM_TYPE_BAR).mat_type = MAT_ASH; break;
    case 190:
    case 191:
    case 244: {
      job_item_requirementst &r = b.add(t == 190 ? ITEM_TYPE_THREAD : t == 191 ? ITEM_TYPE_CLOTH : ITEM_TYPE_SKIN_TANNED);
      if (t == 190) r.flags1 = B(6);
      r.flags2 = B(1);
      r.color = a.art_spec_id;
      // Thread and cloth are measured by dimension, 15000 and 10000; tanned skins keep the plain
      // quantity of 1 from add().
      if (t != 244) r.quantity = r.min_dimension = t == 190 ? 15000 : 10000;
      b.listed(80, B(4), B(0)).color = color;
      break;
    }
    case 243:
      // Two dyes and no item to colour: one record for each of the two source colours.
      b.listed(80, B(4), B(0)).color = a.art_spec_id;
      b.listed(80, B(4), B(0)).color = a.art_spec_subid;
      break;
    case 192:
      b.listed(1, B(10), B(3));
      if (cat & JOB_MATERIAL_LEATHER) {
        b.add(ITEM_TYPE_SKIN_TANNED).mat_index = a.mat_index;
      } else {
        job_item_requirementst &r = b.with_material(b.add(ITEM_TYPE_CLOTH));
        uint32_t f2 = 0;
        // Each line overwrites the one before, so with several bits set yarn wins over silk and
        // silk over cloth.
        if (cat & JOB_MATERIAL_CLOTH) f2 = B(14);
        if (cat & JOB_MATERIAL_SILK) f2 = B(15);
        if (cat & JOB_MATERIAL_YARN) f2 = B(31);
        r.flags2 = f2 | b.dyed_bit();
        r.quantity = 10000;
        r.min_dimension = 10000;
      }
      break;
    case 205:
      b.with_material(b.add(ITEM_TYPE_TABLE));
      b.add(ITEM_TYPE_TRAPPARTS);
      b.add(ITEM_TYPE_CHAIN);
      break;
    case 209: {
      const auto &reactions = world.raws.reactions.reactions;
      for (size_t i = 0; i < reactions.size(); ++i) {
        const reactionst *r = reactions[i];
        // The reaction is found by its code. The first match is used and ends the loop; without a
        // match the list stays empty.
        if (!r || r->code != a.reaction_name) continue;
        // Each reagent asks for its own items, except those that lie in
        // another reagent's container.
        std::vector<bool> contained(r->reagents.size(), false);
        // A full pass of its own, because a container may come later in the list than the reagent
        // it holds. Indexes out of range are ignored.
        for (const reaction_reagentst *reagent : r->reagents)
          if (const auto *item_reagent = dynamic_cast<const reaction_reagent_itemst *>(reagent))
            for (int32_t c : item_reagent->contained_reagents)
              if (c >= 0 && (size_t)c < contained.size()) contained[(size_t)c] = true;
        std::vector<job_item_requirementst> own;
        // Reagents are passed with their original position k, so numbering does not shift when
        // contained ones are left out. They write into a vector of values, whose records are then
        // moved to the heap for the owning list.
        for (size_t k = 0; k < r->reagents.size(); ++k)
          if (r->reagents[k] && !contained[k]) r->reagents[k]->add_job_item_requirement(own, (int32_t)k, (int32_t)i);
        for (job_item_requirementst &req : own) list.push_back(new job_item_requirementst(std::move(req)));
        if (r->flags.is_set(REACTION_FUEL)) b.fuel();
        break;
      }
      break;
    }
    case 211: b.add(ITEM_TYPE_SLAB).flags2 = B(29); break;
    case 213: b.listed(21, B(4), B(25) | B(30)); break;
    default: break;
  }
}

void make_item_requirements(jobst &job, bool including_moods)
{
  // These types have no branch in make_job_item_requirements, so with including_moods set the job
  // ends up with an empty list.
  if (!including_moods && job.job_type >= 53 && job.job_type <= 65) return;
  const job_fieldsst a = job.fields();
  make_job_item_requirements(job.job_items, a);
}

// Does not clear the list first, so a caller that reuses one must empty it and free its records. A
// type found in neither the table nor the switch adds nothing.
void make_job_products(std::vector<job_item_requirementst *> &list, const job_fieldsst &a)
{
  // Job type first, item type made second: job 96 makes item type 24. These products carry the
  // job's material and subtype; anything that needs other fields belongs in the switch.
  static constexpr std::pair<int16_t, int16_t> PRODUCT_TYPES[] = {
      {67, 6},   {68, 7},   {69, 8},   {70, 9},   {71, 21},  {72, 20},  {73, 30},  {74, 31},  {75, 32},
      {76, 33},  {77, 34},  {78, 35},  {79, 22},  {80, 2},   {81, 3},   {83, 74},  {96, 24},  {97, 45},
      {98, 63},  {99, 64},  {100, 25}, {101, 28}, {102, 60}, {116, 29}, {117, 26}, {118, 27}, {119, 16},
      {120, 10}, {121, 11}, {122, 12}, {123, 14}, {124, 19}, {125, 17}, {126, 18}, {127, 15}, {129, 39},
      {131, 61}, {132, 62}, {133, 66}, {139, 67}, {140, 68}, {193, 77}, {198, 78}, {199, 79}, {201, 80},
      {202, 81}, {203, 82}, {204, 83}, {205, 84}, {210, 87}, {216, 86}, {230, 36}, {231, 37}, {232, 38},
      {233, 40}, {234, 41}, {235, 42}, {236, 43}, {237, 44}, {245, 92},
  };
  builderst b{list, a};
  const int16_t t = a.job_type;
  for (const auto &[job_type, product] : PRODUCT_TYPES)
    if (job_type == t) {
      job_item_requirementst &r = b.with_material(b.add(product));
      r.item_subtype = a.item_subtype;
      return;
    }
  switch (t) {
    case 14:
    case 213: b.add(ITEM_TYPE_THREAD); break;
    case 84:
    case 111: b.with_material(b.add(ITEM_TYPE_GEM)); break;
    case 85: b.add(ITEM_TYPE_GEM).mat_type = a.mat_type; break;
    // The item type is set after listed(), so the record keeps list 80 rather than the number
    // add() would look up for that type.
    case 105: b.listed(80, B(4)).item_type = ITEM_TYPE_FISH; break;
    case 109: b.listed(80, B(4)).item_type = ITEM_TYPE_CHEESE; break;
    case 114: b.listed(80, B(4)).item_type = ITEM_TYPE_FOOD; break;
    case 115: b.add(ITEM_TYPE_CLOTH); break;
    case 128: b.listed(80, 0).item_type = ITEM_TYPE_TOTEM; break;
    case 134: {
      job_item_requirementst &r = b.add(ITEM_TYPE_SIEGEAMMO);
      if (a.material_category & JOB_MATERIAL_WOOD) r.flags1 = B(14);
      else b.with_material(r);
      break;
    }
    case 184: b.add(ITEM_TYPE_BAR).mat_type = MAT_COAL; break;
    case 185: b.add(ITEM_TYPE_BAR).mat_type = MAT_ASH; break;
    case 186: b.add(ITEM_TYPE_LIQUID_MISC).mat_type = 11; break;
    case 187:
    case 189: b.add(ITEM_TYPE_BAR).mat_type = MAT_POTASH; break;
    case 190:
    case 191:
    case 244: {
      job_item_requirementst &r =
          b.add(t == 190 ? ITEM_TYPE_THREAD : t == 191 ? ITEM_TYPE_CLOTH : ITEM_TYPE_SKIN_TANNED);
      r.flags2 = B(2);
      r.color = a.spec_id;
      break;
    }
    // For this type mat_index holds the mixed colour, not a material; the two source colours are
    // in art_spec_id and art_spec_subid.
    case 243: b.listed(80, B(4), B(0)).color = a.mat_index; break;
    default: break;
  }
}

int32_t saved_item_list_number(int32_t list, int16_t item_type, int32_t version)
{
  if (version >= ITEM_LIST_RENUMBERED_VERSION) return list;
  constexpr int32_t OLD_BODY_COMPONENTS = 25, OLD_THREAD = 72, OLD_CONTAINERS = 127, OLD_FOOD_STORAGE = 130;
  // Old number 25 was not shared, so it is mapped whatever the item type. The other three depend
  // on it: from version 3552, list 127 stays 127 for armour and becomes ITEM_LIST_CONTAINERS for
  // the rest.
  if (list == OLD_BODY_COMPONENTS) return ITEM_LIST_BODY_COMPONENTS;
  if (list == OLD_THREAD && item_type == ITEM_TYPE_THREAD) return item_type_list_number(ITEM_TYPE_THREAD);
  if (list == OLD_CONTAINERS && item_type != ITEM_TYPE_ARMOR) return ITEM_LIST_CONTAINERS;
  if (list == OLD_FOOD_STORAGE && item_type != ITEM_TYPE_GLOVES) return ITEM_LIST_FOOD_STORAGE;
  return list;
}

namespace {

constexpr int32_t VERSION_REQUIREMENT_COLOR = 3018;

// The order and width of these fields are the file format and must match read_requirement step by
// step. item_list is cut to 16 bits, so list numbers have to fit that. The chain stops at the
// first write that fails.
bool write_requirement(const job_item_requirementst &r, compressed_filest &f)
{
  return f.write_int16(r.item_type) && f.write_int16(r.item_subtype) && f.write_int16(r.mat_type) &&
         f.write_int32(r.mat_index) && f.write_int32((int32_t)r.flags1) && f.write_int32(r.quantity) &&
         f.write_int16((int16_t)r.item_list) && f.write_int32((int32_t)r.flags2) && f.write_int32((int32_t)r.flags3) &&
         f.write_int32((int32_t)r.flags4) && f.write_int32((int32_t)r.flags5) && f.write_int32(r.metal_ore) &&
         f.write_string(r.reaction_class) && f.write_string(r.has_material_reaction_product) &&
         f.write_int32(r.min_dimension) && f.write_int32(r.reagent_index) && f.write_int_vector(r.contains) &&
         f.write_int32(r.reaction_id) && f.write_int16(r.has_tool_use) && f.write_int32(r.color) &&
         f.write_int32((int32_t)r.detail_flags) && f.write_int16(r.initial_mat_type) &&
         f.write_int32(r.initial_mat_index) && f.write_int32((int32_t)r.initial_flags2);
}

bool read_requirement(job_item_requirementst &r, compressed_filest &f, int32_t version)
{
  // Saved as 16 bits but held as 32 in the record, hence the local.
  int16_t item_list = 0;
  bool ok = f.read_int16(r.item_type) && f.read_int16(r.item_subtype) && f.read_int16(r.mat_type) &&
            f.read_int32(r.mat_index) && f.read_int32(r.flags1) && f.read_int32(r.quantity) &&
            f.read_int16(item_list) && f.read_int32(r.flags2) && f.read_int32(r.flags3) && f.read_int32(r.flags4) &&
            f.read_int32(r.flags5) && f.read_int32(r.metal_ore) && f.read_string(r.reaction_class) &&
            f.read_string(r.has_material_reaction_product) && f.read_int32(r.min_dimension) &&
            f.read_int32(r.reagent_index) && f.read_int_vector(r.contains) && f.read_int32(r.reaction_id) &&
            f.read_int16(r.has_tool_use);
  // The mapping depends on the item type, so it has to come after the reads above.
  r.item_list = saved_item_list_number(item_list, r.item_type, version);
  // The colour sits in the middle of the record. Reading it from an older save would shift every
  // field after it.
  if (ok && version >= VERSION_REQUIREMENT_COLOR) ok = f.read_int32(r.color);
  return ok && f.read_int32(r.detail_flags) && f.read_int16(r.initial_mat_type) &&
         f.read_int32(r.initial_mat_index) && f.read_int32(r.initial_flags2);
}

}  // namespace

bool write_job_item_requirements(const std::vector<job_item_requirementst *> &list, compressed_filest &file)
{
  if (!file.write_int32((int32_t)list.size())) return false;
  // A null entry is written as a default record, so the number of records still agrees with the
  // count already written.
  for (const job_item_requirementst *r : list)
    if (!write_requirement(r ? *r : job_item_requirementst(), file)) return false;
  return true;
}

// On failure the records read so far stay in the list and still belong to the caller; the
// half-read one is deleted. A bad count leaves the list empty.
bool read_job_item_requirements(std::vector<job_item_requirementst *> &list, compressed_filest &file,
                                int32_t version)
{
  for (job_item_requirementst *r : list) delete r;
  list.clear();
  int32_t count = 0;
  if (!file.read_record_count(count, "job item requirements")) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto *r = new job_item_requirementst;
    r->quantity = 0;
    if (!read_requirement(*r, file, version)) {
      delete r;
      return false;
    }
    list.push_back(r);
  }
  return true;
}
