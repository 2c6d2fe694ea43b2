// The image designer's per-frame logic and its keys and clicks: moving
// between the steps, picking from the lists, composing the image and leaving.
#include <algorithm>
#include <memory>
#include <string>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "history/art_image.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/play_screens/image_designer.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "render/screen.h"
#include "ui/scrollbar.h"
#include "ui/text_entry.h"
#include "world/world.h"

namespace {

constexpr int32_t SOUND_CLOSE = 9002;
constexpr int32_t FILTER_MAX_LENGTH = 20;
// Three digits can spell at most 999, which is also the cap element_count applies.
constexpr int32_t NUMBER_MAX_LENGTH = 3;

// Both ends count as inside, so a box drawn from x1 to x2 is hit on its border cells too. Columns
// come before rows here, while box in the drawing code takes rows first.
bool in_box(int32_t mx, int32_t my, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
  return mx >= x1 && mx <= x2 && my >= y1 && my <= y2;
}

// The count a new element shows: the number field, 0 meaning no number.
int32_t element_count(const std::string &text)
{
  int32_t count = 0;
  // Anything but a digit is skipped, and the cap at 999 inside the loop keeps a long text from
  // overflowing: "12" goes 1, then 12.
  for (const char c : text)
    if (c >= '0' && c <= '9') count = std::min(999, count * 10 + (c - '0'));
  // Both an empty field and "0" end up as -1, the value stored for an unnumbered element. feed
  // turns it back into 0 before stepping the number up or down.
  return count == 0 ? -1 : count;
}

// Removes element k and whatever the image's actions say of it; the other
// actions keep naming their elements at their new places.
void delete_element(art_imagest &image, int32_t k)
{
  image.elements.erase(image.elements.begin() + k);
  // Returns false when the index named the erased element; otherwise it moves an index above k
  // down by one and returns true.
  auto shift = [k](int32_t &at) { return at == k ? false : (at > k ? (--at, true) : true); };
  std::vector<std::unique_ptr<art_image_propertyst>> kept;
  for (std::unique_ptr<art_image_propertyst> &p : image.properties) {
    bool keep = true;
    // If the subject is gone the object isn't shifted, which doesn't matter because the whole
    // action is dropped. Properties of other kinds are kept untouched.
    if (auto *t = dynamic_cast<art_image_property_transitive_verbst *>(p.get()))
      keep = shift(t->subject) && shift(t->object);
    else if (auto *i = dynamic_cast<art_image_property_intransitive_verbst *>(p.get()))
      keep = shift(i->subject);
    if (keep) kept.push_back(std::move(p));
  }
  // The dropped actions are still owned by the old vector and are destroyed when it is replaced
  // here.
  image.properties = std::move(kept);
}

}  // namespace

// Carries on the scroll bar drags that feed started, and ends them once the button is up or the
// mouse leaves the grid. At most one of the two bars is moved in a frame while the description is
// being dragged with no list drag pending.
void image_designerst::logic(int32_t left, int32_t right)
{
  if (leave_warning || discard_warning) return;
  const bool held = enabler.mouse_in_grid && enabler.mouse_left_held;
  int32_t mouse_col = -1, mouse_row = -1;
  gps.get_mouse_pos(mouse_col, mouse_row);
  const image_designer_rectst r = get_rect(left, right);
  // Wraps the description again when the window's width has changed since the last wrap. The old
  // scroll position and drag refer to lines that no longer exist, so both are reset first.
  auto rewrap = [&] {
    if (description_width == r.x2 - r.x1 - 1) return;
    description_dragging = 0;
    description_scroll = 0;
    description_width = r.x2 - r.x1 - 1;
    refresh_description();
  };
  if (description_dragging && held) {
    rewrap();
    // Tested a second time because rewrap may just have ended the drag.
    if (description_dragging) {
      int32_t d0, d1, t;
      description_rows(r, d0, d1, t);
      scrollbarst bar;
      // The track leaves out the first and last row of the description area, the same numbers feed
      // and render give their bars.
      bar.configure(description_scroll, 0, int32_t(description_lines.size()) - 1, d1 - d0 + 1, d0 + 1, d1 - 1);
      scrollbarst::drag_to(bar, mouse_row);
      description_scroll = bar.position;
    }
  } else if (description_dragging) {
    description_dragging = 0;
  }
  if (!list_dragging) return;
  if (!held) {
    list_dragging = 0;
    return;
  }
  // The list starts below the description, so the description must be wrapped for the current
  // width before the list's place is worked out.
  rewrap();
  int32_t count = 0, visible = 0, left_col = 0, first_row = 0;
  if (!list_geometry(r, count, visible, left_col, first_row)) return;
  scrollbarst bar;
  // Each entry is three rows high, so the list's last row is first_row + 3 * visible - 1 and the
  // track stops one row above it.
  bar.configure(list_scroll, 0, count - 1, visible, first_row + 1, first_row + 3 * visible - 2);
  scrollbarst::drag_to(bar, mouse_row);
  list_scroll = bar.position;
}

