#pragma once
// The standard message boxes, put centred over the top screen as named
// children of its widget container, created on first use and reused after:
// a scrolling warning with OK, and a question with Yes and No.

#include <functional>
#include <memory>
#include <string_view>

namespace widgets {
class container;
}

// Appends the message to the "Warning Modal" of the top screen and shows it;
// on_close (may be empty) runs when the player answers OK, which also empties
// the box. Callable before any window exists: the box waits for the first
// frame.
std::shared_ptr<widgets::container> warning_modal_ok(std::string_view message,
                                                     std::function<void()> on_close);

// Shows the "Yes/No Modal" of the top screen with the message; the matching
// callback (may be empty) runs when the player answers.
std::shared_ptr<widgets::container> confirm_modal_yesno(std::string_view message,
                                                        std::function<void()> on_yes,
                                                        std::function<void()> on_no);
