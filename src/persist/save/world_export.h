#pragma once
// Exporting the running world as save/<folder>/world.dat: the file is written
// into the working folder save/current and only a whole file is synchronised
// into the world's folder, so a failed export leaves an existing world
// folder as it was.
//
// The export runs in 39 stages so that a screen can show its progress one
// stage per frame: 0 nothing, 1 the cleaning (activities end and go, the
// sites' structures fold their old dated records), 2 the units off the map
// into their chunk files (repeated, one unit per call, until the queue is
// done), 3 the art image chunks into their files, 4 the file opened with its
// header, 5 and 7 to 36 one section each, 6 the sites' held items dropped,
// 37 the time of year and the close, 38 the synchronisation into
// save/<folder> and the emptying of the working folder.

#include <cstdint>
#include <string>

#include "core/compressed_file.h"
#include "units/unit_offload.h"

// The message that begins every export failure's report.
inline constexpr const char *REGION_EXPORT_ERROR = "Error during region export: ";

inline constexpr int32_t EXPORT_STAGE_OFFLOAD_UNITS = 2;
inline constexpr int32_t EXPORT_STAGE_SYNC = 38;
inline constexpr int32_t EXPORT_STAGE_DONE = 39;

struct world_export_stagest {
    int32_t stage = 0;  // the next stage to perform; EXPORT_STAGE_DONE after the last
    unit_offload_queuest offload;
    compressed_filest file;
    std::string folder;  // under save/
    std::string title;   // the identity's title; empty from world creation
};

// Performs the recorded stage and advances it (stage 2 advances only once
// the offload queue is done); at EXPORT_STAGE_DONE it does nothing. False,
// with REGION_EXPORT_ERROR and the reason in the error log and in `error`,
// when the stage failed: the file is closed, nothing is synchronised and the
// stage stays where it failed.
bool run_world_export_stage(world_export_stagest &progress, std::string &error);

// The progress display's label of the pending stage ("Saving items...";
// "Offloading units... " with position/count once the offload has started).
std::string world_export_stage_label(const world_export_stagest &progress);

// Every stage in one call. False as run_world_export_stage says.
bool export_world(const std::string &folder, const std::string &title, std::string &error);
