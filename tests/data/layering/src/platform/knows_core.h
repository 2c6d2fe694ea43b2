#pragma once
// Layering check fixture: the platform layer may not use core either.
#include "core/init.h"
