#pragma once
// Creature definitions: creature_rawst with its castes (caste_rawst), and the
// creature handler that owns them in definition order. Only the tokens, the
// lists, the materials, the appearance gene kinds and the text-display
// characters and colours are declared so far.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/flagarray.h"
#include "defs/caste_body.h"
#include "defs/graphics/creature_graphics.h"

struct materialst;

// The temperature that means none, and no bound for a tolerated range.
inline constexpr uint16_t TEMPERATURE_NONE = 60001;

// Numbers in `caste_rawst::caste_flags` read so far.
inline constexpr int32_t CASTE_FLAG_CAN_LEARN = 58;
inline constexpr int32_t CASTE_FLAG_NO_PLAIN_TRACKS = 163;

struct caste_rawst {
    std::string token; // "MALE", "FEMALE", "DEFAULT", ...
    flagarrayst caste_flags;  // 23 bytes, caste flags 0 to 183
    caste_body_infost body_info;
    // How clearly the caste's plain tracks show, 0 to 100 and more.
    int16_t print_value = 0;
    creature_graphicsst *graphics = nullptr;  // owned; made by the graphics files
    // Running number of the caste among all castes of all creatures, given
    // when the definitions are finalised.
    int32_t combined_id = 0;
    // The temperatures the caste stands, set when the definitions are finished.
    uint16_t safe_low_temp = TEMPERATURE_NONE;
    uint16_t safe_high_temp = TEMPERATURE_NONE;
    // The caste's own characters and colour, used when its flags say it has
    // them (HAS_TILE, HAS_SOLDIER_TILE, HAS_COLOR).
    uint8_t tile = 0, soldier_tile = 0, alttile = 0, soldier_alttile = 0;
    int16_t screenf = 0, screenb = 0, screenbright = 0;

    caste_rawst() { caste_flags.resize(184); }
    explicit caste_rawst(std::string caste_token) : caste_rawst() { token = std::move(caste_token); }
    ~caste_rawst() { delete graphics; }
    caste_rawst(const caste_rawst &) = delete;
    caste_rawst &operator=(const caste_rawst &) = delete;
};

inline constexpr int32_t PROFESSION_NAME_COUNT = 135;

// What each appearance gene of a creature stands for.
enum appearance_gene_kind : int32_t {
    APPEARANCE_GENE_BODY_MODIFIER = 0,  // BODY_APPEARANCE_MODIFIER
    APPEARANCE_GENE_PART_MODIFIER = 1,  // BP_ or TISSUE_LAYER_APPEARANCE_MODIFIER
    APPEARANCE_GENE_COLOR_MODIFIER = 2, // TL_COLOR_MODIFIER
    APPEARANCE_GENE_STYLE_UNIT = 3,     // TISSUE_STYLE_UNIT
};

struct creature_rawst {
    std::string token;
    flagarrayst flags; // creature_raw_flag bits: 17 bytes

    // The three name forms of NAME: singular, plural and adjective.
    std::string name[3] = {"nothing", "nothing", "nothing"};
    uint8_t tile = 0, soldier_tile = 0, alttile = 0, soldier_alttile = 0;
    int16_t color[3] = {0, 0, 0}; // foreground, background, brightness
    creature_graphicsst *graphics = nullptr;  // owned; made by the graphics files
    // The creature's own words for professions, by profession number; empty
    // where the general word is used.
    std::string profession_name_singular[PROFESSION_NAME_COUNT];
    std::string profession_name_plural[PROFESSION_NAME_COUNT];
    std::vector<caste_rawst *> caste; // owned, in creation order
    // Owned; material j is the material_reference (19 + j, creature index).
    std::vector<materialst *> material;

    // One entry per appearance gene in definition order; the position is the
    // gene index that every caste's copy of the modifier shares.
    int32_t appearance_gene_count = 0;
    std::vector<int32_t> appearance_gene_kinds;  // appearance_gene_kind values
    std::vector<int32_t> appearance_gene_values; // 0 when made

    creature_rawst();
    ~creature_rawst();
    creature_rawst(const creature_rawst &) = delete;
    creature_rawst &operator=(const creature_rawst &) = delete;
};

struct creature_handlerst {
    std::vector<creature_rawst *> creatures; // owned, in creation order

    creature_handlerst() = default;
    ~creature_handlerst();

    // The material of a creature material reference, or null: for types 19 to
    // 218 material (type - 19) of creature `mat_index`; for 219 to 418 material
    // (type - 219) of the creature of the historical figure whose id is
    // `mat_index`. Anything out of range, an unknown figure or another type
    // gives null.
    materialst *get_creature_material(int16_t mat_type, int32_t mat_index) const;
    // The creature index of a creature material reference: `mat_index` for
    // types 19 to 218, the race of the historical figure whose id is
    // `mat_index` for 219 to 418, and -1 for any other type or a figure that
    // does not exist.
    static int32_t creature_index_of_material(int16_t mat_type, int32_t mat_index);
    // Whether creature `race` has creature flag `flag` (0 to 135); false for an
    // invalid race or flag.
    bool creature_has_flag(int32_t race, int32_t flag) const;

    // The caste, or null when the race or the caste index is out of range.
    const caste_rawst *get_caste(int32_t race, int32_t caste) const;
    // The character that stands for the creature in text display: the soldier
    // character when asked and there is one, else the plain one, the caste's
    // own where its flags say so; with alternate, the alternate character
    // shows in the first half of every 666 ms. '?' for an invalid race.
    uint8_t get_tile(int32_t race, int32_t caste, bool alternate, bool soldier) const;
    // Sets the screen object's print colours to the creature's, or the caste's
    // where it has its own; a background of 0 becomes default_bg, and a
    // foreground equal to the background is made bright. An invalid race
    // shows red on red. Returns the brightness.
    int16_t apply_color(int32_t race, int32_t caste, int16_t default_bg) const;

    creature_handlerst(const creature_handlerst &) = delete;
    creature_handlerst &operator=(const creature_handlerst &) = delete;
};

// Whether creature `race` has its own word for the profession (0 to 134).
bool creature_has_profession_name(const creature_handlerst &creatures, int32_t race,
                                  int32_t profession);
// The creature's own word for the profession, singular or plural, its first
// letter capitalised on request; false when it has none (the caller then uses
// the general word, such as "craftsman").
bool get_creature_profession_name(const creature_handlerst &creatures, std::string &out,
                                  int32_t race, int32_t profession, bool plural, bool capitalize);

// The creature's token, ":" and the caste's token, as crash reports name a
// race; a part whose index is not valid (or a null handler) stays empty.
std::string race_caste_line(const creature_handlerst *creatures, int32_t race, int32_t caste);

// The BIOME_ creature flag that says a creature lives in biome `biome` (0 to
// 50), or -1 for any other number.
int32_t biome_to_creature_flag(int32_t biome);
