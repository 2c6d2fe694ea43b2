#pragma once
// Item types read from and written to definitions, embark profiles and
// scripts by token.

#include <cstdint>
#include <string>
#include <string_view>

// The item type of a token (STONE is read as BOULDER), or -1. NONE gives -1
// silently; any other token writes `context` + ':' (when not empty) +
// "Unrecognized Item Token: " + token.
int32_t item_type_from_token(std::string_view token, std::string_view context);

// Replaces `out` with the item type's token, "NONE" outside 0 to 92.
std::string &get_item_type_token(int16_t item_type, std::string &out);
