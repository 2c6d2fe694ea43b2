#include "history/histfig.h"

void history_figurest::note_lost_masterpiece(int32_t event_id)
{
  for (int32_t id : lost_masterpieces)
    if (id == event_id) return;
  lost_masterpieces.push_back(event_id);
}
