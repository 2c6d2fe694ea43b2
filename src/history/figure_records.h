#pragma once
// Small records that hang off historical figures and their assumed
// identities: the spouse and partner slots, the body state record, a dated
// entry, and the per-entity link entries with their keyed values.

#include <cstdint>
#include <vector>

struct history_figurest;

// A figure's close relations with the pairing slots of its spouse and
// partners.
struct relationship_slotsst {
    history_figurest *entries[6];
    int16_t entry_kinds[6];
    int32_t entry_count = 0;
    history_figurest *spouse = nullptr;
    history_figurest *partner_1 = nullptr;
    history_figurest *partner_2 = nullptr;  // never set while partner_1 is null

    // No entries, spouse or partners; the entry arrays are left as they are.
    void construct();
    // Lets go of a partner: partner_2 moves up when partner_1 leaves. The
    // spouse is never touched.
    void remove_partner(const history_figurest *figure);
};

// The wounds and lost body parts of a figure.
struct figure_body_statest {
    std::vector<int32_t> wound_event_ids;  // ascending
    std::vector<bool> lost_parts;          // one per body part of the caste
    int32_t values[3] = {0, 0, 0};
};
void delete_figure_body_state(figure_body_statest *record);

struct dated_entryst {
    int32_t kind = 0;
    int32_t id_1 = -1, id_2 = -1, id_3 = -1;
    int32_t year = -1, season_tick = -1;

    // Every field but the kind back to -1.
    void construct();
};

// What a figure or an identity keeps about one entity: codes with values.
struct link_entryst {
    int32_t id = -1;
    std::vector<int32_t> keys;    // ascending
    std::vector<int32_t> values;  // parallel to keys
    int32_t link_value_a = -1, link_value_b = -1;
    int32_t link_value_c = 0, link_value_d = 0;
    int32_t link_value_e = -1;
    int32_t link_value_f = 0;
};

// The entry for the entity in a list kept in ascending id order; a new one is
// inserted at its place when there is none. The list owns its entries.
link_entryst &get_or_add_link(std::vector<link_entryst *> &list, int32_t entity_id);
// Records a value under a key: a new key takes the value, a known one keeps
// the larger.
void add_or_raise_keyed_value(std::vector<int32_t> &keys, std::vector<int32_t> &values, int32_t key, int32_t value);
// The twin: a known key adds the value to the stored one.
void add_to_keyed_value(std::vector<int32_t> &keys, std::vector<int32_t> &values, int32_t key, int32_t value);