namespace {

// Enters a step: the lists of the steps that have them are refilled, and
// each step starts with an empty filter and the number 1.
void enter_mode(image_designerst &d, int32_t mode)
{
  d.mode = mode;
  d.filter.clear();
  d.filter_editing = 0;
  d.number_text = "1";
  d.number_editing = 0;
  d.list_dragging = 0;
  d.hover_lines.clear();
  // Comes last because the list is built from the step and the filter set above.
  d.build_list();
}

// Shared end of adding an element or an action: image_changed makes step_back warn before the work
// is thrown away, and the player returns to the palette to add more.
void image_grew(image_designerst &d)
{
  d.image_changed = 1;
  d.refresh_description();
  enter_mode(d, IMAGE_MODE_ELEMENTS);
}

// Hands a newly made element over to the image, which holds it from then on; the caller must not
// delete it.
void add_element(image_designerst &d, art_image_elementst *element)
{
  if (!element) return;
  d.image.elements.emplace_back(element);
  image_grew(d);
}

// Stores the composed image: edited in place when the request named one,
// else as a new art image whose pair the request's records take.
void finish_image(image_designerst &d)
{
  if (d.request_existing_image) {
    // The image is known elsewhere by this pair, so it is set aside and put back after the copy;
    // the composed image's own pair must not replace it.
    const int32_t chunk = d.request_existing_image->chunk_id;
    const int16_t index = d.request_existing_image->chunk_index;
    d.request_existing_image->copy_from(d.image);
    d.request_existing_image->chunk_id = chunk;
    d.request_existing_image->chunk_index = index;
    d.write_reference(IMAGE_REF_ART_IMAGE, chunk, index);
    return;
  }
  int32_t chunk = -1;
  int16_t slot = -1;
  // When no place can be had for a new image, the designer is abandoned before any record has been
  // changed.
  art_imagest *stored = allocate_art_image(world.art_images, chunk, slot);
  if (!stored) {
    d.abandon();
    return;
  }
  stored->copy_from(d.image);
  stored->chunk_id = chunk;
  stored->chunk_index = slot;
  if (d.request_entity) {
    // The three lists are parallel and must grow together, since the drawing code reads them with
    // one index. Type 1 is what it labels as a commission.
    d.request_entity->art_image_types.push_back(1);
    d.request_entity->art_image_ids.push_back(chunk);
    d.request_entity->art_image_subids.push_back(slot);
  }
  d.write_reference(IMAGE_REF_ART_IMAGE, chunk, slot);
}

// The player picked entry i of the current step's list.
void pick(image_designerst &d, int32_t i)
{
  const size_t at = size_t(i);
  switch (d.mode) {
    case IMAGE_MODE_RELATED_FIGURE:
      if (d.related_figure_list[at]) d.write_reference(IMAGE_REF_FIGURE, d.related_figure_list[at]->global_id, -1);
      return;
    case IMAGE_MODE_RELATED_SITE:
      if (d.site_list[at]) d.write_reference(IMAGE_REF_SITE, d.site_list[at]->id, -1);
      return;
    case IMAGE_MODE_RELATED_GROUP:
      if (d.entity_list[at]) d.write_reference(IMAGE_REF_GROUP, d.entity_list[at]->id, -1);
      return;
    case IMAGE_MODE_EXISTING_IMAGE:
      if (d.existing_image_list[at])
        d.write_reference(IMAGE_REF_ART_IMAGE, d.existing_image_list[at]->chunk_id,
                          d.existing_image_list[at]->chunk_index);
      return;
    case IMAGE_MODE_ADD_CREATURE: {
      auto *e = new art_image_element_creaturest();
      e->race = d.creature_race_list[at];
      e->caste = int16_t(d.creature_caste_list[at]);
      e->count = element_count(d.number_text);
      add_element(d, e);
      return;
    }
    case IMAGE_MODE_ADD_FIGURE: {
      const history_figurest *figure = d.figure_list[at];
      // An empty entry is ignored, so the step stays open for another pick.
      if (!figure) return;
      auto *e = new art_image_element_creaturest();
      e->race = figure->race;
      e->caste = figure->caste;
      e->hf_id = figure->global_id;
      // A named figure is a single being, so the number field isn't offered in this step and the
      // count is fixed at 1.
      e->count = 1;
      add_element(d, e);
      return;
    }
    case IMAGE_MODE_ADD_PLANT:
    case IMAGE_MODE_ADD_TREE: {
      // A tree element is a kind of plant element, so both steps can fill the same fields through
      // one pointer.
      art_image_element_plantst *e =
          d.mode == IMAGE_MODE_ADD_TREE ? new art_image_element_treest() : new art_image_element_plantst();
      e->plant_id = d.mode == IMAGE_MODE_ADD_TREE ? d.tree_list[at] : d.plant_list[at];
      e->count = element_count(d.number_text);
      add_element(d, e);
      return;
    }
    case IMAGE_MODE_ADD_SHAPE: {
      auto *e = new art_image_element_shapest();
      e->shape_id = d.shape_list[at];
      e->shape_adjective = int16_t(d.shape_adjective_list[at]);
      e->count = element_count(d.number_text);
      add_element(d, e);
      return;
    }
    case IMAGE_MODE_ADD_OBJECT: {
      auto *e = new art_image_element_itemst();
      e->item_type = int16_t(d.item_type_list[at]);
      e->item_subtype = int16_t(d.item_subtype_list[at]);
      e->count = element_count(d.number_text);
      add_element(d, e);
      return;
    }
    case IMAGE_MODE_ADD_ARTIFACT: {
      const artifact_recordst *artifact = d.artifact_list[at];
      // The element copies the type and material from the artifact's item, so a record without an
      // item can't be picked.
      if (!artifact || !artifact->item) return;
      auto *e = new art_image_element_itemst();
      e->item_type = artifact->item->get_type();
      e->item_subtype = artifact->item->get_subtype();
      e->mat_type = artifact->item->get_mat_type();
      e->mat_index = int16_t(artifact->item->get_mat_index());
      e->item_id = artifact->item->id;
      e->count = 1;
      add_element(d, e);
      return;
    }
    case IMAGE_MODE_CHOOSE_ACTION:
      // The verb has to be kept in the designer, because enter_mode moves on to the next list and
      // the action is only built once its parties are known. The order is action, then X, then Y
      // for transitive verbs only.
      d.chosen_verb = d.verb_list[at];
      d.chosen_verb_transitive = d.verb_transitive_list[at] ? 1 : 0;
      enter_mode(d, IMAGE_MODE_CHOOSE_X);
      return;
    case IMAGE_MODE_CHOOSE_X:
      d.chosen_actor = d.element_choice_list[at];
      if (d.chosen_verb_transitive) {
        enter_mode(d, IMAGE_MODE_CHOOSE_Y);
      } else {
        // An intransitive verb needs no second party, so the action is complete after X.
        auto *p = new art_image_property_intransitive_verbst();
        p->subject = d.chosen_actor;
        p->verb = int16_t(d.chosen_verb);
        d.image.properties.emplace_back(p);
        image_grew(d);
      }
      return;
    case IMAGE_MODE_CHOOSE_Y: {
      // The target may be the same element as the actor; nothing here rules it out.
      d.chosen_target = d.element_choice_list[at];
      auto *p = new art_image_property_transitive_verbst();
      p->subject = d.chosen_actor;
      p->object = d.chosen_target;
      p->verb = int16_t(d.chosen_verb);
      d.image.properties.emplace_back(p);
      image_grew(d);
      return;
    }
    case IMAGE_MODE_DELETE:
      // The entries list the elements first and the actions after them. With 3 elements and 2
      // actions, entry 1 is an element and entry 4 is action 4 - 3 = 1.
      if (at < d.image.elements.size()) delete_element(d.image, i);
      else d.image.properties.erase(d.image.properties.begin() + std::ptrdiff_t(at - d.image.elements.size()));
      d.image_changed = 1;
      d.refresh_description();
      // Deleting goes on until the player stops or nothing is left.
      if (d.image.elements.empty()) enter_mode(d, IMAGE_MODE_ELEMENTS);
      return;
    default: return;
  }
}

// Leaving a step: a pick list goes back to its start, an editor step to the
// palette; the start and the palette leave the designer, after a warning
// where work would be lost or an action left undone.
void step_back(image_designerst &d)
{
  if (d.mode >= IMAGE_MODE_RELATED_FIGURE && d.mode <= IMAGE_MODE_EXISTING_IMAGE) {
    enter_mode(d, IMAGE_MODE_START);
  } else if (d.mode > IMAGE_MODE_ELEMENTS) {
    enter_mode(d, IMAGE_MODE_ELEMENTS);
  } else if (d.mode == IMAGE_MODE_ELEMENTS && d.image_changed) {
    // Tested before the request's own warning, so changed work is asked about first; feed then
    // raises the second warning if the request has that flag.
    d.discard_warning = 1;
  } else if (d.request_flags & 1) {
    // Reached from the start and also from an unchanged palette.
    d.leave_warning = 1;
  } else if (d.mode == IMAGE_MODE_ELEMENTS && !d.request_existing_image) {
    // An unchanged palette goes back to the start unless the request was to edit an existing
    // image, in which case the designer is left.
    enter_mode(d, IMAGE_MODE_START);
  } else {
    d.abandon();
  }
}

}  // namespace

