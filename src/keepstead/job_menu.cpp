/*
 * Keeps the building job menu: its buttons, the choices made through selectors, and the list shown
 * after filtering. Buttons enter the menu as they are constructed, and the menu owns them. Opening
 * a menu runs fill_job_menu, then lowers the labels, then builds the display list, in that order,
 * because filtering and sorting read the labels. Pressing a selector stores a choice in the menu,
 * while pressing a new-job button creates a job. Either press may delete the pressed button.
 */
#include "keepstead/job_menu.h"

#include <algorithm>

#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/building.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_requirements.h"
#include "render/screen.h"
#include "units/syndromes/ghost_record.h"
#include "units/syndromes/ghost_rest.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/tile_material.h"
#include "world/world.h"

namespace {

constexpr int32_t JOB_REACTION = 209;
constexpr int32_t JOB_MIX_DYE = 243;
constexpr int32_t JOB_DYE_THREAD = 190;
constexpr int32_t JOB_DYE_CLOTH = 191;
constexpr int32_t JOB_DYE_LEATHER = 244;
constexpr int32_t JOB_ENGRAVE_MEMORIAL = 211;

const descriptor_color_rawst *find_color(int32_t index)
{
  // An index of -1, the menu's value for no colour, gives null like any index outside the list.
  const auto &colors = world.raws.descriptors.colors;
  if (index < 0 || size_t(index) >= colors.size()) return nullptr;
  return colors[size_t(index)];
}

const reaction_categoryst *find_reaction_category(const std::string &id)
{
  for (const reaction_categoryst *c : world.raws.reactions.categories)
    if (c != nullptr && c->id == id) return c;
  return nullptr;
}

const reactionst *find_reaction(const std::string &code)
{
  for (const reactionst *r : world.raws.reactions.reactions)
    if (r != nullptr && r->code == code) return r;
  return nullptr;
}

void wrap_into(std::vector<std::string> &lines, const std::string &text, int32_t width)
{
  // The wrapped lines are copied out because this list ends with the call. Lines are appended, so
  // a description can be built up in several calls.
  owned_string_list wrapped;
  word_wrap_text(wrapped, text, width);
  for (const std::string *line : wrapped)
    if (line != nullptr) lines.push_back(*line);
}

// The rebuild after a selector stored its choice: the pressed button is gone
// once the menu is filled again, so its building is read first.
void rebuild_after_choice(buildingst *building)
{
  // The old scroll position belongs to the previous set of buttons. Without a building only the
  // labels are refreshed.
  building_job_menu().scroll = 0;
  if (building != nullptr) fill_job_menu(*building);
  refresh_job_menu_labels();
}

job_fieldsst new_job_fields(const interface_button_building_new_jobst &b)
{
  // Label and description both go through this one translation, so they describe the same job. The
  // button's target becomes spec_id, and press() must copy the same fields to create what was
  // described.
  job_fieldsst fields;
  fields.job_type = int16_t(b.job_type);
  fields.item_type = b.item_type;
  fields.item_subtype = b.item_subtype;
  fields.mat_type = b.material_type;
  fields.mat_index = b.material_index;
  fields.reaction_name = b.reaction_name;
  fields.material_category = b.material_class_flags;
  fields.item_category = b.item_category_flags;
  fields.spec_id = b.target;
  fields.building = b.building;
  return fields;
}

// What a requirement or product is described by: its criteria with the
// tool use and colour it names.
item_match_criteriast criteria_of(const job_item_requirementst &req)
{
  item_match_criteriast c = requirement_criteria(req);
  c.has_tool_use = req.has_tool_use;
  c.color = req.color;
  return c;
}

// "Produces:" or "Requires:" and one capitalised, wrapped line per entry;
// an empty line first when something stands above.
void describe_list(std::vector<std::string> &lines, const char *header,
                   std::vector<job_item_requirementst *> &list)
{
  if (list.empty()) return;
  if (!lines.empty()) lines.emplace_back();
  wrap_into(lines, header, 30);
  for (job_item_requirementst *req : list) {
    if (req == nullptr) continue;
    std::string text;
    describe_job_item(criteria_of(*req), text, int16_t(req->quantity));
    capitalize_string_first_word(text);
    wrap_into(lines, text, 30);
  }
  // Takes over the entries: they are freed and the list emptied, so get_description can use the
  // same vector for products and then for requirements.
  for (job_item_requirementst *req : list) delete req;
  list.clear();
}

}  // namespace

