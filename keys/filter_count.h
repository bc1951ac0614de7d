#pragma once
// The count of readings the instrument's filter averages, as the filter
// set-up shows and edits it, held as three digits ("010"). The instrument
// holds 1 to 100; the arrow keys step between 2 and 100, and a count of 1
// read from the instrument stays 1 until a key raises it.

#include "platform/runtime.h"

#include <QString>

namespace keys {

inline constexpr int kFewestHeld = 1;      // the fewest the instrument holds
inline constexpr int kFewestFiltered = 2;  // the fewest the arrow keys step to
inline constexpr int kMostFiltered = 100;

inline QString filterCountText(double count)
{
    return rt::pattern(count, u"000");
}

// The count the digits hold; digits that hold none count as the fewest.
inline int filterCount(const QString &digits)
{
    return rt::toWhole(digits).value_or(kFewestFiltered);
}

} // namespace keys
