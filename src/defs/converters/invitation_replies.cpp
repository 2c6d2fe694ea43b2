/*
 * Sorts reply codes by a fixed list, so a code not listed counts as a refusal.
 */
#include "defs/converters/invitation_replies.h"

bool invitation_reply_accepts(uint32_t reply)
{
  return reply <= 4 || reply == 9 || reply == 10 || reply == 13 || reply == 14 || (reply >= 18 && reply <= 25);
}
