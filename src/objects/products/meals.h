#pragma once
// Cooked meals: a job's ingredients become one prepared meal of the level the
// job asks for, recording each ingredient with its own cooking quality; the
// meal is made of the ingredient that stands the most heat.

#include <cstdint>

struct buildingst;
struct itemdefst;
struct jobst;
struct unitst;

// The prepared-food definition whose level lies nearest `level`, a random one
// among equally near ones; null when there is none.
itemdefst *pick_meal_definition(int32_t level);
// Cooks the job's ingredients (the meal level in the job's material type)
// into one meal in the kitchen; nothing is made or used without an
// ingredient or a definition.
void complete_prepare_meal(jobst &job, buildingst *kitchen, unitst &cook);
