/*
 * Resolves the variables of meeting scripts to values and writes them out as text or colour. A
 * lookup goes by scope to the fixed global names, to the units of a meeting or to the script's
 * live variables, and yields a script_valuest whose kind tells what its untyped object pointer is.
 * A live variable is passed on as a pointer and does its own colouring and writing, so users of a
 * lookup test that pointer before the kind.
 */
#include "keepstead/script_context.h"

#include <algorithm>
#include <string>

#include "core/id_vector.h"
#include "core/init.h"
#include "keepstead/plotinfo.h"
#include "core/random.h"
#include "defs/creature_raw.h"
#include "history/entity.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// A number below n from the shared generator, spread as the scripts always
// drew it.
int32_t script_random_below(int32_t n) {
  const uint32_t r = mt_genrand();
  // The modulus brings r into 0..2147483646 and the + 1 keeps the quotient below n: for n = 10 the
  // divisor is 214748365 and the largest result is 9. n must be above 0.
  return int32_t((r % 2147483647u) / (2147483647u / uint32_t(n) + 1u));
}

script_valuest unit_value(int32_t unit_id) {
  script_valuest value;
  value.kind = SCRIPT_VALUE_UNIT;
  // An id that is not found leaves a unit value with a null object, so users have to test the
  // object as well as the kind.
  value.object = find_in_id_vector_or_null(world.units_all, unit_id);
  return value;
}

script_valuest figure_unit_value(int32_t figure_id) {
  script_valuest value;
  value.kind = SCRIPT_VALUE_UNIT;
  // Returned before the search, as -1 would otherwise match any unit whose own figure id is -1.
  if (figure_id == -1) return value;
  for (unitst *unit : world.units_all) {
    if (unit->hist_figure_id == figure_id) {
      value.object = unit;
      break;
    }
  }
  return value;
}

// "RANGE.lo.hi" and plain numbers; a word reads as 0.
script_valuest global_number(const std::string &name) {
  std::string parts[3];
  size_t part = 0;
  for (char c : name) {
    // A ']' separates parts just as a dot does, and whatever follows a third separator is ignored.
    if (c == '.' || c == ']') {
      if (++part == 3) break;
      continue;
    }
    parts[part] += c;
  }
  script_valuest value;
  if (parts[0] != "RANGE") {
    value.number = parse_settings_int(parts[0]);
    return value;
  }
  // Worked out in 64 bits because the size of the range can exceed an int32_t. "RANGE.3.8" gives n
  // = 6 and a result from 3 to 8.
  const int64_t lo = parse_settings_int(parts[1]), hi = parse_settings_int(parts[2]);
  const int64_t n = hi - lo + 1;
  // A reversed range reads as 0, not as its lower end.
  if (n < 1) return value;
  // A range of one number, or one too wide for the generator helper, gives lo without drawing a
  // random number.
  if (n == 1 || n > INT32_MAX) {
    value.number = int32_t(lo);
    return value;
  }
  value.number = int32_t(lo + script_random_below(int32_t(n)));
  return value;
}

}  // namespace

void active_script_var_unitst::apply_color() const {
  if (unit) unit->set_speaker_color();
}

void active_script_var_unitst::append_text(std::string &out, const std::string &form) const {
  script_valuest value;
  get_value(value);
  append_value_name_form(out, form, value);
}

void active_script_var_unitst::get_value(script_valuest &value) const {
  value.kind = SCRIPT_VALUE_UNIT;
  value.object = unit;
}

void active_script_var_unitst::set_value(const script_valuest &value) {
  // The kind is checked before the cast, since the object pointer carries no type. A unit value
  // with a null object clears the variable.
  if (value.kind == SCRIPT_VALUE_UNIT) unit = static_cast<unitst *>(value.object);
}

void active_script_var_unitst::forget_unit(int32_t kind, const void *object) {
  if (kind == SCRIPT_VALUE_UNIT && object == unit) unit = nullptr;
}

void active_script_var_longst::append_text(std::string &out, const std::string &) const {
  out += std::to_string(value);
}

void active_script_var_longst::get_value(script_valuest &out) const {
  out.kind = SCRIPT_VALUE_NUMBER;
  out.number = value;
}

// Takes the number whatever the kind; values of other kinds built in this file leave it at 0.
void active_script_var_longst::set_value(const script_valuest &in) { value = in.number; }

// The meeting owns its live variables; they are deleted through the base class, which has a
// virtual destructor.
diplomat_meetingst::~diplomat_meetingst() {
  for (active_script_varst *var : live_vars) delete var;
}

