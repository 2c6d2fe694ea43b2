#pragma once
// The staged save of a running game: `run_save_stage` writes
// save/current/world.sav one stage per call (making the folder, moving units
// out, opening the file with its prefix and header, one section per stage,
// closing), and `save_stage_recordst` remembers where it is. The save screen,
// the in-game menu's save and continue and the keepstead autosave each keep
// their own record and stream and drive the same stages.
//
// Failures are raised as std::runtime_error for the caller to report as a
// failed save: a file that cannot be opened, a write the stream refuses and a
// close that does not reach the disk. A save cut short is never passed on as
// a whole one, so the folder synchronisation never copies it over a good save.

#include <cstdint>
#include <string>

#include "units/unit_offload.h"

class compressed_filest;

// Stage numbers of note.
inline constexpr int32_t SAVE_STAGE_OFFLOAD_UNITS = 3;
inline constexpr int32_t SAVE_STAGE_OPEN_FILE = 5;
inline constexpr int32_t SAVE_STAGE_CLOSE_FILE = 50;
inline constexpr int32_t SAVE_STAGE_DONE = 51;

struct save_stage_recordst {
    int32_t stage = 0;  // the next stage to perform, 0 to 51
    unit_offload_queuest offload;

    // Back to stage 0 with an empty queue.
    void reset();
};

// Performs the recorded stage and advances it; at stage 51 it does nothing.
// Every stage records its crash phase before it does anything else.
void run_save_stage(compressed_filest &file, const std::string &save_path, save_stage_recordst &progress,
                    const std::string &folder_name, const std::string &first_text, const std::string &second_text,
                    int32_t kind);

// What the progress display shows while the stage is pending: the label
// ("Saving items...", with the offload position at stage 3), the progress
// value and the bar's total (54 plus a step per thousand queued units).
std::string save_stage_label(const save_stage_recordst &progress);
int32_t save_progress_value(const save_stage_recordst &progress);
int32_t save_progress_total(const save_stage_recordst &progress);

// The crash phase text of a stage ("Crash while saving (allocating space)");
// empty for stages 0 and 51, and the first of the five phases of stage 38.
const char *save_stage_crash_phase(int32_t stage);
