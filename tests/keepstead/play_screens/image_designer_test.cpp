// The image designer: opening it for a request, its window and description
// area, its choice lists, the sentences for sites and groups, and the input
// that writes a reference or stores a new image for the requesting record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "history/art_image.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/world_site.h"
#include "input/interface_key_ids.h"
#include "keepstead/engraving_image_choice.h"
#include "keepstead/play_screens/image_designer.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "world/world.h"

namespace {

// Drives an image designer through opening, clicks, keys and drawing on a 160 by 60 grid, then
// checks what it writes back. A request lends the designer pointers to the fixture's choice and
// status, and finishing or abandoning is read from those two. Clicks travel through the global
// mouse state, and their cells are worked out from the window rectangle and the first row below
// the description. Groups live in the global world, so teardown deletes them and resets the mouse
// for the next test. The plain tests check the sentence, comparison and per-tile choice helpers
// without a window.
class ImageDesigner : public ::testing::Test {
 protected:
  // These globals outlive the fixture. Tests allocate groups with new and push them into the
  // world, so a test must not delete one itself or this loop would free it twice.
  void TearDown() override
  {
    enabler.mouse_in_grid = false;
    enabler.mouse_left_click = false;
    enabler.mouse_right_click = false;
    gps.mouse_column = gps.mouse_row = -1;
    for (historical_entityst *e : world.entities) delete e;
    world.entities.clear();
  }
  void open_for_engraving()
  {
    // The request is a local, but the pointers in it lead to fixture members, so they stay valid
    // for the whole test.
    image_designer_requestst request;
    request.engraving = &choice;
    request.status = &status;
    open_image_designer(designer, IMAGE_DESIGNER_ENGRAVING, request);
  }
  // A left click at a cell, the host area being columns 0..159.
  void click(int32_t x, int32_t y)
  {
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    gps.mouse_column = x;
    gps.mouse_row = y;
    ui_key_set keys;
    designer.feed(keys, 0, 159);
  }
  void leave()
  {
    ui_key_set keys;
    keys.insert(interface_key::LEAVESCREEN);
    designer.feed(keys, 0, 159);
  }
  // Ask again after anything that may change the description: its area grows with the text, and
  // every row below it moves along.
  int32_t content_top() const
  {
    int32_t d0, d1, t;
    designer.description_rows(designer.get_rect(0, 159), d0, d1, t);
    return t;
  }

