// The help popup's box, drawing and mouse: the three start topics (welcome,
// the quick-start offer with its two buttons, and "On your own!") with their
// bodies, the close and minimise buttons of the other topics, and the bottom
// "Okay" button. Topics whose bodies are not written here show their frame,
// buttons and title only.
#include <algorithm>
#include <string>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/init.h"
#include "keepstead/game.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "ui/markup_text_box.h"
#include "ui/nineslice.h"

namespace {

// Shows one help topic at a time and answers the mouse over it. open_topic sets the topic and
// flags, get_rect works out the box from them and from the wrapped page, and render and
// handle_mouse both ask get_rect anew, so drawing and clicks agree on the box. The lower buttons
// are placed upward from the box's bottom edge, which ties the space get_rect reserves to the
// offsets in the other two. Closing clears just the open state, and open_topic resets the
// minimised and reference flags.
constexpr uint32_t HELP_FLAG_START_TUTORIAL = 0x1;
constexpr uint32_t HELP_FLAG_REFERENCE = 0x2;
constexpr uint32_t HELP_FLAG_MINIMISED = 0x4;
constexpr int32_t HELP_WIDTH = 60;

// These topics get a box centred in the content area, while the others stand near its right edge.
bool start_topic(int32_t topic) { return topic >= 0 && topic <= 2; }

// The topics that can only be left through their own buttons.
bool has_close_buttons(int32_t topic) { return topic != 0 && topic != 1 && topic != 11 && topic != 52; }

// Topics 1, 11 and 52 are left through other buttons; the others written
// here are single pages, read as soon as they show.
bool step_complete(int32_t topic) { return topic != 1 && topic != 11 && topic != 52; }

const char *topic_title(int32_t topic)
{
    switch (topic) {
    case 0: return "Welcome to Delvenhall";
    case 1: return "Quick start and short tutorial?";
    case 2: return "On your own!";
    default: return "";
    }
}

const char *topic_body(int32_t topic)
{
    switch (topic) {
    case 0:
        return "Guide a band of stoutling settlers to fortune.  First a world is made and its history runs its "
               "course; then you send a small group into the mountains to found an outpost.  As it grows it "
               "draws attention, welcome and otherwise.  If you want a goal, become a Vudizurododu.";
    case 1:
        return "Would you like your keepstead placed in a forested, mineral-rich region, where a short "
               "tutorial can show you the basics?[B]Whichever you choose, the non-interactive help stays "
               "available from the help button.";
    case 2:
        return "Heed the embark warnings: aquifers, saltwater and other hazards can make a start much "
               "harder.[B]Once you have embarked, help is available from the help button in the top right "
               "corner, including all of the tutorials.";
    default: return "";
    }
}

// Page 0 of the topic, laid out for the popup's width.
markup_text_boxst topic_page(int32_t topic, int32_t width)
{
    // The page is parsed and wrapped afresh on each call. get_rect and render must pass the same
    // width, or the box would be sized for a different number of lines than is drawn.
    markup_text_boxst page;
    page.parse(topic_body(topic));
    page.wrap(width);
    return page;
}

int32_t page_lines(const markup_text_boxst &page)
{
    // Lines count from 0, so a last_line of 4 means 5 lines. A page with no placed word counts as
    // 0, whatever last_line says.
    for (const markup_wordst &word : page.words)
        if (word.flags == MARKUP_WORD && word.line >= 0) return page.last_line + 1;
    return 0;
}

void consume_left_click()
{
    // Clearing the click keeps whatever handles input next from acting on it as well.
    enabler.mouse_left_click = false;
    gps.request_redraw(2);
}

void close_popup(help_popupst &popup)
{
    popup.open = 0;
    gps.request_redraw(2);
}

void draw_button(int32_t y1, int32_t x1, int32_t x2, int32_t label_column, const std::string &label)
{
    draw_nineslice(plain_button_frame(), y1, x1, y1 + 2, x2, 0);
    print_text(y1 + 1, label_column, label, 7, true);
}

// The close button in the three right-most columns of the top two rows, the
// minimise (or restore) button in the three before them.
void draw_corner_buttons(int32_t x2, int32_t y1, bool minimised)
{
    // The three columns of each button are the ones handle_mouse tests, there over two rows, so
    // both must change together.
    print_text(y1, x2 - 2, "[x]", 7, true);
    print_text(y1, x2 - 5, minimised ? "[+]" : "[-]", 7, true);
}

} // namespace

