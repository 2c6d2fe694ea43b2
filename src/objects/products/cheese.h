#pragma once
// Cheese making: milk and the like turned into the cheese its material names,
// inputs of one cheese pooled and packed in cheeses of at most five.

struct buildingst;
struct jobst;

// The job's usable inputs (a container's through its contents) are used up;
// an input whose material names no cheese stays as it is.
void complete_make_cheese(jobst &job, buildingst *building);
