/*
 * Creates, destroys and clears the chronicle here, where markup_text_boxst is a complete type.
 */
#include "worldgen/world_gen_state.h"

#include "ui/markup_text_box.h"

world_gen_statest::world_gen_statest() : chronicle(std::make_unique<markup_text_boxst>()) {}

world_gen_statest::~world_gen_statest() = default;

void world_gen_statest::clear_chronicle() { text_list_clear(*chronicle); }