void help_popupst::open_topic(int32_t topic_number)
{
    gps.request_redraw(2);
    // The start-tutorial flag is left out of this mask, so a request for the tutorial survives the
    // opening of another topic.
    flags &= ~(HELP_FLAG_REFERENCE | HELP_FLAG_MINIMISED);
    // The number is captured by copy, so the range tests keep using the number passed in even
    // after topic_number is changed below.
    const auto in = [topic_number](int32_t lo, int32_t hi) { return topic_number >= lo && topic_number <= hi; };
    if (in(22, 47) || in(53, 55) || in(70, 77)) {
        flags |= HELP_FLAG_REFERENCE;
        // Reference numbers map onto the topic they repeat: 22 to 29 become 3 to 10, and 53 to 55
        // become 49 to 51. The rest of the reference numbers stay as they are, and the flag is
        // what marks them.
        if (in(22, 29)) topic_number -= 19;
        else if (in(53, 55)) topic_number -= 4;
    }
    open = 1;
    topic = topic_number;
}

void help_popupst::get_rect(int32_t &x1, int32_t &x2, int32_t &y1, int32_t &y2) const
{
    int32_t L = 0, R = 0;
    get_content_column_range(L, R);
    y1 = 4;
    if (flags & HELP_FLAG_MINIMISED) {
        // Minimised, the popup is a strip of three rows, 4 to 6, near the right edge, even for a
        // topic that is otherwise centred.
        x1 = R - 90;
        x2 = R - 30;
        y2 = 6;
        return;
    }
    if (start_topic(topic)) {
        // With content columns 0 to 119 the middle is 59, and the box runs from 29 to 89.
        x1 = (L + R) / 2 - HELP_WIDTH / 2;
        x2 = (L + R) / 2 + HELP_WIDTH / 2;
    } else {
        x1 = R - 90;
        x2 = R - 30;
    }
    const int32_t lines = page_lines(topic_page(topic, x2 - x1 - 3));
    // The page from seven rows below the top, a blank row, then the buttons.
    int32_t bottom = y1 + 7 + lines;
    // Topic 1 needs room for two stacked buttons of three rows, the others for one or none. Five
    // lines on topic 0 give 4 + 7 + 5 + 4 = 20, which puts the "Okay" button on rows 16 to 18.
    if (topic == 1) bottom += 8;
    else if (step_complete(topic)) bottom += 4;
    // However short the page is, the bottom does not rise above row 12.
    y2 = std::max(bottom, 12);
}

void help_popupst::render()
{
    if (!open) return;
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    get_rect(x1, x2, y1, y2);
    const std::string title = topic_title(topic);
    if (flags & HELP_FLAG_MINIMISED) {
        draw_nineslice(window_frame(), y1, x1, y2, x2, CLEAR_CELL_CHARACTERS);
        draw_corner_buttons(x2, y1, true);
        print_text(y1 + 1, (x1 + x2) / 2 - int32_t(title.size()) / 2, title, 7, true);
        return;
    }
    draw_nineslice(topic == 0 ? panel_frame() : window_frame(), y1, x1, y2, x2, CLEAR_CELL_CHARACTERS);
    if (topic != 0) {
        // The help picture: a small framed question mark in the corner.
        draw_nineslice(panel_frame(), y1, x1, y1 + 5, x1 + 7, 0);
        print_text(y1 + 2, x1 + 3, "??", 3, true);
    }
    if (has_close_buttons(topic)) draw_corner_buttons(x2, y1, false);
    const int32_t width = x2 - x1;
    const int32_t length = int32_t(title.size());
    // A long title on a topic outside the start ones moves four columns right to make room for the
    // corner picture. The box is 60 wide, so this begins at 44 characters.
    const int32_t centre = start_topic(topic) || length < width - 16 ? (x1 + x2) / 2 : (x1 + x2 + 8) / 2;
    print_text(y1 + 3, centre - length / 2, title, 7, true);

    const markup_text_boxst page = topic_page(topic, x2 - x1 - 3);
    for (const markup_wordst &word : page.words) {
        // Entries that are not words, or that have no line, are layout marks with nothing to
        // print.
        if (word.flags != MARKUP_WORD || word.line < 0) continue;
        gps.set_fg_rgb(word.red, word.green, word.blue);
        gps.set_cursor(y1 + 7 + word.line, x1 + 2 + word.x);
        gps.print_string(word.text);
    }

    const int32_t middle = (x1 + x2) / 2;
    if (topic == 1) {
        draw_button(y2 - 8, middle - 8, middle + 9, middle - 6, "Start tutorial");
        draw_button(y2 - 4, middle - 8, middle + 9, middle - 6, "Skip tutorial");
    } else if (step_complete(topic)) {
        draw_button(y2 - 4, middle - 4, middle + 3, middle - 2, "Okay");
    }
}

