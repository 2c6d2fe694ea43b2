/*
 * Runs a save as a sequence of numbered stages, one call at a time, so that a screen can draw
 * progress in between. run_save_stage reads the stage from the record, names it for crash reports,
 * does its work and moves the record on; the label and progress functions read the same record.
 * Early stages prepare folders and the world, one opens the file and writes its header, the
 * following ones append sections, and the last closes it. The caller must pass the same stream and
 * record throughout. Failures leave as exceptions, and closing the stream is then up to the
 * caller.
 */
#include "persist/save/save_stage.h"

#include <iterator>
#include <stdexcept>

#include "core/compressed_file.h"
#include "core/crash_context.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/version.h"
#include "persist/records/stale_incidents.h"
#include "persist/save/save_sections.h"
#include "persist/save_headers.h"
#include "world/world.h"

namespace {

// A row's place in the table is its stage number minus 5, so rows cannot be moved without changing
// which stage they describe.
struct save_stage_textst {
    const char *crash_phase;
    const char *label;
};

// Stages 5 to 50, in file order.
constexpr save_stage_textst SECTION_TEXTS[] = {
    {"Crash while saving (setting up the save game)", "Opening file..."},
    {"Crash while saving random objects", "Characterizing raw data..."},
    {"Crash while saving (allocating space)", "Allocating space..."},
    {"Crash while saving items", "Saving items..."},
    {"Crash while saving units", "Saving units..."},
    {"Crash while saving jobs", "Saving jobs..."},
    {"Crash while saving schedules", "Saving schedules..."},
    {"Crash while saving projectiles", "Saving projectiles..."},
    {"Crash while saving buildings", "Saving buildings..."},
    {"Crash while saving machines", "Saving machines..."},
    {"Crash while saving flow guides", "Saving flow guides..."},
    {"Crash while saving effects", "Saving effects..."},
    {"Crash while saving entities", "Saving entities..."},
    {"Crash while saving local animal populations", "Saving local animal populations..."},
    {"Crash while saving events", "Saving events..."},
    {"Crash while saving mandates", "Saving mandates..."},
    {"Crash while saving work quotas", "Saving work quotas..."},
    {"Crash while saving plot events", "Saving world events..."},
    {"Crash while saving coins", "Saving coin information..."},
    {"Crash while saving squads", "Saving squads..."},
    {"Crash while saving formations", "Saving formations..."},
    {"Crash while saving activities", "Saving activities..."},
    {"Crash while saving interaction instances", "Saving interactions..."},
    {"Crash while saving written content", "Saving written content..."},
    {"Crash while saving identities", "Saving identities..."},
    {"Crash while saving incidents", "Saving incidents..."},
    {"Crash while saving crimes", "Saving crimes..."},
    {"Crash while saving vehicles", "Saving vehicles..."},
    {"Crash while saving armies", "Saving armies..."},
    {"Crash while saving army controllers", "Saving army controllers..."},
    {"Crash while saving army tracking info", "Saving tracking information..."},
    {"Crash while saving cultural identities", "Saving cultural identities..."},
    {"Crash while saving agreements", "Saving agreement..."},
    {"Crash while saving poetic forms", "Saving art forms..."},
    {"Crash while saving occupations", "Saving occupations..."},
    {"Crash while saving belief systems", "Saving belief systems..."},
    {"Crash while saving image sets", "Saving image sets..."},
    {"Crash while saving divination sets", "Saving divination sets..."},
    {"Crash while saving announcements", "Saving announcements..."},
    {"Crash while saving plot info", "Saving keepstead information..."},
    {"Crash while saving world", "Saving world information..."},
    {"Crash while saving artifacts", "Saving artifacts..."},
    {"Crash while saving nemeses", "Saving active historical figures..."},
    {"Crash while saving adventure", "Saving adventure data..."},
    {"Crash while saving general variables", "Saving general information..."},
    {"Crash while saving (closing files)", "Closing file..."},
};
// Stages 5 to 50 need 46 rows. This catches a missing or extra row but not two rows swapped.
static_assert(std::size(SECTION_TEXTS) == SAVE_STAGE_CLOSE_FILE - SAVE_STAGE_OPEN_FILE + 1);

// The art form stage records a phase before each of its five lists.
constexpr int32_t SAVE_STAGE_ART_FORMS = 38;
// The order here is the order of the five lists in the file. write_save_section picks the list by
// this text, so each must equal a phase in its own table.
constexpr const char *ART_FORM_PHASES[] = {
    "Crash while saving poetic forms", "Crash while saving musical forms", "Crash while saving dance forms",
    "Crash while saving scales", "Crash while saving rhythms",
};

void set_crash_phase(const char *phase) { set_version_crash_header(phase); }

// A stream that refused a write has cut the file short: the save fails
// rather than going on to copy a damaged file over the player's save.
void check_stream(const compressed_filest &file)
{
    if (file.failed())
        throw std::runtime_error(file.error_text().empty() ? "the save file could not be written"
                                                           : file.error_text());
}

// The file begins with the version, then the compression flag, then the header, so a reader learns
// the first two before it meets the header.
void open_save_file(compressed_filest &file, const std::string &save_path, const std::string &folder_name,
                    const std::string &first_text, const std::string &second_text, int32_t kind)
{
    save_game_headerst header;
    header.fill(folder_name, first_text, second_text, kind);

    file.use_save_buffers();
    // The caller may use one stream for many saves, as the in-game menu does; an error left from
    // an earlier one must not fail this one in check_stream.
    file.clear_error();
    const relative_pathst relative(save_path);
    // The same relative path leads to the install folder in portable mode and to the preferences
    // folder otherwise.
    const std::filesystem::path full =
        portable_mode() ? path_in_install_folder(relative) : path_in_pref_folder(relative);
    if (!file.open(full.string(), false))
        throw std::runtime_error("could not open " + full.string() + " for writing");
    file.compressed = init.media_flags.is_set(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    file.write_file_int32(version);
    file.write_file_int32(file.compressed ? 1 : 0);
    if (!header.write_file(file)) check_stream(file);
}

} // namespace

// Both parts go back together, because the progress functions count the units in the offload
// record as well as the stage.
void save_stage_recordst::reset()
{
    stage = 0;
    offload.clear();
}

const char *save_stage_crash_phase(int32_t stage)
{
    switch (stage) {
    case 1:
        return "Crash while saving (creating directories)";
    case 2:
        return "Crash while saving (cleaning stale incidents/rumors)";
    case 3:
        return "Crash while saving (offloading units)";
    case 4:
        return "Crash while saving (offloading art)";
    default:
        // Stage 8 takes row 3, the items. Stage 0 and numbers outside the table give an empty
        // text, not null.
        if (stage >= SAVE_STAGE_OPEN_FILE && stage <= SAVE_STAGE_CLOSE_FILE)
            return SECTION_TEXTS[stage - SAVE_STAGE_OPEN_FILE].crash_phase;
        return "";
    }
}

// The stage number moves on at the very end, so a stage that throws leaves the record pointing at
// itself. Sections after stage 5 write to the stream that stage 5 opened, so a save has to start
// from a reset record.
void run_save_stage(compressed_filest &file, const std::string &save_path, save_stage_recordst &progress,
                    const std::string &folder_name, const std::string &first_text, const std::string &second_text,
                    int32_t kind)
{
    const int32_t stage = progress.stage;
    // A finished record makes the call do nothing, so calling once too often is harmless to the
    // record.
    if (stage < 0 || stage >= SAVE_STAGE_DONE) return;
    // Stage 0 has no phase to name, and the art form stage names one per list further down.
    if (stage != 0 && stage != SAVE_STAGE_ART_FORMS) set_crash_phase(save_stage_crash_phase(stage));

    switch (stage) {
    case 0:
        break;
    case 1:
        create_folder(relative_pathst("save/current"));
        break;
    case 2:
        clean_stale_incidents_and_rumors();
        break;
    case SAVE_STAGE_OFFLOAD_UNITS:
        offload_next_unit(world, progress.offload);
        // Returning here skips the step to the next stage, so units are offloaded over many calls
        // until the position reaches the end of the list. A position of -1 turns into the largest
        // size_t and therefore ends the stage as well.
        if (size_t(progress.offload.position) < progress.offload.units.size()) return;
        break;
    case 4:
        // Art image chunks stay in memory until their chunk files are written
        // by the art image store: freeing them here would lose the images.
        break;
    case SAVE_STAGE_OPEN_FILE:
        open_save_file(file, save_path, folder_name, first_text, second_text, kind);
        check_stream(file);
        break;
    case SAVE_STAGE_ART_FORMS:
        // All five lists are written within one call, with the phase set before each so that a
        // crash report tells which list was being written.
        for (const char *phase : ART_FORM_PHASES) {
            set_crash_phase(phase);
            write_save_section(stage, file, phase);
        }
        check_stream(file);
        break;
    case SAVE_STAGE_CLOSE_FILE:
        if (!file.is_open()) throw std::runtime_error("the save file was not open when it was to be closed");
        // The result matters because buffered data may reach the disk only on closing; a failure
        // here must stop the caller from copying the file.
        if (!file.close()) throw std::runtime_error(file.error_text().empty() ? "the save file could not be closed"
                                                                              : file.error_text());
        break;
    default:
        // Null is passed because the phase selects a list in the art form stage alone, which has
        // its own case above.
        write_save_section(stage, file, nullptr);
        check_stream(file);
        break;
    }
    progress.stage = stage + 1;
}

// The record holds the stage about to run, so a label drawn between two calls announces the coming
// work, not the work just done.
std::string save_stage_label(const save_stage_recordst &progress)
{
    const int32_t stage = progress.stage;
    switch (stage) {
    case 0:
        return "Initializing...";
    case 1:
        return "Checking directory structure...";
    case 2:
        return "Preliminary cleaning...";
    case SAVE_STAGE_OFFLOAD_UNITS: {
        std::string text = "Offloading units... ";
        // With position 40 of 2500 the label ends in 40/2500; at -1 the count is left out.
        if (progress.offload.position != -1)
            text += std::to_string(progress.offload.position) + "/" + std::to_string(progress.offload.units.size());
        return text;
    }
    case 4:
        return "Offloading art...";
    case SAVE_STAGE_DONE:
        return "Finishing...";
    default:
        if (stage >= SAVE_STAGE_OPEN_FILE && stage <= SAVE_STAGE_CLOSE_FILE)
            return SECTION_TEXTS[stage - SAVE_STAGE_OPEN_FILE].label;
        return "";
    }
}

// Every full thousand of units counts as one extra step. With 2500 units, position 1500 in stage 3
// gives 3 + 1 = 4, and stage 8 gives 8 + 2 = 10. The whole share stays added after offloading, so
// the bar does not fall back when stage 4 begins.
int32_t save_progress_value(const save_stage_recordst &progress)
{
    const int32_t units = int32_t(progress.offload.units.size());
    int32_t value = progress.stage;
    if (progress.stage == SAVE_STAGE_OFFLOAD_UNITS) {
        if (progress.offload.position != -1) value += progress.offload.position / 1000;
    } else if (progress.stage > SAVE_STAGE_OFFLOAD_UNITS) {
        value += units / 1000;
    }
    return value;
}

int32_t save_progress_total(const save_stage_recordst &progress)
{
    // Rounds the units down in the same way as save_progress_value, so both sides grow by the same
    // steps: 2500 units give 56, and fewer than 1000 give 54.
    return 54 + int32_t(progress.offload.units.size()) / 1000;
}
