// The test programs of the areas that play the game start every test as a
// game in play would run: with the world's announcement switch on, as the
// keepstead and adventure screens and a finished load set it. A test of the
// screens that turn it off sets what it needs itself; one that leaves it off
// cannot silence the announcements of the tests after it.
#include <gtest/gtest.h>

#include "world/world.h"

namespace {

class announcements_in_play : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override { world.announcements_allowed = 1; }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new announcements_in_play);
    return true;
}();

} // namespace
