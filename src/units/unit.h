#pragma once
// unitst: one creature in play on the local map. Declared so far: the
// identity fields, the action queue, and the state that the map view's status
// picture and the activity screens read.

#include <cstdint>
#include <string>
#include <vector>

#include "history/name.h"

#include "core/flagarray.h"

struct army_controllerst;
struct caste_body_infost;
struct identityst;
struct jobst;
struct layer_setst;
struct unit_actionst;
struct unit_soulst;

// A timed state of the unit by kind (kind 7 shows the migrant mark).
struct unit_status_counterst {
    int16_t kind = -1;
    int32_t value = 0;
};

// A wrestling hold the unit takes part in.
struct unit_hold_entryst {
    int32_t hold_id = -1;
    int32_t target_id = -1;
    int32_t body_part = -1;
    int32_t flags = 0;
};

// The record the unit rests in or on (kind 4 a bed-like rest; bit 0 of the
// status byte set while it is not really resting there).
struct unit_linked_recordst {
    int32_t kind = -1;
    uint8_t status = 0;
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
    int16_t caste = -1;        // caste index within the race
    int8_t sex = -1;
    int32_t id = -1;
    const caste_body_infost *body = nullptr; // the body plan in use, inside the caste
    // The army controller that steers the unit, -1 / null for none.
    int32_t army_controller_id = -1;
    army_controllerst *army_controller = nullptr;

    uint32_t flags1 = 0, flags2 = 0, flags3 = 0, flags4 = 0;
    flagarrayst flags;  // the unit flag array, read by number
    int32_t civ_id = -1;
    int32_t hist_figure_id = -1;

    int16_t winded = 0, stunned = 0, unconscious = 0;
    int16_t webbed = 0;      // 10 and more: stuck
    int16_t mood = -1;       // strange mood, -1 none
    int16_t soldier_mood = -1;  // -1 none, 0 martial trance, 1 enraged, 2 tantrum, 3 depression, 4 oblivious
    int32_t nausea = 0, dizziness = 0;
    int32_t paralysis = 0, fever = 0;  // 100 and more: fully paralysed
    int32_t hunger_timer = 0, thirst_timer = 0, sleepiness_timer = 0;
    int32_t blood_max = 0, blood = 0;
    std::vector<unit_status_counterst *> status_counters;  // owned
    std::vector<unit_hold_entryst> holds;
    std::vector<int32_t> activities;  // ids of the activities the unit takes part in

    jobst *current_job = nullptr;
    const unit_linked_recordst *linked_record = nullptr;
    // Two optional links that, while set, keep the unit from showing that it
    // is heading somewhere far (what carries it, what it leads).
    const void *carrier_link = nullptr;
    const void *led_link = nullptr;
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } stored_pos;  // where the unit set out from
    struct {
        struct {
            int16_t x = -30000, y = -30000, z = -30000;
        } dest;
        std::vector<uint8_t> steps;
    } path;
    int16_t watch_x = -30000;  // the position the unit watches, -30000 none
    int32_t watch_target_id = -1;
    unit_soulst *current_soul = nullptr;  // owned
    int32_t identity_id = -1;  // the identity the unit acts under, -1 none
    // The layer set its sprite is composed from; not saved.
    const layer_setst *graphics_set = nullptr;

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

    // Badly hurt and hurt, never both; neither while bit 12 of flags2 is set.
    void check_hurt(bool &badly_hurt, bool &hurt) const;
    // A living member of the player's civilisation.
    bool is_player_civ_member() const;
    // The status picture shown over the unit in graphics mode (0 to 40), or -1.
    int32_t get_status_icon() const;
    int32_t get_status_icon(uint32_t now_ms) const;
    // Adds n to the soul's hardening, kept within 0 to 100, when the unit can learn.
    void add_hardening(int32_t n);
    bool can_learn() const;
    // The identity the unit currently uses, or null.
    const identityst *get_current_identity() const;
};
