// The decoration screen's drawing and input: the frame, the job's or order's
// name, the entry list and the size and decoration type lists with their
// filter and scroll bar; leaving, filtering and choosing.
#include <algorithm>
#include <string>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/text_helpers.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "keepstead/play_screens/decoration_screen_rows.h"
#include "keepstead/play_screens/image_designer.h"
#include "keepstead/plotinfo.h"
#include "keepstead/status_bar.h"
#include "keepstead/work_order.h"
#include "keepstead/work_order_details.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "ui/text_entry.h"
#include "defs/misc/descriptors.h"
#include "world/world.h"

namespace {

// Item types that let decor_material_word name a requirement whose mat_type is -1. Any other item
// type goes on to the flag tests there.
constexpr int16_t ITEM_TYPE_WOOD = 5, ITEM_TYPE_SKIN_TANNED = 55, ITEM_TYPE_THREAD = 57, ITEM_TYPE_CLOTH = 58;

// The list shown: the entries, or the list of the choice entered (sizes and
// decoration types; the other choices show none here).
struct decor_list_statest {
  int32_t count = 0;
  // Null for a choice that shows no list. The layout, feed and decor_filter_changed test this
  // pointer before they read the offset behind it.
  int32_t *scroll = nullptr;
  uint8_t *drag = nullptr;
  std::string *filter = nullptr;  // none for a list without a filter
  uint8_t *filter_editing = nullptr;
  // Lines from the rectangle's top to the first entry: 3 clears the name line, 6 also clears the
  // heading at top + 4, and 9 also clears the filter box at top + 6 to top + 8.
  int32_t first_row_below_top = 3;
};

// Picks the list that belongs to selected_kind. The pointers lead into s itself, so a write
// through them changes the screen and the result must not outlive s. Drawing, clicking and
// dragging all get their list here, which keeps them working on the same rows.
decor_list_statest decor_list_state(decoration_specificationst &s)
{
  decor_list_statest l;
  switch (s.selected_kind) {
  case -1:
    l.count = int32_t(s.entry_kinds.size());
    l.scroll = &s.entry_scroll;
    l.drag = &s.entry_dragging;
    break;
  case DECORATION_ENTRY_SIZE:
    l.count = int32_t(s.shown_race_choices.size());
    l.scroll = &s.race_scroll;
    l.drag = &s.race_dragging;
    l.filter = &s.race_filter;
    l.filter_editing = &s.race_filter_editing;
    l.first_row_below_top = 9;
    break;
  case DECORATION_ENTRY_TYPE:
    l.count = int32_t(s.improvement_kinds.size());
    l.scroll = &s.improvement_scroll;
    l.drag = &s.improvement_dragging;
    l.first_row_below_top = 6;
    break;
  case DECORATION_ENTRY_MATERIAL:
    l.count = int32_t(s.material_types.size());
    l.scroll = &s.material_scroll;
    l.drag = &s.material_dragging;
    l.filter = &s.material_filter;
    l.filter_editing = &s.material_filter_editing;
    l.first_row_below_top = 9;
    break;
  case DECORATION_ENTRY_PLANT:
    l.count = int32_t(s.plant_indices.size());
    l.scroll = &s.plant_scroll;
    l.drag = &s.plant_dragging;
    l.filter = &s.plant_filter;
    l.filter_editing = &s.plant_filter_editing;
    l.first_row_below_top = 9;
    break;
  case DECORATION_ENTRY_DYE:
    // The colours, or the pairs that tint to the chosen one; one filter.
    if (s.target_color == -1) {
      l.count = int32_t(s.dye_colors.size());
      l.scroll = &s.dye_scroll;
      l.drag = &s.dye_dragging;
    } else {
      // The tint lists run in parallel: one index serves goods colours, dye colours and counts, so
      // the length of one stands for all three.
      l.count = int32_t(s.tint_goods_colors.size());
      l.scroll = &s.tint_scroll;
      l.drag = &s.tint_dragging;
    }
    l.filter = &s.dye_filter;
    l.filter_editing = &s.dye_filter_editing;
    l.first_row_below_top = 9;
    break;
  case DECORATION_ENTRY_MIXED_COLORS:
    if (s.mix_target_color == -1) {
      l.count = int32_t(s.mix_colors.size());
      l.scroll = &s.mix_scroll;
      l.drag = &s.mix_dragging;
    } else {
      // As with the tints, both dye lists and the pair counts share one index.
      l.count = int32_t(s.mix_dyes_a.size());
      l.scroll = &s.mix_pair_scroll;
      l.drag = &s.mix_pair_dragging;
    }
    l.filter = &s.mix_filter;
    l.filter_editing = &s.mix_filter_editing;
    l.first_row_below_top = 9;
    break;
  // The image choice ends up here and keeps the null pointers, so it gets no rows, no filter and
  // no scroll bar.
  default: break;
  }
  return l;
}

// The shown list's rows: three lines each from first_row.
struct decor_entry_layoutst {
  decoration_screen_rectst r;
  decor_list_statest list;
  int32_t first_row = 0;
  int32_t visible = 0;
  int32_t count = 0;
  int32_t row_right = 0;  // two columns short of `right` while the bar is shown
  bool bar = false;
  int32_t first_shown = 0;
};

// Works out where the rows and the bar go. Both render and feed call this, so a click is tested
// against the same cells that were drawn; a change to the row height or offsets has to reach the
// loops in both.
decor_entry_layoutst decor_entry_layout(const decoration_specificationst &s, int32_t left, int32_t right)
{
  decor_entry_layoutst g;
  g.r = s.get_rect(left, right);
  // The drawing reads the list's state only.
  g.list = decor_list_state(const_cast<decoration_specificationst &>(s));
  g.first_row = g.r.top + g.list.first_row_below_top;
  // Counts whole rows of three lines. On a 60 line grid with context 0 the rectangle spans rows 5
  // to 52, so the entry list starts at row 8 and holds 45 / 3 = 15 rows, while a filtered list
  // starts at 14 and holds 39 / 3 = 13. The lower bound covers a grid too short for any row.
  g.visible = std::max(0, (g.r.bottom - g.first_row + 1) / 3);
  g.count = g.list.scroll ? g.list.count : 0;
  // The bar takes the last two columns, and only when the entries outnumber the visible rows;
  // otherwise the rows run to the rectangle's edge.
  g.bar = g.count > g.visible;
  g.row_right = g.bar ? g.r.right - 2 : g.r.right;
  // Drawing and clicking both start from this clamped offset, so a stored scroll left over from a
  // longer list does not make them disagree.
  g.first_shown = g.list.scroll ? clamp_list_scroll(*g.list.scroll, g.count, g.visible) : 0;
  return g;
}

// Builds the bar afresh from the current scroll offset, so nothing about it has to be kept between
// frames. Positions run from 0 to count - 1.
scrollbarst decor_entry_bar(const decor_entry_layoutst &g)
{
  scrollbarst bar;
  bar.configure(g.list.scroll ? *g.list.scroll : 0, 0, g.count - 1, g.visible, g.first_row + 1,
                g.first_row + 3 * g.visible - 2);
  bar.compute_slider();
  return bar;
}

// Gate for the size list. Both render and decor_choose_row ask it, so for other job types the size
// rows are neither drawn nor accepted.
bool decor_sized_job_type(int16_t job_type)
{
  for (int16_t t : {100, 101, 102, 116, 117})
    if (job_type == t) return true;
  return false;
}

int16_t decor_job_type_of(const decoration_specificationst &s)
{
  // The job wins when both are set. With neither, -1 matches none of the sized job types.
  return s.job ? s.job->job_type : s.work_order ? s.work_order->job_type : int16_t(-1);
}

const char *decor_improvement_text(int32_t kind)
{
  // The position in this table is the improvement kind that gets stored in the job or order. Kind
  // 0, the image, is the one decor_choose_row hands on to the designer.
  static const char *const TEXTS[5] = {"Image", "Covered", "Hanging rings", "Bands", "Spikes"};
  return kind >= 0 && kind < 5 ? TEXTS[kind] : "";
}

std::string decor_creature_plural(int32_t race)
{
  const auto &creatures = world.raws.creatures.creatures;
  // A race outside the raws, or an empty slot in them, gives an empty name rather than a bad read.
  if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) return {};
  return creatures[size_t(race)]->name[1];
}

