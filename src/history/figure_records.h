#pragma once
// Small records that hang off historical figures: the spouse and partner
// slots, the body state record and a dated entry.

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

// What a figure or an identity keeps about one entity, with its codes and
// values, is the entity reputation of history/figure_profiles.h, found or
// made in id order by history_figurest::add_entity_reputation and counted
// by change_reputation_amount (history/figure_reputation.h).
