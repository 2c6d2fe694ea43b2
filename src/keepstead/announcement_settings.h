#pragma once
// Reading the announcement display settings into `d_init`: the default file
// data/init/announcements.txt, then prefs/announcements.txt over it type by
// type. Each recognised [TYPE:FLAG:...] tag replaces that type's flags.

#include <istream>

void read_announcement_settings();
// Applies every tag of one announcements file.
void read_announcement_stream(std::istream &in);
