#include "adventure/adventure_state.h"

adventurest adventure;

int16_t dung_attackmode = 3;
int16_t dung_dodgemode = 0;
int16_t dung_chargedefendmode = 2;
int16_t dung_swimmode = 0;
