#pragma once
// stockpile_settingsst: what a store accepts (a stockpile, a hauling route
// stop, the keepstead's defaults): seventeen categories, each switched on by
// one bit of `flags`, with yes/no lists under each indexed by the loaded
// definitions or by small fixed tables, a few single options and quality
// bands. Its operations (initial state, switching categories on and off, the
// save record), the acceptance test of an item and the all/some/none state of
// each list the settings screens show.

#include <cstdint>
#include <vector>

class compressed_filest;
struct itemst;

// A list of yes/no bytes. Its length is what it indexed when its category was
// last switched on; an entry past the end reads as "no".
using stockpile_flag_list = std::vector<uint8_t>;

inline bool stockpile_flag_at(const stockpile_flag_list &list, int32_t index)
{
  return index >= 0 && index < (int32_t)list.size() && list[(size_t)index] != 0;
}

// Bits of `stockpile_settingsst::flags`.
enum : uint32_t {
  STOCKPILE_CATEGORY_ANIMALS = 1u << 0,
  STOCKPILE_CATEGORY_FOOD = 1u << 1,
  STOCKPILE_CATEGORY_FURNITURE = 1u << 2,
  STOCKPILE_CATEGORY_CORPSES = 1u << 3,
  STOCKPILE_CATEGORY_REFUSE = 1u << 4,
  STOCKPILE_CATEGORY_STONE = 1u << 5,
  STOCKPILE_CATEGORY_AMMO = 1u << 6,
  STOCKPILE_CATEGORY_COINS = 1u << 7,
  STOCKPILE_CATEGORY_BARS_BLOCKS = 1u << 8,
  STOCKPILE_CATEGORY_GEMS = 1u << 9,
  STOCKPILE_CATEGORY_FINISHED_GOODS = 1u << 10,
  STOCKPILE_CATEGORY_LEATHER = 1u << 11,
  STOCKPILE_CATEGORY_CLOTH = 1u << 12,
  STOCKPILE_CATEGORY_WOOD = 1u << 13,
  STOCKPILE_CATEGORY_WEAPONS = 1u << 14,
  STOCKPILE_CATEGORY_ARMOR = 1u << 15,
  STOCKPILE_CATEGORY_SHEETS = 1u << 16,
  STOCKPILE_CATEGORY_ALL = (1u << 17) - 1,
};

// Fixed lengths of the lists that index small tables.
inline constexpr int32_t STOCKPILE_FURNITURE_KINDS = 35;
inline constexpr int32_t STOCKPILE_FURNITURE_OTHER_MATS = 15;
inline constexpr int32_t STOCKPILE_FINISHED_OTHER_MATS = 16;
inline constexpr int32_t STOCKPILE_WEAPON_OTHER_MATS = 10;
inline constexpr int32_t STOCKPILE_ITEM_TYPE_ENTRIES = 113;
inline constexpr int32_t STOCKPILE_QUALITY_LEVELS = 7;

// The core and total quality levels (0 ordinary to 6 artifact) a category
// takes.
struct stockpile_quality_bandsst {
  bool quality_core[STOCKPILE_QUALITY_LEVELS] = {};
  bool quality_total[STOCKPILE_QUALITY_LEVELS] = {};
  void set_all(bool value);
};

struct stockpile_settingsst {
  uint32_t flags = 0;

  struct animalsst {
    bool empty_cages = false, empty_traps = false;
    stockpile_flag_list animals;  // by creature
    bool animals_accept(const itemst &item) const;
  } animals;

  // Each list by position in the organic material list named beside it.
  struct foodst {
    stockpile_flag_list meat, fish, unprepared_fish, egg, plants, drink_plant, drink_animal, cheese_plant,
        cheese_animal, seeds, leaves, powder_plant, powder_creature, glob, glob_paste, glob_pressed, liquid_plant,
        liquid_animal, liquid_misc;
    bool prepared_meals = false;
    void set_all(bool value);
    bool food_accept(const itemst &item) const;
  } food;

  struct furniturest {
    stockpile_flag_list type;        // 35 furniture kinds
    stockpile_flag_list other_mats;  // 15
    stockpile_flag_list mats;        // by inorganic
    stockpile_quality_bandsst quality;
    void set_all(bool value);
    bool furniture_accept(const itemst &item) const;
  } furniture;

  struct corpsesst {
    stockpile_flag_list corpses;  // by creature
  } corpses;

  struct refusest {
    stockpile_flag_list type;  // by item type
    stockpile_flag_list corpses, body_parts, skulls, bones, hair, shells, teeth, horns;  // by creature
    bool fresh_raw_hide = false, rotten_raw_hide = false;
    void set_all(bool value);
    bool refuse_accept(const itemst &item) const;
  } refuse;

  struct stonest {
    stockpile_flag_list mats;  // by inorganic
    stockpile_flag_list stone_aux;  // kept empty; saved with the rest
  } stone;

  struct ammost {
    stockpile_flag_list type;        // by ammo subtype
    stockpile_flag_list other_mats;  // 0 wood, 1 bone
    stockpile_flag_list mats;
    stockpile_quality_bandsst quality;
    void set_all(bool value);
    bool ammo_accept(const itemst &item) const;
  } ammo;

  struct coinsst {
    stockpile_flag_list mats;
  } coins;

