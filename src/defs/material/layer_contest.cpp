/*
 * Settles one strike against one layer in two phases that both start from the incoming momentum: a
 * shear cut, tried when the strike has edge and contact, then blunt dents when the cut stays below
 * 100 percent. Payment goes in stages, yield, fracture, then depth, and stops at the first stage
 * that can't be met in full, which records a proportional share. The striker's dent is paid from
 * its own reserve, the layer's from the momentum. resolve() rewrites edge, contact and momentum in
 * place, so the object carries the strike's remaining state to its next use.
 */
#include "defs/material/layer_contest.h"

#include <algorithm>

#include "defs/material.h"

namespace {

constexpr int64_t STRAIN_FLOOR = 50000;
constexpr int64_t STRAIN_CAP = 100000000;

// n scaled by the strain over a cost, at least 1 when the strain is positive.
int64_t partial_strain(int64_t spent, int64_t strain, int64_t cost)
{
  // Callers come here when spent is below cost, so the result does not exceed the strain: 50 spent
  // of 200 on a strain of 2000 gives 500. A spend of 0 still gives 1.
  int64_t value = spent * strain / std::max<int64_t>(cost, 1);
  if (value < 1 && strain > 0) value = 1;
  return value;
}

struct dent_resultst {
  int64_t *yield_strain, *fracture_strain, *percent;
};

// One object's dent paid from the budget R: its yield, then its fracture,
// then the rest of the dent (charged at the fracture cost once more).
void spend_on_dent(int64_t reserve, int64_t dy, int64_t dd, int64_t s, const materialst &m, const dent_resultst &out)
{
  if (reserve < dy) {
    *out.yield_strain = partial_strain(reserve, s, dy);
    return;
  }
  reserve -= dy;
  *out.yield_strain = s;
  // A strain at or above the floor ends the dent at its yield: fracture strain and percent stay 0.
  // The strain-floor flags raise s to this value, so setting one rules out this object's fracture
  // here.
  if (s >= STRAIN_FLOOR) return;
  const int64_t k = std::min<int64_t>(int64_t(m.fracture[STRAIN_TYPE_IMPACT]) * s /
                                          std::max<int64_t>(m.yield[STRAIN_TYPE_IMPACT], 1),
                                      STRAIN_CAP);
  if (reserve < dd) {
    *out.fracture_strain = partial_strain(reserve, k, dd);
    return;
  }
  reserve -= dd;
  *out.fracture_strain = k;
  // With a reserve of 250 and costs dy = dd = 100, yield leaves 150, fracture leaves 50, and the
  // percent is 50. Any start through this last test gives at least 1.
  if (reserve < dd) {
    *out.percent = std::max<int64_t>(reserve * 100 / std::max<int64_t>(dd, 1), 1);
    return;
  }
  *out.percent = 100;
}

}  // namespace

