#pragma once
// What the arrow keys do while a set-up menu, a reference or math takes
// them: sensor_steps, reference_steps (filter, hold and dBm references),
// limit_edits, math_edits and rel_edits, one file each.

#include <algorithm>

struct Panel;

namespace arrows {

enum class Arrow { Up, Down };

// A value stepped by one press, `before` the press and `after` its step,
// held within low..high without ever going against the arrow: past a bound
// it stops at the bound, or where it stood when it was already past it (a
// value the instrument held that the keys would not step to).
inline double heldStep(double before, double after, double low, double high, Arrow key)
{
    if (key == Arrow::Up && after > high)
        return std::max(high, before);
    if (key == Arrow::Down && after < low)
        return std::min(low, before);
    return after;
}

bool editMathParameter(Panel &p, Arrow key);   // the math menu
bool stepSensorMenu(Panel &p, Arrow key);      // the temperature sensor menu
bool stepFilter(Panel &p, Arrow key);          // the filter count or type
bool editLimit(Panel &p, Arrow key);           // the compare limits
bool stepHoldReference(Panel &p, Arrow key);
bool stepdBmReference(Panel &p, Arrow key);
bool editRelativeValue(Panel &p, Arrow key);

// The range of display 1 while a math function is on.
bool UP_MATH_IMG_ENTER(Panel &p);
bool DOWN_MATH_IMG_ENTER(Panel &p);

} // namespace arrows
