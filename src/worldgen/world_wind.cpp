// The prevailing east-west wind of a map row by its latitude band.

#include <algorithm>

#include "worldgen/world_data.h"

namespace {

// Both ends of the row range are included.
struct wind_bandst {
  int16_t from, to, value;
};

// Rows of a 257-row map and their wind; rows not listed are calm.
constexpr wind_bandst WIND_BANDS[] = {
    {0, 15, -15},    {176, 178, -15}, {213, 215, -15}, {16, 27, -14},  {173, 175, -14}, {216, 218, -14},
    {28, 38, -13},   {171, 172, -13}, {219, 220, -13}, {39, 45, -12},  {46, 50, -11},   {51, 52, 11},
    {169, 170, 11},  {53, 54, 12},    {167, 168, 12},  {55, 56, 13},   {165, 166, 13},  {57, 59, 14},
    {162, 164, 14},  {60, 62, 15},    {159, 161, 15},  {63, 65, 16},   {156, 158, 16},  {66, 69, 17},
    {152, 155, 17},  {70, 73, 18},    {148, 151, 18},  {74, 77, 19},   {144, 147, 19},  {78, 82, 20},
    {139, 143, 20},  {83, 87, 21},    {134, 138, 21},  {88, 92, 22},   {129, 133, 22},  {93, 98, 23},
    {123, 128, 23},  {99, 104, 24},   {117, 122, 24},  {105, 116, 25}, {179, 181, -16}, {210, 212, -16},
    {182, 184, -17}, {207, 209, -17}, {185, 188, -18}, {203, 206, -18}, {189, 192, -19}, {199, 202, -19},
    {193, 198, -20},
};

}  // namespace

int16_t world_datast::get_prevailing_wind(int32_t y) const
{
  // Turns y into a row of the table's layout. Pole 1 reverses the rows. Poles 2 and -1 fold the
  // map, so both edges map to row 0 and the middle to the far end: at height 257, y 10 gives 20, y
  // 128 gives 256 and y 250 gives 12.
  int32_t row = y;
  if (pole == 1) {
    row = height - y - 1;
  } else if (pole == 2 || pole == -1) {
    row = y < height / 2 ? 2 * y : std::min(height - 1, std::max(0, 2 * (height / 2) + height - 2 * y - 1));
  }
  // Stretches smaller maps to the table's 257 rows: at height 33, row 5 becomes 40, which has wind
  // -12. Other heights use their rows unscaled.
  switch (height) {
  case 17: row *= 16; break;
  case 33: row *= 8; break;
  case 65: row *= 4; break;
  case 129: row *= 2; break;
  default: break;
  }
  int16_t wind = 0;
  for (const wind_bandst &band : WIND_BANDS)
    if (row >= band.from && row <= band.to) {
      wind = band.value;
      break;
    }
  // Mirroring the map east to west reverses the wind's sign.
  return east_west_flip == 1 ? int16_t(-wind) : wind;
}