bool help_popupst::handle_mouse(ui_key_set &)
{
    if (!open) return false;
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    get_rect(x1, x2, y1, y2);
    const int32_t x = gps.mouse_column, y = gps.mouse_row;
    // Both the corner and the lower buttons go through this test, so a click with the mouse
    // outside the window presses none of them.
    const bool click = enabler.mouse_in_window && enabler.mouse_left_click;
    auto clicked = [&](int32_t cx1, int32_t cx2, int32_t cy1, int32_t cy2) {
        return click && x >= cx1 && x <= cx2 && y >= cy1 && y <= cy2;
    };
    // These two are worked out for every topic, but in the full box they count only after
    // has_close_buttons is checked, as topics without those buttons draw nothing there.
    const bool on_close = clicked(x2 - 2, x2, y1, y1 + 1);
    const bool on_minimise = clicked(x2 - 5, x2 - 3, y1, y1 + 1);

    if (flags & HELP_FLAG_MINIMISED) {
        if (on_close) {
            consume_left_click();
            close_popup(*this);
            dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
            return true;
        }
        if (on_minimise) {
            consume_left_click();
            flags &= ~HELP_FLAG_MINIMISED;
            dispatchSoundEvent(SOUND_EVENT_MINIMISE);
            return true;
        }
        // Clicks elsewhere, even on the strip itself, are left untouched for the rest of the
        // interface.
        return false;
    }
    if (!enabler.mouse_in_window || x < 0) return false;
    const bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
    if (!enabler.mouse_left_click) {
        // Nothing beneath the popup reacts to the mouse over it.
        if (inside) enabler.mouse_left_click = enabler.mouse_right_click = false;
        return false;
    }
    const int32_t middle = (x1 + x2) / 2;
    if (topic == 1) {
        if (clicked(middle - 8, middle + 8, y2 - 8, y2 - 6)) {
            consume_left_click();
            // The request is only recorded as a flag here; the popup stays open on the same topic.
            flags |= HELP_FLAG_START_TUTORIAL;
            dispatchSoundEvent(SOUND_EVENT_BUTTON);
            return true;
        }
        if (clicked(middle - 8, middle + 8, y2 - 4, y2 - 2)) {
            consume_left_click();
            close_popup(*this);
            // Skipping the tutorial leads straight on to topic 2, so the popup is open again when
            // this returns.
            open_topic(2);
            gps.request_redraw(2);
            dispatchSoundEvent(SOUND_EVENT_BUTTON);
            return true;
        }
    }
    if (has_close_buttons(topic)) {
        if (on_close) {
            consume_left_click();
            close_popup(*this);
            dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
            return true;
        }
        if (on_minimise) {
            consume_left_click();
            // The topic is kept while minimised, so restoring brings back the same page.
            flags |= HELP_FLAG_MINIMISED;
            dispatchSoundEvent(SOUND_EVENT_MINIMISE);
            return true;
        }
    }
    if (step_complete(topic) && clicked(middle - 4, middle + 3, y2 - 4, y2 - 2)) {
        consume_left_click();
        close_popup(*this);
        dispatchSoundEvent(SOUND_EVENT_OKAY);
        return true;
    }
    // A click inside the box that hit no button is dropped, so nothing beneath reacts, yet the
    // result is false because no button was pressed. Clicks outside the box pass through.
    if (inside) enabler.mouse_left_click = enabler.mouse_right_click = false;
    return false;
}
