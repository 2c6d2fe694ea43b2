/*
 * Lets the player compose an art image or pick an existing one, and hands the result back to
 * whatever asked for it. Opening stores the request's pointers, sets the title and the first mode,
 * and works on a copy of any image supplied. build_list fills the current mode's list through the
 * filter; geometry, labels and hover text then read it by index, so it must run again after the
 * mode or filter changes. Descriptions are wrapped to widths that have to be set after opening.
 * Finishing or abandoning also closes the decoration screen underneath.
 */
#include "keepstead/work_order_details.h"
#include "keepstead/play_screens/image_designer.h"

#include "adventure/adventure_image_slot.h"

#include <algorithm>
#include <cstring>

#include "core/init.h"
#include "core/text_helpers.h"
#include "core/word_wrap.h"
#include "defs/creature_raw.h"
#include "defs/item/itemdef_instrument.h"
#include "defs/item/itemdef_tool.h"
#include "defs/itemdef.h"
#include "defs/misc/descriptors.h"
#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "history/art_image_text.h"
#include "history/creature_words.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/history_text_context.h"
#include "history/identity.h"
#include "history/language.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/engraving_image_choice.h"
#include "keepstead/game.h"
#include "keepstead/work_order.h"
#include "objects/artifact_record.h"
#include "objects/item.h"
#include "objects/item_type_name.h"
#include "objects/job.h"
#include "render/screen.h"
#include "units/profession_names.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Name kind passed to both ways of making a name, so images are named alike with or without a
// group.
constexpr int32_t IMAGE_NAME_TYPE = 11;
constexpr size_t TITLE_MAX = 78;

// Phrases for one element acting on another. Each has a space at both ends because it is placed
// between "is" and "Y". Null marks a verb without such a form, and build_list then leaves that row
// out.
const char *transitive_text(int32_t verb)
{
  switch (verb) {
    case 1: return " surrounded by ";
    case 2: return " massacring ";
    case 3: return " fighting with ";
    case 5: return " greeting ";
    case 6: return " refusing ";
    case 7: return " speaking with ";
    case 8: return " embracing ";
    case 9: return " striking down ";
    case 12: return " raising ";
    case 13: return " hiding ";
    case 16: return " devouring ";
    case 17: return " admiring ";
    case 18: return " burning ";
    case 33: return " shooting ";
    case 34: return " torturing ";
    case 35: return " committing a depraved act upon ";
    case 36: return " praying to ";
    case 37: return " contemplating ";
    case 38: return " cooking ";
    case 39: return " engraving ";
    case 40: return " prostrating itself before ";
    case 42: return " impaled on ";
    case 44: return " being flayed by ";
    case 45: return " hanging from ";
    case 46: return " being mutilated by ";
    default: return nullptr;
  }
}

const char *intransitive_text(int32_t verb)
{
  // The position is the verb number, so entries must not be moved and gaps stay null. Some verbs
  // appear both here and among the transitive phrases: 18 is "burning" in either form. Phrases
  // beginning with "looks" have no leading space, as they follow "X " directly.
  static const char *const TEXTS[ART_IMAGE_VERB_COUNT] = {
      " withering away", nullptr, nullptr, nullptr, " laboring", nullptr, nullptr, nullptr, nullptr, nullptr,
      " striking a menacing pose", " traveling", nullptr, nullptr, "looks confused", "looks terrified", nullptr,
      nullptr, " burning", " weeping", "looks dejected", " cringing", " screaming", " making a submissive gesture",
      " in a fetal position", " smeared out into a spiral", " falling", " dead", " laughing", "looks offended",
      " being shot", " making a plaintive gesture", " melting", nullptr, " being tortured",
      " committing a depraved act", " praying", " contemplating", " cooking", " engraving", nullptr, " suffering",
      nullptr, " unnaturally contorted", " being flayed", nullptr, " being mutilated", " striking a triumphant pose"};
  return verb >= 0 && verb < ART_IMAGE_VERB_COUNT ? TEXTS[verb] : nullptr;
}

std::string lowered(std::string text)
{
  // Works on its own copy, so the caller's text keeps its capitals for display.
  string_to_lower(text);
  return text;
}

// The native form, a comma, and the translated form in double quotes.
std::string quoted_name(const namest &name)
{
  std::string native, translated;
  name.get_native_name(native);
  name.get_translated_name(translated, true, false);
  return native + ", \"" + translated + "\"";
}

// A fresh name of the image kind, in the group's language when there is one.
void name_image(namest &name, const historical_entityst *entity)
{
  if (entity) {
    entity->make_name(name, IMAGE_NAME_TYPE);
    return;
  }
  make_name_from_word_set(world.language, name, -1, IMAGE_NAME_TYPE, 0);
}

