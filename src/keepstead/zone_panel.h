#pragma once
// The zone panel of main mode 3: the box of the selected zone (its name, the
// arrows through the zones under the click, repaint, suspend and remove, its
// kind's picture and label, squads, location and owner, and the buttons of
// its kind), or a hint when none is selected, and the palette of the
// eighteen zone kinds a new zone starts from.

#include <cstdint>
#include <string>
#include <vector>

struct building_civzonest;
struct game_interfacest;

// The kind's picture (a texture slot), -1 for none: the plain zone, kinds
// outside 79..97, and a temple or guildhall whose details are not known.
int32_t zone_kind_picture(const building_civzonest &zone);
int32_t zone_kind_picture(int32_t kind);
// The kind's label ("Dormitory", "Pit/Pond" ...), empty for none.
const char *zone_kind_label(int32_t kind);

// The two lines beside the picture: the label of row 9 (a meeting area's
// location name in its place) and what row 10 says (the location's deity,
// guild or kind, else the squads using it), row 10 with its colour; the
// label takes the zone's colour.
struct zone_panel_linest {
    std::string label;
    std::string second;
    int8_t second_fg = 7;
    bool second_bright = true;
};
zone_panel_linest zone_panel_lines(const building_civzonest &zone);

// The squads allowed to use the zone in some way that still exist.
int32_t zone_squads_assigned(const building_civzonest &zone);

// A button of the selected zone's kind: an interface icon at (row, column)
// and its help entry (-1 none).
struct zone_panel_buttonst {
    int32_t row = 0, column = 0, icon = 0, help = -1;
};
// The buttons of the zone's kind on rows 11 to 13, for a panel whose columns
// run from p to q; none for kinds without any.
std::vector<zone_panel_buttonst> zone_kind_buttons(const building_civzonest &zone, int32_t p, int32_t q);

// Draws the panel, unless a location's name is being entered on a grid
// narrower than 150 columns; `left` and `right` bound the map area.
void draw_zone_panel(game_interfacest &gi, int32_t left, int32_t right);