  scoped_screen grid{160, 60};
  image_designerst designer;
  engraving_image_choicest choice;
  // Starts at a value other than zero so that the reset done by opening can be seen.
  int32_t status = 5;
};

TEST(ImageVerbPhrases, EachActionByItsTargetFlag)
{
  struct casest {
    int32_t verb;
    bool transitive;
    const char *phrase;
  };
  // Verb 18 shows the flag choosing between two phrases. Verb 14 has only the form without a
  // target, so with the flag set it falls back to the bare "X ", as do the out-of-range-looking 99
  // and -1.
  const casest cases[] = {
      {18, true, "X is burning Y"},        {18, false, "X is burning"},
      {14, false, "X looks confused"},     {3, true, "X is fighting with Y"},
      {40, true, "X is prostrating itself before Y"}, {47, false, "X is striking a triumphant pose"},
      {14, true, "X "},                    {1, false, "X "},
      {99, false, "X "},                   {-1, true, "X "},
  };
  for (const casest &c : cases) {
    // Filled beforehand to show that the phrase replaces the old text and is not appended to it.
    std::string out = "left over";
    get_image_verb_phrase(out, c.verb, c.transitive);
    EXPECT_EQ(out, c.phrase) << c.verb;
  }
}

TEST(ImageDesignerChoiceRows, CompareByKeyWithNullFirst)
{
  image_designer_cache_entryst a, b;
  a.key = "ab";
  b.key = "abc";
  // A null on the left gives -1 whatever stands on the right, so two nulls do not compare as
  // equal.
  EXPECT_EQ(compare_named_entries(nullptr, nullptr), -1);
  EXPECT_EQ(compare_named_entries(nullptr, &b), -1);
  EXPECT_EQ(compare_named_entries(&a, nullptr), 1);
  EXPECT_EQ(compare_named_entries(&a, &b), -1);
  EXPECT_EQ(compare_named_entries(&b, &a), 1);
  b.key = "ab";
  EXPECT_EQ(compare_named_entries(&a, &b), 0);
  // Bytes compare as unsigned: an accented letter sorts after "z".
  a.key = "\xe9";
  // 0xE9 is 233 and "z" is 122, so the accented key is the greater. Read as a signed char it would
  // be -23 and sort first.
  b.key = "z";
  EXPECT_EQ(compare_named_entries(&a, &b), 1);
}

TEST_F(ImageDesigner, OpeningForAnEngravingStartsAtTheChoices)
{
  // Stale values as an earlier use might leave them; opening has to put both back to -1.
  designer.hover_index = 4;
  designer.description_width = 30;
  open_for_engraving();
  EXPECT_TRUE(designer.open);
  EXPECT_EQ(designer.context, IMAGE_DESIGNER_ENGRAVING);
  EXPECT_EQ(designer.title, "Image information for engraving");
  EXPECT_EQ(designer.mode, IMAGE_MODE_START);
  EXPECT_EQ(designer.request_engraving, &choice);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(designer.hover_index, -1);
  EXPECT_EQ(designer.description_width, -1);

  // An existing image is copied and edited from the element editor.
  art_imagest existing;
  existing.name.has_name = true;
  existing.elements.emplace_back(new art_image_element_shapest());
  existing.chunk_id = 3;
  existing.chunk_index = 9;
  image_designer_requestst request;
  request.existing_image = &existing;
  open_image_designer(designer, IMAGE_DESIGNER_EMBARK_SYMBOL, request);
  EXPECT_EQ(designer.mode, IMAGE_MODE_ELEMENTS);
  ASSERT_EQ(designer.image.elements.size(), 1u);
  // The element is a separate object, so edits in the designer do not reach the caller's image
  // through a shared pointer.
  EXPECT_NE(designer.image.elements[0].get(), existing.elements[0].get());
  EXPECT_EQ(designer.image.chunk_id, 3);
  EXPECT_EQ(designer.title, "Image information");
}

TEST_F(ImageDesigner, ALongSymbolTitleIsAbbreviated)
{
  auto *civ = new historical_entityst();
  civ->name.has_name = true;
  // The nickname alone is 80 characters, already over the limit of 78, so the title cannot fit
  // without being cut.
  civ->name.nickname = std::string(80, 'b');
  world.entities.push_back(civ);
  image_designer_requestst request;
  request.entity = civ;
  open_image_designer(designer, IMAGE_DESIGNER_EMBARK_SYMBOL, request);
  EXPECT_LE(designer.title.size(), 78u);
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test: 0 means the title begins with the text.
  EXPECT_NE(designer.title.rfind("The ", 0), 0u) << "the leading article goes first: " << designer.title;
}

TEST_F(ImageDesigner, TheWindowAndTheDescriptionAreaFollowTheirRules)
{
  designer.context = IMAGE_DESIGNER_ENGRAVING;
  // With x2 at 120 and a width of 100, x1 comes to 21.
  image_designer_rectst wide = designer.get_rect(0, 159);
  EXPECT_EQ(wide.x2, 120);
  EXPECT_EQ(wide.x2 - wide.x1 + 1, 100);
  image_designer_rectst narrow = designer.get_rect(0, 99);
  EXPECT_EQ(narrow.x1, 6);
  EXPECT_EQ(narrow.y1, 5);
  EXPECT_EQ(narrow.y2, 60 - 8);
  // The context alone changes the rules here: the same host area gives a framed window at its left
  // edge for this context and an unframed one for the next.
  designer.context = IMAGE_DESIGNER_ADVENTURE_ACTION;
  EXPECT_EQ(designer.get_rect(0, 100).x1, 0);
  EXPECT_TRUE(designer.get_rect(0, 100).framed);
  designer.context = IMAGE_DESIGNER_EMBARK_SYMBOL;
  EXPECT_FALSE(designer.get_rect(0, 100).framed);

  struct casest {
    int32_t lines, rows;
  };
  // The area takes one row per line, held between 4 and 10: 0 lines still get 4 rows, 7 get 7, and
  // 12 get 10. The content starts at d1 + 2, which leaves one row free between them.
  for (const casest c : {casest{0, 4}, casest{4, 4}, casest{7, 7}, casest{12, 10}}) {
    designer.description_lines.clear();
    for (int32_t k = 0; k < c.lines; ++k) designer.description_lines.push_back(new std::string("line"));
    int32_t d0, d1, t;
    designer.description_rows(wide, d0, d1, t);
    EXPECT_EQ(d1 - d0 + 1, c.rows) << c.lines;
    EXPECT_EQ(t, d1 + 2);
  }
}

TEST_F(ImageDesigner, TheArtistsChoiceIsWrittenToTheEngravingAndCloses)
{
  open_for_engraving();
  // Set after opening, so the -1 values below can only come from the click.
  choice.image_kind = 3;
  choice.image_id = 8;
  const int32_t x1 = designer.get_rect(0, 159).x1;
  click(x1 + 2, content_top() + 16);
  EXPECT_FALSE(designer.open);
  EXPECT_EQ(choice.image_kind, IMAGE_REF_ARTIST_CHOICE);
  EXPECT_EQ(choice.image_id, -1);
  EXPECT_EQ(choice.image_subid, -1);
  EXPECT_EQ(status, 0);
}

TEST_F(ImageDesigner, AGroupPickedFromItsListIsTheReference)
{
  for (int32_t id : {4, 9}) {
    auto *e = new historical_entityst();
    e->id = id;
    e->name.has_name = true;
    // The names run against both the ids and the order of insertion, so only sorting by name puts
    // 9 first.
    e->name.nickname = id == 4 ? "zeta" : "alpha";
    world.entities.push_back(e);
  }
  open_for_engraving();
  const int32_t x1 = designer.get_rect(0, 159).x1;
  click(x1 + 2, content_top() + 7);  // "Related to civilization or other group"
  ASSERT_EQ(designer.mode, IMAGE_MODE_RELATED_GROUP);
  ASSERT_EQ(designer.entity_list.size(), 2u);
  EXPECT_EQ(designer.entity_list[0]->id, 9) << "sorted by name";
  // The leave key goes back to the choices, and in again.
  leave();
  EXPECT_EQ(designer.mode, IMAGE_MODE_START);
  click(x1 + 2, content_top() + 7);
  // The second entry: rows T + 6 .. T + 8.
  click(x1 + 3, content_top() + 7);
  EXPECT_FALSE(designer.open);
  EXPECT_EQ(choice.image_kind, IMAGE_REF_GROUP);
  EXPECT_EQ(choice.image_id, 4);
}

TEST_F(ImageDesigner, ADesignedImageIsStoredAndNamedByItsPair)
{
  open_for_engraving();
  const int32_t x1 = designer.get_rect(0, 159).x1;
  click(x1 + 2, content_top() + 13);  // "Specify a new image"
  ASSERT_EQ(designer.mode, IMAGE_MODE_ELEMENTS);
  // Without elements "Done" does nothing; leaving goes back to the choices.
  const int32_t done_row = content_top() + 23;
  click(x1 + 9, done_row);
  EXPECT_TRUE(designer.open);
  designer.image.elements.emplace_back(new art_image_element_shapest());
  // The element was added behind the editor's back, so the change mark is set by hand; leaving
  // asks for confirmation only when there is changed work.
  designer.image_changed = 1;
  designer.refresh_description();
  // Leaving changed work warns first; "Keep working" goes back to it.
  leave();
  EXPECT_TRUE(designer.discard_warning);
  // The warning's buttons are placed from the top of the window, not from the content top: row 11
  // keeps working, while row 7 discards.
  click(x1 + 2, designer.get_rect(0, 159).y1 + 11);
  EXPECT_FALSE(designer.discard_warning);
  EXPECT_TRUE(designer.open);
  // The row is worked out afresh instead of using done_row, because the refreshed description may
  // have moved the content.
  click(x1 + 9, content_top() + 23);
  EXPECT_FALSE(designer.open);
  EXPECT_EQ(choice.image_kind, IMAGE_REF_ART_IMAGE);
  // The reference is a pair: image_id names the chunk and image_subid the image within it.
  const art_imagest *stored = get_art_image(world.art_images, choice.image_id, choice.image_subid);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->elements.size(), 1u);
  EXPECT_EQ(stored->chunk_id, choice.image_id);
  // The image was stored in the global world, which teardown does not clear of images, so the
  // store is put back to empty here.
  world.art_images.chunks.clear();
  world.art_images.current_chunk_id = -1;
  world.art_images.next_slot = 0;
}