bool matches_filter(const std::string &filter, const std::string &key)
{
  // Only the filter is lowered here, so the key must already be lower case. The match may sit
  // anywhere: "Oak" finds "red oak". An empty filter lets everything through.
  return filter.empty() || key.find(lowered(filter)) != std::string::npos;
}

// The rows of a cache that pass the filter, sorted by their keys.
template <class T>
void sorted_rows(std::vector<image_designer_cache_entryst> &cache, const std::string &filter,
                 std::vector<T> &out, T (*take)(const image_designer_cache_entryst &))
{
  // Sorts the cache itself, so a later change of the filter starts from rows already in order.
  // Being stable, it keeps rows with equal names in the order they were gathered.
  std::stable_sort(cache.begin(), cache.end(), [](const image_designer_cache_entryst &a,
                                                  const image_designer_cache_entryst &b) {
    return compare_named_entries(&a, &b) < 0;
  });
  // The list is rebuilt from the whole cache each time; shortening the filter therefore brings
  // rows back.
  out.clear();
  for (const image_designer_cache_entryst &e : cache)
    if (matches_filter(filter, e.key)) out.push_back(take(e));
}

template <class T>
T *target_of(const image_designer_cache_entryst &e)
{
  // The stored pointer has no type of its own. T must be the type build_list put into that
  // particular cache, or the cast yields a wrong object.
  return static_cast<T *>(e.target);
}

// For caches whose rows are numbers rather than objects. The verb rows pack two values into this
// number.
int32_t index_of(const image_designer_cache_entryst &e) { return e.index; }

std::string figure_label(const history_figurest *figure)
{
  // An empty slot gives an empty label instead of a crash in the name lookup.
  if (!figure) return std::string();
  return quoted_name(figure_shown_name(*figure));
}

std::string creature_label(int32_t race, int32_t caste)
{
  std::string name;
  get_creature_name(race, name, false, caste);
  capitalize_string_first_word(name);
  // A negative caste stands for the race as a whole and gets no sign.
  if (caste < 0) return name;
  const creature_handlerst &creatures = world.raws.creatures;
  const int32_t sex = creatures.get_caste_sex(race, caste);
  // Characters 11 and 12 are the male and female signs of code page 437. Any other value adds
  // nothing.
  if (sex == 1) name += ", " + std::string(1, char(11));
  else if (sex == 0) name += ", " + std::string(1, char(12));
  return name;
}

std::string capitalized(std::string text)
{
  capitalize_string_first_word(text);
  return text;
}

}  // namespace

void get_image_verb_phrase(std::string &out, int32_t verb, bool transitive)
{
  // Verb 9 in its transitive form gives "X is striking down Y", verb 14 alone gives "X looks
  // confused". A verb without the requested form leaves just "X ", so callers should check that
  // the form exists, as build_list does.
  out = "X ";
  if (transitive) {
    if (const char *text = transitive_text(verb)) out += std::string("is") + text + "Y";
    return;
  }
  const char *text = intransitive_text(verb);
  if (!text) return;
  // The "looks" phrases carry their own verb.
  if (std::strncmp(text, "looks", 5) == 0) out += text;
  else out += std::string("is") + text;
}

int32_t compare_named_entries(const image_designer_cache_entryst *a, const image_designer_cache_entryst *b)
{
  // A missing first entry counts as the smaller, whatever the second is.
  if (!a) return -1;
  if (!b) return 1;
  const int c = a->key.compare(b->key);  // std::string compares bytes as unsigned
  // Brings the result of compare, which may be any number, down to -1, 0 or 1.
  return c < 0 ? -1 : c == 0 ? 0 : 1;
}

void image_designerst::reset()
{
  // Clears what belongs to one session of the designer. The widths of -1 mean that no layout has
  // been made yet; refresh_description does nothing until its width is positive.
  open = 0;
  description_width = -1;
  hover_width = -1;
  hover_index = -1;
  description_dragging = 0;
  description_scroll = 0;
  // The caches hold plain pointers to figures, sites and other world objects. Emptying them makes
  // build_list gather these anew, so rows from an earlier session do not outlive their objects or
  // miss new ones.
  for (auto *cache : {&site_cache, &entity_cache, &plant_cache, &tree_cache, &shape_cache, &item_cache,
                      &artifact_cache, &figure_cache, &verb_cache})
    cache->clear();
}

