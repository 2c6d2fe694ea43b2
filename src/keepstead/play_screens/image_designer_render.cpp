// The image designer's drawing: the window, the description of the image,
// the warnings, and each step's buttons and lists.
#include <algorithm>
#include <string>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_elements.h"
#include "render/print_text_at.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/scrollbar.h"
#include "world/world.h"

namespace {

// The box styles; the graphics definitions give their tiles.
enum box_style : int32_t {
  STYLE_BORDER = TS_HELP_BORDER,
  STYLE_ENTRY = TS_BUTTON_RECTANGLE,
  STYLE_FILTER = TS_BUTTON_RECTANGLE_DARK,
  STYLE_NUMBER = TS_BUTTON_RECTANGLE_LIGHT,
  STYLE_BUTTON = TS_HORIZONTAL_OPTION_INACTIVE,
  STYLE_HIGHLIGHTED = TS_HORIZONTAL_OPTION_ACTIVE,
  STYLE_ALTERNATE = TS_HORIZONTAL_OPTION_REMOVE,
  STYLE_ALTERNATE_HIGHLIGHTED = TS_HORIZONTAL_OPTION_CONFIRM,
  // Some styles share a tile and so have equal values: this one equals STYLE_FILTER, and the
  // alternate, decrease and delete styles equal one another. A style can't be told apart by its
  // value alone.
  STYLE_DIMMED = TS_BUTTON_RECTANGLE_DARK,
  STYLE_INCREASE = TS_BUTTON_ADD,
  STYLE_DECREASE = TS_HORIZONTAL_OPTION_REMOVE,
  STYLE_DELETE = TS_HORIZONTAL_OPTION_REMOVE,
};

void box(int32_t style, int32_t top, int32_t left, int32_t bottom, int32_t right)
{
  gps.set_color(7, 0, true);
  draw_sheet_set(style, top, left, bottom, right);
}

// Buttons are always three rows high with the label on the middle one, which is why feed tests
// three rows for each.
void button(int32_t style, int32_t top, int32_t left, int32_t right, int32_t label_col, const char *label)
{
  box(style, top, left, top + 2, right);
  print_text_at(top + 1, label_col, label, 7, true);
}

// A label cut to the entry's width: W - 2 or more characters keep W - 3, the
// last three of them dots when that leaves more than three.
std::string cut_label(std::string label, int32_t width)
{
  // With a width of 10, seven characters still fit, while "Historical" keeps seven and becomes
  // "Hist...". With a width of 6 only three are kept, and they stay letters because dots would
  // leave nothing of the label.
  if (int32_t(label.size()) >= width - 2) {
    const int32_t keep = std::max(0, width - 3);
    label.resize(size_t(keep));
    if (keep > 3) label.replace(size_t(keep - 3), 3, "...");
  }
  return label;
}

// An empty field that isn't being edited shows dots as a hint. While it is edited, a cursor is
// added for the first half of every second.
void draw_text_field(int32_t row, int32_t column, const std::string &text, bool editing, uint32_t clock_ms)
{
  if (text.empty() && !editing) {
    print_text_at(row, column, "...", 0, true);
    return;
  }
  std::string shown = text;
  if (editing && clock_ms % 1000 < 500) shown += "_";
  print_text_at(row, column, shown, 7, true);
}

// Whether the figure knows any art images to offer: the figure records keep
// no list of known images yet, so a named figure has none.
bool figure_knows_images(const history_figurest &) { return false; }

}  // namespace