// The word an open material requirement is asked for by.
const char *decor_material_word(const job_item_requirementst &r)
{
  // The tests run from the most specific to the loosest and the first match wins. A requirement
  // with mat_type -1 and item type 58 reads "cloth" even if its silk flag is set, because the item
  // type is asked before the flags.
  if (r.mat_type == 0 && r.mat_index == -1) return "stone";
  if (r.mat_type == -1) {
    switch (r.item_type) {
    case ITEM_TYPE_WOOD: return "wood";
    case ITEM_TYPE_SKIN_TANNED: return "leather";
    case ITEM_TYPE_CLOTH: return "cloth";
    case ITEM_TYPE_THREAD: return "thread";
    default: break;
    }
  }
  static const struct {
    uint32_t bit;
    const char *word;
  } SECOND_FLAGS[] = {{0x4000u, "plant"}, {0x80000000u, "yarn"}, {0x8000u, "silk"},    {0x20000u, "bone"},
                      {0x40000u, "shell"}, {0x1000000u, "soap"}, {0x4000000u, "tooth"}, {0x100000u, "horn"},
                      {0x200000u, "pearl"}};
  // With several bits set, the earlier table entry decides: 0x4000 together with 0x8000 gives
  // "plant", not "silk".
  for (const auto &f : SECOND_FLAGS)
    if (r.flags2 & f.bit) return f.word;
  if (r.flags1 & 0x1000000u) return "glass";
  if (r.flags3 & 0x100000u) return "gem";
  if (r.flags3 & 0x20000u) return "stone";
  return "material";
}

