#pragma once
// The keepstead's loose work settings: the job value table and who set each
// entry, the lists of items made to order, the switches that assign jobs to
// designations and buildings, the building-job options and the exceptions
// of the options screen. Saved with the general variables.

#include <cstdint>
#include <vector>

struct unitst;

inline constexpr int32_t JOBVALUE_COUNT = 258;
extern int32_t jobvalue[JOBVALUE_COUNT];
// The unit that set each job value; null for none. Not owned.
extern unitst *jobvalue_setter[JOBVALUE_COUNT];

// Five parallel lists of the items made to order.
extern std::vector<int16_t> itemmade;
extern std::vector<int16_t> itemmade_subtype;
extern std::vector<int16_t> itemmade_subcat1;
extern std::vector<int32_t> itemmade_subcat2;  // material index, kept whole
extern std::vector<int32_t> itemmade_number;

extern uint8_t assigndesjobs;
extern uint8_t assignbuildingjobs;
extern int16_t buildjob_sizerad;
extern uint8_t buildjob_sizeroom;
extern uint8_t buildjob_assignroom;
extern uint8_t buildjob_mastering;
extern uint8_t buildjob_give_to;
extern uint8_t option_exceptions;
