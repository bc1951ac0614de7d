#pragma once
// The program's own auto-ranging of a shown value: for a value in base
// units (volt, ampere, ohm, hertz, second, degree) it picks the prefix, the
// point and the digits, lights the unit and prefix lamps, and draws the
// number. Independent of the instrument's measuring range.
//
// Steps are at 1.2 x 10^k, each a strict less-than: 1.2 itself shows as
// "01.20000". Micro and kilo have no four-digit row: 0.00012 shows in milli,
// 120000 in mega. From 1.2E8 up the display shows "OL" and the text is left
// as it came. The COMP key and the arrow keys read the lit prefix lamp and
// point back to rebuild the digits being edited, so the lamps and points lit
// here are part of the contract.

#include <QString>
#include <QStringView>

struct Panel;

namespace display {

// Whether `shown`, a value as a row's pattern rounded it ("1.200000"), has
// reached `bound`, the row's upper bound in the same unit (1.2): the row's
// digits no longer hold it, and it belongs to the next row. Every table of
// decades chooses its row this way, after rounding, so 1.1999997 V reads
// 01.20000 and never OL. The bound sits on the row's grid of `decimals`;
// half a count of slack absorbs its binary error (0.12 x 1000 is not
// exactly 120 in a double).
bool reachesBound(QStringView shown, double bound, int decimals);

// Whether a row of a table of decades shows `magnitude`: below the row's
// `bound` (in the value's unit), and still below it once scaled by
// mul / div and rounded to the row's `pattern`. An endless bound (the last
// row, for any size) takes every magnitude but NaN.
bool rowHolds(double magnitude, double bound, double mul, double div, QStringView pattern, int decimals);

// CHK_READ_NUM holds the value ("-1.23456E-03", "0.5"); on return it holds
// the text drawn (the value scaled and formatted, "-01.23456"), or the text
// as it came over an overload. The unit lamp follows MODE1, except for the
// math percent item and, with the math set-up open, its M and 1/X items.
// While math is on, DISPLAY2 takes the drawn text with " u", " m", " k" or
// " M" after it.
// False, with nothing drawn and the text unchanged, when the text is not a
// number: by then the points and prefix lamps are dark and the unit lamp is
// lit. The caller decides what that failure means.
[[nodiscard]] bool CHK_READ_RANGE(Panel &p, QString &CHK_READ_NUM);

// The same on display 2 with MODE2, six digits and its own patterns; it
// never writes DISPLAY2 and always lights the unit lamp.
[[nodiscard]] bool CHK_READ2_RANGE(Panel &p, QString &CHK_READ2_NUM);

} // namespace display