TEST_F(ImageDesigner, AbandoningTellsTheRequest)
{
  open_for_engraving();
  // With this flag set, leaving from the choices raises a warning and keeps the window open until
  // a button is picked.
  designer.request_flags = 1;
  leave();
  EXPECT_TRUE(designer.leave_warning);
  EXPECT_TRUE(designer.open);
  click(designer.get_rect(0, 159).x1 + 2, designer.get_rect(0, 159).y1 + 7);  // "Don't perform action"
  EXPECT_FALSE(designer.open);
  // Opening cleared the status, so bit 0 comes from abandoning. The engraving's choice stays at
  // -1, as nothing was written to it.
  EXPECT_EQ(status & 1, 1);
  EXPECT_EQ(choice.image_kind, -1);
}

TEST_F(ImageDesigner, DrawsEachStepAndAWarningAlone)
{
  open_for_engraving();
  const image_designer_rectst r = designer.get_rect(0, 159);
  designer.render(0, 0, 159);
  const int32_t T = content_top();
  EXPECT_EQ(scoped_screen::row_text(T + 1, r.x1 + 1, 28), "Related to historical figure");
  EXPECT_EQ(scoped_screen::row_text(T + 16, r.x1 + 1, 22), "Allow artist to choose");
  const std::string title = "Image information for engraving";
  // The title is centred: for columns 21 to 120 the middle is 70, and half of 31 characters is 15,
  // so it starts at column 55.
  EXPECT_EQ(scoped_screen::row_text(r.y1, (r.x1 + r.x2) / 2 - int32_t(title.size()) / 2, int32_t(title.size())),
            title);

  // An empty filter not being typed shows dots; typed, only the cursor.
  click(r.x1 + 2, T + 7);
  ASSERT_EQ(designer.mode, IMAGE_MODE_RELATED_GROUP);
  designer.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(T + 1, r.x1 + 2, 3), "...");
  designer.filter_editing = 1;
  designer.render(100, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(T + 1, r.x1 + 2, 1), "_");

  // The palette, with "Done" dimmed but labelled.
  designer.filter_editing = 0;
  designer.mode = IMAGE_MODE_ELEMENTS;
  designer.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(T + 1, r.x1 + 1, 8), "Creature");
  EXPECT_EQ(scoped_screen::row_text(T + 23, r.x1 + 8, 4), "Done");

  designer.discard_warning = 1;
  designer.render(0, 0, 159);
  EXPECT_EQ(scoped_screen::row_text(r.y1 + 2, r.x1, 8), "Warning!");
  EXPECT_EQ(scoped_screen::row_text(r.y1 + 7, r.x1 + 1, 29), "Leave editor and discard data");
  // The row that held the last choice in the first drawing must now be blank; an empty cell may
  // read back as a space or as zero.
  for (const char c : scoped_screen::row_text(T + 16, r.x1 + 1, 22))
    EXPECT_TRUE(c == ' ' || c == 0) << "nothing of the step";
}

