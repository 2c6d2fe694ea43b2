/*
 * Asks the player about multithreading once the unit count, frame rate and pause state all allow
 * it, then pauses the game behind the question.
 */
#include "screens/multithread_nag.h"

#include "core/enabler.h"
#include "defs/d_init.h"
#include "keepstead/main_view.h"
#include "screens/preference_writers.h"
#include "ui/modals.h"
#include "world/world.h"

bool multithread_nag_shown = false;

void check_multithread_nag()
{
    if (multithread_nag_shown || d_init.play_flags.is_set(D_INIT_PLAY_MULTITHREADING))
        return;
    if (world.units_active.size() < size_t(MULTITHREAD_NAG_UNITS))
        return;
    if (enabler.shown_fps() >= MULTITHREAD_NAG_FPS)
        return;
    // Returning before the shown flag is set leaves the offer open for a later, unpaused step.
    if (paused)
        return;
    confirm_modal_yesno(
        "FPS has dropped below 50. Multithreading is not on, and may improve performance. Do you wish to enable it? "
        "(You can always turn it off or on in the options later.)",
        [] {
            // The flag is set only if its byte exists in the array.
            if (D_INIT_PLAY_MULTITHREADING / 8 < d_init.play_flags.byte_count)
                d_init.play_flags.set_flag(D_INIT_PLAY_MULTITHREADING);
            save_d_init_file();
        },
        {});
    // Set on asking, not on answering, so a refusal also ends the offer.
    multithread_nag_shown = true;
    paused = 1;
}
