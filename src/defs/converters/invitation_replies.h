#pragma once
// Whether an invitation reply of a conversation (to travel along or to join a
// performance troupe) is a yes.

#include <cstdint>

// True for the replies 0 to 4, 9, 10, 13, 14 and 18 to 25.
bool invitation_reply_accepts(uint32_t reply);