TEST(ImageDesignerSentences, GroupsByTheirKindAndRace)
{
  historical_entityst e;
  e.type = 10;
  EXPECT_EQ(describe_entity_for_image(e), "This is a craft guild.");
  // Profession entries leave the sentence as it was.
  e.guild_professions = {{1, 3}, {0, -1}};
  EXPECT_EQ(describe_entity_for_image(e), "This is a craft guild.");
  e.type = 1;
  EXPECT_EQ(describe_entity_for_image(e), "This is a local government.");
  e.type = 7;
  EXPECT_EQ(describe_entity_for_image(e), "This is a outcast group.");
  e.type = 12;
  EXPECT_EQ(describe_entity_for_image(e), "This is a .");
}

// A site in no region, without an owner: no race word and no " in " part.
TEST(ImageDesignerSentences, ASiteWithoutOwnerOrRegion)
{
  world_sitest site;
  // The noun is taken from the function under the sentence, so the test holds for singular and
  // plural site nouns alike.
  const std::string noun = get_site_type_noun(site);
  const std::string said = describe_site_for_image(site);
  EXPECT_TRUE(said == "This is a " + noun + "." || said == "These are " + noun + ".") << said;
}

TEST(EngravingImageChoices, OnePerTileMadeWhenFirstAskedFor)
{
  std::vector<engraving_image_choicest> choices;
  EXPECT_EQ(find_engraving_image_choice(choices, 1, 2, 3), nullptr);
  // The reference points into the vector, so it must not be used after a call that adds another
  // tile; its last use is before the z = 4 request.
  engraving_image_choicest &made = get_engraving_image_choice(choices, 1, 2, 3);
  EXPECT_EQ(made.image_kind, -1);
  EXPECT_EQ(made.image_id, -1);
  EXPECT_EQ(made.z, 3);
  made.image_id = 5;
  EXPECT_EQ(get_engraving_image_choice(choices, 1, 2, 3).image_id, 5);
  get_engraving_image_choice(choices, 1, 2, 4);
  EXPECT_EQ(choices.size(), 2u);
}

}  // namespace