building_job_menust &building_job_menu() { return game.main_interface.building_job_menu; }

building_job_menust::~building_job_menust()
{
  // Only this list owns the buttons. The visible and display lists hold pointers to the same
  // objects and must not free them.
  for (interface_button_buildingst *b : buttons) delete b;
}

interface_button_buildingst::interface_button_buildingst()
{
  // Creating a button with new is enough to put it in the menu, which later deletes it. A button
  // on the stack would be deleted wrongly.
  building_job_menust &menu = building_job_menu();
  menu.buttons.push_back(this);
  menu.visible_buttons.push_back(this);
}

void interface_button_buildingst::remove()
{
  // The button stays in the owning list with back set, so it is no longer shown but
  // job_menu_has_back and back_out_of_job_menu still find it.
  back = 1;
  auto &visible = building_job_menu().visible_buttons;
  visible.erase(std::remove(visible.begin(), visible.end(), this), visible.end());
}

// Selectors.

void interface_button_building_material_selectorst::get_label(std::string &out) const
{
  out.clear();
  get_material_class_word(world, out, material_type, material_index, material_class_flags, false, -1);
  out += " (opens menu)";
}

void interface_button_building_material_selectorst::press()
{
  building_job_menust &menu = building_job_menu();
  menu.chosen_mat_type = material_type;
  menu.chosen_mat_index = material_index;
  menu.chosen_material_flags = material_class_flags;
  // The rebuild deletes this button along with the others, so it has to be the last step and no
  // member may be read after it. With rebuild unset, the choice is stored and the menu stays as it
  // is.
  if (rebuild) rebuild_after_choice(building);
}

void interface_button_building_color_selectorst::get_label(std::string &out) const
{
  // The text is appended, so the caller passes an empty string, as refresh_job_menu_labels does.
  // Job 243 with a colour named "red" gives "Mix red dye (opens menu)"; an unknown colour leaves
  // the name blank.
  const descriptor_color_rawst *c = find_color(color);
  const std::string name = c != nullptr ? c->name : std::string();
  switch (job_type) {
    case JOB_MIX_DYE: out += "Mix " + name + " dye"; break;
    case JOB_DYE_CLOTH: out += "Tint cloth " + name; break;
    case JOB_DYE_THREAD: out += "Tint thread " + name; break;
    case JOB_DYE_LEATHER: out += "Tint leather " + name; break;
    default: break;
  }
  out += " (opens menu)";
}

void interface_button_building_color_selectorst::press()
{
  building_job_menust &menu = building_job_menu();
  menu.chosen_color_job = job_type;
  menu.chosen_color = color;
  if (rebuild) rebuild_after_choice(building);
}

const char *job_menu_category_name(int32_t category)
{
  static const char *const names[12] = {"Weapons and ammunition", "Armor", "Furniture", "Siege equipment",
                                        "Trap components", "Other objects", "Metal clothing",
                                        "Engrave memorial slab", "Mix dye", "Dye cloth a specific color",
                                        "Dye thread a specific color", "Dye leather a specific color"};
  // Categories 0 to 11 have a name; anything else, including -1 for no choice, gives an empty
  // string.
  return category >= 0 && category < 12 ? names[category] : "";
}

void interface_button_building_category_selectorst::get_label(std::string &out) const
{
  if (category >= 0 && category < 12) out = job_menu_category_name(category);
  out += " (opens menu)";
}

void interface_button_building_category_selectorst::press()
{
  building_job_menu().chosen_category = category;
  if (rebuild) rebuild_after_choice(building);
}

void interface_button_building_custom_category_selectorst::get_label(std::string &out) const
{
  const reaction_categoryst *c = find_reaction_category(category_id);
  // A category that is not defined, or has no name, is shown by its id.
  out = c != nullptr && !c->name.empty() ? c->name : category_id;
  out += " (opens menu)";
}

void interface_button_building_custom_category_selectorst::press()
{
  // The id is stored before the rebuild, which deletes the button holding it. This selector
  // rebuilds on every press, without a rebuild flag.
  building_job_menu().open_reaction_category = category_id;
  rebuild_after_choice(building);
}

void interface_button_building_custom_category_selectorst::get_description(std::vector<std::string> &lines) const
{
  lines.clear();
  if (const reaction_categoryst *c = find_reaction_category(category_id)) wrap_into(lines, c->description, 29);
}

// The new-job button.

