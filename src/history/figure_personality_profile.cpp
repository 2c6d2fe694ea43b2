/*
 * Saves and loads a figure's personality followed by its 16-bit mood; both methods must keep the
 * same order of fields.
 */
#include "history/figure_personality_profile.h"

#include "core/compressed_file.h"

void history_figure_personality_profilest::write_file(compressed_filest &file) const
{
    personality.write_file(file);
    file.write_int16(wg_mood);
}

bool history_figure_personality_profilest::read_file(compressed_filest &file, int32_t version)
{
    if (!personality.read_file(file, version)) return false;
    file.read_int16(wg_mood);
    return !file.failed();
}
