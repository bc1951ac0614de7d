#include "arrows/limit_digits.h"

#include "arrows/limit_points.h"
#include "core/panel.h"
#include "display/glyph_words.h"
#include "display/signed_digits.h"
#include "display/unit_lamps.h"
#include "display/value_scaling.h"
#include "platform/runtime.h"

#include <cmath>

namespace arrows {

namespace {

using display::Lamp;
using display::Points;

// The value in the lit prefix's unit, and the exponent that undoes it.
// Tested in this order; none lit: base unit.
struct PrefixScale
{
    Lamp lamp;
    double factor;
    const char16_t *exponent;
};
constexpr PrefixScale kPrefixScales[] = {
    {Lamp::T_u_LAB1,   1e6,  u"E-6"},
    {Lamp::T_min_LAB1, 1e3,  u"E-3"},
    {Lamp::T_K_LAB1,   1e-3, u"E+3"},
    {Lamp::T_M_LAB1,   1e-6, u"E+6"},
};

const PrefixScale *litScale(const Panel &p)
{
    for (const PrefixScale &row : kPrefixScales)
        if (p.display.isLit(row.lamp))
            return &row;
    return nullptr;
}

// The pattern of each point: point k leaves k + 1 digits before it.
constexpr const char16_t *kPointPatterns[] = {
    u"0.000000", u"00.00000", u"000.0000", u"0000.000", u"00000.00",
};

// Every prefix and point a limit takes, finest first, each a decade above
// the one before: the point moves through the same places (limit_edits.cpp).
// `last` is the power of ten of the last digit's unit.
struct LimitLayout
{
    display::Prefix prefix;
    qint16 point;
    int last;
};
constexpr LimitLayout kLimitLayouts[] = {
    // prefix                 point  last
    {display::Prefix::Micro,  2,     -10},
    {display::Prefix::Milli,  0,     -9},
    {display::Prefix::Milli,  1,     -8},
    {display::Prefix::Milli,  2,     -7},
    {display::Prefix::None,   0,     -6},
    {display::Prefix::None,   1,     -5},
    {display::Prefix::None,   2,     -4},
    {display::Prefix::None,   3,     -3},
    {display::Prefix::Kilo,   1,     -2},
    {display::Prefix::Kilo,   2,     -1},
    {display::Prefix::Mega,   0,     0},
    {display::Prefix::Mega,   1,     1},
    {display::Prefix::Mega,   2,     2},
};

// The limit as a whole number of the layout's last digit.
double digitsAt(double value, const LimitLayout &layout)
{
    return std::round(value / std::pow(10.0, layout.last));
}

bool fits(double digits)
{
    return digits >= kLimitBottom && digits <= kLimitTop;
}

// The finest layout whose digits hold the limit; none past mega's.
const LimitLayout *finestHolding(double value)
{
    for (const LimitLayout &layout : kLimitLayouts)
        if (fits(digitsAt(value, layout)))
            return &layout;
    return nullptr;
}

const LimitLayout *layoutOf(display::Prefix prefix, qint16 point)
{
    for (const LimitLayout &layout : kLimitLayouts)
        if (layout.prefix == prefix && layout.point == point)
            return &layout;
    return nullptr;
}

// Whether `digits` at `shown` are the limit as `finest` holds it: nothing
// rounded away, and no more than the seven places.
bool keepsEveryDigit(double digits, const LimitLayout &shown, double value, const LimitLayout &finest)
{
    return fits(digits) && digits * std::pow(10.0, shown.last - finest.last) == digitsAt(value, finest);
}

void showLayout(Panel &p, const LimitLayout &layout, double digits)
{
    display::DisplayModel &d = p.display;
    display::DisplayModel::Batch batch(d);
    display::showPrefixAlone(d, layout.prefix, 1);
    for (int k = 0; k < display::DisplayModel::count(Points::DROP_IMG); ++k)
        d.setLit(Points::DROP_IMG, k, k == layout.point);
    p.state.LIMIT_DIGITS = rt::pattern(digits, u"0000000");
    display::drawEnteredDigits(d, p.state.LIMIT_DIGITS, digits <= 0);
}

constexpr qint16 kNoPoint = 5;
constexpr qint16 kFallbackPoint = 3;

// A "-" first moves everything one character right.
qsizetype signWidth(QStringView text)
{
    return text.startsWith(u'-') ? 1 : 0;
}

} // namespace

qint16 firstLitPoint1(const Panel &p)
{
    return qint16(p.display.firstLitPoint(Points::DROP_IMG, kNoPoint - 1).value_or(kNoPoint));
}

bool loadLimit(Panel &p, const QString &drawn, QStringView value)
{
    QString shown = drawn;
    if (!display::CHK_READ_RANGE(p, shown))
        return false;
    const qint16 point = firstLitPoint1(p);
    if (point == kNoPoint) {
        drawLimitZeros(p);
        return true;
    }
    const double limit = rt::leadingNumber(value);
    double number = limit;
    if (const PrefixScale *scale = litScale(p))
        number *= scale->factor;
    const QString text = rt::pattern(number, QStringView(kPointPatterns[point]));
    // The point stands right after the digits before it.
    const qsizetype before = point + 1 + signWidth(text);
    p.state.LIMIT_DIGITS = text.left(before) + text.mid(before + 1);

    const LimitLayout *drawnAt = layoutOf(litPrefix1(p), point);
    const LimitLayout *finest = finestHolding(limit);
    if (drawnAt && finest && !keepsEveryDigit(rt::leadingNumber(p.state.LIMIT_DIGITS), *drawnAt, limit, *finest))
        showLayout(p, *finest, digitsAt(limit, *finest));
    return true;
}

void drawLimitZeros(Panel &p)
{
    display::DisplayModel &d = p.display;
    display::DisplayModel::Batch batch(d);
    d.setLit(Points::DROP_IMG, kFallbackPoint, true);
    display::DIS1_SHOW_RANGE(d, u"", u"0", u"0", u"0", u"0", u"0", u"0");
    p.state.LIMIT_DIGITS = QStringLiteral("0000000");
}

std::optional<QString> limitValueText(const Panel &p)
{
    const QString &digits = p.state.LIMIT_DIGITS;
    const qsizetype before = firstLitPoint1(p) + 1 + signWidth(digits);
    QString text = digits.left(before) + u'.' + digits.mid(before);
    if (const PrefixScale *scale = litScale(p))
        text += QString::fromUtf16(scale->exponent);
    const std::optional<double> value = rt::toNumber(text);
    if (!value)
        return std::nullopt;
    return rt::numberText(*value);
}

} // namespace arrows
