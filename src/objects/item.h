#pragma once
// itemst: the shared base of every item kind. Only the identity fields, what
// the item is and is made of, and the naming entry are declared so far; the
// kinds supply their display name.

#include <cstdint>
#include <string>

struct itemst {
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } pos;
    uint32_t flags = 0;
    uint32_t flags2 = 0;
    int32_t age = 0;
    int32_t id = -1;

    virtual ~itemst() = default;

    // The item type, subtype and material; each kind answers for itself, the
    // base for an item of no kind.
    virtual int16_t get_type() const { return -1; }
    virtual int16_t get_subtype() const { return -1; }
    virtual int16_t get_mat_type() const { return -1; }
    virtual int32_t get_mat_index() const { return -1; }
    // Stack size times the dimension of one unit (150 for one bar).
    virtual int32_t get_total_amount() const { return 1; }

    // The kind's name for the item (mode 0 full with count, 1 plain singular, 2
    // plain plural), appended to out.
    virtual void get_display_name(std::string &out, uint8_t name_mode) const = 0;

    // The name every screen shows for the item: out is emptied first.
    void get_full_name(std::string &out, uint8_t name_mode, int32_t article_mode) const;
};
