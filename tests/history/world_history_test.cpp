// Events made through the world history take the next event id and today's
// date and join its id-sorted list.
#include <gtest/gtest.h>

#include "history/world_history.h"
#include "world/calendar.h"
#include "world/next_ids.h"

// Makes two expulsion events in a row and checks that they take ids 40 and 41, carry the date held
// in the calendar globals and can be found by id. The id counter and the date are global, so their
// values are saved first and put back at the end.
TEST(WorldHistory, AnExpulsionIsDatedNumberedAndListed)
{
  const int32_t saved_next = next_histevent_global_id, saved_year = year, saved_tick = season_count;
  next_histevent_global_id = 40;
  year = 125;
  season_count = 3000;
  world_historyst history;
  history_event_entity_expels_hfst *first = history.history_event_entity_expels_hf_new();
  history_event_entity_expels_hfst *second = history.history_event_entity_expels_hf_new();
  EXPECT_EQ(first->id, 40);
  EXPECT_EQ(second->id, 41);
  EXPECT_EQ(next_histevent_global_id, 42);
  EXPECT_EQ(first->year, 125);
  EXPECT_EQ(first->seconds, 3000);
  EXPECT_EQ(first->get_type(), HISTORY_EVENT_ENTITY_EXPELS_HF);
  // The maker leaves entity, figure and site at -1, so its caller has to fill them in.
  EXPECT_EQ(first->entity, -1);
  EXPECT_EQ(first->figure, -1);
  EXPECT_EQ(first->site, -1);
  EXPECT_EQ(history.find_event(41), second);
  ASSERT_EQ(history.events.size(), 2u);
  next_histevent_global_id = saved_next;
  year = saved_year;
  season_count = saved_tick;
}
