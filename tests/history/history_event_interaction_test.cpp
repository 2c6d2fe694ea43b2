// The sentence of a figure doing an interaction to another: the source's
// history texts between the two names, "somebody" for a doer that is gone.
#include <gtest/gtest.h>

#include "defs/interaction/interaction_source.h"
#include "defs/interaction_raw.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/history_event_interaction.h"
#include "history/history_text_context.h"
#include "history/world_history.h"
#include "world/world.h"

namespace {

// Fills the shared world with one interaction and one figure, so that an event can look both up by
// number and build its sentence. The destructor empties both again, or later tests using the same
// world would find them.
struct hf_does_interaction_test : ::testing::Test {
  hf_does_interaction_test()
  {
    auto *curse = new interactionst();
    curse->token = "CURSE";
    auto *source = new interaction_source_deityst();
    source->source_number = 0;
    source->hist_string_1 = " cursed ";
    source->hist_string_2 = " to walk the night";
    curse->sources.push_back(source);
    world.raws.interactions.definitions.push_back(curse);
    auto *figure = new history_figurest();
    // The event names its target by this id, 3, although the figure is first in the list.
    figure->global_id = 3;
    figure->name.has_name = true;
    figure->name.firstname = "urist";
    world.history.figures.push_back(figure);
  }
  ~hf_does_interaction_test() override
  {
    world.raws.interactions.clear();
    world.history.clear();
  }
};

TEST_F(hf_does_interaction_test, SentenceNamesDoerAndTarget)
{
  history_event_hf_does_interactionst event;
  event.year = 250;
  // No figure has this id, which makes the doer "somebody".
  event.doer = 99;
  event.target = 3;
  event.interaction = 0;
  event.source = 0;
  std::string text;
  event.get_sentence(text, history_text_contextst());
  // The source's texts bring their own spaces, and the stored "urist" is shown with a capital.
  EXPECT_EQ(text, "In 250, somebody cursed Urist to walk the night.");
}

}  // namespace
