#pragma once
// The announcements section of world.sav: the report bodies, the popup boxes
// waiting, the front popup's laid-out text and figure, the next report id and
// the new-report flag word, the lists of alerts, panel ids, missions and
// world-screen reports that follow them, and last the keepstead's
// interrogation reports. This program keeps the alerts, panel ids and
// world-screen reports only as empty lists: a file that holds some has them
// read past with one errorlog line each.

#include <cstdint>

class compressed_filest;

void write_announcements_section(compressed_filest &file);
bool read_announcements_section(compressed_filest &file, int32_t version);