void open_image_designer(image_designerst &designer, int32_t context, const image_designer_requestst &request)
{
  // Must come before the fields are filled in, since it closes the designer and wipes the
  // session's state.
  designer.reset();
  designer.image.clear();
  designer.open = 1;
  designer.context = context;
  designer.leave_warning = designer.discard_warning = designer.image_changed = 0;
  // These pointers are kept, not copied, and are written through when the designer finishes. Their
  // objects must stay alive as long as it is open.
  designer.request_job = request.job;
  designer.request_work_order = request.work_order;
  designer.request_engraving = request.engraving;
  designer.request_entity = request.entity;
  designer.request_existing_image = request.existing_image;
  designer.request_named_slot = request.named_slot;
  designer.request_figure = request.figure;
  designer.request_status = request.status;
  designer.request_flags = request.flags;
  // Cleared at the start so that the bit set by abandon belongs to this session.
  if (request.status) *request.status = 0;

  std::string &title = designer.title;
  // The first source that applies names the title, so a job is preferred to an order and an order
  // to an engraving. The embark case also needs a group to name.
  if (context == IMAGE_DESIGNER_EMBARK_SYMBOL && request.entity) {
    std::string name;
    request.entity->name.get_translated_name(name, true, false);
    title = "The symbol of " + name;
  } else if (request.job) {
    std::string name;
    request.job->get_name(name);
    title = "Image information for " + name;
  } else if (request.work_order) {
    const work_orderst &order = *request.work_order;
    std::string name;
    make_job_name(name, work_order_job_fields(order), nullptr);
    title = "Image information for " + name;
    // An order for 5 adds " (5)" to the title, and an amount of zero adds nothing.
    if (order.amount_total > 0) title += " (" + std::to_string(order.amount_total) + ")";
  } else if (request.engraving) {
    title = "Image information for engraving";
  } else if (request.named_slot) {
    // An adventure action's slot begins with its name text.
    title = "Image information for " + request.named_slot->name;
  } else {
    title = "Image information";
  }
  // Shortened after the amount was added, so the limit holds for the whole title.
  if (title.size() > TITLE_MAX) abbreviate_string(title, int32_t(TITLE_MAX));

  if (request.existing_image) {
    // A nameless image gets its name in place, before it is copied, so the caller's image and the
    // working copy carry the same one. The caller's image keeps that name even if the designer is
    // left again.
    if (!request.existing_image->name.has_name) name_image(request.existing_image->name, request.entity);
    // Editing happens on this copy; the elements of the image supplied stay as they are in the
    // meantime.
    designer.image.copy_from(*request.existing_image);
    designer.mode = IMAGE_MODE_ELEMENTS;
    return;
  }
  // A new image is named at once, before it has any element, and the player starts by choosing how
  // to make it.
  name_image(designer.image.name, request.entity);
  designer.mode = IMAGE_MODE_START;
}

void open_group_symbol_designer(image_designerst &designer, art_imagest &symbol, historical_entityst *civilisation)
{
  image_designer_requestst request;
  request.entity = civilisation;
  // The symbol is passed by address, so it has to outlive the designer. As an existing image it
  // opens straight in the element mode.
  request.existing_image = &symbol;
  open_image_designer(designer, IMAGE_DESIGNER_EMBARK_SYMBOL, request);
}

image_designer_rectst image_designerst::get_rect(int32_t left, int32_t right) const
{
  image_designer_rectst r;
  const int32_t H = init.grid_rows;
  switch (context) {
    case IMAGE_DESIGNER_EMBARK_SYMBOL:
      r = {left + 4, 4, right - 4, H - 4, false};
      break;
    case IMAGE_DESIGNER_ADVENTURE_ACTION: {
      // Centred between the edges and 101 columns wide: with left 0 and right 199 the centre is 99
      // and the window covers columns 49 to 149.
      const int32_t c = (left + right) / 2;
      r = {c - 50, 4, c + 50, H - 4, true};
      break;
    }
    default: {
      // Over a decoration screen opened from the info window or a workshop
      // the window is the wide one; from a sheet it is the sheet's.
      const int32_t screen_context = game.main_interface.decoration_spec.context;
      // These numbers match the decoration screen's own rectangle in the same contexts, so the
      // designer covers it exactly. A change to one has to be made in the other.
      if ((context == IMAGE_DESIGNER_DECORATION_SHORTCUT || context == IMAGE_DESIGNER_DECORATION_LIST) &&
          (screen_context == 1 || screen_context == 2 || screen_context == 4)) {
        r = {left + 4, 4, right - 28, H - 4, true};
        break;
      }
      r.x2 = right - 39;
      r.x1 = left + 6;
      // The sheet's window is also the decoration screen's: right - 39 down to right - 138 is
      // exactly 100 columns, the most it may take.
      if (r.x2 - r.x1 + 1 > 100) r.x1 = right - 138;
      r.y1 = 5;
      r.y2 = H - 8;
      break;
    }
  }
  return r;
}

void image_designerst::description_rows(const image_designer_rectst &r, int32_t &d0, int32_t &d1,
                                        int32_t &content_top) const
{
  // The description box grows with its text but holds at least 4 and at most 10 lines, and the
  // content below moves with it. With y1 at 5, seven lines take rows 7 to 13 and the content
  // starts at 15; three lines still reserve rows 7 to 10, and twenty lines stop at row 16.
  const int32_t n = int32_t(description_lines.size());
  d0 = r.y1 + 2;
  d1 = n < 5 ? r.y1 + 5 : std::min(r.y1 + 1 + n, r.y1 + 11);
  content_top = d1 + 2;
}

