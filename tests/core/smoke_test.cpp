/*
 * Passes whenever it runs, so it tests only building and starting.
 */
#include <gtest/gtest.h>

#include "core/engine_main.h"

TEST(EngineMain, Links)
{
    SUCCEED();
}
