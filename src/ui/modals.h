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

// Widgets belong to the interface thread, the one that runs the frame passes.
// Called from any other thread (or before the first frame), the two functions
// below hand the box over and return an empty pointer; the interface thread
// shows it at the start of its next frame, over the screen on top then.

// Appends the message to the "Warning Modal" of the top screen and shows it;
// on_close (may be empty) runs when the player answers OK, which also empties
// the box.
std::shared_ptr<widgets::container> warning_modal_ok(std::string_view message,
                                                     std::function<void()> on_close);

// The warning above, shown at the start of the next frame over the screen on
// top then: for a screen that is about to leave and hand over to the one below.
void warning_modal_ok_next_frame(std::string_view message, std::function<void()> on_close);

// Shows the "Yes/No Modal" of the top screen with the message; the matching
// callback (may be empty) runs when the player answers.
std::shared_ptr<widgets::container> confirm_modal_yesno(std::string_view message,
                                                        std::function<void()> on_yes,
                                                        std::function<void()> on_no);

// Whether one of the two boxes is shown over the screen whose widgets these
// are; a screen then keeps what it draws on its top layer under the box.
bool modal_box_shown(const widgets::container &screen_widgets);

// Makes the calling thread the interface thread.
void claim_interface_thread();
// Claims the interface thread and shows the boxes handed over so far, in the
// order they were asked for. Each screen's widget container runs it at the
// start of its logic pass.
void take_handed_modals();