bool image_designerst::list_geometry(const image_designer_rectst &r, int32_t &count, int32_t &visible,
                                     int32_t &left_col, int32_t &first_row) const
{
  // Returns false in a mode without a list, and count and visible are then not set. Labels and
  // hover texts rely on the count given here to keep their index in range.
  int32_t d0, d1, T;
  description_rows(r, d0, d1, T);
  // Relies on the order of the modes: those up to the existing image use the full width, while the
  // later ones leave 27 columns free on the left.
  left_col = mode <= IMAGE_MODE_EXISTING_IMAGE ? r.x1 : r.x1 + 27;
  // Three lines stay free above the rows in all list modes but deletion, which starts directly at
  // the content's top.
  first_row = T + 3;
  switch (mode) {
    case IMAGE_MODE_RELATED_FIGURE: count = int32_t(related_figure_list.size()); break;
    case IMAGE_MODE_RELATED_SITE: count = int32_t(site_list.size()); break;
    case IMAGE_MODE_RELATED_GROUP: count = int32_t(entity_list.size()); break;
    case IMAGE_MODE_EXISTING_IMAGE: count = int32_t(existing_image_list.size()); break;
    case IMAGE_MODE_ADD_CREATURE: count = int32_t(creature_race_list.size()); break;
    case IMAGE_MODE_ADD_FIGURE: count = int32_t(figure_list.size()); break;
    case IMAGE_MODE_ADD_PLANT: count = int32_t(plant_list.size()); break;
    case IMAGE_MODE_ADD_TREE: count = int32_t(tree_list.size()); break;
    case IMAGE_MODE_ADD_SHAPE: count = int32_t(shape_list.size()); break;
    case IMAGE_MODE_ADD_OBJECT: count = int32_t(item_type_list.size()); break;
    case IMAGE_MODE_ADD_ARTIFACT: count = int32_t(artifact_list.size()); break;
    case IMAGE_MODE_CHOOSE_ACTION: count = int32_t(verb_list.size()); break;
    case IMAGE_MODE_CHOOSE_X:
    case IMAGE_MODE_CHOOSE_Y: count = int32_t(element_choice_list.size()); break;
    case IMAGE_MODE_DELETE:
      // Deletion shows elements and properties as one list, elements first. entry_label splits the
      // index the same way.
      count = int32_t(image.elements.size() + image.properties.size());
      first_row = T;
      break;
    default: return false;
  }
  // Rows are three lines high, and the modes reserve different amounts of space below them. With
  // y2 at 52 and the content at 15, this gives 27 / 3 = 9 rows for creatures and objects, 35 / 3 =
  // 11 for actions, 38 / 3 = 12 for deletion and 30 / 3 = 10 for the rest.
  switch (mode) {
    case IMAGE_MODE_ADD_CREATURE:
    case IMAGE_MODE_ADD_PLANT:
    case IMAGE_MODE_ADD_TREE:
    case IMAGE_MODE_ADD_SHAPE:
    case IMAGE_MODE_ADD_OBJECT: visible = (r.y2 - T - 10) / 3; break;
    case IMAGE_MODE_CHOOSE_ACTION:
    case IMAGE_MODE_CHOOSE_X:
    case IMAGE_MODE_CHOOSE_Y: visible = (r.y2 - T - 2) / 3; break;
    case IMAGE_MODE_DELETE: visible = (r.y2 - T + 1) / 3; break;
    default: visible = (r.y2 - T - 7) / 3; break;
  }
  // A small grid can make the result negative, which would upset anything that counts rows with
  // it.
  if (visible < 0) visible = 0;
  return true;
}

