// The renderer's error reports through the interface's warning modal.
#include <cstdio>
#include <cstdlib>

#include "render/renderer.h"
#include "ui/modals.h"

void show_error_modal(const std::string &message, const std::string &detail)
{
    warning_modal_ok(message + ": " + detail, {});
}

void show_fatal_warning_modal(const std::string &text)
{
    warning_modal_ok(text, [] {
        std::fflush(nullptr);
        std::_Exit(1);
    });
}
