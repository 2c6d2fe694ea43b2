#pragma once
// unitst: one creature in play on the local map. Only the identity fields,
// the state flags, the links by reference, the report lists and the action
// queue are declared so far, with the unit's names and display colours.

#include <cstdint>
#include <string>
#include <vector>

#include "core/flagarray.h"
#include "history/name.h"

class general_refst;
struct army_controllerst;
struct caste_body_infost;
struct unit_actionst;

// Bits of `unitst::flags1` .. `flags4` read so far.
enum : uint32_t {
    UNIT_FLAG1_INACTIVE = 1u << 1,  // with FLAG1_GONE and FLAG1_WAITING clear: dead
    UNIT_FLAG1_GONE = 1u << 8,
    UNIT_FLAG1_WAITING = 1u << 10,
    UNIT_FLAG1_CAGED = 1u << 25,
    UNIT_FLAG1_TAME = 1u << 26,
    UNIT_FLAG1_CHAINED = 1u << 27,
    UNIT_FLAG2_VISITOR = 1u << 23,
};

// The unit's reports of one kind, by id, oldest first, with the date of the
// last one filed.
enum unit_report_kind : int16_t {
    UNIT_REPORT_COMBAT,
    UNIT_REPORT_SPARRING,
    UNIT_REPORT_HUNTING,
    UNIT_REPORT_KIND_COUNT
};
struct unit_report_listst {
    std::vector<int32_t> ids;
    int32_t last_year = -1;
    int32_t last_tick = -1;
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
    uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0;
    int16_t caste = -1;        // caste index within the race
    int8_t sex = -1;
    int32_t id = -1;
    // Training of a tame animal: 1 to 6 the grades of "Trained", 7 "Tame",
    // anything else "Semi-Wild".
    int32_t training_level = 9;
    int32_t civ_id = -1;
    std::vector<general_refst *> general_refs;  // owned; kind 11 names a cage the unit is in
    int16_t mood = -1;         // mood_type, -1 none
    int32_t hist_figure_id = -1;
    unit_report_listst reports[UNIT_REPORT_KIND_COUNT];
    flagarrayst caste_flags;   // the unit's copy of its caste's flags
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
    // The personal name when it is known, natively spelled (or translated),
    // else the label.
    void get_name_or_label(std::string &out, bool translated) const;
    // The personal name, or nothing.
    void get_known_name(std::string &out) const;
    // The known name, ", " and the label, with the training word of a tame
    // animal in parentheses.
    void get_name_with_training(std::string &out, bool show_sex) const;
    // The label with the training word of a tame animal.
    void get_label_with_training(std::string &out, bool show_sex) const;

    // The character that stands for the unit in text display.
    uint8_t get_display_char() const;
    // Sets the screen object's print colours to the unit's on the background.
    void select_display_colors(int8_t background) const;
    // The colour a meeting text gives the unit's speech.
    void set_speaker_color() const;
    // A member of the player's civilisation, not dead or gone.
    bool is_player_civ_member() const;
};

// The training word of a tame animal's training level.
const char *training_level_word(int32_t level);