const std::vector<job_item_requirementst *> *decor_requirements_of(const decoration_specificationst &s)
{
  // The result is the live list of the job or of the order's cache, so a change to its elements
  // reaches the owner. The order's cache may be absent, and callers must handle the null that
  // follows.
  if (s.job) return &s.job->job_items;
  if (s.work_order && s.work_order->requirements_cache) return &s.work_order->requirements_cache->list;
  return nullptr;
}

void decor_put_text(int32_t row, int32_t column, const std::string &text, int8_t fg, bool bright)
{
  // Colour and cursor have to be set before the print. The cursor is then left behind the text,
  // which render uses to continue the "For " line in another colour.
  gps.set_color(fg, 0, bright);
  gps.set_cursor(row, column);
  gps.print_string(text);
}

// A stock count as exactly as the bookkeeper knows it, its last character
// one column left of the row's right edge.
void decor_put_count(int32_t row, int32_t row_right, int32_t count)
{
  // Nothing is drawn for an empty or negative stock.
  if (count <= 0) return;
  bool approximate = false;
  std::string text = std::to_string(approximate_to_precision(count, plotinfo.records_progress, 0, approximate));
  if (approximate) text += '?';
  // The text is right-aligned by its length: with row_right 99, a four character "120?" starts at
  // column 95 and ends at 98. An estimate also differs in colour from an exact count.
  decor_put_text(row, row_right - int32_t(text.size()), text, approximate ? 5 : 6, true);
}

const char *decor_dye_word(int32_t dye_job_type)
{
  // Any job type other than these two reads as thread, including an unset one.
  return dye_job_type == 191 ? "cloth" : dye_job_type == 244 ? "leather" : "thread";
}

// The colour's swatch over the first five columns of a row.
void decor_put_swatch(int32_t row, int32_t left, int32_t color)
{
  const auto &colors = world.raws.descriptors.colors;
  // An unknown colour leaves the swatch area as it was; the row's text is still drawn by the
  // caller.
  if (color < 0 || size_t(color) >= colors.size() || !colors[size_t(color)]) return;
  const descriptor_color_rawst &c = *colors[size_t(color)];
  gps.set_color(int8_t(c.col_f), 0, c.col_br != 0);
  for (int32_t y = row; y < row + 3; ++y)
    for (int32_t x = left; x < left + 5; ++x) {
      gps.set_cursor(y, x);
      // Character 219 is the solid block of code page 437, so the cell shows the foreground colour
      // alone.
      gps.put_char(char(219), 1);
    }
}

void decor_close_screen(decoration_specificationst &s)
{
  // The redraw request makes the cells the screen covered get painted again.
  s.open = 0;
  gps.request_redraw(2);
}

