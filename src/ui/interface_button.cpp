/*
 * Keeps two global lists in step with the building buttons: constructing one appends it to both,
 * and removing it erases it from the live list alone, so a repeated removal finds nothing to
 * erase.
 */
#include "ui/interface_button.h"

#include <algorithm>

#include "render/screen.h"

std::vector<interface_button_buildingst *> building_buttons_all;
std::vector<interface_button_buildingst *> building_buttons_live;

void interface_buttonst::set_print_colour(bool selected) const { gps.set_color(7, 0, selected); }

interface_button_buildingst::interface_button_buildingst()
{
    building_buttons_all.push_back(this);
    building_buttons_live.push_back(this);
}

void interface_button_buildingst::remove()
{
    removed = 1;
    auto at = std::find(building_buttons_live.begin(), building_buttons_live.end(), this);
    if (at != building_buttons_live.end()) building_buttons_live.erase(at);
}
