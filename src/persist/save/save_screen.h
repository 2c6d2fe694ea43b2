#pragma once
// `viewscreen_savegamest`: the "Saving game" screen of save and return to
// title. One save stage per logic call with its label and bar drawn between;
// after the last stage it copies save/current into the save folder, empties
// save/current and hands over to a new title screen that clears the world.
// A failed stage ends the same way but without copying, with the reason in
// the error log and in a warning on the title screen.

#include <cstdint>
#include <string>

#include "core/compressed_file.h"
#include "persist/save/save_stage.h"
#include "ui/viewscreen.h"

class viewscreen_savegamest : public viewscreenst {
public:
    viewscreen_savegamest(const std::string &folder, const std::string &first_text, const std::string &second_text);
    ~viewscreen_savegamest() override;

    void logic() override;
    void render(uint32_t tick) override;

    std::string save_path = "save/current/world.sav";
    save_stage_recordst progress;
    compressed_filest stream;
    std::string folder_name;
    std::string first_identity_text;
    std::string second_identity_text;
    int32_t kind = 0;
};

// The message of a failed save: "Save failed. The save file may be
// corrupted. Exception message: " and the reason ("Unknown exception" when
// there is none).
std::string failed_save_message(const char *reason);

// Ends a game after a failed save: the message goes to the error log, a title
// screen that clears the world goes to the bottom of the stack showing it,
// and the game mode and type become none. The caller removes its screens.
void end_game_after_failed_save(const std::string &message);
