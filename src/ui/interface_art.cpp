#include "ui/interface_art.h"

#include "core/init.h"

const int32_t *dialog_border_textures() { return &init.interface_art[INTERFACE_ART_BORDER]; }

// Intro-button frames 1 and 2, nine elements each.
const int32_t *button_border_textures() { return &init.interface_art[INTERFACE_ART_BUTTONS + 9 * 1]; }

const int32_t *second_button_border_textures() {
  return &init.interface_art[INTERFACE_ART_BUTTONS + 9 * 2];
}