std::string image_designerst::entry_label(int32_t i) const
{
  // Elements are checked because the index comes from a stored list or row; a missing one gives an
  // empty label.
  auto element_text = [this](int32_t k) {
    std::string text;
    if (k < 0 || size_t(k) >= image.elements.size() || !image.elements[size_t(k)]) return text;
    image.elements[size_t(k)]->get_description(text, false, true, false);
    return capitalized(text);
  };
  // The row must lie below the count from list_geometry for the same mode, as the lists are
  // indexed without a check. What is checked is the object or definition the row leads to.
  const size_t at = size_t(i);
  switch (mode) {
    case IMAGE_MODE_RELATED_FIGURE: return figure_label(related_figure_list[at]);
    case IMAGE_MODE_RELATED_SITE: return site_list[at] ? quoted_name(site_list[at]->name) : std::string();
    case IMAGE_MODE_RELATED_GROUP: return entity_list[at] ? quoted_name(entity_list[at]->name) : std::string();
    case IMAGE_MODE_EXISTING_IMAGE:
      return existing_image_list[at] ? quoted_name(existing_image_list[at]->name) : std::string();
    case IMAGE_MODE_ADD_CREATURE: return creature_label(creature_race_list[at], creature_caste_list[at]);
    case IMAGE_MODE_ADD_FIGURE: return figure_label(figure_list[at]);
    case IMAGE_MODE_ADD_PLANT:
    case IMAGE_MODE_ADD_TREE: {
      // Both modes hold indices into the same plant definitions and differ just in the list they
      // come from.
      const int32_t plant = mode == IMAGE_MODE_ADD_PLANT ? plant_list[at] : tree_list[at];
      const auto &plants = world.raws.plants.plants;
      if (plant < 0 || size_t(plant) >= plants.size() || !plants[size_t(plant)]) return std::string();
      return capitalized(plants[size_t(plant)]->name);
    }
    case IMAGE_MODE_ADD_SHAPE: {
      const auto &shapes = world.raws.descriptors.shapes;
      const int32_t shape = shape_list[at];
      if (shape < 0 || size_t(shape) >= shapes.size() || !shapes[size_t(shape)]) return std::string();
      const descriptor_shape_rawst &s = *shapes[size_t(shape)];
      std::string text;
      const int32_t adjective = shape_adjective_list[at];
      // An adjective of -1, as build_list sets it, leaves the plain shape name.
      if (adjective >= 0 && size_t(adjective) < s.adj.size()) text = s.adj[size_t(adjective)] + " ";
      return capitalized(text + s.name);
    }
    case IMAGE_MODE_ADD_OBJECT: {
      std::string text;
      // The same call with the same plural argument builds the search keys, so for a row without a
      // subtype the filter matches the label shown.
      get_item_type_name(text, int16_t(item_type_list[at]), int16_t(item_subtype_list[at]), -1, -1, 1);
      return capitalized(text);
    }
    case IMAGE_MODE_ADD_ARTIFACT: {
      const artifact_recordst *artifact = artifact_list[at];
      // The search key of such an artifact is "untitled", so typing the first word of this label
      // finds it.
      if (!artifact || !artifact->name.has_name) return "Untitled/unnamed";
      return quoted_name(artifact->name);
    }
    case IMAGE_MODE_CHOOSE_ACTION: {
      std::string text;
      get_image_verb_phrase(text, verb_list[at], verb_transitive_list[at]);
      return text;
    }
    case IMAGE_MODE_CHOOSE_X:
    case IMAGE_MODE_CHOOSE_Y: return element_text(element_choice_list[at]);
    case IMAGE_MODE_DELETE: {
      if (at < image.elements.size()) return element_text(i);
      // Rows past the elements are properties: with 3 elements, row 4 is property 1. The elements
      // are passed along because a property's text names the ones it involves.
      const art_image_propertyst *property = image.properties[at - image.elements.size()].get();
      std::string text;
      if (property) property->get_description(text, image.elements, true, false);
      while (!text.empty() && text.back() == ' ') text.pop_back();
      return capitalized(text);
    }
    default: return std::string();
  }
}

