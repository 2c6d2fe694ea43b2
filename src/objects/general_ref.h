#pragma once
// General references: small polymorphic records by which items, units and jobs
// name another object of the game by id, resolved on demand through the
// world's id-sorted lists and never held as pointers. So far the item and unit
// families with the kinds that say where a thing is held: an item contained in
// another item (kind 11) and an item held by a unit (kind 18); and the map
// square that bears an engraving (kind 7); and a value held at a level
// (kind 62).

#include <cstdint>

struct itemst;
struct nemesis_recordst;
struct unitst;

// Kind numbers, as the save files store them.
enum general_ref_type : int32_t {
  GENERAL_REF_NONE = -1,
  GENERAL_REF_IS_ARTIFACT = 1,
  GENERAL_REF_IS_NEMESIS = 3,
  GENERAL_REF_ITEM = 4,
  GENERAL_REF_MAPSQUARE = 7,
  GENERAL_REF_CONTAINS_UNIT = 9,
  GENERAL_REF_CONTAINS_ITEM = 10,
  GENERAL_REF_CONTAINED_IN_ITEM = 11,
  GENERAL_REF_UNIT = 13,
  GENERAL_REF_UNIT_MILKEE = 14,
  GENERAL_REF_UNIT_HOLDER = 18,
  GENERAL_REF_UNIT_WORKER = 19,
  GENERAL_REF_UNIT_SHEAREE = 27,
  GENERAL_REF_BUILDING_USE_TARGET_1 = 38,
  GENERAL_REF_VALUE_LEVEL = 62,
};

class general_refst {
 public:
  virtual ~general_refst() = default;
  virtual int32_t get_type() const { return GENERAL_REF_NONE; }
  // The target, looked up by id; null when it no longer exists.
  virtual itemst *get_item() { return nullptr; }
  virtual unitst *get_unit() { return nullptr; }
  virtual void set_id(int32_t) {}
  virtual int32_t get_id() const { return -1; }
  virtual general_refst *clone() const { return nullptr; }
};

class general_ref_itemst : public general_refst {
 public:
  int32_t item_id = -1;
  int32_t cached_index = -1;  // where the item was last found; a hint, never saved

  int32_t get_type() const override { return GENERAL_REF_ITEM; }
  itemst *get_item() override;
  void set_id(int32_t id) override { item_id = id; }
  int32_t get_id() const override { return item_id; }
  general_refst *clone() const override;
};

class general_ref_contains_itemst : public general_ref_itemst {
 public:
  int32_t get_type() const override { return GENERAL_REF_CONTAINS_ITEM; }
  general_refst *clone() const override;
};

// The item that holds this unit or item (a cage, a bin).
class general_ref_contained_in_itemst : public general_ref_itemst {
 public:
  int32_t get_type() const override { return GENERAL_REF_CONTAINED_IN_ITEM; }
  general_refst *clone() const override;
};

class general_ref_unitst : public general_refst {
 public:
  int32_t unit_id = -1;
  int32_t cached_index = -1;

  int32_t get_type() const override { return GENERAL_REF_UNIT; }
  unitst *get_unit() override;
  void set_id(int32_t id) override { unit_id = id; }
  int32_t get_id() const override { return unit_id; }
  general_refst *clone() const override;
};

// The unit that carries this item.
class general_ref_unit_holderst : public general_ref_unitst {
 public:
  int32_t get_type() const override { return GENERAL_REF_UNIT_HOLDER; }
  general_refst *clone() const override;
};

// The artifact record an item is (items of flag bit 18).
class general_ref_is_artifactst : public general_refst {
 public:
  int32_t artifact_id = -1;

  int32_t get_type() const override { return GENERAL_REF_IS_ARTIFACT; }
  void set_id(int32_t id) override { artifact_id = id; }
  int32_t get_id() const override { return artifact_id; }
  general_refst *clone() const override { return new general_ref_is_artifactst(*this); }
};

// The unit that works the job holding this reference.
class general_ref_unit_workerst : public general_ref_unitst {
 public:
  int32_t get_type() const override { return GENERAL_REF_UNIT_WORKER; }
  general_refst *clone() const override;
};

// The figure-unit link record of the unit that holds the reference.
class general_ref_is_nemesisst : public general_refst {
 public:
  int32_t nemesis_id = -1;

  int32_t get_type() const override { return GENERAL_REF_IS_NEMESIS; }
  void set_id(int32_t id) override { nemesis_id = id; }
  int32_t get_id() const override { return nemesis_id; }
  general_refst *clone() const override;
  // The record, looked up by id; null when it no longer exists.
  nemesis_recordst *get_nemesis() const;
};

// The building a job or unit uses (a bed a patient rests in).
class general_ref_building_use_target_1st : public general_refst {
 public:
  int32_t building_id = -1;

  int32_t get_type() const override { return GENERAL_REF_BUILDING_USE_TARGET_1; }
  void set_id(int32_t id) override { building_id = id; }
  int32_t get_id() const override { return building_id; }
  general_refst *clone() const override;
};

// A map square named by what it is made of, as it was when the reference was
// made: its tile type and the tile's material.
class general_ref_mapsquarest : public general_refst {
 public:
  int16_t tiletype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;

  int32_t get_type() const override { return GENERAL_REF_MAPSQUARE; }
  general_refst *clone() const override { return new general_ref_mapsquarest(*this); }
};

// A personality value (0 to 32) at a strength that something argues for: the
// subject of a written work, or a sermon's point made for a moment. It points
// at no record.
class general_ref_value_levelst : public general_refst {
 public:
  int32_t value = -1;
  int32_t level = 0;

  int32_t get_type() const override { return GENERAL_REF_VALUE_LEVEL; }
  general_refst *clone() const override { return new general_ref_value_levelst(*this); }
};

// A new reference of the kind with every field at its made value; null for a
// kind not built yet.
general_refst *make_general_ref(int32_t type);
