/*
 * Turns right answers over items into a per cent, rounded half to even.
 */
#include "data/score.h"

#include <cmath>

namespace qz {

double PercentOf(int right, int items) { return items > 0 ? right * 100.0 / items : 0.0; }

long RoundHalfEven(double value) {
    const double down = std::floor(value);
    const double rest = value - down;
    if (rest < 0.5) return static_cast<long>(down);
    if (rest > 0.5) return static_cast<long>(down) + 1;
    return static_cast<long>(std::fmod(down, 2.0) == 0.0 ? down : down + 1);
}

}  // namespace qz
