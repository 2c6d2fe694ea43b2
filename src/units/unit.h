#pragma once
// unitst: one creature in play on the local map. Declared so far: identity and
// place, the state flag words, the links the unit lists read (civilisation,
// figure, group, current job, souls, occupations), the curse words of the
// caste-flag tests, and the action queue.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "history/name.h"

struct army_controllerst;
struct caste_body_infost;
struct jobst;
struct occupationst;
struct unit_actionst;
struct unit_soulst;
struct unit_undead_infost;

// Bits of the four state flag words that code outside the unit reads.
enum : uint32_t {
    UNIT_FLAGS1_INACTIVE = 1u << 1,     // dead (with bits 8 and 10 clear)
    UNIT_FLAGS1_HOSTILE_ARRIVAL = 1u << 4,
    UNIT_FLAGS1_VISITING_GROUP_A = 1u << 6,
    UNIT_FLAGS1_VISITING_GROUP_B = 1u << 7,
    UNIT_FLAGS1_VISITING_GROUP_C = 1u << 11,
    UNIT_FLAGS1_INVADER_A = 1u << 17,
    UNIT_FLAGS1_INVADER_B = 1u << 19,
    UNIT_FLAGS1_CAGED = 1u << 25,
    UNIT_FLAGS1_TAME = 1u << 26,
    UNIT_FLAGS1_CHAINED = 1u << 27,
    UNIT_FLAGS2_EXCLUDED = 1u << 18,    // from membership and friendliness
    UNIT_FLAGS2_RESIDENT = 1u << 19,
    UNIT_FLAGS2_UNINVITED = 1u << 22,
    UNIT_FLAGS2_VISITOR = 1u << 23,
    UNIT_FLAGS2_ADVENTURE_GROUPED = 1u << 31,
    UNIT_FLAGS3_GHOST = 1u << 12,
    UNIT_FLAGS3_GUEST = 1u << 31,
    UNIT_FLAGS4_FRIENDLY_ARRIVAL = 1u << 7,
    UNIT_FLAGS4_REBUILD_TEXTURE = 1u << 9,   // the composed creature texture; the builder clears it
    UNIT_FLAGS4_SPECIALIZED = 1u << 10,
    UNIT_FLAGS4_AGITATED = 1u << 12,
};

// Mood kinds that the unit lists show as misery.
enum : int16_t {
    UNIT_MOOD_MELANCHOLY = 5,
    UNIT_MOOD_INSANE = 6,
    UNIT_MOOD_BERSERK = 7,
    UNIT_MOOD_CATATONIC = 9,
};

// The world record of the wild population or resource group a unit comes from.
struct unit_group_linkst {
    int32_t id = -1;  // -1: the unit belongs to no group
    int16_t second = -1;
    int32_t third = -1;
};

struct unitst {
    namest name;
    std::string custom_profession;
    int16_t profession = 102;  // STANDARD
    int16_t profession2 = 102;
    int32_t race = -1;         // creature definition index
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
    uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0;  // saved
    int16_t caste = -1;        // caste index within the race
    int8_t sex = -1;
    int32_t id = -1;
    int32_t training_level = 9;  // of a tame animal
    int32_t civ_id = -1;         // civilisation entity
    int32_t arrival_link_id = -1;
    unit_group_linkst group_link;
    int16_t mood = -1;           // -1 none
    jobst *job = nullptr;        // current task; saved as its id
    int32_t incident_id = -1;    // the incident concerning the unit (its death)
    uint32_t curse_added_traits = 0;    // caste-flag bits a curse adds ...
    uint32_t curse_removed_traits = 0;  // ... and removes
    int32_t hist_figure_id = -1;
    // Present while the unit is an animated dead body.
    unit_undead_infost *undead_info = nullptr;
    int32_t arena_team = 0;      // 0 none
    flagarrayst caste_flags;     // the unit's copy of its caste's flags
    std::vector<unit_soulst *> souls;  // owned, ascending soul id
    unit_soulst *current_soul = nullptr;
    std::vector<occupationst *> occupations;  // owned by the world's list
    const caste_body_infost *body = nullptr; // the body plan in use, inside the caste
    // The army controller that steers the unit, -1 / null for none.
    int32_t army_controller_id = -1;
    army_controllerst *army_controller = nullptr;

    // The queued actions in creation order, owned; records are never removed
    // while the unit exists, a finished one is only marked free (kind -1).
    std::vector<unit_actionst *> actions;
    int32_t next_action_id = 0;  // only grows

    unitst() = default;
    ~unitst();
    unitst(const unitst &) = delete;
    unitst &operator=(const unitst &) = delete;

    // The first free action record (kind -1), or a new one appended; either way
    // it takes the next action id. Its data is not cleared: the caller sets the
    // kind and every field the kind uses.
    unit_actionst *new_action();
    // Raises the timer of the unit's first regain-footing action (kind 8) to n,
    // or queues a new one with timer n when it has none.
    void ensure_action_kind_8(int32_t n);

    // The label form of the unit's name for lists and sheets: words capitalised,
    // no article.
    void get_name_for_label(std::string &out, bool use_custom_profession) const;

    // ---- caste flags and standing (units/unit_standing.cpp) -------------
    // Whether a caste flag applies: held by the caste and not removed by a
    // curse, or added by a curse and not removed. Flags without a curse bit
    // are the caste's alone.
    bool has_caste_flag(int32_t flag) const;
    // False while the unit is an animated dead body.
    bool can_learn() const;
    bool can_speak() const;
    // The tests by which lists, jobs and behaviour tell the player's people,
    // friends and strangers apart; each is a decision list whose first match
    // answers.
    bool is_player_civ_member() const;
    bool is_friendly_to_player() const;
    // 0 to 16: how a list groups and labels the unit.
    int16_t get_list_category() const;

    // What the unit is doing, as lists show it, with its colours ("No job"
    // while it has no task). Squad orders, meetings and new arrivals name
    // themselves here once those are kept.
    void get_activity_text(std::string &out, int16_t &fg, int16_t &bg, bool &bright) const;
};
