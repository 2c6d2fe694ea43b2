// A burrow's symbol: its random picture and colours and the textures the
// burrow list and the map draw it with.
#include "keepstead/game.h"
#include "keepstead/military/symbol_chooser.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/symbol_colours.h"
#include "keepstead/symbol_textures.h"

void burrowst::choose_random_symbol()
{
    symbol_picture = random_symbol_picture();
    if (symbol_picture < 0) {
        symbol_texture[0] = symbol_texture[1] = 0;
        return;
    }
    choose_symbol_colours(game.main_interface.symbol_chooser.colors, symbol_color_a, symbol_color_b);
    make_symbol_texture();
}

void burrowst::make_symbol_texture()
{
    paint_symbol_textures(symbol_picture, symbol_color_a, symbol_color_b, symbol_texture);
}
