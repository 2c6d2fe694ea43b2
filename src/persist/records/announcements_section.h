#pragma once
// The announcements section of world.sav: the report bodies, the popup boxes
// waiting, the front popup's laid-out text and figure, the next report id, and
// the lists of alerts, panel ids, missions, world-screen and interrogation
// reports that follow them. This program keeps none of those last lists yet:
// it writes them empty, and a file that holds some has them read past with
// one errorlog line each.

#include <cstdint>

class compressed_filest;

void write_announcements_section(compressed_filest &file);
bool read_announcements_section(compressed_filest &file, int32_t version);
