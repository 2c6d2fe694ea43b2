#pragma once
// itemdefst: one item subtype definition (a particular weapon, tool, helm ...),
// one subclass per kind (defs/item/), and itemdef_handlerst, the part of the
// world's loaded definitions that owns them all: one list of every definition
// in creation order, one list per kind and, for tools, one list per tool use.
// A definition's `id` is its position in its kind's list, which is the subtype
// number items carry; the handler keeps it so whatever is added or removed.
//
// Reading happens in two passes (defs/item/itemdef_reader.h): the first stores
// each definition's tags as text in `current_definition`, the second hands
// them to the kind's parse_token; finalize completes what needs every
// definition read.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"

class tag_cursorst;
struct itemdef_attackst;
struct itemdefst;
struct lua_State;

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

// The word of a kind in headers (ITEM_<word>) and in the save text: WEAPON,
// TOY, ... FOOD; null outside the fourteen.
const char *itemdef_kind_word(itemdef_type kind);

// Bits of itemdefst::base_flags.
enum itemdef_base_flag : int32_t {
  ITEMDEF_BASE_FLAG_GENERATED = 0,  // made during world creation; saved as text
};

// The second pass's state for one definition: the attack that the latest
// ATTACK tag made, to which the attack modifiers apply.
struct itemdef_parse_statest {
  itemdefst *definition = nullptr;
  itemdef_attackst *current_attack = nullptr;
};

struct itemdefst {
  std::string token;
  int16_t id = -1;  // position in the kind's list
  flagarrayst base_flags;
  int32_t source_hfid = -1;
  int32_t source_enid = -1;
  // The tags the first pass stored, one bracketed tag each, in reading order.
  std::vector<std::string> current_definition;
  // A statue of this subtype: its upper and lower tile (STATUE_ITEM_GRAPHICS),
  // 0 when unset.
  int32_t statue_top_texture = 0, statue_bottom_texture = 0;

  itemdefst() { base_flags.resize(8); }
  itemdefst(const itemdefst &) = delete;
  itemdefst &operator=(const itemdefst &) = delete;
  virtual ~itemdefst() = default;

  virtual itemdef_type get_type() const { return ITEMDEF_TYPE_NONE; }
  // Takes one stored tag whose token the cursor has just read; answers whether
  // the token is one of the kind's, also when its arguments are missing or bad.
  virtual bool parse_token(itemdef_parse_statest &, const std::string &, tag_cursorst &) { return false; }
  // Completes the definition once every definition is read.
  virtual void finalize() {}
  // The SIZE of a weapon, trap component, ammunition or tool; 0 for the
  // kinds without one.
  virtual int32_t get_size() const { return 0; }
  // Pushes a new table of the definition's fields for the generator scripts.
  virtual void push_lua_fields(lua_State *state) const;

  bool generated() const { return base_flags.is_set(ITEMDEF_BASE_FLAG_GENERATED); }

protected:
  // The six base fields, into the table on the stack top.
  void push_base_lua_fields(lua_State *state) const;
};

// The kind of definition that items of an item type name by their subtype, or
// ITEMDEF_TYPE_NONE for the 79 item types without subtypes.
itemdef_type itemdef_type_of_item_type(int16_t item_type);

inline constexpr int32_t ITEMDEF_TOOL_USE_LISTS = 26;
inline constexpr int32_t ITEMDEF_SPRITE_ITEM_TYPES = 93;

// A recoloured item picture made on request, by the look key it was made for.
struct item_sprite_cache_entryst {
  uint64_t key = 0;
  int32_t texture = 0;
};

struct itemdef_handlerst {
  std::vector<itemdefst *> all;  // owns every definition, creation order
  std::vector<itemdefst *> weapons;
  std::vector<itemdefst *> trapcomps;
  std::vector<itemdefst *> toys;
  std::vector<itemdefst *> tools;
  // The tools of each use, ascending by `id`, each tool once; filled when the
  // tools are finalised.
  std::vector<itemdefst *> tools_by_use[ITEMDEF_TOOL_USE_LISTS];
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

  // What the sprite composition keeps here per item type: the pictures it
  // recoloured (owned) and two numbers. Emptied and zeroed by clear.
  std::vector<item_sprite_cache_entryst *> sprite_cache[ITEMDEF_SPRITE_ITEM_TYPES];
  int32_t sprite_table_a[ITEMDEF_SPRITE_ITEM_TYPES] = {};
  int32_t sprite_table_b[ITEMDEF_SPRITE_ITEM_TYPES] = {};
  // A statue of an item type without a subtype: its upper and lower tile
  // (STATUE_ITEM_GRAPHICS), 0 when unset.
  int32_t statue_item_top_textures[ITEMDEF_SPRITE_ITEM_TYPES] = {};
  int32_t statue_item_bottom_textures[ITEMDEF_SPRITE_ITEM_TYPES] = {};

  itemdef_handlerst() = default;
  ~itemdef_handlerst();
  itemdef_handlerst(const itemdef_handlerst &) = delete;
  itemdef_handlerst &operator=(const itemdef_handlerst &) = delete;

  // A new definition of the kind with its defaults, appended to both of its
  // lists with `id` set to its kind position; null for a kind outside the
  // fourteen.
  itemdefst *create(itemdef_type kind);
  // Appends the definition to its kind's list and sets `id` to that position
  // (the definitions put back in a save's order); -1 for the bare base.
  int16_t add_to_kind_list(itemdefst *def);
  // Takes the definition out of every list and deletes it; the definitions
  // behind it in its kind's list move down one place and their `id` with them.
  void destroy(itemdefst *def);
  // Deletes every definition, last first, and empties the sprite caches.
  void clear();

  // The list of one kind, or of the kind an item type's subtypes are; null
  // when there is none.
  std::vector<itemdefst *> *kind_list(itemdef_type kind);
  const std::vector<itemdefst *> *kind_list(itemdef_type kind) const;
  const std::vector<itemdefst *> *list_for_item_type(int16_t item_type) const;

  // ---- Reading (defs/item/itemdef_reader.cpp) ----
  // The first pass over one file or generated text (line 0 is its name);
  // `generated_text` is set for generated text, which reads the same.
  void read_definitions(const std::vector<std::string> &lines, bool generated_text);
  // finalize on the definitions at [first, last) of `all`.
  void finalize_range(size_t first, size_t last);
  // One line list per generated definition, in `all` order: "item_layer",
  // "[OBJECT:ITEM]", its header, then its stored tags.
  void write_generated_text(std::vector<std::vector<std::string>> &out) const;
};

// Lookups over the world's item definitions, each scanning its list from the
// last entry to the first, so that of two equal tokens or subtypes the
// definition read later is found.

// The definition of any kind whose token equals `token` exactly, or null.
itemdefst *find_itemdef_by_token(const std::string &token);
// Its subtype number (`id`), or -1.
int16_t itemdef_subtype_from_token(const std::string &token);
// The subtype of the item type named by `token`: the later definition with
// that token, which must be of the kind the item type's subtypes are. A token
// that names a definition of another kind gives -1 and the error line
// `context` ":" "Item subtype " token " is not a subtype of " item type word;
// an empty token, NONE, a token no definition bears or an unknown item type
// (below 0, already reported where it was read) give -1 silently.
int16_t itemdef_subtype_of_item_type(int16_t item_type, const std::string &token, const std::string &context);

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
