/*
 * Chooses units and axis label formats for plotted readings from a function name and, for display
 * 2's math functions, the "Mode 1" text. displayFamily gives a unit family, graphPrefix or
 * prefixBySize gives an SI prefix from the largest magnitude, and scaledFormat joins the two into
 * a format such as a factor and a quoted unit. firstFormat picks a format by display, plot kind
 * and function. axisLabel turns any of these formats into label text for one value. Every lookup
 * is a linear scan through findRow, and a missing row gives None or std::nullopt.
 */
#include "loader/axis_units.h"

#include "formats/reading_value.h"
#include "platform/runtime.h"

#include <array>
#include <cmath>

namespace loader {

namespace {

using enum UnitFamily;

// ---- Unit families ---------------------------------------------------------

struct FamilyRow
{
    QStringView function;
    UnitFamily display1;
    UnitFamily display2;
    // When true, displayFamily ignores display2 and looks the "Mode 1" text up in kMathFamilyRows
    // instead.
    bool display2ByMode1 = false;  // display 2 takes the family of the "Mode 1" text
};

// clang-format off
constexpr FamilyRow kFamilyRows[] = {
    // function     display 1  display 2
    {u"ACV",        V,         V},
    {u"DCV",        V,         V},
    {u"ACDCV",      V,         V},
    {u"Diode",      V,         V},
    {u"ACI",        A,         A},
    {u"DCI",        A,         A},
    {u"ACDCI",      A,         A},
    {u"2W",         Ohm,       Ohm},
    {u"4W",         Ohm,       Ohm},
    {u"CONTINU",    Ohm,       Ohm},
    {u"Hz",         Hz,        Hz},
    {u"P",          s,         s},
    {u"C",          C,         C},
    {u"F",          F,         F},
    {u"dB",         dB,        None},
    {u"dBm",        dBm,       dBm},
    {u"HOLD",       None,      Percent},
    {u"MX+B",       None,      None,  true},
    {u"1/X",        None,      None,  true},
    {u"REF%",       None,      None,  true},
    {u"REL",        None,      None,  true},
    {u"MAX",        None,      None,  true},
    {u"MIN",        None,      None,  true},
    {u"COMP",       None,      None,  true},
};

// Display 2 in a math function: the family of display 1's function. A
// diode or dB reading on display 1 leaves display 2 without a unit.
struct MathFamilyRow
{
    QStringView mode1;
    UnitFamily family;
};
// Keys are matched exactly and case-sensitively; a "Mode 1" text absent here, such as "Diode" or
// "dB", gives None.
constexpr MathFamilyRow kMathFamilyRows[] = {
    {u"ACV", V},   {u"DCV", V},   {u"ACDCV", V},
    {u"ACI", A},   {u"DCI", A},   {u"ACDCI", A},
    {u"C", C},     {u"F", F},     {u"P", s},     {u"Hz", Hz},
    {u"2W", Ohm},  {u"4W", Ohm},  {u"CONTINU", Ohm},
};
// clang-format on

// ---- Prefixes and scaled formats ------------------------------------------

struct PrefixRow
{
    // The comparison is strict: a largest value of exactly 1000 does not pick Kilo.
    double above;  // the values' largest magnitude is above this
    Prefix prefix;
};
// Rows run from the largest bound down, and the first bound exceeded wins: 2500 gives Kilo, 1000
// gives None (it exceeds only 1), 0.5 gives Milli.
constexpr PrefixRow kPrefixRows[] = {
    {1000000, Prefix::Mega},
    {1000, Prefix::Kilo},
    {1, Prefix::None},
    {0.001, Prefix::Milli},
};

// clang-format off
// One row per family from V to dBm, one column per prefix from M to u.
constexpr std::array<std::array<QStringView, 5>, 10> kScaledFormats = {{
    {u"*0.000001\" MV\"",   u"*0.001\" kV\"",   u"*1\" V\"",   u"*1000\" mV\"",   u"*1000000\" uV\""},
    {u"*0.000001\" MA\"",   u"*0.001\" kA\"",   u"*1\" A\"",   u"*1000\" mA\"",   u"*1000000\" uA\""},
    {u"*0.000001\" MOhm\"", u"*0.001\" kOhm\"", u"*1\" Ohm\"", u"*1000\" mOhm\"", u"*1000000\" uOhm\""},
    {u"*0.000001\" MHz\"",  u"*0.001\" kHz\"",  u"*1\" Hz\"",  u"*1000\" mHz\"",  u"*1000000\" uHz\""},
    {u"*0.000001\" Ms\"",   u"*0.001\" ks\"",   u"*1\" s\"",   u"*1000\" ms\"",   u"*1000000\" us\""},
    {u"*0.000001\" MF\"",   u"*0.001\" kF\"",   u"*1\" F\"",   u"*1000\" mF\"",   u"*1000000\" uF\""},
    {u"*0.000001\" MC\"",   u"*0.001\" kC\"",   u"*1\" C\"",   u"*1000\" mC\"",   u"*1000000\" uC\""},
    {u"*0.000001\" MdB\"",  u"*0.001\" kdB\"",  u"*1\" dB\"",  u"*1000\" mdB\"",  u"*1000000\" udB\""},
    {u"*0.000001\" M%\"",   u"*0.001\" k%\"",   u"*1\" %\"",   u"*1000\" m%\"",   u"*1000000\" u%\""},
    // A level in dBm takes no prefix, whatever its size.
    {u"*1\" dBm\"",          u"*1\" dBm\"",      u"*1\" dBm\"", u"*1\" dBm\"",     u"*1\" dBm\""},
}};
// clang-format on

// ---- First formats ---------------------------------------------------------

struct FirstFormat
{
    // axisLabel returns a quoted text's inside alone, and returns a text without quotes or a
    // leading '*' unchanged.
    const char16_t *text = nullptr;  // nullptr: no format
    bool byMode1 = false;            // chosen by the caption row's "Mode 1" text
};
constexpr FirstFormat kNoFormat{};
constexpr FirstFormat kByMode1{nullptr, true};
constexpr FirstFormat mV{u"\"mV\""};
constexpr FirstFormat mA{u"\"mA\""};
constexpr FirstFormat us{u"\"us\""};
constexpr FirstFormat s_{u"\"s\""};
constexpr FirstFormat Ohm_{u"\" Ohm\""};
constexpr FirstFormat Hz_{u"\" Hz\""};
constexpr FirstFormat Hz_tight{u"\"Hz\""};
constexpr FirstFormat dB_{u"\" dB\""};
// No quotes, so axisLabel returns "dB" as it stands.
constexpr FirstFormat dB_bare{u"dB"};
constexpr FirstFormat C_bare{u"C"};
constexpr FirstFormat F_bare{u"F"};
constexpr FirstFormat percent{u"\" %\""};
// Starts with '*', so axisLabel prints the value times 1 followed by " dBm".
constexpr FirstFormat dBm_{u"*1\" dBm\""};

struct FirstFormatRow
{
    // The key findRow matches against, exactly and case-sensitively.
    QStringView function;
    // display 1 whole file, display 1 range, display 2 whole file, display 2 range
    std::array<FirstFormat, 4> formats;
};

// clang-format off
constexpr FirstFormatRow kFirstFormatRows[] = {
    {u"ACV",     {mV,         mV,         mV,         mV}},
    {u"DCV",     {mV,         mV,         mV,         mV}},
    {u"ACDCV",   {mV,         mV,         mV,         mV}},
    {u"Diode",   {mV,         mV,         mV,         mV}},
    {u"dBm",     {dBm_,       dBm_,       dBm_,       dBm_}},
    {u"ACI",     {mA,         mA,         mA,         mA}},
    {u"DCI",     {mA,         mA,         mA,         mA}},
    {u"ACDCI",   {mA,         mA,         mA,         mA}},
    {u"C",       {C_bare,     C_bare,     C_bare,     C_bare}},
    {u"F",       {F_bare,     F_bare,     F_bare,     F_bare}},
    {u"P",       {us,         us,         s_,         us}},
    {u"Hz",      {Hz_,        Hz_,        Hz_tight,   Hz_tight}},
    {u"2W",      {Ohm_,       Ohm_,       Ohm_,       Ohm_}},
    {u"4W",      {Ohm_,       Ohm_,       Ohm_,       Ohm_}},
    {u"CONTINU", {Ohm_,       kNoFormat,  kNoFormat,  kNoFormat}},
    {u"dB",      {dB_,        dB_bare,    kNoFormat,  kNoFormat}},
    {u"HOLD",    {kNoFormat,  kNoFormat,  percent,    percent}},
    {u"MX+B",    {kNoFormat,  kNoFormat,  kByMode1,   kByMode1}},
    {u"1/X",     {kNoFormat,  kNoFormat,  kByMode1,   kByMode1}},
    {u"REF%",    {kNoFormat,  kNoFormat,  kByMode1,   kByMode1}},
    {u"REL",     {kNoFormat,  kNoFormat,  kByMode1,   kByMode1}},
    {u"MAX",     {kNoFormat,  kNoFormat,  kByMode1,   kByMode1}},
    {u"MIN",     {kNoFormat,  kNoFormat,  kByMode1,   kByMode1}},
    {u"COMP",    {kNoFormat,  kNoFormat,  kByMode1,   kByMode1}},
};
// clang-format on

// Display 2 in a math function, by the caption row's "Mode 1" text.
struct MathFirstFormatRow
{
    QStringView mode1;
    const char16_t *format;
};
// clang-format off
constexpr MathFirstFormatRow kMathFirstFormats[] = {
    {u"ACV", u"\"mV\""},  {u"DCV", u"\"mV\""},  {u"ACDCV", u"\"mV\""},
    {u"Diode", u"\"mV\""}, {u"dBm", u"\"mV\""},
    {u"ACI", u"\"mA\""},  {u"DCI", u"\"mA\""},  {u"ACDCI", u"\"mA\""},
    {u"C", u""},          {u"F", u""},          // no text at all
    {u"P", u"\"us\""},    {u"Hz", u"\" Hz\""},
    {u"2W", u"\" Ohm\""}, {u"4W", u"\" Ohm\""}, {u"CONTINU", u"\" Ohm\""},
};
// clang-format on

template <typename Row, std::size_t N>
const Row *findRow(const Row (&rows)[N], QStringView key, QStringView Row::*column)
{
    for (const Row &row : rows)
        if (row.*column == key)
            return &row;
    // Returns the first matching row, or nullptr when no row has the key.
    return nullptr;
}

} // namespace

std::optional<double> GRID_NUM_C(QStringView &GRID_NUM_RANGE)
{
    // The caller's view itself is cut at the first '%': "12.5%" becomes "12.5" before it is read.
    // A view without '%' is left whole.
    if (const qsizetype percent = GRID_NUM_RANGE.indexOf(u'%'); percent >= 0)
        GRID_NUM_RANGE = GRID_NUM_RANGE.first(percent);
    return formats::readingValue(GRID_NUM_RANGE);
}

UnitFamily displayFamily(int display, QStringView function, QStringView lastMode1)
{
    const FamilyRow *row = findRow(kFamilyRows, function, &FamilyRow::function);
    // An unknown function has no unit on either display.
    if (!row)
        return None;
    // Any display other than 1 is treated as display 2.
    if (display == 1)
        return row->display1;
    if (!row->display2ByMode1)
        return row->display2;
    const MathFamilyRow *math = findRow(kMathFamilyRows, lastMode1, &MathFamilyRow::mode1);
    // The math row gives the family of display 1's function, for example "DCV" gives V.
    return math ? math->family : None;
}

bool unitFollowsMode1(int display, QStringView function)
{
    const FamilyRow *row = findRow(kFamilyRows, function, &FamilyRow::function);
    // True only for display 2 exactly, and only for a known function whose row defers to "Mode 1".
    return display == 2 && row && row->display2ByMode1;
}

Prefix graphPrefix(UnitFamily family, float largest)
{
    // Capacitance and temperature families are never scaled, however large the values.
    if (family == C || family == F)
        return Prefix::None;
    return prefixBySize(largest);
}

Prefix prefixBySize(float largest)
{
    // The comparison is made in double precision, as the bounds are written.
    for (const PrefixRow &row : kPrefixRows)
        if (double(largest) > row.above)
            return row.prefix;
    // Also reached for zero, for negative values and for NaN, since none of these exceeds 0.001.
    return Prefix::Micro;
}

std::optional<QString> scaledFormat(UnitFamily family, Prefix prefix)
{
    if (family == None)
        return std::nullopt;
    // The row is the family's value minus 1, which is why None, with no row, returns early. The
    // column is the Prefix's value, so Prefix must list Mega to Micro in the table's column order.
    return kScaledFormats[std::size_t(family) - 1][std::size_t(prefix)].toString();
}

std::optional<QString> firstFormat(int display, PlotKind kind, QStringView function,
                                   QStringView captionMode1)
{
    const FirstFormatRow *row = findRow(kFirstFormatRows, function, &FirstFormatRow::function);
    if (!row)
        return std::nullopt;
    // Display 1 uses columns 0 and 1, and any other display columns 2 and 3; a range plot adds 1.
    // Display 2 with PlotKind::Range therefore reads column 3.
    const std::size_t column = std::size_t(display == 1 ? 0 : 2) + (kind == PlotKind::Range ? 1 : 0);
    const FirstFormat &format = row->formats[column];
    if (format.byMode1) {
        const MathFirstFormatRow *math =
            findRow(kMathFirstFormats, captionMode1, &MathFirstFormatRow::mode1);
        if (!math)
            return std::nullopt;
        // "C" and "F" give an empty string here rather than std::nullopt.
        return QString::fromUtf16(math->format);
    }
    if (!format.text)
        return std::nullopt;
    return QString::fromUtf16(format.text);
}

QString axisLabel(QStringView format, double value, double step)
{
    const qsizetype open = format.indexOf(u'"');
    const qsizetype close = format.lastIndexOf(u'"');
    // The quoted part lies between the first and last '"'. With fewer than two quotes it is empty,
    // so a '*' format then prints a bare number.
    const QStringView quoted = open >= 0 && close > open ? format.sliced(open + 1, close - open - 1)
                                                         : QStringView();
    if (format.startsWith(u'*')) {
        const double factor = rt::leadingNumber(format.sliced(1));
        // Example: "*0.001\" kV\"" with value 2500 and step 500 prints 2.5, with the decimal
        // places a step of 0.5 needs, followed by " kV".
        return rt::groupedNumber(value * factor, rt::placesOfStep(std::abs(step * factor))).append(quoted);
    }
    if (format.startsWith(u'"'))
        return quoted.toString();
    // Bare texts such as "C" or "dB" come back unchanged, whatever the value.
    return format.toString();
}

} // namespace loader