void interface_button_building_new_jobst::draw_details(int32_t row, int32_t column) const
{
  // A memorial's button tells the player how the dead citizen stands: the
  // slabs made for it, then whether it rests or walks as a ghost.
  if (job_type != JOB_ENGRAVE_MEMORIAL) return;
  // The target is a historical figure's id here, and the unit is then found through that figure.
  // If either lookup fails, nothing is drawn.
  const history_figurest *figure = world.history.find_figure(target);
  if (!figure) return;
  const unitst *unit = get_unit_by_figure_id(world.units_all, figure->global_id);
  if (!unit) return;
  auto line = [&](int32_t r, const std::string &text, int8_t fore, bool bright) {
    gps.set_color(fore, 0, bright);
    gps.set_cursor(r, column + 2);
    gps.print_string(text);
  };

  const auto &dead = plotinfo.dead_citizens;
  // Slabs are counted only for a unit on the list of dead citizens; any other unit shows as having
  // none.
  const bool listed =
      std::any_of(dead.begin(), dead.end(), [&](const death_recordst *d) { return d && d->unit_id == unit->id; });
  const int32_t slabs = listed ? count_memorial_slab_items(unit->hist_figure_id) : 0;
  if (slabs == 0) line(row, "No slabs engraved", 6, true);
  else if (slabs == 1) line(row, "Slab engraved", 2, false);
  else line(row, std::to_string(slabs) + " slabs engraved", 2, false);

  // Being memorialized or entombed takes precedence over being a ghost. A ghost that has not been
  // made known falls through to "Not memorialized", so the button does not reveal it.
  const bool memorialized = is_memorialized(*unit), entombed = is_entombed(*unit);
  if (memorialized) line(row + 1, entombed ? "Entombed and memorialized" : "Memorialized", 2, true);
  else if (entombed) line(row + 1, "Entombed", 2, true);
  else if (unit->ghost_info && (unit->ghost_info->flags & GHOST_FLAG_MADE_KNOWN)) line(row + 1, "Ghost", 4, true);
  else line(row + 1, "Not memorialized", 6, true);
}

void interface_button_building_new_jobst::get_label(std::string &out) const
{
  out.clear();
  make_job_name(out, new_job_fields(*this), nullptr);
}

void interface_button_building_new_jobst::set_print_colour(bool selected) const
{
  if (disabled) gps.set_color(4, 0, selected);
  else gps.set_color(7, 0, selected);
}

bool interface_button_building_new_jobst::is_unavailable_reaction() const
{
  return disabled && find_reaction(reaction_name) != nullptr;
}

int32_t interface_button_building_new_jobst::get_color_swatch() const
{
  // Only the three dyeing jobs have a swatch, and only while color_a is -1. Job 191 with target 12
  // returns 12; if color_a were 3 it would return -1, meaning no swatch.
  if (job_type == JOB_DYE_THREAD || job_type == JOB_DYE_CLOTH || job_type == JOB_DYE_LEATHER) {
    if (target == -1) return -1;
    return color_a == -1 ? target : -1;
  }
  return -1;
}

void interface_button_building_new_jobst::get_description(std::vector<std::string> &lines) const
{
  lines.clear();
  const job_fieldsst fields = new_job_fields(*this);
  std::vector<job_item_requirementst *> list;
  // The products are described and freed before the requirements go into the same list;
  // describe_list leaves it empty in between.
  make_job_products(list, fields);
  describe_list(lines, "Produces:", list);
  make_job_item_requirements(list, fields);
  describe_list(lines, "Requires:", list);
  if (job_type != JOB_REACTION) return;
  const reactionst *reaction = find_reaction(reaction_name);
  if (reaction == nullptr) return;
  for (const reaction_descriptionst *d : reaction->descriptions) {
    if (d == nullptr || d->text.empty()) continue;
    if (!lines.empty()) lines.emplace_back();
    wrap_into(lines, d->text, 29);
  }
}

void interface_button_building_new_jobst::press()
{
  if (disabled) return;
  jobst *job = new_job();
  job->job_type = int16_t(job_type);
  job->mat_type = material_type;
  job->mat_index = material_index;
  job->reaction_name = reaction_name;
  job->item_type = item_type;
  job->item_subtype = item_subtype;
  job->item_category = item_category_flags;
  job->spec_id = target;
  job->material_category = material_class_flags;
  // The job takes the building's centre as its position only with at_building set. The link to the
  // building below does not depend on that flag.
  if (at_building && building != nullptr) {
    job->pos.x = int16_t(building->centerx);
    job->pos.y = int16_t(building->centery);
    job->pos.z = int16_t(building->z);
  }
  // The link is made both ways: the job gets a reference to its holder, and the building lists the
  // job.
  if (building != nullptr) {
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, building->id);
    building->jobs.push_back(job);
  }
  // Runs after the fields are copied, because the job is all it is given to work out the
  // requirements from.
  make_item_requirements(*job);
  // Resetting the menu deletes its buttons, this one included, so nothing may follow this line.
  if (game.main_interface.view_sheet.open) sheet_state_clear();
}

