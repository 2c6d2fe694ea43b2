#pragma once
// The two-way table between announcement type ids (0 to 355) and the tokens
// that the announcement settings files and the sound definitions use.

#include <cstdint>
#include <string>

inline constexpr int32_t ANNOUNCEMENT_TYPE_COUNT = 356;

// The type id whose token equals the text exactly, or -1; an unknown token
// writes "Unrecognized Announcement Token: " and the token to the error log.
int16_t announcement_type_from_token(const std::string &token);
// Replaces `out` with the id's token, "NONE" for an id without one; returns it.
std::string &get_announcement_type_token(int32_t id, std::string &out);