// A row of the dye, tint, mix or mixing pair list.
void decor_render_color_row(const decoration_specificationst &s, int32_t row, int32_t left, size_t entry)
{
  // Four row shapes share this code: colours to dye, pairs to tint, colours to mix and pairs to
  // mix. The entry is not checked here; render keeps it below the length of the shown list, and
  // the parallel lists have to be equally long for that to be enough.
  const std::string word = decor_dye_word(s.dye_job_type);
  std::string first, second;
  int32_t count = 0;
  bool swatch = true;
  int32_t color = -1;
  if (s.selected_kind == DECORATION_ENTRY_DYE && s.target_color == -1) {
    color = s.dye_colors[entry];
    count = s.dye_counts[entry];
    // A colour reached by tinting needs a second choice, the pair of colours, so its row announces
    // a menu and its count speaks of goods and dye together.
    if (s.dye_is_tint[entry]) {
      first = "Tint " + word + " " + decoration_color_name(color) + " (opens menu)";
      second = "At least " + std::to_string(count) + " " + word + "/dye available";
    } else {
      first = "Dye " + word + " " + decoration_color_name(color);
      second = "At least " + std::to_string(count) + " available";
    }
  } else if (s.selected_kind == DECORATION_ENTRY_DYE) {
    // A pair row names its colours in words and gives up the swatch, which leaves the text the
    // full width from the left edge.
    swatch = false;
    count = s.tint_counts[entry];
    first = "Tint " + decoration_color_name(s.tint_goods_colors[entry]) + " " + word + " " +
            decoration_color_name(s.target_color) + " using " + decoration_color_name(s.tint_dye_colors[entry]) +
            " dye";
  } else if (s.mix_target_color == -1) {
    color = s.mix_colors[entry];
    count = s.mix_counts[entry];
    first = "Mix " + decoration_color_name(color) + " dye (opens menu)";
    second = "At least " + std::to_string(count) + " available";
  } else {
    swatch = false;
    count = s.mix_pair_counts[entry];
    first = "Mix " + decoration_color_name(s.mix_target_color) + " dye using " +
            decoration_color_name(s.mix_dyes_a[entry]) + " and " + decoration_color_name(s.mix_dyes_b[entry]);
  }
  if (swatch) {
    // The swatch fills columns left to left + 4, so text at left + 7 keeps two columns of space
    // after it.
    decor_put_swatch(row, left, color);
    decor_put_text(row + 1, left + 7, first, 7, true);
    // The second line was built with its count above but is shown only for a positive one, so no
    // row claims "At least 0 available".
    if (count > 0) decor_put_text(row + 2, left + 8, second, 3, true);
    return;
  }
  decor_put_text(row + 1, left, first, 7, true);
  if (count > 0) decor_put_text(row + 2, left + 1, std::to_string(count) + " available", 3, true);
}

}  // namespace

decoration_screen_rectst decoration_specificationst::get_rect(int32_t left, int32_t right) const
{
  decoration_screen_rectst r;
  const int32_t H = gps.rows;
  // These two contexts share the screen with a sheet, hence the wide margin on the right; the
  // others leave 28 columns there.
  if (context == 0 || context == 3) {
    // Beside the workshop's sheet: at most 100 columns, kept to the right.
    r.top = 5;
    r.bottom = H - 8;
    r.right = right - 39;
    // With left 0 and right 199 the right edge is 160 and the full width would be 155, so left
    // becomes 61 and exactly 100 columns remain. With right 139 the edge is 100, the width 95, and
    // left stays at 6.
    r.left = r.right - (left + 6) + 1 > 100 ? right - 138 : left + 6;
  } else {
    r.top = 4;
    r.bottom = H - 4;
    r.left = left + 4;
    r.right = right - 28;
  }
  return r;
}

int32_t decoration_specificationst::visible_entries(int32_t left, int32_t right) const
{
  // Depends on the selected kind as well as on the rectangle, since headings and filter boxes take
  // lines from the rows.
  return decor_entry_layout(*this, left, right).visible;
}

std::string decoration_entry_text(const decoration_specificationst &screen, size_t entry, int32_t width)
{
  // An entry past the end gives an empty text, so callers need not check the index first.
  if (entry >= screen.entry_kinds.size()) return {};
  std::string text;
  switch (screen.entry_kinds[entry]) {
  case DECORATION_ENTRY_MATERIAL: {
    const auto *list = decor_requirements_of(screen);
    // The parameter of a material entry is the index of its requirement. If it is absent, out of
    // range or points at an empty slot, the row falls back to "Specify material".
    const int32_t at = entry < screen.entry_params.size() ? screen.entry_params[entry] : -1;
    const job_item_requirementst *r = list && at >= 0 && size_t(at) < list->size() ? (*list)[size_t(at)] : nullptr;
    // The word stays what the requirement first asked for after a choice.
    text = std::string("Specify ") + (r ? decor_material_word(requirement_as_first_asked(*r)) : "material");
    // Only the material row is long enough to need cutting.
    if (int32_t(text.size()) >= width - 2) {
      // At width 18 the 16 characters of "Specify material" reach the limit of 16, so 15 are kept
      // and the last three become dots: "Specify mate...". The lower bound stops a tiny width from
      // turning into a huge size, and a cut of three characters or fewer gets no dots.
      const int32_t keep = std::max(0, width - 3);
      text.resize(size_t(keep));
      if (keep > 3) text.replace(size_t(keep - 3), 3, "...");
    }
    return text;
  }
  case DECORATION_ENTRY_IMAGE: return "Specify image";
  case DECORATION_ENTRY_SIZE: return "Specify size";
  case DECORATION_ENTRY_TYPE: return "Specify type";
  case DECORATION_ENTRY_DYE:
  case DECORATION_ENTRY_MIXED_COLORS: return "Specify color";
  case DECORATION_ENTRY_PLANT: return "Specify plant";
  default: return {};
  }
}

