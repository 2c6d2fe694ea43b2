/*
 * Defines the two order bytes, both starting as not given.
 */
#include "keepstead/standing_orders.h"

uint8_t standingorder_ignore_warm_stone = 0;
uint8_t standingorder_ignore_damp_stone = 0;