// Draws from the same rectangle, description rows and list geometry that feed uses for its clicks,
// so a box moved here must be moved there as well. It also rewraps the description and refreshes
// the hover text when they are out of date.
void image_designerst::render(uint32_t clock_ms, int32_t left, int32_t right)
{
  const image_designer_rectst r = get_rect(left, right);
  int32_t mouse_col = -1, mouse_row = -1;
  // Off the grid the position stays at -1, so no entry counts as hovered.
  if (enabler.mouse_in_grid) gps.get_mouse_pos(mouse_col, mouse_row);

  if (r.framed) {
    gps.set_color(7, 0, false);
    // The frame lies outside the rectangle, one row above and below and two columns to each side.
    // All of it is blanked first, so that what is behind doesn't show through.
    for (int32_t y = r.y1 - 1; y <= r.y2 + 1; ++y)
      for (int32_t x = r.x1 - 2; x <= r.x2 + 2; ++x) {
        gps.set_cursor(y, x);
        gps.put_char(' ', 1);
      }
    box(STYLE_BORDER, r.y1 - 1, r.x1 - 2, r.y2 + 1, r.x2 + 2);
  }

  // Must come before description_rows, because the places of everything below depend on how many
  // lines the wrapped text has.
  if (description_width != r.x2 - r.x1 - 1) {
    description_dragging = 0;
    description_scroll = 0;
    description_width = r.x2 - r.x1 - 1;
    refresh_description();
  }
  int32_t D0, D1, T;
  description_rows(r, D0, D1, T);
  const int32_t R_rows = D1 - D0 + 1;

  // Centred by half its length: between columns 10 and 50, a title of 11 characters starts at 30 -
  // 5 = 25.
  print_text_at(r.y1, (r.x1 + r.x2) / 2 - int32_t(title.size()) / 2, title, 7, true);

  if (leave_warning || discard_warning) {
    print_text_at(r.y1 + 2, r.x1, "Warning!", 4, true);
    print_text_at(r.y1 + 3, r.x1,
        leave_warning ? "You won't perform your action if you leave." : "Any image data you've changed will be lost.",
        6, true);
    box(STYLE_ALTERNATE, r.y1 + 6, r.x1, r.y1 + 8, r.x1 + 42);
    print_text_at(r.y1 + 7, r.x1 + 1, leave_warning ? "Don't perform action" : "Leave editor and discard data", 7, true);
    box(STYLE_BUTTON, r.y1 + 10, r.x1, r.y1 + 12, r.x1 + 42);
    print_text_at(r.y1 + 11, r.x1 + 1, "Keep working", 7, true);
    // A warning replaces the whole step, just as feed lets no input reach the step while one is
    // open.
    return;
  }

  const int32_t n = int32_t(description_lines.size());
  if (n > 0) {
    // The stored scroll may lie outside the range, so it is clamped for drawing without being
    // changed.
    const int32_t first = clamp_list_scroll(description_scroll, n, R_rows);
    for (int32_t k = 0; k < R_rows && first + k < n; ++k)
      print_text_at(D0 + k, r.x1, *description_lines[size_t(first + k)], 6, true);
    if (n > R_rows) {
      scrollbarst bar;
      bar.configure(description_scroll, 0, n - 1, R_rows, D0 + 1, D1 - 1);
      scrollbarst::render(bar, mouse_col, mouse_row, r.x2 - 1, description_dragging != 0, 0);
    }
  }

  const bool has_elements = !image.elements.empty();
  if (mode == IMAGE_MODE_START) {
    static const char *const LABELS[5] = {"Related to historical figure", "Related to site",
                                          "Related to civilization or other group", "Existing image",
                                          "Specify a new image"};
    // Only the look of the fourth button depends on this.
    const bool no_images = request_figure && !figure_knows_images(*request_figure);
    for (int32_t k = 0; k < 6; ++k) {
      // The sixth label is chosen by the request; its place in the column is the same either way.
      const char *label = k < 5 ? LABELS[k] : request_named_slot ? "Let your mind wander" : "Allow artist to choose";
      button(k == 3 && no_images ? STYLE_ALTERNATE : STYLE_BUTTON, T + 3 * k, r.x1, r.x1 + 42, r.x1 + 1, label);
    }
    return;
  }
  if (mode == IMAGE_MODE_ARTIST_CHOICE || mode == IMAGE_MODE_NONE) return;

  // The palette is drawn in every editor step, not just in the palette step, so the player can go
  // straight from one kind of element to another.
  if (mode >= IMAGE_MODE_ELEMENTS) {
    const int32_t B = T + 22;
    if (mode == IMAGE_MODE_ELEMENTS) {
      button(STYLE_BUTTON, B, r.x1, r.x1 + 5, r.x1 + 1, "Name");
      button(has_elements ? STYLE_BUTTON : STYLE_DIMMED, B, r.x1 + 7, r.x1 + 12, r.x1 + 8, "Done");
      button(STYLE_ALTERNATE, B, r.x1 + 14, r.x1 + 19, r.x1 + 15, "Back");
    } else if (mode == IMAGE_MODE_DELETE) {
      button(STYLE_ALTERNATE, B, r.x1, r.x1 + 14, r.x1 + 1, "Stop deleting");
    } else {
      button(STYLE_ALTERNATE, B, r.x1, r.x1 + 7, r.x1 + 1, "Cancel");
    }
    struct palettest {
      const char *label;
      int32_t mode, row, first, last;
    };
    // Label, mode, row below T, and first and last column from r.x1. The numbers repeat the table
    // in feed, which tests the clicks.
    static const palettest PALETTE[] = {
        {"Creature", 7, 0, 0, 9},    {"Historical figure", 8, 3, 0, 18}, {"Plant", 9, 6, 0, 6},
        {"Tree", 10, 6, 8, 13},      {"Shape", 11, 9, 0, 6},             {"Object", 12, 9, 8, 15},
        {"Artifact", 13, 12, 0, 9},  {"Action or relationship", 14, 15, 0, 23},
        {"Delete element", 17, 18, 0, 15}};
    for (const palettest &p : PALETTE) {
      int32_t style = mode == p.mode ? STYLE_HIGHLIGHTED : STYLE_BUTTON;
      if (p.mode == IMAGE_MODE_DELETE) style = mode == p.mode ? STYLE_ALTERNATE_HIGHLIGHTED : STYLE_ALTERNATE;
      // Comes after the other choices so that it overrides them: with no elements there is nothing
      // to act or delete.
      if ((p.mode == IMAGE_MODE_CHOOSE_ACTION || p.mode == IMAGE_MODE_DELETE) && !has_elements) style = STYLE_DIMMED;
      button(style, T + p.row, r.x1 + p.first, r.x1 + p.last, r.x1 + p.first + 1, p.label);
    }
    // The palette step has no list of its own.
    if (mode == IMAGE_MODE_ELEMENTS) return;
  }

  int32_t N = 0, V = 0, L = 0, first_row = 0;
  if (!list_geometry(r, N, V, L, first_row)) return;
  if (mode == IMAGE_MODE_CHOOSE_X || mode == IMAGE_MODE_CHOOSE_Y) {
    // The two steps that choose an element show the verb being completed where the other lists
    // have their filter.
    std::string phrase;
    get_image_verb_phrase(phrase, chosen_verb, chosen_verb_transitive != 0);
    print_text_at(T + 1, L, (mode == IMAGE_MODE_CHOOSE_X ? "Choose X: " : "Choose Y: ") + phrase, 7, true);
  } else if (mode != IMAGE_MODE_DELETE) {
    box(STYLE_FILTER, T, L, T + 2, r.x2);
    draw_text_field(T + 1, L + 2, filter, filter_editing != 0, clock_ms);
  }

  // The scroll bar takes the last two columns, and only when the entries don't all fit.
  const int32_t R = N > V ? r.x2 - 2 : r.x2;
  const int32_t first = clamp_list_scroll(list_scroll, N, V);
  int32_t hovered = -1;
  for (int32_t k = 0; k < V && first + k < N; ++k) {
    const int32_t top = first_row + 3 * k;
    box(STYLE_ENTRY, top, L, top + 2, R);
    print_text_at(top + 1, L, cut_label(entry_label(first + k), R - L), 3, true);
    // A mark over the last four columns; feed takes a click anywhere on the entry, not only on the
    // mark.
    if (mode == IMAGE_MODE_DELETE) box(STYLE_DELETE, top, R - 3, top + 2, R);
    if (mode == IMAGE_MODE_EXISTING_IMAGE && gamemode == GAMEMODE_KEEPSTEAD) {
      const art_imagest *shown = existing_image_list[size_t(first + k)];
      // The group comes first, so an image that both own is tagged as the group's.
      const historical_entityst *owners[2] = {find_entity_by_id(world.entities, plotinfo.group_id),
                                              find_entity_by_id(world.entities, plotinfo.civ_id)};
      const char *tag = nullptr;
      for (int32_t o = 0; o < 2 && !tag && shown; ++o) {
        const historical_entityst *owner = owners[o];
        if (!owner) continue;
        // The three lists are parallel, and the shortest sets the limit, so a list that is behind
        // the others is never read past its end.
        for (size_t j = 0; j < owner->art_image_ids.size() && j < owner->art_image_subids.size() &&
                           j < owner->art_image_types.size();
             ++j) {
          if (owner->art_image_ids[j] != shown->chunk_id || owner->art_image_subids[j] != shown->chunk_index)
            continue;
          const int16_t kind = owner->art_image_types[j];
          if (kind == 0) tag = o == 0 ? "Group symbol" : "Civilization symbol";
          else if (kind == 1) tag = o == 0 ? "Group commission" : "Civ commission";
          else tag = "";
          break;
        }
      }
      // The longest tag, "Civilization symbol", has 19 characters and so ends at R - 3, inside the
      // entry's right edge.
      if (tag && *tag) print_text_at(top + 1, R - 21, tag, 6, true);
    }
    if (mouse_col >= L && mouse_col <= R && mouse_row >= top && mouse_row <= top + 2) hovered = first + k;
  }
  if (N > V) {
    scrollbarst bar;
    bar.configure(list_scroll, 0, N - 1, V, first_row + 1, first_row + 3 * V - 2);
    // R + 1 is r.x2 - 1 here, the first of the two columns where feed accepts clicks on the bar.
    scrollbarst::render(bar, mouse_col, mouse_row, R + 1, list_dragging != 0, 0);
  }

  // The hover text: its width, column and rows by step.
  int32_t hover_w = -1, hover_col = L, hover_top = r.y2 - 3, hover_bottom = r.y2;
  switch (mode) {
    case IMAGE_MODE_RELATED_FIGURE:
    case IMAGE_MODE_RELATED_SITE:
    case IMAGE_MODE_RELATED_GROUP:
    case IMAGE_MODE_EXISTING_IMAGE: hover_w = r.x2 - r.x1 + 1; hover_col = r.x1; break;
    case IMAGE_MODE_ADD_FIGURE:
    case IMAGE_MODE_ADD_ARTIFACT: hover_w = r.x2 - r.x1 - 26; break;
    case IMAGE_MODE_ADD_CREATURE:
    case IMAGE_MODE_ADD_PLANT:
    case IMAGE_MODE_ADD_TREE:
    case IMAGE_MODE_ADD_SHAPE:
    case IMAGE_MODE_ADD_OBJECT:
      hover_w = r.x2 - r.x1 - 26;
      // The number field takes the last three rows in these steps, so the text moves above it and
      // has three rows instead of four.
      hover_top = r.y2 - 6;
      hover_bottom = r.y2 - 4;
      break;
    default: break;
  }
  if (hover_w > 0) {
    // The text is made again only when the entry or the width changes, not on each frame. When the
    // pointer leaves the list, the last text stays up.
    if (hovered >= 0 && (hover_width != hover_w || hover_index != hovered)) {
      hover_width = hover_w;
      hover_index = hovered;
      refresh_hover_description();
    }
    int32_t row = hover_top;
    for (const std::string *line : hover_lines) {
      // Lines that don't fit are left out; this text doesn't scroll.
      if (row > hover_bottom) break;
      print_text_at(row++, hover_col, *line, 6, true);
    }
  }

  // The same steps for which feed accepts the number field and its two buttons, at these same
  // places.
  if (mode == IMAGE_MODE_ADD_CREATURE || (mode >= IMAGE_MODE_ADD_PLANT && mode <= IMAGE_MODE_ADD_OBJECT)) {
    print_text_at(r.y2 - 1, L, "Number:", 7, true);
    box(STYLE_NUMBER, r.y2 - 2, r.x1 + 35, r.y2, r.x2 - 9);
    draw_text_field(r.y2 - 1, r.x1 + 37, number_text, number_editing != 0, clock_ms);
    print_text_at(r.y2 - 1, r.x2 - 38, "(0 for unnumbered plural)", 7, false);
    box(STYLE_INCREASE, r.y2 - 2, r.x2 - 7, r.y2, r.x2 - 4);
    box(STYLE_DECREASE, r.y2 - 2, r.x2 - 3, r.y2, r.x2);
  }
}
