// Body-part names of a unit's own body.
#include "units/unit_body_part_name.h"

#include <cctype>

#include "core/text_helpers.h"
#include "defs/caste_body.h"
#include "units/unit.h"

// Picks the name through a chain of fallbacks: a generic word when the part can't be found, then
// the name listed for that instance, then the part's first name. On the last route an instance
// above zero gets a capitalised ordinal in front, so `out` may already hold text when the name is
// appended.
void unit_body_part_name(const unitst &unit, std::string &out, int16_t part, int32_t instance, int16_t mode) {
  out.clear();
  const caste_body_partst *bp =
      unit.body && part >= 0 && size_t(part) < unit.body->body_parts.size() ? unit.body->body_parts[size_t(part)] : nullptr;
  if (!bp) {
    out = mode == BODY_PART_NAME_PLURAL ? "body parts" : "body part";
    return;
  }
  // In counted mode only instance 0 can be plural: a part with `number` 4 is plural at instance 0
  // and singular at instance 1.
  const bool plural =
      mode == BODY_PART_NAME_PLURAL || (mode == BODY_PART_NAME_AS_COUNTED && instance == 0 && bp->number > 1);
  if (!bp->name_singular.empty() && instance > 0 && size_t(instance) < bp->name_singular.size()) {
    out = plural && size_t(instance) < bp->name_plural.size() && mode == BODY_PART_NAME_PLURAL
              ? bp->name_plural[size_t(instance)]
              : bp->name_singular[size_t(instance)];
    return;
  }
  if (instance > 0) {
    std::string ordinal;
    number_to_ordinal(instance, ordinal, instance >= 20);
    if (!ordinal.empty()) ordinal[0] = char(std::toupper(static_cast<unsigned char>(ordinal[0])));
    out = ordinal + " ";
  }
  if (bp->name_singular.empty()) {
    out += plural ? "body parts" : "body part";
    return;
  }
  out += plural && !bp->name_plural.empty() ? bp->name_plural[0] : bp->name_singular[0];
}
