#pragma once
// Exporting the running world as save/<folder>/world.dat: the file is written
// into the working folder save/current and only a whole file is synchronised
// into the world's folder, so a failed export leaves an existing world
// folder as it was.

#include <string>

// The message that begins every export failure's report.
inline constexpr const char *REGION_EXPORT_ERROR = "Error during region export: ";

// Cleans the world first (activities end and go, the sites' structures fold
// their old dated records) and moves figures' units off the map into their
// chunk files; then writes and synchronises, and the working folder is
// emptied afterwards. False,
// with REGION_EXPORT_ERROR and the reason in the error log and in `error`,
// when the file could not be written; nothing is then synchronised.
bool export_world(const std::string &folder, const std::string &title, std::string &error);
