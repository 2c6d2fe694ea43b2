#pragma once
// The screens of loading a save, adopting an exported world for a new game and
// clearing a finished game. They stand in for the real ones: the load and
// adopt screens keep the save they were handed (the world's current-save
// fields) and go back when the player leaves; the game cleaner has nothing to
// clear yet and removes itself at its first logic step.

#include <cstdint>

#include "ui/stand_in_screen.h"

class viewscreen_loadgamest : public stand_in_screenst {
public:
    viewscreen_loadgamest();
    void logic() override;

    int32_t stage = 0;
};

class viewscreen_adopt_regionst : public stand_in_screenst {
public:
    viewscreen_adopt_regionst();
    void logic() override;

    // Makes the screen and adds it at the bottom of the stack.
    static viewscreen_adopt_regionst *create();
};

// Modes of the game cleaner.
enum : int32_t {
    GAME_CLEANER_WHOLE_GAME = 0,
};

class viewscreen_game_cleanerst : public viewscreenst {
public:
    explicit viewscreen_game_cleanerst(int32_t clean_mode) : mode(clean_mode) {}
    void logic() override;

    // Makes the screen and adds it on top of the stack.
    static viewscreen_game_cleanerst *create(int32_t clean_mode);

    int32_t mode;
};
