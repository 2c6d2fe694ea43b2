#pragma once
// Sort marks and labelled sort headers of list columns, drawn straight into
// the grid from the sort art of the settings object (the four marks for
// ascending or descending, active or not, and the header bar), or as text.

#include <cstdint>
#include <string>

// A four-column mark at (column, row).
void draw_sort_mark(int32_t column, int32_t row, bool active, bool descending);
// The mark, then the label on a header bar that ends at right_column.
void draw_sort_header(int32_t column, int32_t row, int32_t right_column, bool active, bool descending,
                      const std::string &label);
