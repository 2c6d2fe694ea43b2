#pragma once
// Parameter entries: small editable views onto one variable that lives
// elsewhere (a display or game setting, a field of a world-generation
// parameter set or of the difficulty record). A screen keeps a list of them
// and shows each as a line: the label, a value box, and as the kind allows a
// range note, previous/next arrows and a reset control. An entry never owns
// the variable it edits; whoever builds a list destroys it before the edited
// variables go away.
//
// Kinds: `world_gen_param_memberst` (32-bit, numeric or a list of named
// choices), `world_gen_param_charst` (8-bit, stepped or a two-state toggle),
// `world_gen_param_flagst` (bits of a 32-bit word under a mask),
// `world_gen_param_flagarrayst` (one bit of a flag array) and
// `world_gen_param_seedst` (a seed text).

#include <cstdint>
#include <string>
#include <vector>

struct flagarrayst;
struct difficultyst;

class world_gen_param_basest {
 public:
  world_gen_param_basest() = default;
  virtual ~world_gen_param_basest() = default;
  world_gen_param_basest(const world_gen_param_basest &) = delete;
  world_gen_param_basest &operator=(const world_gen_param_basest &) = delete;

  // Replaces `out` with the value's text.
  virtual void get_text(std::string &out) const { out.clear(); }
  virtual bool is_text_entry() const { return true; }
  virtual bool has_default() const { return false; }
  virtual bool is_toggle() const { return false; }
  virtual bool has_range() const { return false; }
  virtual bool has_previous_next() const { return false; }
  virtual int32_t get_minimum() const { return 0; }
  virtual int32_t get_maximum() const { return 0; }
  virtual void set_from_text(const std::string &text) {}
  virtual void reset() {}
  virtual void toggle() {}
  virtual void previous() {}
  virtual void next() {}

  std::string label;  // code page 437
};

class world_gen_param_valuest : public world_gen_param_basest {
 public:
  bool has_default() const override { return has_default_value; }

  std::string default_text;  // shown while the value equals the default
  bool has_default_value = false;
  std::vector<std::string> choice_names;
};

class world_gen_param_memberst : public world_gen_param_valuest {
 public:
  void get_text(std::string &out) const override;
  bool is_text_entry() const override { return numeric; }
  bool has_range() const override { return numeric; }
  bool has_previous_next() const override { return true; }
  int32_t get_minimum() const override { return numeric ? minimum : 0; }
  int32_t get_maximum() const override { return numeric ? maximum : 0; }
  void set_from_text(const std::string &text) override;
  // Stores the default whether or not the entry offers one.
  void reset() override;
  void previous() override;
  void next() override;

  int32_t *value = nullptr;
  int32_t minimum = 0;
  int32_t maximum = 0;
  int32_t default_value = 0;
  std::vector<int32_t> choice_values;  // named by choice_names, same index
  bool numeric = true;  // false: the value steps through the listed choices

 private:
  void clamp();
  void step_choice(bool forward);
};

class world_gen_param_charst : public world_gen_param_valuest {
 public:
  void get_text(std::string &out) const override;
  bool is_toggle() const override { return two_state; }
  bool has_range() const override { return !two_state; }
  bool has_previous_next() const override { return !two_state; }
  int32_t get_minimum() const override { return minimum; }
  int32_t get_maximum() const override { return maximum; }
  void set_from_text(const std::string &text) override;
  void reset() override;
  void toggle() override;
  void previous() override;
  void next() override;

  int8_t *value = nullptr;
  int8_t minimum = 0;
  int8_t maximum = 0;
  int8_t default_value = 0;
  std::vector<int8_t> choice_values;
  bool two_state = false;
};

class world_gen_param_flagst : public world_gen_param_valuest {
 public:
  void get_text(std::string &out) const override;
  bool is_toggle() const override { return true; }
  void reset() override;
  void toggle() override;

  uint32_t *value = nullptr;
  uint32_t mask = 0;
  std::vector<uint32_t> choice_values;  // masked values named by choice_names
};

class world_gen_param_flagarrayst : public world_gen_param_valuest {
 public:
  void get_text(std::string &out) const override;
  bool is_toggle() const override { return true; }
  // Both leave a bit beyond the stored bytes alone: the array never grows.
  void reset() override;
  void toggle() override;

  // Whether the bit exists in the stored bytes and is set.
  bool bit_set() const;

  flagarrayst *flags = nullptr;
  int32_t bit = 0;
  // The bit number names the set state, -1 the clear state.
  std::vector<int32_t> choice_values;
};

class world_gen_param_seedst : public world_gen_param_basest {
 public:
  static constexpr size_t MAX_SEED_LENGTH = 20;

  void get_text(std::string &out) const override;
  void set_from_text(const std::string &text) override;

  std::string *text = nullptr;
};

// Copies the difficulty record field by field.
void copy_difficulty(difficultyst &destination, const difficultyst &source);
