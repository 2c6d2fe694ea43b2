// A figure's plot information: the least the callers need, the record made
// on demand in the relationship profile and plots added by type.
#include "history/figure_plots.h"

#include <memory>

#include "history/figure_profiles.h"
#include "history/figure_reputation.h"
#include "history/histfig.h"
#include "history/intrigue_plot.h"

intrigue_recordst &update_figure_plots(history_figurest &figure, int32_t /*reason*/, bool /*history_simulation*/)
{
    history_figure_relationship_profilest &profile = ensure_relationship_profile(figure);
    if (!profile.intrigue) profile.intrigue = std::make_unique<intrigue_recordst>();
    return *profile.intrigue;
}

intrigue_plotst *find_figure_plot(intrigue_recordst &record, int32_t type)
{
    for (const std::unique_ptr<intrigue_plotst> &plot : record.plots)
        if (plot && plot->type == type) return plot.get();
    return nullptr;
}

intrigue_plotst &add_figure_plot(intrigue_recordst &record, int32_t type)
{
    auto plot = std::make_unique<intrigue_plotst>();
    plot->local_id = record.next_plot_id++;
    plot->set_type(type);
    record.plots.push_back(std::move(plot));
    return *record.plots.back();
}