void image_designerst::build_list()
{
  // An old offset or hovered row would point at something else in the new list.
  list_scroll = 0;
  hover_index = -1;
  const world_datast *data = world.world_data;
  switch (mode) {
    case IMAGE_MODE_RELATED_FIGURE:
    case IMAGE_MODE_ADD_FIGURE: {
      // The world's figures are gathered and their names put together once per session; later
      // calls only filter and sort them. Figures without a shown name are left out. The related
      // figure and the added figure share this cache and differ in the list they fill.
      if (figure_cache.empty())
        for (history_figurest *figure : world.history.figures)
          if (figure && figure_shown_name(*figure).has_name)
            figure_cache.push_back({figure, figure->global_id, lowered(figure_label(figure))});
      sorted_rows(figure_cache, filter, mode == IMAGE_MODE_ADD_FIGURE ? figure_list : related_figure_list,
                  &target_of<history_figurest>);
      break;
    }
    case IMAGE_MODE_RELATED_SITE:
      // Sites need world data, which may be absent; the list is then simply empty.
      if (site_cache.empty() && data)
        for (world_sitest *site : data->sites)
          if (site) site_cache.push_back({site, site->id, lowered(quoted_name(site->name))});
      sorted_rows(site_cache, filter, site_list, &target_of<world_sitest>);
      break;
    case IMAGE_MODE_RELATED_GROUP:
      // Groups without a name are left out, as their rows would have nothing to show.
      if (entity_cache.empty())
        for (historical_entityst *entity : world.entities)
          if (entity && entity->name.has_name)
            entity_cache.push_back({entity, entity->id, lowered(quoted_name(entity->name))});
      sorted_rows(entity_cache, filter, entity_list, &target_of<historical_entityst>);
      break;
    case IMAGE_MODE_EXISTING_IMAGE: {
      // The images the group keeps (its symbols and commissions).
      existing_image_list.clear();
      // The two id lists are read in step and the loop stops at the shorter one. The rows are not
      // cached or sorted, so they keep the group's own order, and an id that leads to no image is
      // skipped.
      if (request_entity)
        for (size_t k = 0; k < request_entity->art_image_ids.size() && k < request_entity->art_image_subids.size();
             ++k) {
          art_imagest *found =
              get_art_image(world.art_images, request_entity->art_image_ids[k], request_entity->art_image_subids[k]);
          if (found && matches_filter(filter, lowered(quoted_name(found->name)))) existing_image_list.push_back(found);
        }
      break;
    }
    case IMAGE_MODE_ADD_CREATURE: {
      creature_race_list.clear();
      creature_caste_list.clear();
      const auto &creatures = world.raws.creatures.creatures;
      // Creatures are read directly from the definitions and stay in that order. Race and caste
      // are pushed together so that one row index serves both lists; a caste of -1 stands for the
      // whole race.
      for (size_t race = 0; race < creatures.size(); ++race) {
        if (!creatures[race]) continue;
        if (!matches_filter(filter, lowered(creature_label(int32_t(race), -1)))) continue;
        creature_race_list.push_back(int32_t(race));
        creature_caste_list.push_back(-1);
      }
      break;
    }
    case IMAGE_MODE_ADD_PLANT:
    case IMAGE_MODE_ADD_TREE: {
      // One set of plant definitions is split in two by the tree flag, with a cache for each half,
      // so switching modes does not mix them.
      const bool trees = mode == IMAGE_MODE_ADD_TREE;
      std::vector<image_designer_cache_entryst> &cache = trees ? tree_cache : plant_cache;
      if (cache.empty()) {
        const auto &plants = world.raws.plants.plants;
        for (size_t k = 0; k < plants.size(); ++k)
          if (plants[k] && plants[k]->flags.is_set(PLANT_TREE) == trees)
            cache.push_back({plants[k], int32_t(k), lowered(plants[k]->name)});
      }
      sorted_rows(cache, filter, trees ? tree_list : plant_list, &index_of);
      break;
    }
    case IMAGE_MODE_ADD_SHAPE: {
      if (shape_cache.empty()) {
        const auto &shapes = world.raws.descriptors.shapes;
        // The index into the definitions is kept as the row's value, and empty slots are skipped
        // without shifting the numbers after them.
        for (size_t k = 0; k < shapes.size(); ++k)
          if (shapes[k]) shape_cache.push_back({shapes[k], int32_t(k), lowered(shapes[k]->name)});
      }
      sorted_rows(shape_cache, filter, shape_list, &index_of);
      // Sized after the filtering, so each shape row has its adjective entry. The label reads both
      // with the same index.
      shape_adjective_list.assign(shape_list.size(), -1);
      break;
    }
    case IMAGE_MODE_ADD_OBJECT: {
      if (item_cache.empty())
        for (int32_t type = 0; type <= 92; ++type) {
          std::string name;
          // The name is asked for without a subtype or material, so a row stands for the item type
          // in general.
          get_item_type_name(name, int16_t(type), -1, -1, -1, 1);
          item_cache.push_back({nullptr, type, lowered(name)});
        }
      sorted_rows(item_cache, filter, item_type_list, &index_of);
      // Must match the filtered list in length, since labels and hover texts read type and subtype
      // together.
      item_subtype_list.assign(item_type_list.size(), -1);
      break;
    }
    case IMAGE_MODE_ADD_ARTIFACT:
      if (artifact_cache.empty())
        for (artifact_recordst *artifact : world.artifacts)
          if (artifact)
            artifact_cache.push_back(
                {artifact, artifact->id, lowered(artifact->name.has_name ? quoted_name(artifact->name) : "untitled")});
      sorted_rows(artifact_cache, filter, artifact_list, &target_of<artifact_recordst>);
      break;
    case IMAGE_MODE_CHOOSE_ACTION: {
      // Unlike the other caches this one is built again on each call, because the number of
      // elements decides which forms are offered.
      verb_cache.clear();
      // A single element can only act alone.
      const bool two = image.elements.size() > 1;
      for (int32_t verb = 0; verb < ART_IMAGE_VERB_COUNT; ++verb)
        for (const bool transitive : {true, false}) {
          // A verb with both forms gives two rows, one per form, provided there are two elements
          // to fill them.
          if (transitive && !two) continue;
          if (!(transitive ? transitive_text(verb) : intransitive_text(verb))) continue;
          std::string phrase;
          get_image_verb_phrase(phrase, verb, transitive);
          // Packs the verb and its form into one number so that both survive the sorting: verb 18
          // becomes 37 when transitive and 36 when not.
          verb_cache.push_back({nullptr, verb * 2 + (transitive ? 1 : 0), lowered(phrase)});
        }
      std::vector<int32_t> rows;
      sorted_rows(verb_cache, filter, rows, &index_of);
      verb_list.clear();
      verb_transitive_list.clear();
      // Undoes the packing: 37 / 2 gives verb 18, and the odd bit marks the transitive form.
      for (int32_t row : rows) {
        verb_list.push_back(row / 2);
        verb_transitive_list.push_back((row & 1) != 0);
      }
      break;
    }
    case IMAGE_MODE_CHOOSE_X:
    case IMAGE_MODE_CHOOSE_Y:
      element_choice_list.clear();
      // The second element of an action may not be the first one again, so the chosen actor is
      // missing from that list. Rows hold element indices, which can therefore differ from the row
      // number.
      for (int32_t k = 0; k < int32_t(image.elements.size()); ++k)
        if (mode == IMAGE_MODE_CHOOSE_X || k != chosen_actor) element_choice_list.push_back(k);
      break;
    default: break;
  }
}

