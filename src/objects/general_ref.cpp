#include "objects/general_ref.h"

#include "core/id_vector.h"
#include "history/nemesis.h"
#include "objects/item.h"
#include "units/unit.h"
#include "world/world.h"

itemst *general_ref_itemst::get_item() { return find_in_id_vector_hinted(world.items.all_items, item_id, cached_index); }

unitst *general_ref_unitst::get_unit() { return find_in_id_vector_hinted(world.units_all, unit_id, cached_index); }

namespace {

// A copy keeps the target but not the lookup hint.
template <class T>
general_refst *copy_of(const T &ref) {
  T *copy = new T(ref);
  copy->cached_index = -1;
  return copy;
}

}  // namespace

general_refst *general_ref_itemst::clone() const { return copy_of(*this); }
general_refst *general_ref_contains_itemst::clone() const { return copy_of(*this); }
general_refst *general_ref_contained_in_itemst::clone() const { return copy_of(*this); }
general_refst *general_ref_unitst::clone() const { return copy_of(*this); }
general_refst *general_ref_unit_holderst::clone() const { return copy_of(*this); }
general_refst *general_ref_unit_workerst::clone() const { return copy_of(*this); }

general_refst *general_ref_is_nemesisst::clone() const { return new general_ref_is_nemesisst(*this); }
general_refst *general_ref_building_use_target_1st::clone() const
{
  return new general_ref_building_use_target_1st(*this);
}

nemesis_recordst *general_ref_is_nemesisst::get_nemesis() const
{
  return get_from_global_id_vector(nemesis_id, world.nemesis.all);
}

general_refst *make_general_ref(int32_t type) {
  switch (type) {
    case GENERAL_REF_IS_ARTIFACT: return new general_ref_is_artifactst;
    case GENERAL_REF_IS_NEMESIS: return new general_ref_is_nemesisst;
    case GENERAL_REF_BUILDING_USE_TARGET_1: return new general_ref_building_use_target_1st;
    case GENERAL_REF_ITEM: return new general_ref_itemst;
    case GENERAL_REF_MAPSQUARE: return new general_ref_mapsquarest;
    case GENERAL_REF_CONTAINS_ITEM: return new general_ref_contains_itemst;
    case GENERAL_REF_CONTAINED_IN_ITEM: return new general_ref_contained_in_itemst;
    case GENERAL_REF_UNIT: return new general_ref_unitst;
    case GENERAL_REF_UNIT_HOLDER: return new general_ref_unit_holderst;
    case GENERAL_REF_UNIT_WORKER: return new general_ref_unit_workerst;
    case GENERAL_REF_VALUE_LEVEL: return new general_ref_value_levelst;
    default: return nullptr;
  }
}