  struct bars_blocksst {
    stockpile_flag_list bars_other_mats;    // coal, potash, ash, pearlash, soap
    stockpile_flag_list blocks_other_mats;  // green, clear, crystal glass, wood
    stockpile_flag_list bars_mats, blocks_mats;
    void set_all(bool value);
    bool bars_blocks_accept(const itemst &item) const;
  } bars_blocks;

  struct gemsst {
    stockpile_flag_list rough_other_mats, cut_other_mats;  // by built-in material type
    stockpile_flag_list rough_mats, cut_mats;
    void set_all(bool value);
  } gems;

  struct finished_goodsst {
    stockpile_flag_list type;        // by item type
    stockpile_flag_list other_mats;  // 16
    stockpile_flag_list mats;
    stockpile_flag_list color;  // by colour
    bool dyed = false, undyed = false;
    stockpile_quality_bandsst quality;
    void set_all(bool value);
    bool finished_goods_accept(const itemst &item) const;
  } finished_goods;

  struct leatherst {
    stockpile_flag_list mats;  // organic list 17
    stockpile_flag_list color;
    bool dyed = false, undyed = false;
    void set_all(bool value);
  } leather;

  struct clothst {
    stockpile_flag_list thread_silk, thread_plant, thread_yarn, thread_metal;
    stockpile_flag_list cloth_silk, cloth_plant, cloth_yarn, cloth_metal;
    stockpile_flag_list color;
    bool dyed = false, undyed = false;
    void set_all(bool value);
    bool cloth_accept(const itemst &item) const;
  } cloth;

  struct woodst {
    stockpile_flag_list mats;  // by plant
  } wood;

  struct weaponsst {
    stockpile_flag_list weapon_type, trapcomp_type;
    stockpile_flag_list other_mats;  // 10
    stockpile_flag_list mats;
    stockpile_quality_bandsst quality;
    bool usable = false, unusable = false;
    void set_all(bool value);
    bool weapons_accept(const itemst &item) const;
  } weapons;

  struct armorst {
    stockpile_flag_list body, head, feet, hands, legs, shield;
    stockpile_flag_list other_mats;  // 10
    stockpile_flag_list mats;
    stockpile_flag_list color;
    stockpile_quality_bandsst quality;
    bool usable = false, unusable = false, dyed = false, undyed = false;
    void set_all(bool value);
    bool armor_accept(const itemst &item) const;
  } armor;

  struct sheetst {
    stockpile_flag_list paper, parchment;  // organic lists 37 and 38
    void set_all(bool value);
  } sheet;

  bool allow_organic = true;
  bool allow_inorganic = true;

  // The member initialisers give the initial state.
  stockpile_settingsst() = default;

  // Every category off, every list empty, every option off but the two allow
  // options.
  void init();
  // Switches on the categories of the mask: their lists sized to the current
  // definitions and every entry and option of them set.
  void enable_categories(uint32_t mask);
  // The settings screen's category numbering: 0-5 and 7-17 one category each,
  // 19 everything but corpses and refuse (with both allow options); other
  // numbers do nothing.
  void enable_category(int32_t screen_index);
  // Empties the category lists (not the refuse creature lists nor the
  // finished goods colours) and clears the bits; options keep their values.
  void clear_all();
  void clear_categories(uint32_t mask);
  void release();

  void write_file(compressed_filest &file) const;
  bool read_file(compressed_filest &file, int32_t version);
  // A stockpile read from a file older than the colour filters gets them,
  // all on, for the lists it uses.
  void upgrade_color_filters(int32_t version);

  // Whether the item belongs in a store of these settings. `reason` is 0, or
  // -1 when the item matched no category; an accepted item answers false when
  // `already_here`.
  bool accepts_item(const itemst &item, int32_t &reason, bool already_here) const;

  // The all (2), some (1) or none (0) state of list `list_id` (0 to 108) over
  // the entries the screens show; 0 for an id without a list.
  int32_t get_list_state(int32_t list_id) const;
  // Whether every kind of item the screens offer is accepted (corpses and
  // refuse aside).
  bool accepts_everything() const;
  // Two categories or more, without accepting everything.
  bool is_custom() const;
};

// The distinct races and castes of the keepstead's citizens, filled when the
// keepstead starts: the weapons and armor categories ask whether an item fits
// one of them.
struct stockpile_citizen_racest {
  int16_t race = -1;
  int16_t caste = -1;
};
extern std::vector<stockpile_citizen_racest> stockpile_citizen_races;

// A container in a stockpile: whether it holds a liquid or drink the pile
// refuses, and whether the pile takes everything it holds.
bool stockpile_refuses_contained_liquid(const stockpile_settingsst &settings, const itemst &container);
bool stockpile_accepts_all_contents(const stockpile_settingsst &settings, const itemst &container);

// The furniture kind of an item type (the stockpile's furniture list index),
// -1 for types that are no furniture; tools are judged by their uses.
int32_t stockpile_furniture_kind(int16_t item_type);

// The save version from which each part of the record is present.
inline constexpr int32_t STOCKPILE_VERSION_CORPSES = 2038;
inline constexpr int32_t STOCKPILE_VERSION_LEATHER_COLOR = 3020;
inline constexpr int32_t STOCKPILE_VERSION_DYED = 3021;
inline constexpr int32_t STOCKPILE_VERSION_BOLT_THROWER = 3511;