// The menu.

void building_job_menust::clear_buttons()
{
  // The buttons are moved out and the lists of them emptied before any is deleted, so those lists
  // do not hold freed buttons while the destructors run.
  std::vector<interface_button_buildingst *> doomed;
  doomed.swap(buttons);
  visible_buttons.clear();
  display_list.clear();
  for (interface_button_buildingst *b : doomed) delete b;
  description_lines.clear();
  described_button = nullptr;
}

void building_job_menust::reset()
{
  // Also forgets the selector choices, which clear_buttons keeps so that they outlast a rebuild.
  clear_buttons();
  scroll = 0;
  chosen_category = -1;
  chosen_mat_type = -1;
  chosen_mat_index = -1;
  chosen_material_flags = 0;
  chosen_color_job = -1;
  chosen_color = -1;
  open_reaction_category.clear();
}

void clear_job_menu_buttons() { building_job_menu().clear_buttons(); }

void sheet_state_clear() { building_job_menu().reset(); }

void fill_job_menu(buildingst &building)
{
  // The menus of the workshop and furnace kinds add their buttons here.
  (void)building;
  clear_job_menu_buttons();
}

void refresh_job_menu_labels()
{
  for (interface_button_buildingst *b : building_job_menu().buttons) {
    // Some get_label methods append, so the label must start empty. It is lowered because the
    // filter and the sort compare lower-case text.
    b->label.clear();
    b->get_label(b->label);
    string_to_lower(b->label);
  }
}

void build_job_menu_display_list(const std::string &filter)
{
  building_job_menust &menu = building_job_menu();
  std::string needle = filter;
  string_to_lower(needle);
  menu.display_list.clear();
  std::vector<interface_button_buildingst *> sorted;
  for (interface_button_buildingst *b : menu.visible_buttons) {
    // An empty filter is found at position 0 of any label, so every visible button passes.
    if (b->label.find(needle) == std::string::npos) continue;
    (b->is_sorted() ? sorted : menu.display_list).push_back(b);
  }
  // Unsorted buttons stay in front in the order they were added. The rest go by group before
  // label, so "z" in group 0 precedes "a" in group 1, and the stable sort leaves full ties in
  // their original order.
  std::stable_sort(sorted.begin(), sorted.end(), [](const interface_buttonst *a, const interface_buttonst *b) {
    if (a->sort_group != b->sort_group) return a->sort_group < b->sort_group;
    return a->label < b->label;
  });
  menu.display_list.insert(menu.display_list.end(), sorted.begin(), sorted.end());
}

void open_job_menu(buildingst &building)
{
  // Only the scroll position is reset here; choices stored by earlier selectors remain until
  // reset() clears them.
  building_job_menu().scroll = 0;
  fill_job_menu(building);
  refresh_job_menu_labels();
  build_job_menu_display_list(std::string());
}

bool press_job_menu_entry(interface_button_buildingst &button, std::string &filter)
{
  // The press may delete the button, so it must not be used after this line; the menu is read
  // afresh instead. If no visible buttons remain, the result is false and the filter is left
  // alone.
  button.press();
  building_job_menust &menu = building_job_menu();
  if (menu.visible_buttons.empty()) return false;
  filter.clear();
  menu.scroll = 0;
  build_job_menu_display_list(filter);
  return true;
}

bool job_menu_has_back()
{
  // Searches the owning list, since remove() takes a back button out of the visible one.
  for (const interface_button_buildingst *b : building_job_menu().buttons)
    if (b->back) return true;
  return false;
}

bool back_out_of_job_menu(std::string &filter)
{
  building_job_menust &menu = building_job_menu();
  for (interface_button_buildingst *b : menu.buttons)
    if (b->back) return press_job_menu_entry(*b, filter);
  // With no back button there is no level above, so the whole menu is reset, and false tells the
  // caller that no entry was pressed.
  sheet_state_clear();
  return false;
}
