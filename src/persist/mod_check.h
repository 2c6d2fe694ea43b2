#pragma once
// The check of a save's content sets against the installed ones, one entry
// per logic call, before the definitions load: the remembered version is kept
// when it is the newest compatible one, a base content set silently follows
// its newer compatible version, a mod with a newer compatible version asks the
// player (the prompt drawn over the load display), a version found only in
// the mods folder is installed, and when nothing compatible exists the failure
// box leads back to the title.

#include <cstdint>
#include <vector>

struct mod_headerst;
struct object_loadst;

// Bits of mod_check_statest::choices.
enum : uint32_t {
    MOD_CHECK_UPDATE_ALL = 1,
    MOD_CHECK_KEEP_ALL = 2,
};

// Kinds of mod_check_statest::failure_kind.
enum : int32_t {
    MOD_CHECK_INSTALL_FAILED = 0,
    MOD_CHECK_NO_COMPATIBLE = 1,
};

struct mod_check_statest {
    int32_t stage = 0;  // the load screen's own; the check does not read it
    int32_t index = 0;  // the next entry of the loader's content sets
    bool waiting = false;
    bool failed = false;
    int32_t failure_kind = MOD_CHECK_INSTALL_FAILED;
    // Into the mod manager's list, valid until its next scan.
    mod_headerst *best = nullptr;
    mod_headerst *exact = nullptr;
    // Holds for the rest of the run, across loads.
    uint32_t choices = 0;

    // A new list: stage, index and both flags back to 0; the rest stays.
    void start();
    bool blocked() const { return waiting || failed; }
};

extern mod_check_statest mod_check;

// One step for the entry at mod_check.index of the loader's content sets,
// matched against the mod manager's headers.
void check_next_save_mod(object_loadst &active, std::vector<mod_headerst> &headers);
// The prompt or failure box over the columns left to right (centred between
// them), placed from the row of the progress bar; nothing when neither shows.
void draw_mod_prompt(const object_loadst &active, int32_t left, int32_t right, int32_t row);
// A pending left click on one of the shown buttons; true when the player
// chose "Back to title". Keys do nothing here.
bool mod_prompt_click(object_loadst &active, int32_t left, int32_t right, int32_t row);
