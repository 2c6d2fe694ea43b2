#pragma once
// The plot information of a scheming figure: made when the figure first
// needs it and kept in its relationship profile, with the plots it pursues.

#include <cstdint>

struct history_figurest;
struct intrigue_recordst;
struct intrigue_plotst;

// Makes sure the figure's plot information exists and brings it up to date;
// `history_simulation` is set when the world's own plot steps call it.
intrigue_recordst &update_figure_plots(history_figurest &figure, int32_t reason, bool history_simulation);
// The figure's first plot of the type, or null.
intrigue_plotst *find_figure_plot(intrigue_recordst &record, int32_t type);
// A new plot of the type with the record's next plot id.
intrigue_plotst &add_figure_plot(intrigue_recordst &record, int32_t type);