void decoration_specificationst::render(uint32_t clock_ms, int32_t left, int32_t right) const
{
  if (!open) return;
  const decor_entry_layoutst g = decor_entry_layout(*this, left, right);
  const decoration_screen_rectst &r = g.r;
  // Every cell blanked first, so the frame's centre hides what lies under it.
  gps.set_color(7, 0, false);
  // The frame reaches one line above and below the rectangle and two columns to each side. feed
  // uses the same margins to tell a click on the screen from one outside it.
  for (int32_t y = r.top - 1; y <= r.bottom + 1; ++y)
    for (int32_t x = r.left - 2; x <= r.right + 2; ++x) {
      gps.set_cursor(y, x);
      gps.put_char(' ', 1);
    }
  draw_nineslice_horizontal(interface_graphic(TS_HOVER_RECTANGLE), r.top - 1, r.left - 2, r.bottom + 1, r.right + 2,
                            CLEAR_CELL_CHARACTERS);

  std::string name;
  if (job) {
    job->get_name(name);
    decor_put_text(r.top + 1, r.left, name, 3, true);
  } else if (work_order) {
    make_job_name(name, work_order_job_fields(*work_order), nullptr);
    // The amount is added by hand, since make_job_name is given just the order's job fields.
    if (work_order->amount_total >= 1) name += " (" + std::to_string(work_order->amount_total) + ")";
    decor_put_text(r.top + 1, r.left, name, 7, true);
  }

  if (selected_kind == DECORATION_ENTRY_SIZE) {
    // Sizes belong to clothing alone.
    if (!decor_sized_job_type(decor_job_type_of(*this))) return;
    // A detail of -1 means no race has been chosen yet, and the line then names the player's own
    // race.
    const int32_t detail = job ? job->spec_id : work_order ? work_order->specifier : -1;
    decor_put_text(r.top + 4, r.left, "For ", 7, true);
    gps.set_color(2, 0, true);
    gps.print_string(decor_creature_plural(detail != -1 ? detail : plotinfo.race_id));
  } else if (selected_kind == DECORATION_ENTRY_TYPE) {
    decor_put_text(r.top + 4, r.left, "Setting type", 7, true);
  } else if (selected_kind == DECORATION_ENTRY_MATERIAL) {
    decor_put_text(r.top + 4, r.left, "Setting material", 7, true);
  } else if (selected_kind == DECORATION_ENTRY_PLANT) {
    decor_put_text(r.top + 4, r.left, "Setting plant", 7, true);
  } else if (selected_kind == DECORATION_ENTRY_DYE) {
    decor_put_text(r.top + 4, r.left, target_color == -1 ? "Choose dye color" : "Choosing colors to mix", 7, true);
  } else if (selected_kind == DECORATION_ENTRY_MIXED_COLORS) {
    decor_put_text(r.top + 4, r.left, mix_target_color == -1 ? "Setting mix color" : "Choosing colors to mix", 7,
                   true);
  } else if (selected_kind != -1) {
    return;  // the other choices show nothing of their own here
  }
  if (g.list.filter) {
    draw_nineslice_horizontal(interface_graphic(TS_BUTTON_CATEGORY_RECTANGLE), r.top + 6, r.left, r.top + 8, r.right,
                              0);
    // The cursor blinks once a second: at clock 1250 the remainder 250 shows the underscore, at
    // 1700 the remainder 700 hides it. The dots stand in for an empty filter and vanish as soon as
    // editing starts, so that the cursor has the place to itself.
    const bool editing = *g.list.filter_editing != 0;
    if (g.list.filter->empty() && !editing)
      decor_put_text(r.top + 7, r.left + 2, "...", 0, true);
    else
      decor_put_text(r.top + 7, r.left + 2, *g.list.filter + (editing && clock_ms % 1000 < 500 ? "_" : ""), 7, true);
  }

  // Stops at the last visible row or the last entry, whichever comes first. feed walks the same
  // rows to find a click.
  for (int32_t k = 0; k < g.visible && g.first_shown + k < g.count; ++k) {
    const int32_t row = g.first_row + 3 * k;
    const size_t entry = size_t(g.first_shown + k);
    draw_nineslice_horizontal(interface_graphic(TS_BUTTON_CATEGORY_RECTANGLE), row, r.left, row + 2, g.row_right, 0);
    std::string text;
    if (selected_kind == -1) text = decoration_entry_text(*this, entry, g.row_right - r.left);
    else if (selected_kind == DECORATION_ENTRY_SIZE) text = decor_creature_plural(shown_race_choices[entry]);
    else if (selected_kind == DECORATION_ENTRY_TYPE) text = decor_improvement_text(improvement_kinds[entry]);
    else if (selected_kind == DECORATION_ENTRY_MATERIAL || selected_kind == DECORATION_ENTRY_PLANT) {
      // Materials and plants carry a stock count at the right edge. It is printed after the name,
      // so a name long enough to reach it loses its tail and the number stays readable.
      const bool material = selected_kind == DECORATION_ENTRY_MATERIAL;
      text = material ? decoration_material_row_name(material_types[entry], material_indices[entry])
                      : decoration_plant_name(plant_indices[entry]);
      capitalize_string_first_word(text);
      decor_put_text(row + 1, r.left, text, 7, true);
      decor_put_count(row + 1, g.row_right, material ? material_counts[entry] : plant_counts[entry]);
      continue;
    } else {
      // Other kinds have returned above or been handled, so what is left is dye or mixed colours.
      decor_render_color_row(*this, row, r.left, entry);
      continue;
    }
    decor_put_text(row + 1, r.left, text, 7, true);
  }
  if (g.bar) {
    const bool mouse = enabler.mouse_in_grid;
    // A pointer outside the grid is passed as -1, a cell the bar does not cover, so no part of it
    // lights up.
    scrollbarst::render(decor_entry_bar(g), mouse ? gps.mouse_column : -1, mouse ? gps.mouse_row : -1, g.row_right + 1,
                        *g.list.drag != 0, 0);
  }
}

