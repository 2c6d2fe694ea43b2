// The menu entry base's print colour.
#include "ui/buttons_interface.h"

#include "render/screen.h"

void interface_buttonst::set_print_colour(bool selected) const { gps.set_color(7, 0, selected); }
