#include "keepstead/squad.h"

#include "core/id_vector.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad_order.h"

void squad_order_tilest::shift(int16_t dx, int16_t dy, int16_t dz)
{
  if (x == -30000) return;
  x = (int16_t)(x + dx);
  y = (int16_t)(y + dy);
  z = (int16_t)(z + dz);
}

squad_positionst::~squad_positionst()
{
  clear_owned_pointer_list(orders);
  for (auto &category : uniform) clear_owned_pointer_list(category);
}

squad_schedule_orderst::~squad_schedule_orderst() { delete order; }

squad_schedule_entryst::~squad_schedule_entryst()
{
  clear_owned_pointer_list(orders);
  clear_owned_pointer_list(assignments);
}

squadst::~squadst()
{
  clear_owned_pointer_list(positions);
  clear_owned_pointer_list(orders);
  clear_owned_pointer_list(schedules);
  clear_owned_pointer_list(ammunition);
}
