#pragma once
// unitst: one creature in play on the local map. Only the identity fields and
// the action queue are declared so far.

#include <cstdint>
#include <string>
#include <vector>

#include "history/name.h"

struct army_controllerst;
struct caste_body_infost;
struct unit_actionst;

// Bits of unitst::flags4.
enum unit_flag4 : uint32_t {
    UNIT_FLAG4_REBUILD_TEXTURE = 0x200,
    UNIT_FLAG4_REBUILD_PORTRAIT = 0x4000,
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
    uint32_t flags4 = 0;  // unit_flag4; the texture builders clear the bits they serve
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
};
