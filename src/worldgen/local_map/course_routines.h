#pragma once
// The course and arc routines of the map builders: river channels, layer
// walls, coasts and site outlines are traced with them. Cells go to two
// parallel int16 vectors (x and y); random choices come from the current
// generator, so a course is the same under the same pushed seed. The world
// data argument is unused; callers pass theirs.

#include <cstdint>
#include <vector>

struct world_datast;

// A 4-connected course along the straight line from (x0, y0) to (x1, y1):
// at every diagonal step of the line one of the two corner cells is added by
// a coin. The vectors are emptied first; the end cell comes twice at the end.
void trace_straight_course(const world_datast *data, std::vector<int16_t> &xs, std::vector<int16_t> &ys, int16_t x0,
                           int16_t y0, int16_t x1, int16_t y1);
// A path that never moves away from the end cell, each step along x or y by
// chance weighted by the distance left; appended to the vectors (nothing is
// cleared), |dx| + |dy| + 1 cells.
void random_monotone_path(const world_datast *data, std::vector<int16_t> &xs, std::vector<int16_t> &ys, int16_t x0,
                          int16_t y0, int16_t x1, int16_t y1);
// The line's points from (x0, y0) to (x1, y1); the vectors are emptied first.
void straight_line_points(const world_datast *data, std::vector<int16_t> &xs, std::vector<int16_t> &ys, int16_t x0,
                          int16_t y0, int16_t x1, int16_t y1);
// A quarter-ellipse arc from (x0, y0) to (x1, y1) centred on the corner of
// their box that is neither point: the southern one with southern set, else
// the northern one. Consecutive points differ; a straight line when the two
// share a row or column. The vectors are emptied first.
void quarter_ellipse_points(const world_datast *data, std::vector<int16_t> &xs, std::vector<int16_t> &ys, int16_t x0,
                            int16_t y0, int16_t x1, int16_t y1, bool southern);
