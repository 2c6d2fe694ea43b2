#include "objects/general_ref_file.h"

#include <string>

#include "core/compressed_file.h"
#include "objects/general_ref.h"

bool general_ref_has_stored_form(const general_refst &ref)
{
  switch (ref.get_type()) {
  case GENERAL_REF_ITEM:
  case GENERAL_REF_MAPSQUARE:
  case GENERAL_REF_VALUE_LEVEL:
    return true;
  default:
    return false;
  }
}

bool write_general_ref(compressed_filest &file, const general_refst &ref)
{
  if (!general_ref_has_stored_form(ref)) return false;
  file.write_int32(ref.get_type());
  switch (ref.get_type()) {
  case GENERAL_REF_ITEM:
    file.write_int32(ref.get_id());
    break;
  case GENERAL_REF_MAPSQUARE: {
    const auto &square = static_cast<const general_ref_mapsquarest &>(ref);
    file.write_int16(square.tiletype);
    file.write_int16(square.mat_type);
    file.write_int32(square.mat_index);
    break;
  }
  case GENERAL_REF_VALUE_LEVEL: {
    const auto &value = static_cast<const general_ref_value_levelst &>(ref);
    file.write_int32(value.value);
    file.write_int32(value.level);
    break;
  }
  default:
    break;
  }
  return !file.failed();
}

std::unique_ptr<general_refst> read_general_ref(compressed_filest &file)
{
  int32_t kind = -1;
  if (!file.read_int32(kind)) return nullptr;
  switch (kind) {
  case GENERAL_REF_ITEM: {
    auto ref = std::make_unique<general_ref_itemst>();
    file.read_int32(ref->item_id);
    return file.failed() ? nullptr : std::move(ref);
  }
  case GENERAL_REF_MAPSQUARE: {
    auto ref = std::make_unique<general_ref_mapsquarest>();
    file.read_int16(ref->tiletype);
    file.read_int16(ref->mat_type);
    file.read_int32(ref->mat_index);
    return file.failed() ? nullptr : std::move(ref);
  }
  case GENERAL_REF_VALUE_LEVEL: {
    auto ref = std::make_unique<general_ref_value_levelst>();
    file.read_int32(ref->value);
    file.read_int32(ref->level);
    return file.failed() ? nullptr : std::move(ref);
  }
  default:
    file.fail_damaged("general reference kind " + std::to_string(kind) + " unknown");
    return nullptr;
  }
}
