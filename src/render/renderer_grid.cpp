// Grid storage of the renderer: allocation and re-layout of both character
// grids, and the buffer swap that hands a finished frame to the main thread.
#include "render/renderer.h"

#include "core/enabler.h"
#include "core/init.h"
#include "render/layer_buffers.h"
#include "render/screen.h"

// Keeps a front and a back set of per-cell arrays for both the main and the top grid, and lends
// their pointers to the screen object. relayout_grids frees the sets, allocates zeroed ones for
// the new cell count and points the screen at the front sets. swap_buffers then exchanges pointers
// without copying cells. Allocation frees nothing, so a set must be released before it is
// allocated again. Nothing here takes a lock, so callers must keep other users of the arrays out
// during a layout or swap.
void grid_arrayst::allocate(size_t cell_count)
{
    cells = new screen_cellst[cell_count]();
    texture = new int32_t[cell_count]();
    lower_texture = new int32_t[cell_count]();
    layered_texture = new int32_t[cell_count]();
    layered_x_offset = new int32_t[cell_count]();
    layered_y_offset = new int32_t[cell_count]();
    flags = new int32_t[cell_count]();
}

// Works on an empty set too, since delete[] ignores null; the reset at the end makes a second call
// harmless.
void grid_arrayst::release()
{
    delete[] cells;
    delete[] texture;
    delete[] lower_texture;
    delete[] layered_texture;
    delete[] layered_x_offset;
    delete[] layered_y_offset;
    delete[] flags;
    *this = grid_arrayst{};
}

namespace {

void point_screen_at(screen_gridst &grid, const grid_arrayst &set, size_t cell_count)
{
    grid.cells = set.cells;
    // Points one past the last cell, or is null for an empty set.
    grid.cells_end = set.cells ? set.cells + cell_count : nullptr;
    grid.texture = set.texture;
    grid.lower_texture = set.lower_texture;
    grid.layered_texture = set.layered_texture;
    grid.layered_x_offset = set.layered_x_offset;
    grid.layered_y_offset = set.layered_y_offset;
    grid.flags = set.flags;
}

// The screen object must never keep pointers into arrays that are about to be freed.
void forget_if_shared(screen_gridst &grid, const grid_arrayst &a, const grid_arrayst &b)
{
    // Grids that match neither set stay as they are. That covers the offscreen renderer, which
    // borrows the screen's arrays and empties its own sets before this runs.
    if (grid.cells && (grid.cells == a.cells || grid.cells == b.cells))
        grid = screen_gridst{};
}

// Expects screen to equal front on entry, because the old front pointer survives only through
// screen. With front and screen at A and back at B, the result is front and screen at B and back
// at A: the drawn frame moves to the back.
template <typename T> void rotate_three(T *&front, T *&back, T *&screen)
{
    front = back;
    back = screen;
    screen = front;
}

// The arrays of a set must rotate together, or cells and textures of different frames would mix.
// An array added to the set needs a line here as well as in allocate, release and point_screen_at.
void swap_set(grid_arrayst &front, grid_arrayst &back, screen_gridst &screen)
{
    rotate_three(front.cells, back.cells, screen.cells);
    rotate_three(front.texture, back.texture, screen.texture);
    rotate_three(front.lower_texture, back.lower_texture, screen.lower_texture);
    rotate_three(front.layered_texture, back.layered_texture, screen.layered_texture);
    rotate_three(front.layered_x_offset, back.layered_x_offset, screen.layered_x_offset);
    rotate_three(front.layered_y_offset, back.layered_y_offset, screen.layered_y_offset);
    rotate_three(front.flags, back.flags, screen.flags);
}

} // namespace

renderer::~renderer()
{
    release_grids();
}

void renderer::release_grids()
{
    // Must come before the releases, which null the pointers that this comparison needs.
    forget_if_shared(gps.main_grid, main_front, main_back);
    forget_if_shared(gps.top_grid, top_front, top_back);
    main_front.release();
    main_back.release();
    top_front.release();
    top_back.release();
}

void renderer::relayout_grids(int32_t cols, int32_t rows, int32_t window_w, int32_t window_h,
                              int32_t tile_w, int32_t tile_h)
{
    release_grids();
    // Widened before multiplying, so the product is not computed in 32 bits.
    size_t count = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    main_front.allocate(count);
    main_back.allocate(count);
    top_front.allocate(count);
    top_back.allocate(count);
    point_screen_at(gps.main_grid, main_front, count);
    point_screen_at(gps.top_grid, top_front, count);

    gps.window_width = window_w;
    gps.window_height = window_h;
    gps.tile_width = tile_w;
    gps.tile_height = tile_h;
    gps.clip_left = 0;
    // The clip bounds are inclusive, hence the last column and row rather than the counts.
    gps.clip_right = cols - 1;
    gps.clip_top = 0;
    gps.clip_bottom = rows - 1;
    gps.columns = cols;
    gps.rows = rows;
    init.grid_columns = cols;
    init.grid_rows = rows;
    gps.redraw_level = static_cast<int16_t>(gps.redraw_level + 1);

    // The zoom factor is unchanged, but it is applied again once the new grid and tile sizes are
    // in place.
    set_map_zoom(gps.map_zoom);
    gps.apply_map_zoom(gps.map_zoom);
}

void renderer::swap_buffers()
{
    swap_set(main_front, main_back, gps.main_grid);
    swap_set(top_front, top_back, gps.top_grid);
    gps.overlay_marks.clear();
    size_t count = static_cast<size_t>(gps.columns) * static_cast<size_t>(gps.rows);
    // The end pointers are not part of the rotation, so they are rebuilt from the new cell
    // pointers.
    gps.main_grid.cells_end = gps.main_grid.cells ? gps.main_grid.cells + count : nullptr;
    gps.top_grid.cells_end = gps.top_grid.cells ? gps.top_grid.cells + count : nullptr;
    for (map_layer_bufferst *b : gps.map_layer_buffers)
        if (b)
            b->swap_frames();
    for (world_layer_bufferst *b : gps.world_layer_buffers)
        if (b)
            b->swap_frames();
}
