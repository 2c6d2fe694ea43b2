/*
 * Holds the one adventure state and the starting combat preferences; because the party lists are
 * references into the saved record, emptying or extending them changes what is saved.
 */
#include "adventure/adventure_state.h"

#include <algorithm>

adventurest adventure;

int16_t dung_attackmode = 3;
int16_t dung_dodgemode = 0;
int16_t dung_chargedefendmode = 2;
int16_t dung_swimmode = 0;

void adventurest::clear_party_lists()
{
    party_figure_ids.clear();
    party_animal_figure_ids.clear();
    party_figure_list_3.clear();
    party_figure_list_4.clear();
}

void adventurest::add_party_figure(std::vector<int32_t> &list, int32_t figure_id)
{
    if (figure_id != -1 && std::find(list.begin(), list.end(), figure_id) == list.end()) list.push_back(figure_id);
}
