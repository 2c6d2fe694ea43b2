/*
 * Resets small figure records and removes partners, keeping a lone partner in the first slot.
 */
#include "history/figure_records.h"

void relationship_slotsst::construct()
{
    entry_count = 0;
    spouse = partner_1 = partner_2 = nullptr;
}

void relationship_slotsst::remove_partner(const history_figurest *figure)
{
    if (partner_2 == figure) {
        partner_2 = nullptr;
    } else if (partner_1 == figure) {
        // With A and B as partners, removing A leaves B, null.
        partner_1 = partner_2;
        partner_2 = nullptr;
    }
}

void delete_figure_body_state(figure_body_statest *record) { delete record; }

void dated_entryst::construct() { id_1 = id_2 = id_3 = year = season_tick = -1; }
