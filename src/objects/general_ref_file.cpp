/*
 * Saves and loads general references, singly and in lists. Reading takes two steps:
 * load_general_ref makes an empty object from the kind number, then read_general_ref has that
 * object read its own body. The list functions repeat the single forms, and errors travel through
 * the stream's failed state.
 */
#include "objects/general_ref_file.h"

#include <cstdint>
#include <string>

#include "core/compressed_file.h"
#include "objects/general_ref.h"

bool general_ref_has_stored_form(const general_refst &ref)
{
  return ref.get_type() >= 0 && ref.get_type() < GENERAL_REF_KIND_COUNT;
}

bool write_general_ref(compressed_filest &file, const general_refst &ref)
{
  if (!general_ref_has_stored_form(ref)) return false;
  file.write_int32(ref.get_type());
  ref.write_file(file);
  return !file.failed();
}

general_refst *load_general_ref(compressed_filest &file, int32_t)
{
  int32_t kind = -1;
  if (!file.read_int32(kind)) return nullptr;
  general_refst *ref = make_general_ref(kind);
  if (!ref) file.fail_damaged("general reference kind " + std::to_string(kind) + " unknown");
  return ref;
}

std::unique_ptr<general_refst> read_general_ref(compressed_filest &file, int32_t version)
{
  // Ownership is taken at once, so a reference whose body fails to read is freed on the early
  // return.
  std::unique_ptr<general_refst> ref(load_general_ref(file, version));
  if (!ref || !ref->read_file(file, version) || file.failed()) return nullptr;
  return ref;
}

bool write_general_refs(compressed_filest &file, const std::vector<general_refst *> &list)
{
  // The count uses the same test as the writing loop, so it matches the records that follow.
  int32_t count = 0;
  for (const general_refst *ref : list)
    if (general_ref_has_stored_form(*ref)) ++count;
  file.write_int32(count);
  for (const general_refst *ref : list)
    if (general_ref_has_stored_form(*ref)) write_general_ref(file, *ref);
  return !file.failed();
}

bool read_general_refs(compressed_filest &file, std::vector<general_refst *> &list, int32_t version)
{
  int32_t count = 0;
  if (!file.read_record_count(count, "general reference")) return false;
  for (int32_t i = 0; i < count; ++i) {
    std::unique_ptr<general_refst> ref = read_general_ref(file, version);
    if (!ref) return false;
    list.push_back(ref.release());
  }
  return true;
}