void image_designerst::write_reference(int32_t kind, int32_t id, int32_t subid)
{
  // Stores the chosen image in each target the request named. The three numbers belong together
  // and are written as a set. Closing comes last, when the result is in place.
  if (request_engraving) {
    request_engraving->image_kind = kind;
    request_engraving->image_id = id;
    request_engraving->image_subid = subid;
  }
  if (request_job) {
    request_job->art_spec_kind = kind;
    request_job->art_spec_id = id;
    request_job->art_spec_subid = subid;
  }
  if (request_named_slot) {
    request_named_slot->image_kind = kind;
    request_named_slot->image_id = id;
    request_named_slot->image_subid = subid;
  }
  close();
}

void image_designerst::abandon()
{
  // Sets just the lowest bit, so whoever opened the designer can tell that it was left without a
  // result. The targets are not touched.
  if (request_status) *request_status |= 1;
  close();
}

void image_designerst::close()
{
  // When the decoration list opened the designer, that screen was left open underneath. Closing it
  // here as well stops it from reappearing after the choice.
  open = 0;
  // The decoration screen it was opened from goes with it.
  game.main_interface.decoration_spec.open = 0;
}

void image_designerst::refresh_description()
{
  // Cleared before the checks, so an image that has lost its last element shows no old text. The
  // number of lines feeds description_rows, so the list below shifts after this call; it has to
  // run again whenever the image or the width changes.
  description_lines.clear();
  if (image.elements.empty() || description_width <= 0) return;
  std::string text;
  describe_art_image(image, text, false, true, true, -1, image.quality, image.artist_hf_id, true, false);
  word_wrap_text(description_lines, text, description_width);
}

std::string describe_site_for_image(const world_sitest &site)
{
  const std::string noun = get_site_type_noun(site);
  // These three nouns are plural and take "These are"; a site of hillocks with an elven owner
  // reads "These are elven hillocks."
  std::string text = noun == "mountain halls" || noun == "hillocks" || noun == "pits" ? "These are " : "This is a ";
  // The owner's race is named only if there is an owner and its race leads to a definition.
  // Otherwise the noun follows directly.
  if (const historical_entityst *owner = get_site_owner(site)) {
    const auto &creatures = world.raws.creatures.creatures;
    if (owner->race >= 0 && size_t(owner->race) < creatures.size() && creatures[size_t(owner->race)])
      text += creatures[size_t(owner->race)]->name[2] + " ";
  }
  text += noun;
  if (const world_regionst *region = world_get_region_at(world.world_data, site.pos_x, site.pos_y)) {
    std::string name;
    region->name.get_translated_name(name, true, false);
    // A region without a name is left out, so the text does not end in a bare "in".
    if (!name.empty()) text += " in " + name;
  }
  return text + ".";
}

