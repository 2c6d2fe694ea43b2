#pragma once
// What meeting scripts and the variable markup of their texts see: the value
// of a variable looked up by scope and name (`script_valuest`), the live
// variables a running script declares (`active_script_varst`), the unit
// meeting (the diplomat meeting is a visit record), and the context itself, which answers the
// lookups, the colour markup and the text markup of the markup text box.
//
// Scopes: "GLOBAL" (fixed names and numbers), "MEETING" (the two units of the
// unit meeting), "DIPSCRIPT" (the script's live variables) and "DIPEV" (the
// diplomat's figures). A scope whose record is missing, and a name no scope
// knows, read as the number 0.

#include <cstdint>
#include <string>
#include <vector>

#include "keepstead/visit_records.h"

class active_script_varst;
class compressed_filest;
struct unitst;

// Kinds of a looked-up value.
enum script_value_kind : int32_t {
  SCRIPT_VALUE_NUMBER = -1,
  SCRIPT_VALUE_UNIT = 1,
  SCRIPT_VALUE_CIVILIZATION = 8,   // a historical_entityst
  SCRIPT_VALUE_KEEPSTEAD = 9,      // plotinfo
  SCRIPT_VALUE_NULL = 12,
  SCRIPT_VALUE_FIGURE = 13,        // a history_figurest
  SCRIPT_VALUE_CREATURE = 23,      // a creature_rawst
};

struct script_valuest {
  int32_t number = 0;
  int32_t kind = SCRIPT_VALUE_NUMBER;
  void *object = nullptr;                // what the kind names, or null
  active_script_varst *live = nullptr;  // the live variable the value comes from
};

class active_script_varst {
 public:
  std::string name;

  virtual ~active_script_varst() = default;
  // A unit variable sets the pending print colour from its unit.
  virtual void apply_color() const {}
  virtual void append_text(std::string &out, const std::string &form) const = 0;
  virtual void get_value(script_valuest &value) const = 0;
  virtual void set_value(const script_valuest &value) = 0;
  // A unit variable lets its unit go when the unit leaves play.
  virtual void forget_unit(int32_t kind, const void *object) {}
  // The saved form: the kind (1 unit, 2 number), the name, the value. The
  // reader is given the record after its kind.
  virtual void write_file(compressed_filest &file) const = 0;
  virtual bool read_file(compressed_filest &file, int32_t version) = 0;
};

class active_script_var_unitst : public active_script_varst {
 public:
  unitst *unit = nullptr;  // dropped by forget_unit before the unit goes

  void apply_color() const override;
  void append_text(std::string &out, const std::string &form) const override;
  void get_value(script_valuest &value) const override;
  // Takes the value's unit only from a unit value.
  void set_value(const script_valuest &value) override;
  void forget_unit(int32_t kind, const void *object) override;
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

class active_script_var_longst : public active_script_varst {
 public:
  int32_t value = 0;

  // The number in decimal, whatever the form.
  void append_text(std::string &out, const std::string &form) const override;
  void get_value(script_valuest &value) const override;
  void set_value(const script_valuest &value) override;
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t version) override;
};

// A meeting in progress between a visitor and a noble.
struct unit_meetingst {
  int32_t actor_id = -1;   // the visitor
  int32_t target_id = -1;  // the noble
  uint32_t flags = 0;      // bit 0 a timed discussion runs; bit 1 waits for the player
};

struct script_contextst {
  diplomat_meetingst *diplomat_meeting = nullptr;  // not owned; either may be missing
  unit_meetingst *unit_meeting = nullptr;

  script_valuest lookup_value(const std::string &scope, const std::string &name) const;

  // "[C:VAR:scope:name]": a unit value, or a live unit variable, sets the
  // screen object's print colour to the unit's; anything else leaves it.
  void apply_var_color(const std::string &scope, const std::string &name) const;
  // "[VAR:form:scope:name]": a live variable writes itself, a number its
  // decimal value, anything else its name in the form.
  void expand_var(std::string &out, const std::string &form, const std::string &scope,
                  const std::string &name) const;
};

// The GLOBAL scope.
script_valuest lookup_global_script_value(const std::string &name);

// Appends the value's name in a form ("NATIVENAME", "TRANSLATEDNAME",
// "NAME_PLURAL"); nothing for a form the value's kind does not have, or a
// value without its object.
void append_value_name_form(std::string &out, const std::string &form, const script_valuest &value);