void layer_contestst::resolve()
{
  result_1 = cut_yield_strain = result_2 = cut_fracture_strain = result_3 = cut_percent = 0;
  striker_dent_yield_strain = layer_dent_yield_strain = 0;
  striker_dent_fracture_strain = layer_dent_fracture_strain = 0;
  striker_dent_percent = layer_dent_percent = 0;
  // The results are zeroed before this exit, so a strike that can't be worked out reports no
  // effect and keeps its edge, contact and momentum.
  if (!striker_material || !layer_material || momentum < 1) return;
  const materialst &striker = *striker_material;
  const materialst &layer = *layer_material;

  // q is a cost factor in thousandths: a force term of 0 gives 1000, which leaves costs as they
  // are, and 500 or more gives 2000. A divisor of 0 or 1 is skipped, and the second clamp keeps q
  // at 1 or more even for a multiplier of 0.
  int64_t q = std::clamp<int64_t>(2 * force_term + 1000, 1, 2000);
  if (scale_multiplier != 1) q *= int64_t(scale_multiplier);
  if (scale_divisor > 1) q /= int64_t(scale_divisor);
  q = std::clamp<int64_t>(q, 1, 100000);

  const int64_t m0 = momentum, e0 = edge;
  const int32_t c0 = contact;
  // The cheapest yield cost met so far; -1 means that no cut was tried, which a real cost of 0
  // must not be mistaken for.
  int64_t h = -1;

  if (e0 >= 1 && c0 >= 1) {
    int64_t ly = layer.yield[STRAIN_TYPE_SHEAR], lf = layer.fracture[STRAIN_TYPE_SHEAR];
    if (layer_shear_cap) {
      ly = std::min<int64_t>(ly, 20000);
      lf = std::min<int64_t>(lf, 30000);
    }
    int64_t ls = layer.elasticity[STRAIN_TYPE_SHEAR];
    if (layer_strain_floor) ls = std::max(ls, STRAIN_FLOOR);
    const int64_t ay = striker.yield[STRAIN_TYPE_SHEAR], af = striker.fracture[STRAIN_TYPE_SHEAR];

    int64_t cy;
    if (ly < ay) {
      if (ay >= 1) {
        // The weaker the layer is against the striker, and the sharper the edge, the cheaper the
        // cut. Strengths of 10000 against 20000 give r = 500; with edge 100 the cost is 25 before
        // q. A layer strength of 0 or less counts as equal to the striker's.
        const int64_t r = ly <= 0 ? 1000 : std::max<int64_t>(ly * 1000 / ay, 1);
        cy = std::max<int64_t>(r * 5 / e0, 1) * q / 1000;
      } else {
        cy = 0;
      }
    } else {
      // A layer at least as strong as the striker costs 1000 plus a tenth of the difference, and
      // the edge no longer helps: 30000 against 20000 costs 2000 before q.
      cy = ((ly - ay) / 10 + 1000) * q / 1000;
    }
    h = std::max<int64_t>(cy, 0);

    int64_t cf, cx;
    if (lf < af) {
      if (af < 1) {
        cf = cx = 0;
      } else {
        const int64_t r = lf <= 0 ? 1000 : std::max<int64_t>(lf * 1000 / af, 1);
        cf = std::max<int64_t>(std::max<int64_t>(r * 5 / e0, 1) * q / 1000, 0);
        // The cost of going right through grows with the layer's amount, unlike the two stages
        // before it. Amount 4 with strengths 10000 against 20000 gives w = 2000, and edge 100
        // makes that 100 before q.
        int64_t w = layer_amount < 1 ? 1 : layer_amount * 1000;
        if (lf > 0) w = lf * w / af;
        w = std::max<int64_t>(w, 1);
        cx = std::max<int64_t>(w * 5 / e0, 1) * q / 1000;
      }
    } else {
      cf = std::max<int64_t>(((lf - af) / 10 + 1000) * q / 1000, 0);
      const int64_t w = layer_amount >= 1 ? layer_amount * 1000 : 1000;
      cx = ((lf - af) / 10 + w) * q / 1000;
    }
    cx = std::max<int64_t>(cx, 0);

    int64_t m = m0;
    if (m < h) {
      cut_yield_strain = partial_strain(m, ls, h);
      edge = 0;
      m = 0;
    } else {
      m -= h;
      cut_yield_strain = ls;
      // The fracture strain follows from the yield strain in proportion to the two strengths:
      // 30000 over 20000 with a strain of 1000 gives 1500.
      const int64_t k = std::min<int64_t>(lf * ls / std::max<int64_t>(ly, 1), STRAIN_CAP);
      if (m < cf) {
        cut_fracture_strain = partial_strain(m, k, cf);
        edge = 0;
        m = 0;
      } else {
        m -= cf;
        cut_fracture_strain = k;
        if (m < cx) {
          cut_percent = std::max<int64_t>(m * 100 / std::max<int64_t>(cx, 1), 0);
          edge = 0;
          m = 0;
        } else {
          cut_percent = 100;
          m -= cx;
        }
      }
    }
    momentum = m;

    if (cut_percent < 1 || contact_step < 1) {
      contact = 0;
    } else if (contact < contact_step) {
      // Too little contact limits the cut however much momentum there was: contact 30 with a step
      // of 100 allows 30 percent at most, and uses up the contact.
      cut_percent = std::min<int64_t>(cut_percent, std::max<int64_t>(contact * 100 / contact_step, 1));
      contact = 0;
    } else {
      contact = int32_t(contact - contact_step);
    }
  }

  if (cut_percent < 100) {
    // The striking object's own dent.
    {
      const int64_t y = std::max<int64_t>(striker.yield[STRAIN_TYPE_IMPACT], 0);
      const int64_t d = std::max<int64_t>(striker.fracture[STRAIN_TYPE_IMPACT] - y, 0);
      const int64_t dy = striker_amount < 1 ? 0 : striker_amount * y / 50000;
      const int64_t dd = striker_amount < 1 ? 0 : striker_amount * d / 50000;
      int64_t s = striker.elasticity[STRAIN_TYPE_IMPACT];
      if (striker_strain_floor) s = std::max(s, STRAIN_FLOOR);
      spend_on_dent(striker_reserve, dy, dd, s, striker,
                    {&striker_dent_yield_strain, &striker_dent_fracture_strain, &striker_dent_percent});
    }
    // The layer's.
    const int64_t y = std::max<int64_t>(layer.yield[STRAIN_TYPE_IMPACT], 0) * q / 1000;
    // Fracture is charged as the strength beyond yield, so a material whose fracture is not above
    // its yield pays nothing more for it.
    const int64_t d =
        std::max<int64_t>(layer.fracture[STRAIN_TYPE_IMPACT] - std::max<int64_t>(layer.yield[STRAIN_TYPE_IMPACT], 0),
                          0) *
        q / 1000;
    const int64_t dy = layer_amount < 1 ? 0 : layer_amount * y / 50000;
    const int64_t dd = layer_amount < 1 ? 0 : layer_amount * d / 50000;
    if (dy < h || h == -1) h = dy;
    int64_t s = layer.elasticity[STRAIN_TYPE_IMPACT];
    if (layer_strain_floor) s = std::max(s, STRAIN_FLOOR);
    spend_on_dent(m0, dy, dd, s, layer, {&layer_dent_yield_strain, &layer_dent_fracture_strain, &layer_dent_percent});

    if (layer_dent_percent >= 100) {
      // The blow broke the layer although the cut had stopped, so the edge comes back and one
      // contact step is taken from the starting contact, not from the value the cut left.
      if (edge == 0 && e0 > 0) {
        contact = int32_t(std::max<int64_t>(int64_t(c0) - contact_step, 0));
        edge = e0;
      }
    } else if (striker_amount < layer_amount) {
      // A striker smaller than the layer dents the part of it that it meets.
      // The layer's amount divides below; it is above the striker's, and a
      // layer of no amount is taken as one of 1 rather than divided by.
      const int64_t whole = std::max<int64_t>(layer_amount, 1);
      const int64_t y2 = std::max<int64_t>(layer.yield[STRAIN_TYPE_IMPACT], 0);
      const int64_t d2 = std::max<int64_t>(layer.fracture[STRAIN_TYPE_IMPACT] - y2, 0);
      const int64_t dy2 = layer_amount < 1 ? 0 : striker_amount * (y2 * q / 1000) / 50000;
      const int64_t dd2 = layer_amount < 1 ? 0 : striker_amount * (d2 * q / 1000) / 50000;
      if (dy2 < h || h == -1) h = dy2;
      int64_t s2 = int64_t(layer.elasticity[STRAIN_TYPE_IMPACT]) * striker_amount / whole;
      if (layer_strain_floor) s2 = std::max(s2, STRAIN_FLOOR);
      if (m0 < dy2) {
        layer_dent_yield_strain = partial_strain(m0, s2, dy2);
      } else {
        int64_t r2 = m0 - dy2;
        layer_dent_yield_strain = std::max(layer_dent_yield_strain, s2);
        if (s < STRAIN_FLOOR) {
          const int64_t k2 = std::min<int64_t>((int64_t(layer.fracture[STRAIN_TYPE_IMPACT]) * s2 /
                                                std::max<int64_t>(layer.yield[STRAIN_TYPE_IMPACT], 1)) *
                                                   striker_amount / whole,
                                               STRAIN_CAP);
          if (r2 < dd2) {
            layer_dent_fracture_strain = partial_strain(r2, k2, dd2);
          } else {
            r2 -= dd2;
            layer_dent_fracture_strain = std::max(layer_dent_fracture_strain, k2);
            // The struck share of the layer in percent: a striker of 25 on a layer of 100 can add
            // at most 25. It stays below 100, so a local dent doesn't count as breaking the layer.
            const int64_t o = std::min<int64_t>(striker_amount * 100 / whole, 99);
            if (dd2 <= r2)
              layer_dent_percent = std::max(layer_dent_percent, o);
            else
              layer_dent_percent = std::max(layer_dent_percent, o * r2 / std::max<int64_t>(dd2, 1));
            layer_dent_percent = std::max<int64_t>(layer_dent_percent, 1);
          }
        }
      }
    }
  }

  // What goes on is worked out from the starting momentum, less a tenth of the cheapest yield
  // cost: 1000 with h = 300 leaves 970.
  momentum = m0;
  if (h > 0) momentum = std::max<int64_t>(m0 - h / 10, 0);
  const int64_t m = std::max(layer_dent_yield_strain, cut_yield_strain);
  // An unbroken layer passes on a share set by its strain: 25000 passes half, 0 passes nothing,
  // and 50000 or more takes nothing further.
  if (cut_percent < 100 && layer_dent_percent < 100 && m < STRAIN_FLOOR) momentum = m > 0 ? m * momentum / 50000 : 0;
}
