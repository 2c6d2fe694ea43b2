#pragma once
// Runs an area's start-up registration once, before any test of the program,
// the way the game's start-up would: add one per test program with
// ::testing::AddGlobalTestEnvironment(new registration_environment(fn)).

#include <gtest/gtest.h>

class registration_environment : public ::testing::Environment {
public:
    explicit registration_environment(void (*registration)()) : registration_(registration) {}
    void SetUp() override { registration_(); }

private:
    void (*registration_)();
};
