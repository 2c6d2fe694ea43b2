#pragma once
// Layering check fixture: a screen, which definitions may not include.
#include "keepstead/plotinfo.h"
