#include "world/calendar.h"

int32_t year = 0;
int32_t season_count = 0;
int8_t season = 0;
int32_t season_timer = 0;
int32_t adventure_sub_tick = 0;
int32_t precise_phase = 0;
uint8_t updatelightstate = 0;
