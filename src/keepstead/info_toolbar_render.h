#pragma once
// The information toolbar drawn at the bottom of the keepstead screen: the
// eight buttons of the info window's tabs at the left (the open tab's
// button in its active form), the squads and world buttons at the right,
// and the reports button at the top left; each registers its help entry
// and the tutorial blinks the buttons it points at.

#include <cstdint>

void draw_info_toolbar(int32_t area_left, int32_t area_right, uint32_t now);
// The reports button over rows 0 to 2 at area_left.
void draw_reports_button(int32_t area_left);
