#pragma once
// The small map of units in keepstead mode with every announcement shown and
// an empty list of figures, for the ghost and death tests; the mode, the
// announcement settings, the reports and the figures are put back afterwards.

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "units/actions/action_fixture.h"
#include "world/world.h"

class figures_on_map : public unit_action_map {
protected:
    figures_on_map()
    {
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        std::memcpy(saved_flags_, d_init.announcement_flags, sizeof saved_flags_);
        for (uint32_t &f : d_init.announcement_flags) f = ANNOUNCEMENT_FLAG_D_DISPLAY | ANNOUNCEMENT_FLAG_A_DISPLAY;
        world.reports.reports.clear();
        saved_figures_ = world.history.figures;
        world.history.figures.clear();
    }
    ~figures_on_map() override
    {
        gamemode = saved_mode_;
        std::memcpy(d_init.announcement_flags, saved_flags_, sizeof saved_flags_);
        world.reports.reports.clear();
        for (history_figurest *f : world.history.figures) delete f;
        world.history.figures = saved_figures_;
    }
    // A figure of the id standing for the unit.
    history_figurest &figure_of(unitst &u, int32_t id)
    {
        auto *f = new history_figurest();
        f->global_id = id;
        f->unit_id = u.id;
        auto at = std::lower_bound(world.history.figures.begin(), world.history.figures.end(), id,
                                   [](const history_figurest *h, int32_t v) { return h->global_id < v; });
        world.history.figures.insert(at, f);
        u.hist_figure_id = id;
        return *f;
    }
    bool announced(const std::string &text) const
    {
        for (const reportst *r : world.reports.reports)
            if (r->text == text) return true;
        return false;
    }

private:
    int32_t saved_mode_ = 0;
    uint32_t saved_flags_[D_INIT_ANNOUNCEMENT_TYPES] = {};
    std::vector<history_figurest *> saved_figures_;
};
