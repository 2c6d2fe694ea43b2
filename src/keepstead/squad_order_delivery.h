#pragma once
// How an order made on the keepstead screen reaches the soldiers: one rule
// picks the target (a month or all months of a squad routine, the selected
// members of one squad, or the selected squads) and hands each receiver a
// fresh order from a factory. Also the station click of the squads screen
// and the map clicks that the squads screen and the patrol route panel take.

#include <cstdint>
#include <functional>
#include <vector>

struct game_interfacest;
enum main_input_result : int32_t;
struct squadst;
struct squad_orderst;
struct squad_schedule_entryst;

// Makes a new order with its own fields set; the delivery stamps its
// creation year and tick.
using squad_order_factory = std::function<squad_orderst *()>;

// Clears a position's bit in every line of a routine month, from the last
// line to the first; a line left with no bit and a minimum count of 0 or less
// is destroyed.
void remove_position_from_month(squad_schedule_entryst &month, int32_t position);

// Gives fresh orders to the current target, in this precedence: the routine
// target (`routine_order_squad`), the member target (`member_squad`), the
// selected squads. Receivers that are gone are skipped. Answers how many
// orders were handed out.
int32_t deliver_squad_order(game_interfacest &gi, std::vector<squadst *> &squads, const squad_order_factory &make);

// The squads screen's station click on map tile (x, y, z), with the left
// click set: when the screen is open in station mode, stations the target
// there and ends station mode. A tile of x -30000 (none) takes the click and
// changes nothing. False when the click was not for the station.
bool squad_station_click(game_interfacest &gi, std::vector<squadst *> &squads, bool tile_valid, int32_t x, int32_t y,
                         int32_t z);

// The map clicks of the squads screen and its route panel, in the order the
// keepstead's map takes them: kill targets, stations, route points. Reads the
// tile under the mouse; a picked target ends the frame's input with the
// feed's one-step keys skipped, the other clicks end it plainly.
main_input_result squad_map_clicks();
