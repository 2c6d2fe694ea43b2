#pragma once
// Drawing the work-order task chooser over the keepstead main screen: the
// window with its two halves, the categories with their workshop icons, the
// search box and the chosen category's tasks, each list with its scroll bar
// when it does not fit. The input (keepstead/task_chooser.h) reads the same
// places.

#include <cstdint>

struct task_chooser_panelst;

// left and right are the interface area's columns; now is the millisecond
// tick, for the search box's cursor.
void render_task_chooser(const task_chooser_panelst &chooser, int32_t left, int32_t right, uint32_t now);
