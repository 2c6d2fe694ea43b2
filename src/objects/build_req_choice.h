#pragma once
// The material choice of a building being placed: for the current item
// requirement of `buildreq`, the candidate items grouped by kind (a group
// choice) or shown one by one (a single-item choice), and the operations
// that choose and unchoose candidates, keeping the requirement's chosen
// marks, its count and every covering group's count in step.

#include <cstdint>
#include <string>
#include <vector>

struct buildreqst;
struct build_req_itemst;

struct build_req_choicest {
  int32_t distance = 0;
  bool shown = true;  // false while the material filter hides it
  std::string name;

  virtual ~build_req_choicest() = default;
  virtual int32_t kind() const = 0;  // 0 group, 1 single item
  virtual void write_name(const build_req_itemst &req) = 0;
  // Chooses one candidate; its index, or -1 when none is left.
  virtual int32_t choose_one(buildreqst &req) = 0;
  virtual bool covers(int32_t index) const = 0;
  virtual void unchoose_one(buildreqst &req) = 0;
  virtual int32_t number_chosen() const = 0;
  virtual int32_t number_available() const = 0;
  virtual bool is_group() const { return false; }
  virtual bool is_expanded() const { return false; }
  virtual void expand() {}
  virtual void collapse() {}
};

// Like candidates of one kind and material.
struct build_req_choice_genst : build_req_choicest {
  std::vector<int32_t> candidates;
  int32_t chosen = 0;
  bool expanded = false;

  int32_t kind() const override { return 0; }
  void write_name(const build_req_itemst &req) override;
  int32_t choose_one(buildreqst &req) override;
  bool covers(int32_t index) const override;
  void unchoose_one(buildreqst &req) override;
  int32_t number_chosen() const override { return chosen; }
  int32_t number_available() const override { return int32_t(candidates.size()); }
  bool is_group() const override { return true; }
  bool is_expanded() const override { return expanded; }
  void expand() override { expanded = true; }
  void collapse() override { expanded = false; }
};

// One candidate item.
struct build_req_choice_specst : build_req_choicest {
  int32_t candidate = -1;

  int32_t kind() const override { return 1; }
  void write_name(const build_req_itemst &req) override;
  int32_t choose_one(buildreqst &req) override;
  bool covers(int32_t index) const override { return index == candidate; }
  void unchoose_one(buildreqst &req) override;
  int32_t number_chosen() const override;
  int32_t number_available() const override { return 1; }

  const buildreqst *owner = nullptr;  // whose requirement the candidate is of
};

// Marks candidate `index` of the current requirement chosen or not, moving
// its count and the count of every group choice covering it.
void set_candidate_chosen(buildreqst &req, int32_t index, bool chosen);
// Gathers the current requirement's candidates (nearest first) and makes one
// group choice per kind of candidate not taken by an earlier requirement.
void build_choices_for_requirement(buildreqst &req);
// At least as many candidates chosen as the current requirement needs.
bool requirement_is_satisfied(const buildreqst &req);
// Shows only the choices whose name holds the filter, lower-cased.
void apply_material_filter(buildreqst &req, const std::string &filter);
