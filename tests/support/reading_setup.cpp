/*
 * Turns each setup name into one change on a headless panel. setOne tries the name as a PanelState
 * flag, then as a display lamp, then as one of two symbols, then as a decimal point, and the first
 * kind that matches wins. setUp stops at the first name that none of these accepts. Lighting a
 * lamp that the panel derives from its settings also writes those settings, so a later relight
 * reproduces it.
 */
#include "support/reading_setup.h"

#include <QRegularExpression>

using namespace display;

namespace {

// Pairs a setup name with a pointer to the bool member of PanelState that it switches on.
struct Flag
{
    const char *name;
    bool shell::PanelState::*field;
};
constexpr Flag kFlags[] = {
    {"MODE2_ON", &shell::PanelState::MODE2_ON}, {"HOLD_ON", &shell::PanelState::HOLD_ON},
    {"REL_ON", &shell::PanelState::REL_ON},     {"MXMN_ON", &shell::PanelState::MXMN_ON},
    {"MATH_ON", &shell::PanelState::MATH_ON},   {"COMP_ON", &shell::PanelState::COMP_ON},
    {"dBm_ON", &shell::PanelState::dBm_ON},     {"dB_ON", &shell::PanelState::dB_ON},
    {"dB_WITH_dBm", &shell::PanelState::dB_WITH_dBm}, {"READ_OK", &shell::PanelState::READ_OK},
    {"DIS1_OL", &shell::PanelState::DIS1_OL},   {"MATH_SET", &shell::PanelState::MATH_SET},
    {"SENSOR_SET", &shell::PanelState::SENSOR_SET}, {"FILT_SET", &shell::PanelState::FILT_SET},
    {"COMP_SET", &shell::PanelState::COMP_SET}, {"MIN_SEL", &shell::PanelState::MIN_SEL},
    {"ND2_VIEW", &shell::PanelState::ND2_VIEW}, {"READ_PAUSED", &shell::PanelState::READ_PAUSED},
    {"reading1Shown", &shell::PanelState::reading1Shown},
    {"externalTrigger", &shell::PanelState::externalTrigger}, {"filterOn", &shell::PanelState::filterOn},
};

// The lamps the panel lights from its model of the instrument's settings:
// one set up lit sets the model with it, so the next relight keeps it.
void setModelOf(Panel &p, Lamp lamp)
{
    // Each speed lamp overwrites SPEED_CODE, so naming "S_LAB" then "F_LAB" leaves "F". Other
    // lamps change no setting.
    switch (lamp) {
    case Lamp::EXT_LAB: p.state.externalTrigger = true; break;
    case Lamp::FILT_LAB: p.state.filterOn = true; break;
    case Lamp::S_LAB: p.state.SPEED_CODE = u"S"_qs; break;
    case Lamp::M_LAB: p.state.SPEED_CODE = u"M"_qs; break;
    case Lamp::F_LAB: p.state.SPEED_CODE = u"F"_qs; break;
    default: break;
    }
}

bool setOne(Panel &p, const QString &name)
{
    for (const Flag &flag : kFlags)
        if (name == QLatin1StringView(flag.name)) {
            // Flags are only ever set true, so a name can never clear one.
            p.state.*flag.field = true;
            return true;
        }
    for (int i = 0; i < kLampCount; ++i)
        if (name == lampName(Lamp(i))) {
            p.display.setLit(Lamp(i), true);
            setModelOf(p, Lamp(i));
            return true;
        }
    for (Symbol symbol : {Symbol::DIODE_IMG, Symbol::CONTINU_IMG})
        if (name == (symbol == Symbol::DIODE_IMG ? u"DIODE_IMG" : u"CONTINU_IMG")) {
            p.display.setLit(symbol, true);
            return true;
        }
    // Matches "DROP_IMG(3)" or "DROP_IMG2(2)". Group 1 picks the row of points and group 2 the
    // single-digit position, so "DROP_IMG(12)" matches nothing and fails.
    static const QRegularExpression point(u"^(DROP_IMG2?)\\((\\d)\\)$"_qs);
    if (const QRegularExpressionMatch m = point.match(name); m.hasMatch()) {
        p.display.setLit(m.captured(1) == u"DROP_IMG" ? Points::DROP_IMG : Points::DROP_IMG2,
                         m.captured(2).toInt(), true);
        return true;
    }
    return false;
}

} // namespace

bool setUp(Panel &p, const QStringList &names, QString *unknown)
{
    for (const QString &name : names)
        if (!setOne(p, name)) {
            // Names before the failing one stay applied. The name is reported only when a place is
            // given for it.
            if (unknown)
                *unknown = name;
            return false;
        }
    return true;
}