namespace {

void decor_rebuild_order_requirements(work_orderst &order)
{
  // Derives the requirements from the order's present fields, so callers store the new specifier,
  // material or colours first and call this afterwards. An order without a cache is left alone.
  if (order.requirements_cache)
    make_job_item_requirements(order.requirements_cache->list, work_order_job_fields(order));
}

// The shown list follows its filter text from its first row.
void decor_filter_changed(decoration_specificationst &s)
{
  switch (s.selected_kind) {
  case DECORATION_ENTRY_SIZE: s.filter_races(); break;
  case DECORATION_ENTRY_MATERIAL: s.filter_materials(); break;
  case DECORATION_ENTRY_PLANT: s.filter_plants(); break;
  case DECORATION_ENTRY_DYE: s.filter_dye_lists(); break;
  case DECORATION_ENTRY_MIXED_COLORS: s.filter_mix_lists(); break;
  default: break;
  }
  // Fetched after the filtering, because the offset and drag flag to reset belong to whichever
  // list is now shown. An old offset could lie beyond the end of a shorter result.
  decor_list_statest l = decor_list_state(s);
  if (l.scroll) *l.scroll = 0;
  if (l.drag) *l.drag = 0;
}

// A row of the list shown was clicked. True when the designer took over and
// nothing else may take this frame's input.
bool decor_choose_row(decoration_specificationst &s, size_t entry)
{
  // The entry indexes the shown list unchecked; feed passes only rows below its count. Opening a
  // choice or a second list keeps the screen open, while a finished choice stores its result and
  // closes it.
  gps.request_redraw(2);
  if (s.selected_kind == -1) {
    s.selected_kind = s.entry_kinds[entry];
    // The parameter is kept because a material choice later needs it as the index of its
    // requirement.
    s.selected_param = entry < s.entry_params.size() ? s.entry_params[entry] : -1;
    s.enter_choice(game.main_interface.image_designer);
    return false;
  }
  if (s.selected_kind == DECORATION_ENTRY_SIZE) {
    if (!decor_sized_job_type(decor_job_type_of(s))) return false;
    const int32_t race = s.shown_race_choices[entry];
    // Job and order are written separately, and the order also needs its requirements derived
    // again for the new race.
    if (s.job) s.job->spec_id = race;
    if (s.work_order) {
      s.work_order->specifier = race;
      decor_rebuild_order_requirements(*s.work_order);
    }
    s.open = 0;
    return false;
  }
  if (s.selected_kind == DECORATION_ENTRY_MATERIAL || s.selected_kind == DECORATION_ENTRY_PLANT) {
    const bool material = s.selected_kind == DECORATION_ENTRY_MATERIAL;
    // A plant goes into the first requirement, as into the job itself.
    const int32_t at = material ? s.selected_param : 0;
    const int16_t type = material ? s.material_types[entry] : s.plant_material_types[entry];
    const int32_t index = material ? s.material_indices[entry] : s.plant_indices[entry];
    const auto *list = decor_requirements_of(s);
    // The index may come from a missing parameter (-1) or the list may be absent, so each is
    // tested before the choice is put into the requirement.
    if (list && at >= 0 && size_t(at) < list->size() && (*list)[size_t(at)])
      choose_requirement_material(*(*list)[size_t(at)], type, index);
    // Only the first requirement decides the material of the job or order itself. A choice for
    // requirement 2, say, changes that requirement and leaves mat_type and mat_index alone.
    if (at == 0) {
      if (s.job) {
        s.job->mat_type = type;
        s.job->mat_index = index;
      }
      if (s.work_order) {
        s.work_order->mat_type = type;
        s.work_order->mat_index = index;
        decor_rebuild_order_requirements(*s.work_order);
      }
    }
    s.open = 0;
    return false;
  }
  if (s.selected_kind == DECORATION_ENTRY_DYE || s.selected_kind == DECORATION_ENTRY_MIXED_COLORS) {
    const bool dye = s.selected_kind == DECORATION_ENTRY_DYE;
    if (dye && s.target_color == -1) {
      // A tint colour is not stored yet: it becomes the target, and the same choice then lists the
      // pairs that lead to it.
      if (s.dye_is_tint[entry]) {
        s.choose_tint_target(s.dye_colors[entry]);
        return false;
      }
      if (s.work_order) {
        s.work_order->specifier = s.dye_colors[entry];
        // A plain dye uses one colour, so a pair left from an earlier tint choice is cleared.
        s.work_order->color_a = s.work_order->color_b = -1;
        decor_rebuild_order_requirements(*s.work_order);
      }
      s.open = 0;
      return false;
    }
    if (!dye && s.mix_target_color == -1) {
      s.choose_mix_target(s.mix_colors[entry]);
      return false;
    }
    // What remains is a click on a pair. Tints and mixes keep theirs in different lists but store
    // them alike.
    const int32_t target = dye ? s.target_color : s.mix_target_color;
    const int32_t a = dye ? s.tint_goods_colors[entry] : s.mix_dyes_a[entry];
    const int32_t b = dye ? s.tint_dye_colors[entry] : s.mix_dyes_b[entry];
    // A pair is taken only while its blends still give the colour.
    if (s.work_order && decoration_blend_gives(a, b, target)) {
      // The resulting colour goes into the specifier for a tint and into the material index for a
      // mixed dye. The two source colours are stored the same way for both.
      if (dye) s.work_order->specifier = target;
      else s.work_order->mat_index = target;
      s.work_order->color_a = a;
      s.work_order->color_b = b;
      decor_rebuild_order_requirements(*s.work_order);
    }
    s.open = 0;
    return false;
  }
  // A decoration type.
  const int32_t kind = s.improvement_kinds[entry];
  // The kind is stored before the designer opens, so the job or order is already an image
  // decoration while the picture is being chosen.
  if (s.job) s.job->spec_id = kind;
  if (s.work_order) s.work_order->specifier = kind;
  if (kind == 0) {
    // The image is chosen in the designer; the list waits underneath.
    image_designer_requestst request;
    request.job = s.job;
    request.work_order = s.work_order;
    request.entity = plotinfo.site_government;
    open_image_designer(game.main_interface.image_designer, IMAGE_DESIGNER_DECORATION_LIST, request);
    return true;
  }
  // Rings, bands and the like have no picture, so a reference left from an earlier image choice is
  // dropped.
  if (s.job) s.job->art_spec_kind = s.job->art_spec_id = s.job->art_spec_subid = -1;
  if (s.work_order) decor_rebuild_order_requirements(*s.work_order);
  s.open = 0;
  return false;
}

}  // namespace

