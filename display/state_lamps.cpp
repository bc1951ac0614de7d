/*
 * Lights the AUTO, math-function, trigger, filter and rate lamps from the panel state alone, each
 * call in one DisplayModel batch. lightStateLamps sets them all; lightSettingLamps and
 * lightRateLamps relight subsets. The first two do nothing while any set-up menu flag is set; the
 * rate one runs regardless.
 */
#include "display/state_lamps.h"

#include "core/panel.h"

#include <array>

namespace display {

namespace {

using enum Lamp;

// The functions whose AUTO lamp follows the range label.
constexpr std::array<QStringView, 8> kRanged = {u"ACV", u"DCV", u"ACI", u"DCI", u"2W", u"4W", u"Hz", u"P"};
// The functions that have no range at all: AUTO is dark.
constexpr std::array<QStringView, 4> kUnranged = {u"DIODE", u"CONTINU", u"C", u"F"};

template <std::size_t N>
bool among(const std::array<QStringView, N> &codes, const QString &code)
{
    for (QStringView each : codes)
        if (code == each)
            return true;
    return false;
}

bool isAuto(const QString &label)
{
    // Exact match on kAutoRange; any other label, empty included, counts as a fixed range.
    return label == QStringView(shell::kAutoRange);
}

bool menuOpen(const shell::PanelState &s)
{
    return s.FILT_SET || s.SENSOR_SET || s.COMP_SET || s.MATH_SET || s.REL_SET;
}

struct RateLamp
{
    char16_t code;
    Lamp lamp;
};
constexpr RateLamp kRateLamps[] = {{u'S', S_LAB}, {u'M', M_LAB}, {u'F', F_LAB}};

void lightRates(DisplayModel &d, const QString &code)
{
    // Only a one-character code can match, so an empty or longer code darkens all three; each lamp
    // is written every time, so the previous rate's lamp goes out.
    const char16_t letter = code.size() == 1 ? code.front().unicode() : u'\0';
    for (const RateLamp &rate : kRateLamps)
        d.setLit(rate.lamp, letter == rate.code);
}

void lightSettings(DisplayModel &d, const shell::PanelState &s)
{
    d.setLit(EXT_LAB, s.externalTrigger);
    d.setLit(FILT_LAB, s.filterOn);
    lightRates(d, s.SPEED_CODE);
}

} // namespace

void lightStateLamps(Panel &p)
{
    const shell::PanelState &s = p.state;
    DisplayModel &d = p.display;
    if (menuOpen(s))
        return;
    DisplayModel::Batch batch(d);

    // Only listed codes touch AUTO_LAB1, so any other MODE1 keeps the lamp its own view drew;
    // display 2's AUTO lamp is darkened only while display 2 is off with MODE2 empty.
    if (among(kRanged, s.MODE1))
        d.setLit(AUTO_LAB1, isAuto(s.MODE1_RANGE));
    else if (among(kUnranged, s.MODE1))
        d.setLit(AUTO_LAB1, false);

    // Under a view (the hold reference, the compare result) display 2's
    // lamps are the view's.
    if (s.MODE2_ON && among(kRanged, s.MODE2))
        d.setLit(AUTO_LAB2, isAuto(s.MODE2_RANGE));
    else if (!s.MODE2_ON && s.MODE2.isEmpty())
        d.setLit(AUTO_LAB2, false);

    d.setLit(HOLD_LAB, s.HOLD_ON);
    d.setLit(COMP_LAB, s.COMP_ON);
    d.setLit(MATH_LAB, s.MATH_ON);
    d.setLit(REL_LAB, s.REL_ON);
    // MIN_SEL picks which of the two MXMN_ON lights, never both.
    d.setLit(MAX_LAB, s.MXMN_ON && !s.MIN_SEL);
    d.setLit(MIN_LAB, s.MXMN_ON && s.MIN_SEL);

    lightSettings(d, s);
}

void lightSettingLamps(Panel &p)
{
    if (menuOpen(p.state))
        return;
    DisplayModel::Batch batch(p.display);
    lightSettings(p.display, p.state);
}

void lightRateLamps(Panel &p)
{
    DisplayModel::Batch batch(p.display);
    lightRates(p.display, p.state.SPEED_CODE);
}

} // namespace display
