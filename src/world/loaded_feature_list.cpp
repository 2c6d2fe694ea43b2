/*
 * Adds one row to a set of parallel columns or empties them all; both operations must touch every
 * column, because a row is the same index in each and size() reads the feature column alone.
 */
#include "world/loaded_feature_list.h"

void loaded_feature_listst::append(const rowst &row)
{
  feature.push_back(row.feature);
  square_x.push_back(row.square_x);
  square_y.push_back(row.square_y);
  mid_x.push_back(row.mid_x);
  mid_y.push_back(row.mid_y);
  local_feature.push_back(row.local_feature);
  global_feature.push_back(row.global_feature);
  global_square.push_back(row.global_square);
  layer_ref.push_back(row.layer_ref);
  origin_x.push_back(row.origin_x);
  origin_y.push_back(row.origin_y);
  z_low.push_back(row.z_low);
  z_middle.push_back(row.z_middle);
  z_high.push_back(row.z_high);
  // The row carries no flag, but this column must still grow by one.
  flag.push_back(0);
}

void loaded_feature_listst::clear()
{
  feature.clear();
  square_x.clear(), square_y.clear(), mid_x.clear(), mid_y.clear();
  local_feature.clear();
  global_feature.clear(), global_square.clear();
  layer_ref.clear();
  origin_x.clear(), origin_y.clear();
  z_low.clear(), z_middle.clear(), z_high.clear();
  flag.clear();
}
