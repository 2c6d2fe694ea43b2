#pragma once
// Modal message boxes without an owner window. They go through SDL when a real
// display is available and otherwise to standard error, so that a run without a
// display (tests, servers, the dummy video driver) never waits for a click.

#include <string>

enum class message_box_icon { error, warning, information };

// Shows the box and waits until the player closes it. Returns true when a window
// was shown, false when the text went to standard error instead.
bool show_message_box(const std::string &title, const std::string &text,
                      message_box_icon icon = message_box_icon::warning);

// True when show_message_box would have to fall back to standard error.
bool message_box_is_headless();

// True while a box waits for the player; async-signal-safe. A stop signal then
// ends the program at once, since the waiting thread cannot see the request.
bool message_box_open();
