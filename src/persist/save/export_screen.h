#pragma once
// `viewscreen_export_regionst`, the "Saving world" screen: it runs the world
// export one stage per frame with its label and bar drawn between, and when
// the world folder is written it hands over to the game type choice (the
// follow-up flag) or to a title screen that clears the world. A failed stage
// is told in a warning and ends the screen without synchronising, so the
// world's folder keeps what it held.

#include <cstdint>
#include <string>

#include "persist/save/world_export.h"
#include "ui/viewscreen.h"

class viewscreen_export_regionst : public viewscreenst {
public:
    void logic() override;
    void render(uint32_t tick) override;

    bool follow_up = false;  // open the game type choice afterwards, else the title
    world_export_stagest progress;
};

// Creates the screen for save/<folder> with the identity's title and places
// it on top of the stack.
viewscreen_export_regionst *create_export_screen(const std::string &folder, const std::string &title, bool follow_up);

// The bar's filled amount and its total: the stage, plus a thousandth of the
// units offloaded so far in the offload stage and of all queued units after
// it, out of 40 plus a thousandth of the queued units.
int32_t export_progress_value(const world_export_stagest &progress);
int32_t export_progress_total(const world_export_stagest &progress);