// A figure under the mouse is told by its short biography.
TEST_F(ImageDesigner, AHoveredFigureIsDescribed)
{
  history_figurest figure;
  figure.global_id = 3;
  figure.gender = 0;
  figure.birth_year = 0;
  // The mode is global, so it is restored at the end. The checks between are EXPECTs, since a
  // failing ASSERT would return early and skip that.
  const int32_t saved_mode = gamemode;
  gamemode = GAMEMODE_KEEPSTEAD;  // told in the present while in play
  open_for_engraving();
  designer.mode = IMAGE_MODE_ADD_FIGURE;
  designer.figure_list = {&figure};
  designer.hover_width = 70;
  // Set after opening, which resets the index to -1. It selects the entry of figure_list to
  // describe.
  designer.hover_index = 0;
  designer.refresh_hover_description();
  std::string text;
  // The text is wrapped into lines, so they are joined with spaces to compare the sentence
  // wherever it was broken.
  for (const std::string *line : designer.hover_lines) text += *line + " ";
  EXPECT_EQ(text.rfind("This nameless being is a creature.", 0), 0u) << text;
  // A null entry yields no lines, and replacing the list also drops the pointer to the local
  // figure.
  designer.figure_list = {nullptr};
  designer.refresh_hover_description();
  EXPECT_TRUE(designer.hover_lines.empty());
  gamemode = saved_mode;
}

TEST_F(ImageDesigner, TheGroupSymbolIsEditedInPlaceAndTitledForThePeople)
{
  auto *civ = new historical_entityst();
  civ->name.has_name = true;
  civ->name.nickname = "Axes";
  world.entities.push_back(civ);
  art_imagest symbol;
  open_group_symbol_designer(designer, symbol, civ);
  EXPECT_EQ(designer.context, IMAGE_DESIGNER_EMBARK_SYMBOL);
  EXPECT_EQ(designer.title.rfind("The symbol of ", 0), 0u) << designer.title;
  EXPECT_TRUE(symbol.name.has_name) << "an unnamed symbol is named first";
  ASSERT_EQ(designer.mode, IMAGE_MODE_ELEMENTS);
  EXPECT_FALSE(designer.get_rect(0, 159).framed);
  // Added to the designer's own image, not to the caller's symbol; the check after "Done" shows
  // that it arrived there.
  designer.image.elements.emplace_back(new art_image_element_shapest());
  designer.image_changed = 1;
  designer.refresh_description();
  // Counted before "Done" so that storing a chunk, as the engraving path does, would show as a
  // difference.
  const size_t chunks = world.art_images.chunks.size();
  click(designer.get_rect(0, 159).x1 + 9, content_top() + 23);  // "Done"
  EXPECT_FALSE(designer.open);
  EXPECT_EQ(symbol.elements.size(), 1u);
  EXPECT_EQ(world.art_images.chunks.size(), chunks) << "no new art image is stored";
  EXPECT_TRUE(civ->art_image_ids.empty());
}
