#pragma once
// The end of a diplomat's visit (diplomat_meetingst::conclude and
// void_agreements, declared with the meeting in keepstead/visit_records.h):
// the land titles it can grant, and the music the grant asks for.

// The titles of a land made official and of one elevated further, unless
// the granted office names its land itself.
inline constexpr const char *LAND_GRANT_TITLE = "an official land of the realm";
inline constexpr const char *LAND_ELEVATION_TITLE = "an even more official land of the realm";

// Asks the music player for its land music; the sound side registers it at
// start-up, nothing happens until then.
using land_status_music_service = void (*)();
void set_land_status_music_service(land_status_music_service service);
