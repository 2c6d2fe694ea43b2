/*
 * Handles key presses that change a tool's settings and not the map. An open traffic cost box sees
 * the key set first; the two priority keys count only if it leaves the keys unused. Whatever acts
 * clears the set and returns true, so the same press is not used twice.
 */
#include "keepstead/designation_keys.h"

#include <algorithm>
#include <string>

#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "ui/text_entry.h"

namespace {

bool traffic_cost_box_keys(game_interfacest &gi, ui_key_set &keys)
{
    for (int32_t kind = 0; kind < 4; ++kind) {
        if (!gi.traffic_cost_editing[kind]) continue;
        std::string &text = gi.traffic_cost_entry[kind];
        if (keys.count(interface_key::SELECT)) {
            keys.clear();
            if (!text.empty()) {
                // A text that is not a number counts as 0.
                int32_t number = 0;
                for (char c : text) {
                    if (c < '0' || c > '9') {
                        number = 0;
                        break;
                    }
                    // The cap of 1000 keeps a long text from overflowing and still lies above the
                    // limit of 100: "250" runs through 2, 25 and 250 and is stored as 100.
                    number = std::min(number * 10 + (c - '0'), 1000);
                }
                plotinfo.path_cost[kind] = std::clamp(number, 1, 100);
            }
            text.clear();
            gi.traffic_cost_editing[kind] = 0;
            return true;
        }
        if (edit_text_field_typed(text, 3, TEXT_ENTRY_DIGITS, keys)) {
            keys.clear();
            return true;
        }
    }
    return false;
}

} // namespace

bool designation_tool_keys(ui_key_set &keys)
{
    game_interfacest &gi = game.main_interface;
    if (traffic_cost_box_keys(gi, keys)) return true;
    const bool up = keys.count(interface_key::DESIGNATE_PRIORITY_UP) != 0;
    const bool down = keys.count(interface_key::DESIGNATE_PRIORITY_DOWN) != 0;
    if (!up && !down) return false;
    // With both keys in the set, up wins while the priority is below 7000.
    if (up && gi.designation_priority < 7000) gi.designation_priority += 1000;
    else if (down && gi.designation_priority > 1000) gi.designation_priority -= 1000;
    gi.show_designation_priorities = 1;
    keys.clear();
    return true;
}
