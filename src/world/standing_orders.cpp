#include "world/standing_orders.h"

uint8_t standingorder_ignore_warm_stone = 0;
uint8_t standingorder_ignore_damp_stone = 0;
uint8_t standingorder_autoforbid_your_corpse = 0;
uint8_t standingorder_autoforbid_other_corpse = 0;
uint8_t standingorder_autoforbid_your_items = 0;
uint8_t standingorder_autoforbid_other_items = 0;
