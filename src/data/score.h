#pragma once
// The score of a test as a per cent: one computation and one rounding for the test's score
// box and the progress view.

namespace qz {

// Right answers over items, as a per cent with its fraction; 0 when there were no items.
double PercentOf(int right, int items);
// The nearest whole number, a half going to the even neighbour (12.5 -> 12, 37.5 -> 38).
long RoundHalfEven(double value);
// The per cent as the learner sees it.
inline long WholePercent(int right, int items) { return RoundHalfEven(PercentOf(right, items)); }

}  // namespace qz
