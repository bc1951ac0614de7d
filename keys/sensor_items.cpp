/*
 * Carries out the steps of the temperature sensor menu. When the link is up, each step asks the
 * instrument through keyAsk and stores what it reads in the panel state. It then redraws the
 * displays inside a DisplayModel::Batch and starts the blink with blinkOn. TCO_TYPE ends up
 * holding the text ENTER sends, and QUERY_VALUE the number or digits the arrow keys step. moveTo
 * turns a step's Outcome into the menu's next SENSOR_STATE.
 */
#include "keys/sensor_items.h"

#include "core/panel.h"
#include "keys/key_exchange.h"
#include "platform/runtime.h"
#include "reading/reply_text.h"

namespace keys {

namespace {

using display::Points;
using display::Positions;

// coefficient() indexes this table by int(which), so its rows must stay in the order of Rtd:
// alpha, beta, delta.
constexpr Coefficient kCoefficients[] = {
    {u"SENS:TEMP:RTD:ALPH?\\10", &display::kAlphaWord2},
    {u"SENS:TEMP:RTD:BETA?\\10", &display::kBetaWord2},
    {u"SENS:TEMP:RTD:DELT?\\10", &display::kDeltaWord2},
};

// The simulation temperature: three integer digits and two decimals, a
// "-" first below zero.
constexpr QStringView kSimulationPattern = u"000.00";

// A coefficient: two integer digits and five decimals, all seven shown, the
// point after position 1.
constexpr QStringView kCoefficientPattern = u"00.00000";
// Must equal the count of zeros after the point in kCoefficientPattern, since withoutPoint keeps
// exactly this many trailing characters.
constexpr int kCoefficientDecimals = 5;

// A formatted number without its point: the characters before it followed
// by the last `decimals` ("023.00" -> "02300").
QString withoutPoint(const QString &text, int decimals)
{
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return text;
    // Keeps the last `decimals` characters, whatever stands after the point: "00.00385" with 5
    // gives "00" + "00385" = "0000385".
    return text.left(point) + text.right(decimals);
}

// Character i (from 1) of a text, or "" past its end.
QStringView character(const QString &text, qsizetype i)
{
    // Positions past the text (or below 1) give an empty view, so a caller drawing more positions
    // than the text has draws blanks there.
    return i >= 1 && i <= text.size() ? QStringView(text).mid(i - 1, 1) : QStringView();
}

} // namespace

bool moveTo(Panel &p, Outcome step, qint16 next)
{
    // Only a finished step moves the menu; a Stopped step leaves SENSOR_STATE where it was yet
    // still returns true.
    if (step == Outcome::Done)
        p.state.SENSOR_STATE = next;
    return step != Outcome::Failed;
}

void blinkOn(Panel &p, qint16 first, qint16 last, qint16 dot, bool display2)
{
    shell::PanelState &s = p.state;
    p.timers.IMG_Timer.setEnabled(false);
    s.BLINK_FIRST = first;
    s.BLINK_LAST = last;
    s.BLINK_DOT = dot;
    s.BLINK_DISP2 = display2;
    p.timers.IMG_Timer.setEnabled(true);
}

// Only the timer stops; the BLINK_* fields keep their values until the next blinkOn.
void blinkOff(Panel &p)
{
    p.timers.IMG_Timer.setEnabled(false);
}

QString typeLetter(const QString &reply)
{
    const qsizetype cr = reply.endsWith(u'\r') ? 1 : 0;
    // At most one trailing CR is dropped before the first character is taken: "J\r" gives "J",
    // "\r" alone gives "".
    return QStringView(reply).chopped(cr).left(1).toString();
}

Outcome chooseThermocouple(Panel &p)
{
    shell::PanelState &s = p.state;
    if (s.REMOTE_OK) {
        const std::optional<QString> reply = keyAsk(p, QStringLiteral("SENS:TEMP:TCO:TYPE?\\10"));
        if (!reply)
            return Outcome::Failed;
        // With the link down this is skipped and the TCO_TYPE already held is spelled again.
        s.TCO_TYPE = typeLetter(*reply);
    }
    display::DisplayModel::Batch batch(p.display);
    display::spellThermocouple(p.display, s.TCO_TYPE);
    display::spell(p.display, display::kSensorWord2);
    blinkOn(p, 1, 6, shell::kNoBlink, false);
    return Outcome::Done;
}

void showSimulation(Panel &p, double value)
{
    shell::PanelState &s = p.state;
    s.TCO_TYPE = rt::pattern(value, kSimulationPattern);
    // The formatted text is read back as a number: 23 gives "023.00" in TCO_TYPE, then 23 and "23"
    // in QUERY_VALUE.
    s.QUERY_VALUE = rt::numberText(rt::leadingNumber(s.TCO_TYPE));
    display::showJunction(p.display, s.TCO_TYPE);
}

Outcome editSimulation(Panel &p)
{
    shell::PanelState &s = p.state;
    if (s.REMOTE_OK) {
        const std::optional<QString> reply = keyAsk(p, QStringLiteral("SENS:TEMP:RJUN:SIM?\\10"));
        if (!reply)
            return Outcome::Failed;
        const std::optional<double> hundredths = rt::toNumber(*reply);
        if (!hundredths) {
            p.status.append(QStringLiteral("Sensor menu: the simulation temperature \"%1\" is not a number; "
                                           "nothing was sent.")
                                .arg(reading::replyText(*reply)));
            return Outcome::Stopped;
        }
        // The reply counts hundredths: "2300" becomes 2300 / 100 = 23, stored as "23".
        s.QUERY_VALUE = rt::numberText(*hundredths / 100);
    }
    // With the link down QUERY_VALUE holds the last temperature.
    display::DisplayModel &d = p.display;
    display::DisplayModel::Batch batch(d);
    showSimulation(p, rt::leadingNumber(s.QUERY_VALUE));
    d.setLit(Points::DROP_IMG, kSimulationPoint, true);
    display::spell(d, display::kSimWord2);
    // Only position 5, the last of the temperature's digits, blinks.
    blinkOn(p, 5, 5, shell::kNoBlink, false);
    return Outcome::Done;
}

const Coefficient &coefficient(Rtd which)
{
    return kCoefficients[int(which)];
}

Outcome loadCoefficient(Panel &p, Rtd which)
{
    // With the link down nothing is asked or redrawn; the digits already on display 1 stay, and
    // the step counts as done.
    if (!p.state.REMOTE_OK)
        return Outcome::Done;
    const std::optional<QString> reply = keyAsk(p, QString::fromUtf16(coefficient(which).query));
    if (!reply)
        return Outcome::Failed;
    // showCoefficient below replaces this raw reply with the seven digits.
    p.state.QUERY_VALUE = *reply;
    showCoefficient(p, rt::leadingNumber(*reply));
    return Outcome::Done;
}

Outcome coefficientByName(Panel &p, Rtd which, qint16 blinkLast)
{
    const Outcome loaded = loadCoefficient(p, which);
    // loadCoefficient returns only Done or Failed, and a failure ends the step before anything is
    // drawn.
    if (loaded != Outcome::Done)
        return loaded;
    display::DisplayModel &d = p.display;
    d.setLit(Points::DROP_IMG, kCoefficientPoint, true);
    // Point 0 is switched off, so that only the point after position 1 is lit.
    d.setLit(Points::DROP_IMG, 0, false);
    display::spell(d, *coefficient(which).name);
    blinkOn(p, 1, blinkLast, shell::kNoBlink, true);
    return Outcome::Done;
}

void showCoefficient(Panel &p, double value)
{
    shell::PanelState &s = p.state;
    s.TCO_TYPE = rt::pattern(value, kCoefficientPattern);
    s.QUERY_VALUE = withoutPoint(s.TCO_TYPE, kCoefficientDecimals);
    display::DisplayModel::Batch batch(p.display);
    // Example: 0.00385 gives "00.00385" in TCO_TYPE and "0000385" in QUERY_VALUE, drawn one
    // character per position; positions past the seventh are drawn blank.
    for (int i = 0; i < display::kDisplay1Positions; ++i)
        p.display.draw(Positions::DIS1_IMG, i, character(s.QUERY_VALUE, i + 1));
}

} // namespace keys
