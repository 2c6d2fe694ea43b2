#pragma once
// itemdefst: one item subtype definition (a particular weapon, tool, helm ...),
// one subclass per kind, and itemdef_handlerst, the part of the world's loaded
// definitions that owns them all: one list of every definition in creation
// order and one list per kind. A definition's `id` is its position in its
// kind's list, which is the subtype number items carry. Only the identity of
// a definition is declared so far; the kinds' own fields come with the item
// definition reader.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

enum itemdef_type : int32_t {
  ITEMDEF_TYPE_NONE = -1,
  ITEMDEF_TYPE_WEAPON,
  ITEMDEF_TYPE_TOY,
  ITEMDEF_TYPE_TOOL,
  ITEMDEF_TYPE_INSTRUMENT,
  ITEMDEF_TYPE_TRAPCOMP,
  ITEMDEF_TYPE_ARMOR,
  ITEMDEF_TYPE_AMMO,
  ITEMDEF_TYPE_SIEGEAMMO,
  ITEMDEF_TYPE_GLOVES,
  ITEMDEF_TYPE_SHOES,
  ITEMDEF_TYPE_SHIELD,
  ITEMDEF_TYPE_HELM,
  ITEMDEF_TYPE_PANTS,
  ITEMDEF_TYPE_FOOD,
  ITEMDEF_TYPE_COUNT
};

// Bits of itemdefst::base_flags.
enum itemdef_base_flag : int32_t {
  ITEMDEF_BASE_FLAG_GENERATED = 0,  // made during world creation; saved as text
};

struct itemdefst {
  std::string token;
  int16_t id = -1;  // position in the kind's list
  flagarrayst base_flags;
  int32_t source_hfid = -1;
  int32_t source_enid = -1;

  itemdefst() { base_flags.resize(8); }
  itemdefst(const itemdefst &) = delete;
  itemdefst &operator=(const itemdefst &) = delete;

  virtual itemdef_type get_type() const { return ITEMDEF_TYPE_NONE; }
  // The SIZE of a weapon, trap component, ammunition or tool; 0 for the
  // kinds without one.
  virtual int32_t get_size() const { return 0; }
  virtual ~itemdefst() = default;
};

#define ITEMDEF_KIND(name, kind) \
  struct name final : itemdefst { \
    itemdef_type get_type() const override { return kind; } \
  };
#define ITEMDEF_SIZED_KIND(name, kind) \
  struct name final : itemdefst { \
    int32_t size = 0; \
    itemdef_type get_type() const override { return kind; } \
    int32_t get_size() const override { return size; } \
  };
ITEMDEF_SIZED_KIND(itemdef_weaponst, ITEMDEF_TYPE_WEAPON)
ITEMDEF_KIND(itemdef_toyst, ITEMDEF_TYPE_TOY)
ITEMDEF_SIZED_KIND(itemdef_toolst, ITEMDEF_TYPE_TOOL)
ITEMDEF_KIND(itemdef_instrumentst, ITEMDEF_TYPE_INSTRUMENT)
ITEMDEF_SIZED_KIND(itemdef_trapcompst, ITEMDEF_TYPE_TRAPCOMP)
ITEMDEF_KIND(itemdef_armorst, ITEMDEF_TYPE_ARMOR)
ITEMDEF_SIZED_KIND(itemdef_ammost, ITEMDEF_TYPE_AMMO)
ITEMDEF_KIND(itemdef_siegeammost, ITEMDEF_TYPE_SIEGEAMMO)
ITEMDEF_KIND(itemdef_glovesst, ITEMDEF_TYPE_GLOVES)
ITEMDEF_KIND(itemdef_shoesst, ITEMDEF_TYPE_SHOES)
ITEMDEF_KIND(itemdef_shieldst, ITEMDEF_TYPE_SHIELD)
ITEMDEF_KIND(itemdef_helmst, ITEMDEF_TYPE_HELM)
ITEMDEF_KIND(itemdef_pantsst, ITEMDEF_TYPE_PANTS)
ITEMDEF_KIND(itemdef_foodst, ITEMDEF_TYPE_FOOD)
#undef ITEMDEF_SIZED_KIND
#undef ITEMDEF_KIND

// The kind of definition that items of an item type name by their subtype, or
// ITEMDEF_TYPE_NONE for the 79 item types without subtypes.
itemdef_type itemdef_type_of_item_type(int16_t item_type);

struct itemdef_handlerst {
  std::vector<itemdefst *> all;  // owns every definition, creation order
  std::vector<itemdefst *> weapons;
  std::vector<itemdefst *> trapcomps;
  std::vector<itemdefst *> toys;
  std::vector<itemdefst *> tools;
  std::vector<itemdefst *> instruments;
  std::vector<itemdefst *> armor;
  std::vector<itemdefst *> ammo;
  std::vector<itemdefst *> siegeammo;
  std::vector<itemdefst *> gloves;
  std::vector<itemdefst *> shoes;
  std::vector<itemdefst *> shields;
  std::vector<itemdefst *> helms;
  std::vector<itemdefst *> pants;
  std::vector<itemdefst *> food;

  itemdef_handlerst() = default;
  ~itemdef_handlerst();
  itemdef_handlerst(const itemdef_handlerst &) = delete;
  itemdef_handlerst &operator=(const itemdef_handlerst &) = delete;

  // A new, empty definition of the kind, appended to both of its lists with
  // `id` set to its kind position; null for a kind outside the fourteen.
  itemdefst *create(itemdef_type kind);
  // Deletes every definition, last first.
  void clear();

  // The list of one kind, or of the kind an item type's subtypes are; null
  // when there is none.
  std::vector<itemdefst *> *kind_list(itemdef_type kind);
  const std::vector<itemdefst *> *kind_list(itemdef_type kind) const;
  const std::vector<itemdefst *> *list_for_item_type(int16_t item_type) const;
};

// Lookups over the world's item definitions, each scanning its list from the
// last entry to the first, so that of two equal tokens or subtypes the
// definition read later is found.

// The definition of any kind whose token equals `token` exactly, or null.
itemdefst *find_itemdef_by_token(const std::string &token);
// Its subtype number (`id`), or -1.
int16_t itemdef_subtype_from_token(const std::string &token);

// The definition of one kind with subtype number `subtype`, or null; no range
// check, so a number outside the list simply finds nothing.
itemdefst *find_weapon_def(int16_t subtype);
itemdefst *find_trapcomp_def(int16_t subtype);
itemdefst *find_toy_def(int16_t subtype);
itemdefst *find_tool_def(int16_t subtype);
itemdefst *find_instrument_def(int16_t subtype);
itemdefst *find_armor_def(int16_t subtype);
itemdefst *find_ammo_def(int16_t subtype);
itemdefst *find_siegeammo_def(int16_t subtype);
itemdefst *find_gloves_def(int16_t subtype);
itemdefst *find_shoes_def(int16_t subtype);
itemdefst *find_shield_def(int16_t subtype);
itemdefst *find_helm_def(int16_t subtype);
itemdefst *find_pants_def(int16_t subtype);
itemdefst *find_food_def(int16_t subtype);