// If two variables share a name, the first in the list is found.
active_script_varst *diplomat_meetingst::find_live_var(const std::string &var_name) const {
  for (active_script_varst *var : live_vars)
    if (var->name == var_name) return var;
  return nullptr;
}

script_valuest lookup_global_script_value(const std::string &name) {
  script_valuest value;
  if (name == "DIPLOMACYFLAG_SUCCESS") {
    value.number = 4;
  } else if (name == "DIPLOMACYFLAG_FAILURE") {
    value.number = 2;
  } else if (name == "YOURCIV") {
    value.kind = SCRIPT_VALUE_CIVILIZATION;
    value.object = find_in_id_vector_or_null(world.entities, plotinfo.civ_id);
  } else if (name == "YOURKEEP") {
    value.kind = SCRIPT_VALUE_KEEPSTEAD;
    value.object = &plotinfo;
  } else if (name == "TREESREMOVED") {
    // Clamped before the cast, so a count beyond the int32_t range stops at its limit instead of
    // wrapping.
    value.number = int32_t(std::clamp<int64_t>(plotinfo.trees_removed, INT32_MIN, INT32_MAX));
  } else if (name == "NULL") {
    value.kind = SCRIPT_VALUE_NULL;
  } else if (name == "LOCAL_LARGE_PREDATOR") {
    // Chosen among the regional populations around the keepstead, which the
    // world does not hold yet: no candidate, no creature.
    value.kind = SCRIPT_VALUE_CREATURE;
  } else {
    value = global_number(name);
  }
  return value;
}

script_valuest script_contextst::lookup_value(const std::string &scope, const std::string &name) const {
  if (scope == "GLOBAL") return lookup_global_script_value(name);
  script_valuest value;
  if (scope == "DIPEV" && diplomat_meeting) {
    if (name == "DIPLOMAT") return figure_unit_value(diplomat_meeting->diplomat_id);
    if (name == "ASSOCIATE") return figure_unit_value(diplomat_meeting->associate_id);
  } else if (scope == "MEETING" && unit_meeting) {
    if (name == "ACTOR") return unit_value(unit_meeting->actor_id);
    if (name == "NOBLE") return unit_value(unit_meeting->target_id);
  } else if (scope == "DIPSCRIPT" && diplomat_meeting) {
    // Only the live pointer is set: the kind stays number and the number 0. An unknown name leaves
    // the pointer null and so reads as plain 0.
    value.live = diplomat_meeting->find_live_var(name);
  }
  return value;
}

void script_contextst::apply_var_color(const std::string &scope, const std::string &name) const {
  const script_valuest value = lookup_value(scope, name);
  if (value.live) {
    value.live->apply_color();
  } else if (value.kind == SCRIPT_VALUE_UNIT && value.object) {
    static_cast<const unitst *>(value.object)->set_speaker_color();
  }
}

void script_contextst::expand_var(std::string &out, const std::string &form, const std::string &scope,
                                  const std::string &name) const {
  const script_valuest value = lookup_value(scope, name);
  // Tested before the kind, because a live value also has the number kind and would be written as
  // "0".
  if (value.live)
    value.live->append_text(out, form);
  else if (value.kind == SCRIPT_VALUE_NUMBER)
    out += std::to_string(value.number);
  else
    append_value_name_form(out, form, value);
}

// The forms that need a unit's profession label, a keepstead's site or a
// figure's caste join with the texts of those records.
void append_value_name_form(std::string &out, const std::string &form, const script_valuest &value) {
  const bool native = form == "NATIVENAME", translated = form == "TRANSLATEDNAME";
  std::string name;
  // Without an object the name stays empty and nothing is added; a kind other than unit or
  // civilization finds no source and returns.
  if ((native || translated) && value.object) {
    const namest *source = nullptr;
    if (value.kind == SCRIPT_VALUE_UNIT)
      source = &static_cast<const unitst *>(value.object)->name;
    else if (value.kind == SCRIPT_VALUE_CIVILIZATION)
      source = &static_cast<const historical_entityst *>(value.object)->name;
    if (!source) return;
    if (native)
      source->get_native_name(name);
    else
      source->get_translated_name(name, true, false);
  } else if (form == "NAME_PLURAL" && value.kind == SCRIPT_VALUE_CREATURE) {
    // A creature value without a creature still writes a word, "beasts", so the sentence around it
    // stays readable.
    name = value.object ? static_cast<const creature_rawst *>(value.object)->name[1] : "beasts";
  }
  out += name;
}