bool decoration_specificationst::feed(ui_key_set &keys, int32_t mx, int32_t my, int32_t left, int32_t right)
{
  if (!open) return false;
  const bool mouse = enabler.mouse_in_grid;
  // Leaving is handled before anything else, so it also works in the middle of typing a filter.
  // The click and keys are used up here.
  if ((mouse && enabler.mouse_right_click) || keys.count(interface_key::LEAVESCREEN)) {
    dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
    enabler.mouse_right_click = false;
    keys.clear();
    // From a choice this steps back to the entry list, unless that list has fewer than two
    // entries: there would be nothing else to pick, so the screen closes at once.
    if (selected_kind == -1 || entry_kinds.size() < 2) open = 0;
    else selected_kind = selected_param = -1;
    gps.request_redraw(2);
    return false;
  }
  const decor_entry_layoutst g = decor_entry_layout(*this, left, right);
  const decoration_screen_rectst &r = g.r;
  decor_list_statest list = decor_list_state(*this);
  // While the filter is being edited, typed keys stop here. A left click still goes on to the
  // tests below, so a row can be chosen without ending the edit first.
  if (list.filter && *list.filter_editing) {
    // Typing goes to the filter; Select ends it.
    if (keys.count(interface_key::SELECT)) {
      keys.clear();
      *list.filter_editing = 0;
    } else if (edit_text_field_typed(*list.filter, 20, TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_DIGITS, keys)) {
      decor_filter_changed(*this);
    }
    // The typed keys are the filter's, not the map's hot keys.
    if (!(mouse && enabler.mouse_left_click)) {
      keys.clear();
      return true;
    }
  }
  if (list.scroll) {
    if (mouse && g.bar && cell_in_region(mx, my, r.left, r.right, r.top, r.bottom)) {
      scrollbarst bar = decor_entry_bar(g);
      // The flag is stored as a byte while the scroll bar code works on a bool, so it is copied
      // out and written back around the call.
      bool dragging = *list.drag != 0;
      const bool used = scrollbarst::feed(bar, keys, *list.scroll, dragging);
      *list.drag = dragging ? 1 : 0;
      if (used) return false;
    }
    const bool clicked = mouse && enabler.mouse_left_click;
    // A running drag takes precedence over new clicks: the bar follows the pointer while the
    // button is held, and the flag falls as soon as it is not.
    if (*list.drag) {
      if (mouse && enabler.mouse_left_held) {
        scrollbarst bar = decor_entry_bar(g);
        scrollbarst::drag_to(bar, my);
        *list.scroll = bar.position;
      } else {
        *list.drag = 0;
      }
    } else if (clicked) {
      // The bar's two columns are tested before the filter and the rows, and they include the end
      // lines that the track itself leaves out.
      if (g.bar && mx >= g.row_right + 1 && mx <= g.row_right + 2 && my >= g.first_row &&
          my <= g.first_row + 3 * g.visible - 1) {
        enabler.mouse_left_click = false;
        scrollbarst bar = decor_entry_bar(g);
        bool dragging = false;
        scrollbarst::click_at(bar, my, *list.scroll, dragging);
        *list.drag = dragging ? 1 : 0;
        return false;
      }
      // The filter box spans the full rectangle. The row's edge plus the bar's two columns comes
      // back to the same right edge when a bar is shown.
      if (list.filter && cell_in_region(mx, my, r.left, g.row_right + (g.bar ? 2 : 0), r.top + 6, r.top + 8)) {
        enabler.mouse_left_click = false;
        *list.filter_editing = *list.filter_editing ? 0 : 1;
        return false;
      }
      for (int32_t k = 0; k < g.visible && g.first_shown + k < g.count; ++k) {
        const int32_t row = g.first_row + 3 * k;
        if (!cell_in_region(mx, my, r.left, g.row_right, row, row + 2)) continue;
        enabler.mouse_left_click = false;
        return decor_choose_row(*this, size_t(g.first_shown + k));
      }
    }
  }
  // Measured with the frame's margins, so its border still counts as the screen. A click beyond it
  // closes the screen and is used up, so it does not also act on what was clicked.
  if (!cell_in_region(mx, my, r.left - 2, r.right + 2, r.top - 1, r.bottom + 1)) {
    if (!(mouse && enabler.mouse_left_click)) return false;
    enabler.mouse_left_click = false;
    decor_close_screen(*this);
    return true;
  }
  // Nothing under the screen reacts to a click on it.
  enabler.mouse_left_click = false;
  enabler.mouse_right_click = false;
  return true;
}

void decoration_specificationst::update_scroll_drag(int32_t mouse_row, int32_t left, int32_t right)
{
  if (!open) return;
  const decor_entry_layoutst g = decor_entry_layout(*this, left, right);
  // Null for a choice without a list, and zero when no drag is running.
  if (!g.list.drag || !*g.list.drag) return;
  // Leaving the grid ends a drag just as releasing the button does.
  if (!enabler.mouse_in_grid || !enabler.mouse_left_held) {
    *g.list.drag = 0;
    return;
  }
  // Continues a drag that feed began. The bar is rebuilt from the current offset, moved to the
  // pointer's row, and its new position becomes the offset.
  scrollbarst bar = decor_entry_bar(g);
  scrollbarst::drag_to(bar, mouse_row);
  *g.list.scroll = bar.position;
}
