/*
 * Hands the modals and the widget crash text to core modules as function pointers. The
 * registration has to run before those modules need a window or a report line.
 */
#include "ui/callbacks.h"

#include <string>

#include "core/crash_context.h"
#include "core/init.h"
#include "core/warning_window.h"
#include "ui/modals.h"
#include "ui/widget.h"

namespace {

void warning_window(const std::string &text)
{
    warning_modal_ok(text, {});
}

void ask_yes_no(const std::string &question, void (*on_yes)(), void (*on_no)())
{
    confirm_modal_yesno(question, on_yes, on_no);
}

// The three widget phases take a widgets::widget pointer converted as such.
void widget_crash_lines(std::string &out, const void *object, const creature_handlerst *)
{
    // The cast back from void is valid just for a pointer that was a widget pointer when
    // converted; one converted from a derived type could hold another address.
    out += static_cast<const widgets::widget *>(object)->name + '\n';
}

} // namespace

void register_ui_callbacks()
{
    register_warning_window(warning_window);
    init_callbacks.ask_yes_no = ask_yes_no;
    for (crash_phase phase : {crash_phase::widget_logic, crash_phase::widget_render, crash_phase::widget_input})
        register_crash_object_lines(phase, widget_crash_lines);
}
