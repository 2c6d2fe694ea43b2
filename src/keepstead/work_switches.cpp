/*
 * Gives the work settings their storage and starting values: switches and job values start at 0,
 * setters at null and lists empty, while buildjob_sizerad starts at 3.
 */
#include "keepstead/work_switches.h"

int32_t jobvalue[JOBVALUE_COUNT] = {};
unitst *jobvalue_setter[JOBVALUE_COUNT] = {};
std::vector<int16_t> itemmade;
std::vector<int16_t> itemmade_subtype;
std::vector<int16_t> itemmade_subcat1;
std::vector<int32_t> itemmade_subcat2;
std::vector<int32_t> itemmade_number;
uint8_t assigndesjobs = 0;
uint8_t assignbuildingjobs = 0;
int16_t buildjob_sizerad = 3;
uint8_t buildjob_sizeroom = 0;
uint8_t buildjob_assignroom = 0;
uint8_t buildjob_mastering = 0;
uint8_t buildjob_give_to = 0;
uint8_t option_exceptions = 0;