// Handles one frame's input in order of priority: an open warning, an open text field, leaving,
// the two scroll bars, then clicks on the current step. It returns false only while the designer
// is closed.
bool image_designerst::feed(ui_key_set &keys, int32_t left, int32_t right)
{
  if (!open) return false;
  const image_designer_rectst r = get_rect(left, right);
  // The places below depend on the description's height, wrapped as drawn.
  if (description_width != r.x2 - r.x1 - 1) {
    description_dragging = 0;
    description_scroll = 0;
    description_width = r.x2 - r.x1 - 1;
    refresh_description();
  }
  int32_t mx = -1, my = -1;
  // Off the grid the position stays at -1, -1.
  if (enabler.mouse_in_grid) gps.get_mouse_pos(mx, my);
  const bool leave = keys.count(interface_key::LEAVESCREEN) || (enabler.mouse_in_grid && enabler.mouse_right_click);
  const bool click = enabler.mouse_in_grid && enabler.mouse_left_click;
  // Ends the handling of this input: keys and both click flags are cleared so that nothing later
  // acts on them again, and the screen is redrawn.
  auto used = [&keys] {
    keys.clear();
    enabler.mouse_left_click = false;
    enabler.mouse_right_click = false;
    gps.request_redraw(2);
    return true;
  };

  // While a warning stands, all input ends here, so the step behind it can't be changed. Leaving
  // at this point means keep working.
  if (leave_warning || discard_warning) {
    if (leave) {
      leave_warning = discard_warning = 0;
      return used();
    }
    if (click && in_box(mx, my, r.x1, r.y1 + 6, r.x1 + 42, r.y1 + 8)) {
      // The discard warning of a request that also warns on leaving asks again.
      if (discard_warning && (request_flags & 1)) {
        discard_warning = 0;
        leave_warning = 1;
      } else {
        abandon();
      }
      return used();
    }
    if (click && in_box(mx, my, r.x1, r.y1 + 10, r.x1 + 42, r.y1 + 12)) leave_warning = discard_warning = 0;
    return used();
  }

  if (filter_editing || number_editing) {
    // Leaving or confirming closes only the field; a second press is needed to leave the step.
    if (leave || keys.count(interface_key::SELECT)) {
      filter_editing = number_editing = 0;
      return used();
    }
    if (filter_editing) {
      if (edit_text_field_typed(filter, FILTER_MAX_LENGTH, TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_DIGITS,
                                keys))
        build_list();
    } else {
      edit_text_field_typed(number_text, NUMBER_MAX_LENGTH, TEXT_ENTRY_DIGITS, keys);
    }
    // A click goes on to the tests below, so a button or an entry can be used without first
    // closing the field.
    if (!click) return used();
  }

  if (leave) {
    dispatchSoundEvent(SOUND_CLOSE);
    step_back(*this);
    return used();
  }

  int32_t D0, D1, T;
  description_rows(r, D0, D1, T);
  const int32_t n = int32_t(description_lines.size());
  const int32_t R_rows = D1 - D0 + 1;
  if (n > R_rows) {
    scrollbarst bar;
    bar.configure(description_scroll, 0, n - 1, R_rows, D0 + 1, D1 - 1);
    // The scroll bar works on a bool, so the stored flag is copied out and written back after each
    // call.
    bool dragging = description_dragging != 0;
    if (scrollbarst::feed(bar, keys, description_scroll, dragging)) {
      description_dragging = dragging;
      return used();
    }
    if (click && in_box(mx, my, r.x2 - 1, D0, r.x2, D1)) {
      scrollbarst::click_at(bar, my, description_scroll, dragging);
      description_dragging = dragging;
      return used();
    }
  }

  int32_t N = 0, V = 0, L = 0, first_row = 0;
  const bool has_list = list_geometry(r, N, V, L, first_row);
  if (has_list && N > V) {
    scrollbarst bar;
    bar.configure(list_scroll, 0, N - 1, V, first_row + 1, first_row + 3 * V - 2);
    bool dragging = list_dragging != 0;
    // The description's bar is offered the keys before this one, so it has the first claim on them
    // when both are shown.
    if (scrollbarst::feed(bar, keys, list_scroll, dragging)) {
      list_dragging = dragging;
      return used();
    }
    if (click && in_box(mx, my, r.x2 - 1, first_row, r.x2, first_row + 3 * V - 1)) {
      scrollbarst::click_at(bar, my, list_scroll, dragging);
      list_dragging = dragging;
      return used();
    }
  }
  // Nothing was acted on, so the keys and flags are left as they are, though the open designer
  // still reports the input as taken.
  if (!click) return true;

  if (mode == IMAGE_MODE_START) {
    // In the order of the buttons render draws. Button k covers three rows from T + 3 * k, so k =
    // 2 takes T + 6 to T + 8.
    static const int32_t TARGETS[6] = {IMAGE_MODE_RELATED_FIGURE, IMAGE_MODE_RELATED_SITE, IMAGE_MODE_RELATED_GROUP,
                                       IMAGE_MODE_EXISTING_IMAGE, IMAGE_MODE_ELEMENTS,      IMAGE_MODE_ARTIST_CHOICE};
    for (int32_t k = 0; k < 6; ++k) {
      if (!in_box(mx, my, r.x1, T + 3 * k, r.x1 + 42, T + 3 * k + 2)) continue;
      // This choice is no step of its own: it is written to the request at once.
      if (TARGETS[k] == IMAGE_MODE_ARTIST_CHOICE) write_reference(IMAGE_REF_ARTIST_CHOICE, -1, -1);
      else enter_mode(*this, TARGETS[k]);
      return used();
    }
    return used();
  }

  if (mode >= IMAGE_MODE_ELEMENTS) {
    // The palette's lowest button starts at T + 18 and ends at T + 20, so this row leaves one
    // blank row below it.
    const int32_t B = T + 22;
    const bool has_elements = !image.elements.empty();
    if (mode == IMAGE_MODE_ELEMENTS) {
      if (in_box(mx, my, r.x1, B, r.x1 + 5, B + 2)) {
        // The naming screen keeps the address of image.name and writes into it directly, so the
        // image must stay in place while that panel is open.
        open_naming_screen(game.main_interface.naming_panel, NAMING_IMAGE, image.name, 11, request_entity);
        return used();
      }
      if (has_elements && in_box(mx, my, r.x1 + 7, B, r.x1 + 12, B + 2)) {
        finish_image(*this);
        return used();
      }
      if (in_box(mx, my, r.x1 + 14, B, r.x1 + 19, B + 2)) {
        step_back(*this);
        return used();
      }
    } else if (in_box(mx, my, r.x1, B, r.x1 + (mode == IMAGE_MODE_DELETE ? 14 : 7), B + 2)) {
      enter_mode(*this, IMAGE_MODE_ELEMENTS);
      return used();
    }
    struct palettest {
      int32_t mode, row, first, last;
    };
    // Mode, row below T, and first and last column from r.x1. The same numbers stand in render's
    // palette, and both tables must be changed together. CHOOSE_X and CHOOSE_Y have no button,
    // since they are reached only through pick.
    static const palettest PALETTE[] = {{7, 0, 0, 9},   {8, 3, 0, 18},  {9, 6, 0, 6},   {10, 6, 8, 13}, {11, 9, 0, 6},
                                        {12, 9, 8, 15}, {13, 12, 0, 9}, {14, 15, 0, 23}, {17, 18, 0, 15}};
    for (const palettest &p : PALETTE) {
      if (!in_box(mx, my, r.x1 + p.first, T + p.row, r.x1 + p.last, T + p.row + 2)) continue;
      const bool needs_elements = p.mode == IMAGE_MODE_CHOOSE_ACTION || p.mode == IMAGE_MODE_DELETE;
      // With no elements these two buttons are drawn dimmed, and a click on them is used up
      // without effect.
      if (!needs_elements || has_elements) enter_mode(*this, p.mode);
      return used();
    }
  }

  if (!has_list) return used();
  // In these three steps no filter box is drawn in the place tested here.
  if (mode != IMAGE_MODE_DELETE && mode != IMAGE_MODE_CHOOSE_X && mode != IMAGE_MODE_CHOOSE_Y &&
      in_box(mx, my, L, T, r.x2, T + 2)) {
    filter_editing = 1;
    number_editing = 0;
    return used();
  }
  // Just the steps whose picks read number_text; the same test in render decides whether the field
  // is drawn.
  const bool numbered = mode == IMAGE_MODE_ADD_CREATURE || (mode >= IMAGE_MODE_ADD_PLANT && mode <= IMAGE_MODE_ADD_OBJECT);
  if (numbered) {
    if (in_box(mx, my, r.x1 + 35, r.y2 - 2, r.x2 - 9, r.y2)) {
      number_editing = 1;
      filter_editing = 0;
      return used();
    }
    // An empty field counts as 0 here, so the plus button makes it 1. The minus button stops at 0
    // and the plus button at 999.
    const int32_t count = std::max(0, element_count(number_text));
    if (in_box(mx, my, r.x2 - 7, r.y2 - 2, r.x2 - 4, r.y2)) {
      number_text = std::to_string(std::min(999, count + 1));
      return used();
    }
    if (in_box(mx, my, r.x2 - 3, r.y2 - 2, r.x2, r.y2)) {
      number_text = std::to_string(std::max(0, count - 1));
      return used();
    }
  }
  const int32_t R = N > V ? r.x2 - 2 : r.x2;
  // Clamped the same way as in render, so a click picks the entry drawn under it. With the list
  // scrolled to 4, a click on first_row + 7 gives k = 2 and picks entry 6.
  const int32_t first = clamp_list_scroll(list_scroll, N, V);
  for (int32_t k = 0; k < V && first + k < N; ++k) {
    const int32_t top = first_row + 3 * k;
    if (!in_box(mx, my, L, top, R, top + 2)) continue;
    pick(*this, first + k);
    return used();
  }
  return used();
}
