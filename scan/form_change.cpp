/*
 * Turns a raw instrument reply into the text a scan cell shows, choosing a pattern, a scale and a
 * unit from the channel's function text, its range text and its auto box. formChange parses the
 * reply first, then tries three constant tables in order: auto-range rows chosen by value,
 * manual-range rows chosen by range text, and value rows for the functions that neither of the
 * first two settles. A reply that does not parse gives the not-a-number text, and a function found
 * in no table comes back as its own text. widestResults lists every distinct shape a result can
 * take, and Form_Change reads the three inputs from one channel row of the table.
 */
#include "scan/form_change.h"

#include "scan/scan_controls.h"
#include "platform/runtime.h"

#include <limits>

namespace scan {
namespace {

// This is the bound of each function's last row, so every finite value falls below it.
constexpr double kAbove = std::numeric_limits<double>::infinity();

// How a value is shown: v x times / over in the pattern, then the unit. A
// row without a pattern shows its unit alone ("OL", "OPEN").
struct Shown
{
    const char16_t *pattern;
    double times;
    double over;
    const char16_t *unit;
};

constexpr Shown kOverRange = {nullptr, 1, 1, u"OL"};
constexpr Shown kOpen = {nullptr, 1, 1, u"OPEN"};

// By value: the first row of the function whose bound the value is below.
struct ValueRow
{
    // Matched by listed(), so "TC_C C RTD_C FRTD_C" also takes a function named just "C".
    const char16_t *functions;  // space-separated function texts
    // The bound is strict: a value equal to it goes on to the next row.
    double below;
    Shown shown;
};

// Auto range.
constexpr ValueRow kAutoRows[] = {
    {u"ACV DCV",        -120,      {u"0000.000", 1,    1,       u" V"}},
    {u"ACV DCV",        -12,       {u"000.0000", 1,    1,       u" V"}},
    {u"ACV DCV",        -1.2,      {u"00.00000", 1,    1,       u" V"}},
    {u"ACV DCV",        -0.12,     {u"0.000000", 1,    1,       u" V"}},
    {u"ACV DCV",        0.12,      {u"000.0000", 1000, 1,       u" mV"}},
    {u"ACV DCV",        1.2,       {u"0.000000", 1,    1,       u" V"}},
    {u"ACV DCV",        12,        {u"00.00000", 1,    1,       u" V"}},
    {u"ACV DCV",        120,       {u"000.0000", 1,    1,       u" V"}},
    {u"ACV DCV",        kAbove,    {u"0000.000", 1,    1,       u" V"}},
    {u"ACI_2A DCI_2A",  kAbove,    {u"00.00000", 1,    1,       u" A"}},
    {u"2W 4W",          120,       {u"000.0000", 1,    1,       u" Ohm"}},
    {u"2W 4W",          1200,      {u"0.000000", 1,    1000,    u" kOhm"}},
    {u"2W 4W",          12000,     {u"00.00000", 1,    1000,    u" kOhm"}},
    {u"2W 4W",          120000,    {u"000.0000", 1,    1000,    u" kOhm"}},
    {u"2W 4W",          1200000,   {u"0.000000", 1,    1000000, u" MOhm"}},
    {u"2W 4W",          12000000,  {u"00.00000", 1,    1000000, u" MOhm"}},
    {u"2W 4W",          120000000, {u"000.0000", 1,    1000000, u" MOhm"}},
    {u"2W 4W",          kAbove,    kOverRange},
    {u"DIODE",          kAbove,    {u"0.000000", 1,    1,       u" V"}},
    {u"CONTINU",        kAbove,    {u"0000.000", 1,    1,       u" Ohm"}},
};

// Manual range of the functions without a range list, and auto range of
// frequency, period and temperature.
constexpr ValueRow kValueRows[] = {
    {u"ACI_2A DCI_2A",       kAbove,    {u"00.00000", 1,       1,       u" A"}},
    {u"DIODE",               1.2,       {u"0.000000", 1,       1,       u" V"}},
    {u"DIODE",               kAbove,    kOpen},
    {u"CONTINU",             1200,      {u"0000.000", 1,       1,       u" Ohm"}},
    {u"CONTINU",             kAbove,    kOpen},
    {u"Hz",                  1000,      {u"000.0000", 1,       1,       u" Hz"}},
    {u"Hz",                  1000000,   {u"000.0000", 1,       1000,    u" kHz"}},
    {u"Hz",                  kAbove,    {u"000.0000", 1,       1000000, u" MHZ"}},
    {u"P",                   0.001,     {u"000.0000", 1000000, 1,       u" us"}},
    {u"P",                   1,         {u"000.0000", 1000,    1,       u" ms"}},
    {u"P",                   kAbove,    {u"000.0000", 1,       1,       u" s"}},
    {u"TC_C C RTD_C FRTD_C", kAbove,    {u"0000.000", 1,       1,       u" C"}},
    {u"TC_F F RTD_F FRTD_F", kAbove,    {u"0000.000", 1,       1,       u" F"}},
};

// Manual range of the functions with a range list, by the range's text; a
// row without a range takes any other text.
struct RangeRow
{
    const char16_t *functions;
    const char16_t *range;
    Shown shown;
};
// A function's rows run until one with a null range, which catches any text not matched before it,
// so a listed function always finds a row. Both "1 K" and "1 k" appear because matching is
// case-sensitive. Example: manual 2W on "10 k" with 4700 gives 4700 / 1000 = 4.7 through
// "00.00000" with " kOhm".
constexpr RangeRow kRangeRows[] = {
    {u"ACV DCV", u"100 mV", {u"000.0000", 1000, 1,       u" mV"}},
    {u"ACV DCV", u"1 V",    {u"0.000000", 1,    1,       u" V"}},
    {u"ACV DCV", u"10 V",   {u"00.00000", 1,    1,       u" V"}},
    {u"ACV DCV", u"100 V",  {u"000.0000", 1,    1,       u" V"}},
    {u"ACV DCV", u"750 V",  {u"0000.000", 1,    1,       u" V"}},
    {u"ACV DCV", nullptr,   {u"000.0000", 1,    1,       u" V"}},
    {u"2W 4W",   u"100",    {u"000.0000", 1,    1,       u" Ohm"}},
    {u"2W 4W",   u"1 K",    {u"0.000000", 1,    1000,    u" kOhm"}},
    {u"2W 4W",   u"1 k",    {u"0.000000", 1,    1000,    u" kOhm"}},
    {u"2W 4W",   u"10 K",   {u"00.00000", 1,    1000,    u" kOhm"}},
    {u"2W 4W",   u"10 k",   {u"00.00000", 1,    1000,    u" kOhm"}},
    {u"2W 4W",   u"100 K",  {u"000.0000", 1,    1000,    u" kOhm"}},
    {u"2W 4W",   u"100 k",  {u"000.0000", 1,    1000,    u" kOhm"}},
    {u"2W 4W",   u"1 M",    {u"0.000000", 1,    1000000, u" MOhm"}},
    {u"2W 4W",   u"10 M",   {u"00.00000", 1,    1000000, u" MOhm"}},
    {u"2W 4W",   u"100 M",  {u"000.0000", 1,    1000000, u" MOhm"}},
    {u"2W 4W",   nullptr,   kOverRange},
};

// Exact, case-sensitive membership in a space-separated list.
bool listed(const char16_t *functions, QStringView function)
{
    // Matches whole items only, so "DCV" never matches "DCI_2A".
    for (QStringView item : QStringView(functions).split(u' '))
        if (item == function)
            return true;
    return false;
}

QString show(const Shown &shown, double v)
{
    if (!shown.pattern)
        return QString::fromUtf16(shown.unit);
    // The value is multiplied by times and then divided by over: a period of 0.0005 s with times
    // 1000000 gives 500 shown in " us".
    return rt::pattern(v * shown.times / shown.over, QStringView(shown.pattern))
           + QString::fromUtf16(shown.unit);
}

template <std::size_t N>
const Shown *byValue(const ValueRow (&rows)[N], QStringView function, double v)
{
    // Rows are tried in table order and the first match wins, so a function's bounds must rise.
    // Example: DCV at 0.05 passes -120, -12, -1.2 and -0.12 and stops at 0.12, giving 50 in " mV".
    // A NaN compares below no bound, not even infinity, so it finds no row.
    for (const ValueRow &row : rows)
        if (listed(row.functions, function) && v < row.below)
            return &row.shown;
    return nullptr;
}

const Shown *byRange(QStringView function, QStringView range, bool *hasRanges)
{
    *hasRanges = false;
    for (const RangeRow &row : kRangeRows) {
        if (!listed(row.functions, function))
            continue;
        *hasRanges = true;
        if (!row.range || range == QStringView(row.range))
            return &row.shown;
    }
    return nullptr;
}

} // namespace

QString formChange(QStringView function, QStringView range, bool autoRange, QStringView READ_Change)
{
    // A reply that is not a number (a stray line, a garbled reading) would
    // pass for 0 and look like a real reading.
    const std::optional<double> value = rt::toNumber(READ_Change);
    if (!value)
        return kNotANumber.toString();
    const double v = *value;
    const Shown *shown = nullptr;
    // Hz, P and the temperatures have no auto rows. They fall through to the value table, since
    // byRange is skipped and hasRanges stays false.
    if (autoRange)
        shown = byValue(kAutoRows, function, v);
    if (!shown) {
        bool hasRanges = false;
        // In manual range, a function in the range table is always settled there. Any other
        // function goes by value: CONTINU at 1500 is not below 1200, so it shows "OPEN".
        if (!autoRange)
            shown = byRange(function, range, &hasRanges);
        if (!hasRanges && !shown)
            shown = byValue(kValueRows, function, v);
    }
    // For example, a channel with no function selected passes an empty text, and gets back an
    // empty text.
    return shown ? show(*shown, v) : function.toString();
}

QStringList widestResults()
{
    QStringList texts{kNotANumber.toString()};
    // Each shape appears once, in order of first appearance after the not-a-number text. A pattern
    // row gives "-0" + pattern + unit, for example "-00.000000 V", and a unit-only row gives just
    // its unit.
    const auto add = [&](const Shown &shown) {
        QString text = QString::fromUtf16(shown.unit);
        if (shown.pattern)
            text.prepend(QStringLiteral("-0") + QString::fromUtf16(shown.pattern));
        if (!texts.contains(text))
            texts.append(text);
    };
    for (const ValueRow &row : kAutoRows)
        add(row.shown);
    for (const ValueRow &row : kValueRows)
        add(row.shown);
    for (const RangeRow &row : kRangeRows)
        add(row.shown);
    return texts;
}

QString Form_Change(const ScanControls &c, QStringView READ_Change, int jjj_NUM)
{
    // channel() uses std::array::at, so an index outside 0..17 throws std::out_of_range. A list
    // with nothing selected gives an empty text.
    const ChannelRow &row = c.table.channel(jjj_NUM);
    return formChange(row.MODE_Comb.text(), row.Combo2.text(), row.S_Auto_CHK.checked, READ_Change);
}

} // namespace scan