std::string describe_entity_for_image(const historical_entityst &entity)
{
  // Put together from an optional word for the kind of group, the race's adjective and a noun.
  // Type 4 with an elven race reads "This is a nomadic elven group."
  std::string text = "This is a ";
  switch (entity.type) {
    case 1: text += "local "; break;
    case 3: text += "migrating "; break;
    case 4: text += "nomadic "; break;
    case 7: text += "outcast "; break;
    default: break;
  }
  const auto &creatures = world.raws.creatures.creatures;
  if (entity.race >= 0 && size_t(entity.race) < creatures.size() && creatures[size_t(entity.race)])
    text += creatures[size_t(entity.race)]->name[2] + " ";
  switch (entity.type) {
    case 0: text += "civilization"; break;
    case 1: text += "government"; break;
    case 2: text += "vessel"; break;
    case 3:
    case 4:
    case 7: text += "group"; break;
    case 5: text += "religion"; break;
    case 6: text += "military organization"; break;
    case 8: text += "performance troupe"; break;
    case 9: text += "merchant company"; break;
    case 10: {
      int32_t profession = -1;
      // The first entry of kind 0 names the guild's profession. A guild with none keeps the
      // general "craft".
      for (const auto &[kind, value] : entity.guild_professions)
        if (kind == 0) {
          profession = value;
          break;
        }
      std::string noun = "craft";
      if (profession >= 0) {
        std::string prefix;
        bool omit_race = false;
        noun.clear();
        get_profession_name(noun, prefix, profession, current_viewer_race(), omit_race, -1, false, false);
        // A profession without a name falls back as well, so the text does not read just "guild".
        if (noun.empty()) noun = "craft";
      }
      text += noun + " guild";
      break;
    }
    default: break;
  }
  return text + ".";
}

void image_designerst::refresh_hover_description()
{
  // Emptied first, so a mode without a list or a pointer off the rows leaves no old text behind.
  hover_lines.clear();
  // The columns do not matter here: only the count is used, and that depends on the mode's list
  // and not on the rectangle.
  const image_designer_rectst r = get_rect(0, 0);
  int32_t count = 0, visible = 0, left_col = 0, first_row = 0;
  if (!list_geometry(r, count, visible, left_col, first_row)) return;
  // The hovered row may be -1 or left from a longer list, and the lists below are indexed without
  // further checks.
  if (hover_index < 0 || hover_index >= count) return;
  const size_t at = size_t(hover_index);
  std::string text;
  switch (mode) {
    case IMAGE_MODE_RELATED_FIGURE:
    case IMAGE_MODE_ADD_FIGURE:
      if (const history_figurest *figure =
              (mode == IMAGE_MODE_ADD_FIGURE ? figure_list : related_figure_list)[at]) {
        // Each description starts from a new context, so the text does not depend on which figures
        // were hovered before.
        history_text_contextst fresh;
        init_history_text_context(fresh);
        world.history.describe_figure(text, *figure, figure->global_id, fresh);
      }
      break;
    case IMAGE_MODE_RELATED_SITE:
      if (site_list[at]) text = describe_site_for_image(*site_list[at]);
      break;
    case IMAGE_MODE_RELATED_GROUP:
      if (entity_list[at]) text = describe_entity_for_image(*entity_list[at]);
      break;
    case IMAGE_MODE_EXISTING_IMAGE:
      // An image without elements has nothing to describe, and its row then shows no hover text.
      if (existing_image_list[at] && !existing_image_list[at]->elements.empty())
        describe_art_image(*existing_image_list[at], text, false, true, true, -1, existing_image_list[at]->quality,
                           existing_image_list[at]->artist_hf_id, true, false);
      break;
    case IMAGE_MODE_ADD_CREATURE: {
      const auto &creatures = world.raws.creatures.creatures;
      const int32_t race = creature_race_list[at];
      if (race < 0 || size_t(race) >= creatures.size() || !creatures[size_t(race)]) break;
      const creature_rawst &creature = *creatures[size_t(race)];
      // A row for the whole race shows the description of its first caste.
      const int32_t caste = creature_caste_list[at] < 0 ? 0 : creature_caste_list[at];
      if (size_t(caste) < creature.caste.size() && creature.caste[size_t(caste)])
        text = creature.caste[size_t(caste)]->description;
      break;
    }
    case IMAGE_MODE_ADD_OBJECT: {
      // Instruments and tools carry a description of their own.
      const int32_t type = item_type_list[at], subtype = item_subtype_list[at];
      const auto &defs = world.raws.itemdefs;
      // Types 13 and 86 are the ones read from the instrument and tool definitions. The subtype
      // picks the definition, so -1 gives no text.
      if (type == 13 && subtype >= 0 && size_t(subtype) < defs.instruments.size() && defs.instruments[size_t(subtype)])
        text = static_cast<const itemdef_instrumentst *>(defs.instruments[size_t(subtype)])->description;
      else if (type == 86 && subtype >= 0 && size_t(subtype) < defs.tools.size() && defs.tools[size_t(subtype)])
        text = static_cast<const itemdef_toolst *>(defs.tools[size_t(subtype)])->description;
      break;
    }
    case IMAGE_MODE_ADD_ARTIFACT:
      // The record may have no item attached, in which case there is nothing to describe.
      if (artifact_list[at] && artifact_list[at]->item) make_item_description(*artifact_list[at]->item, text, true, true);
      break;
    default: break;
  }
  // hover_width must have been set by now, since opening the designer leaves it at -1. An empty
  // text keeps the list of lines empty, not one blank line.
  if (!text.empty()) word_wrap_text(hover_lines, text, hover_width);
}
