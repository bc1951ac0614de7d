// A random walk over the front panel: seeded sequences of key presses,
// SHIFT legends, long presses, set-up menus, readings and now and then a
// lost or late reply, played on the panel over the in-process simulated
// instrument. After every step the panel is held against the instrument's
// own state; every disagreement is recorded by its kind, and each kind is
// printed with the shortest sequence found for it, shrunk step by step and
// replayable:
//
//     RAVELO_WALK_REPLAY='DCV fixed|SHIFT,HOLD,AUTO,read' build/tests/tst_panel_walk
//
// A replayed step may also be "cut-query=QUERY": every reply to that query
// is lost from there on.
//
// More of the walk: RAVELO_WALK_SEED (first seed, 1), RAVELO_WALK_SEEDS (3),
// RAVELO_WALK_SEQUENCES (sequences a seed, 100), RAVELO_WALK_STEPS (25).
// However large, it runs to its end: Qt Test's time limit grows with it.
//
// What is held against what, after each step:
//  - EXT lit exactly while the trigger source is external;
//  - display 1's function lamps and symbol, and display 2's while it
//    measures a function of its own, are those of the instrument's function;
//  - the range label names the instrument's range while it stays on a fixed
//    one, and AUTO is lit exactly while it ranges by itself (frequency and
//    period too: the panel lights AUTO for their input range);
//  - FILT lit exactly while the filter is on, and the one rate lamp S, M or
//    F of the instrument's rate lit;
//  - exactly the lamp of the instrument's one math function lit (none with
//    it off): HOLD, REL, COMP, MAX, MIN, dB, MATH;
//  - display 2 on or off, and its function, as the instrument's display 2
//    (while hold covers display 2, the function it keeps to come back to);
//  - a view on display 2 (the hold reference, the compare verdict, the 2ND
//    key's MAX, MIN or REL) only while the instrument's math function that
//    owns it is on, and the hold and compare views whenever theirs is: once
//    it has ended display 2 shows its own function again, or nothing;
//  - the hold reference on display 2 and in DISPLAY2 is the instrument's,
//    or, its reply lost, neither shows a number;
//  - the instrument took every command (its error queue stays empty);
//  - after a reading: both displays' digits, with their prefix lamp, and the
//    record texts DISPLAY1 and DISPLAY2 are the values the instrument sent,
//    to the last digit shown; display 1 never says "Detect" or draws zeros
//    for a reading that is not zero, and display 2's record is never empty
//    while display 2 measures; under a view display 2 shows the view's own:
//    the compare verdict of that reading against the instrument's limits,
//    the word MAX or MIN of the extreme display 1 shows.
// Lost replies come one at a time ("lost" before a key), two in a row
// ("lost twice": the next two queries, whichever steps ask them) or
// throughout: a sequence that begins "cut-query=QUERY" runs on a line that
// cuts every reply to QUERY, as ravelo-sim --fault cut-query=QUERY does,
// start-up included. The panel may then not know what the lost replies
// told; it must know that it does not (an empty range label), and it must
// ask again.
// Exceptions, each where it is checked: while a set-up menu is open it
// shows its own words and only EXT is held; while display 2 shows a view of
// display 1's function (hold reference, compare, the 2ND key's MAX/MIN/REL
// view) its lamps and digits are that view's.

#include "core/panel_timers.h"
#include "formats/reading_value.h"
#include "keys/key_dispatcher.h"
#include "keys/shift_key.h"
#include "reading/reply_parser.h"
#include "sim/line.h"
#include "support/display_reading.h"
#include "support/function_marks.h"
#include "support/panel_values.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;
using display::Lamp;
using display::Symbol;

class TestPanelWalk : public QObject
{
    Q_OBJECT

private slots:
    void walk();
    void reportedSequences_data();
    void reportedSequences();
};

namespace {

constexpr int kMaxMinKey = 14;
constexpr int kSecondKey = 15;

// Replies bound short: the in-process instrument answers at once, so only
// a lost or late reply ever waits this long. A late one comes after the
// bound, within the wait the channel gives a reply owed.
constexpr std::chrono::milliseconds kReplyBound{20};
constexpr int kLateMs = 30;

// ---- Where a sequence starts (ravelo-sim --state). The instrument's math
// function is not read back at start-up, so each keeps it off.

struct Start
{
    const char *name;
    const char *state;
};
constexpr Start kStarts[] = {
    {"DCV auto",      "func1=DCV"},
    {"DCV fixed",     "func1=DCV,auto1=0,range1=10V,func2=DCV"},
    {"DCI fixed",     "func1=DCI,auto1=0,range1=1mA"},
    {"2W",            "func1=2W"},
    {"Hz display 2",  "func1=Hz,func2=DCV"},
    {"TEMP",          "func1=TEMP"},
    {"ACI display 2", "func1=DCV,func2=ACI,auto2=0,range2=1mA"},
};

const Start *startNamed(const QString &name)
{
    for (const Start &s : kStarts)
        if (name == QLatin1StringView(s.name))
            return &s;
    return nullptr;
}

// ---- The steps, by the names a key string spells them with.

const QStringList kKeys = {u"ACV"_s, u"DCV"_s, u"ACI"_s, u"DCI"_s, u"W2W4"_s, u"D_C"_s, u"Hz_P"_s, u"T_CF"_s,
                           u"AUTO"_s, u"UP"_s, u"DOWN"_s, u"HOLD"_s, u"TRIG"_s, u"REL"_s, u"MXMN"_s, u"2ND"_s};
// What may follow SHIFT: every key, the legends among them (TRIG external,
// HOLD compare, MXMN the filter menu, T_CF the sensor menu, AUTO the rate)
// more often.
const QStringList kAfterShift = kKeys + QStringList{u"TRIG"_s, u"HOLD"_s, u"HOLD"_s, u"MXMN"_s, u"MXMN"_s,
                                                    u"T_CF"_s, u"T_CF"_s, u"AUTO"_s};
// Inside a set-up menu: its editing keys, its way out and a reading.
const QStringList kInMenu = {u"UP"_s, u"UP"_s, u"DOWN"_s, u"DOWN"_s, u"AUTO"_s, u"AUTO"_s, u"SHIFT"_s, u"read"_s};

bool menuOpen(const shell::PanelState &s)
{
    return s.FILT_SET || s.SENSOR_SET || s.COMP_SET || s.MATH_SET || s.REL_SET;
}

// The next step, drawn by the panel's state: in a menu mostly its keys.
QStringList drawStep(std::mt19937 &rng, const shell::PanelState &s)
{
    const auto pick = [&rng](const QStringList &from) {
        return from[std::uniform_int_distribution<qsizetype>(0, from.size() - 1)(rng)];
    };
    if (menuOpen(s))
        return {pick(kInMenu)};
    const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
    if (roll < 45)
        return {pick(kKeys)};
    if (roll < 65)
        return {u"SHIFT"_s, pick(kAfterShift)};
    // The 2ND key's views of MAX, MIN and REL come up only in a run.
    if (roll < 68)
        return {u"2ND held"_s};
    if (roll < 70)
        return {u"2ND in a run"_s};
    if (roll < 73)
        return {u"MXMN held"_s};
    if (roll < 94)
        return {u"read"_s};
    // A lost or late reply to the next query the next key asks, or the
    // replies to the next two queries lost.
    return {roll < 96 ? u"lost"_s : roll < 98 ? u"lost twice"_s : u"late"_s, pick(kKeys)};
}

// ---- A line that loses every reply to one query the panel asks. A
// sequence on it begins with the fault as ravelo-sim takes it.

constexpr const char *kCutQueries[] = {
    "conf:rang?", "conf2:rang?", "calc:hold:ref?", "calc:max?", "val2?",
};
constexpr QStringView kCutQueryStep = u"cut-query=";
// Sequences a hundred that run on such a line.
constexpr int kCutLinePercent = 15;

// The cut-query step a sequence begins with, or nothing: a sound line.
std::optional<QString> drawLine(std::mt19937 &rng)
{
    if (std::uniform_int_distribution<int>(0, 99)(rng) >= kCutLinePercent)
        return std::nullopt;
    const std::size_t i = std::uniform_int_distribution<std::size_t>(0, std::size(kCutQueries) - 1)(rng);
    return kCutQueryStep.toString() + QLatin1StringView(kCutQueries[i]);
}

// The line a sequence runs on: the fault of its first step, if it is one.
sim::Faults lineOf(const QStringList &steps)
{
    if (steps.isEmpty() || !steps.first().startsWith(kCutQueryStep))
        return {};
    return sim::parseFaults(steps.first()).value_or(sim::Faults{});
}

// The start-up asked the query the line cuts: it read the instrument only
// in part, and there is nothing to walk on that line.
bool startUpCut(const SimLink &sim)
{
    const QStringList asked = sim.wire();
    return !sim.faults.cutQuery.isEmpty() && std::any_of(asked.cbegin(), asked.cend(), [&](const QString &c) {
        return sim::normalised(c.toLatin1()) == sim.faults.cutQuery;
    });
}

// Replies cut by loseNext() so far, all sequences together.
int g_repliesCut = 0;

// Loses the replies to the next `count` queries, whichever steps ask them:
// each is cut as it goes out, as the line's one-shot fault cuts one.
void loseNext(SimLink &sim, int count)
{
    auto left = std::make_shared<int>(count);
    sim.link.setWriteTap([&sim, left](const QString &text) {
        sim.written.append(text);
        if (*left > 0 && text.contains(u'?') && sim.device) {
            --*left;
            ++g_repliesCut;
            sim.device->setNextReply({true, 0});
        }
    });
}

// A reply to one of these commands, the last sent, was lost: loseNext()
// cut one since `cutBefore`, or the line cuts every reply to one of them.
bool repliesLost(const SimLink &sim, qsizetype sentBefore, int cutBefore)
{
    const QStringList sent = sim.wire().mid(sentBefore);
    return g_repliesCut != cutBefore
           || (!sim.faults.cutQuery.isEmpty() && std::any_of(sent.cbegin(), sent.cend(), [&](const QString &c) {
                   return sim::normalised(c.toLatin1()) == sim.faults.cutQuery;
               }));
}

void longPress(Panel &p, int key)
{
    keys::BUTT1_IMG_MouseDown(p, key, {}, 0);
    keys::BUTT1_IMG_MouseUp(p, key, shell::kLongPressMs);
}

// ---- The values the instrument sends, fixed before each reading so that
// they are known: on a fixed range a value inside it, in auto one typical
// of the function, each with seven digits that mean something.

struct FullScale
{
    const char *label;
    double value;
};
constexpr FullScale kFullScales[] = {
    {"100mV", 0.1},  {"1V", 1},       {"10V", 10},    {"100V", 100}, {"1000V", 1000}, {"750V", 750},
    {"100uA", 1e-4}, {"1mA", 1e-3},   {"10mA", 1e-2}, {"100mA", 0.1}, {"1A", 1},      {"10A", 10},
    {"100", 1e2},    {"1K", 1e3},     {"10K", 1e4},   {"100K", 1e5}, {"1M", 1e6},     {"10M", 1e7},
    {"100M", 1e8},
};

struct Typical
{
    const char *function;
    double value;
};
constexpr Typical kTypical[] = {
    {"DCV", 1.234567},  {"ACV", 0.7654321}, {"DCI", 0.001234567}, {"ACI", 0.01234567},
    {"2W", 1234.567},   {"4W", 123.4567},   {"Hz", 1234.567},     {"P", 0.001234567},
    {"DIODE", 0.5512345}, {"CONTINU", 12.34567}, {"TEMP", 24.56789},
};

// The functions with ranges of their own.
constexpr const char *kRanged[] = {"DCV", "ACV", "DCI", "ACI", "2W", "4W"};

bool ranged(const QByteArray &function)
{
    return std::any_of(std::begin(kRanged), std::end(kRanged), [&](const char *f) { return function == f; });
}

double readingFor(const sim::Instrument::Measure &m)
{
    // Frequency and period range over their input voltage, not the reading.
    if (!m.autoRange && ranged(m.function))
        for (const FullScale &row : kFullScales)
            if (m.range == row.label)
                return row.value * 0.4321987;
    for (const Typical &row : kTypical)
        if (m.function == row.function)
            return row.value;
    return 0;
}

// ---- The panel against the instrument.

struct Disagreement
{
    QString kind;
    QString detail;
};

// A display's function lamps: units and modes.
constexpr Lamp kFunctionLamps1[] = {Lamp::T_V_LAB1, Lamp::T_A_LAB1, Lamp::T_R_LAB1, Lamp::T_Hz_LAB1,
                                    Lamp::T_S_LAB1, Lamp::AC_LAB1,  Lamp::DC_LAB1,  Lamp::W2_LAB1,
                                    Lamp::W4_LAB1};
constexpr Lamp kFunctionLamps2[] = {Lamp::T_V_LAB2, Lamp::T_A_LAB2, Lamp::T_R_LAB2, Lamp::T_Hz_LAB2,
                                    Lamp::T_S_LAB2, Lamp::AC_LAB2,  Lamp::DC_LAB2,  Lamp::W2_LAB2,
                                    Lamp::W4_LAB2};

// The instrument's math function ("calcfunc") and its lamp.
struct MathLamp
{
    const char *function;
    Lamp lamp;
};
constexpr MathLamp kMathLamps[] = {
    {"hold", Lamp::HOLD_LAB}, {"rel", Lamp::REL_LAB}, {"comp", Lamp::COMP_LAB}, {"max", Lamp::MAX_LAB},
    {"min", Lamp::MIN_LAB},   {"db", Lamp::T_dB_LAB}, {"dbm", Lamp::T_dB_LAB},  {"mxb", Lamp::MATH_LAB},
    {"inv", Lamp::MATH_LAB},  {"ref", Lamp::MATH_LAB},
};
constexpr Lamp kAllMathLamps[] = {Lamp::HOLD_LAB, Lamp::REL_LAB, Lamp::COMP_LAB, Lamp::MAX_LAB,
                                  Lamp::MIN_LAB,  Lamp::T_dB_LAB, Lamp::MATH_LAB};

struct RateLamp
{
    char rate;
    Lamp lamp;
};
constexpr RateLamp kRateLamps[] = {{'S', Lamp::S_LAB}, {'M', Lamp::M_LAB}, {'F', Lamp::F_LAB}};

// Prefix lamps by display, and what they multiply a shown number by.
struct PrefixLamp
{
    Lamp lamp1, lamp2;
    double factor;
};
constexpr PrefixLamp kPrefixLamps[] = {
    {Lamp::T_u_LAB1, Lamp::T_u_LAB2, 1e-6}, {Lamp::T_min_LAB1, Lamp::T_min_LAB2, 1e-3},
    {Lamp::T_K_LAB1, Lamp::T_K_LAB2, 1e3},  {Lamp::T_M_LAB1, Lamp::T_M_LAB2, 1e6},
};

QByteArray field(sim::Instrument &in, const char *name)
{
    return in.field(name).value_or(QByteArray());
}

QString lit(bool on)
{
    return on ? u"lit"_s : u"dark"_s;
}

// What display 2 measures as the panel has it: its own function, the one
// hold keeps for it, "OFF", or nothing while it shows a view of display 1's
// function.
std::optional<QString> panelFunction2(const shell::PanelState &s, const display::DisplayModel &d)
{
    if (s.ND2_VIEW)
        return std::nullopt;
    // Hold and compare keep display 2's own function for when they end;
    // left over once they have ended, they name none.
    if (s.MODE2 == u"HOLD" || s.MODE2 == u"COMP")
        return !s.MODE2_ON || s.mode2Covered.isEmpty() ? u"OFF"_s : s.mode2Covered;
    if (s.MODE2_ON && shell::isMeasureCode2(s.MODE2))
        return s.MODE2;
    if (!s.MODE2.isEmpty() || d.isLit(Lamp::COMP_LAB))
        return std::nullopt;  // compare, MAX/MIN or REL on display 2
    return u"OFF"_s;
}

// ---- Display 2's views: what shows there over the function display 2
// measures, each owned by one math function of the instrument's.

enum class View2 { None, Hold, Compare, Extreme, Relative };

View2 panelView2(const shell::PanelState &s, const display::DisplayModel &d)
{
    if (s.ND2_VIEW)  // the 2ND key's, chosen by the lamp as the key chose it
        return d.isLit(Lamp::MAX_LAB) || d.isLit(Lamp::MIN_LAB) || !d.isLit(Lamp::REL_LAB) ? View2::Extreme
                                                                                          : View2::Relative;
    if (s.MODE2 == u"HOLD")
        return View2::Hold;
    if (s.MODE2 == u"COMP")
        return View2::Compare;
    return View2::None;
}

struct ViewOwner
{
    View2 view;
    const char *name;
    std::array<const char *, 2> functions;  // "calcfunc" values that own it
    bool always;  // shown whenever its function is on, else at the 2ND key's choice
};
constexpr ViewOwner kViewOwners[] = {
    {View2::Hold,    "the hold reference",  {"hold", "hold"}, true},
    {View2::Compare, "the compare verdict", {"comp", "comp"}, true},
    {View2::Extreme, "the MAX/MIN view",    {"max", "min"},   false},
    {View2::Relative, "the REL view",       {"rel", "rel"},   false},
};

// The word the 2ND key's view spells on display 2, by the math function.
struct ViewWord
{
    View2 view;
    const char *function;
    const char16_t *word;
};
constexpr ViewWord kViewWords[] = {
    {View2::Extreme,  "max", u"MAX"},
    {View2::Extreme,  "min", u"M[I2]N"},
    {View2::Relative, "rel", u"REL"},
};

bool owns(const ViewOwner &v, const QByteArray &math)
{
    return math == v.functions[0] || math == v.functions[1];
}

void markCheck(QList<Disagreement> &out, const display::DisplayModel &d, const FunctionMarks &m, std::span<const Lamp> all,
               const QString &kind)
{
    for (Lamp lamp : all) {
        const bool wanted = m.lamps.contains(lamp);
        if (d.isLit(lamp) != wanted)
            out.append({kind, u"%1 %2 while it measures %3"_s.arg(display::lampName(lamp), lit(d.isLit(lamp)),
                                                                  QLatin1StringView(m.function))});
    }
}

void lampChecks(PanelFixture &f, QList<Disagreement> &out)
{
    sim::Instrument &in = f.sim.instrument;
    const display::DisplayModel &d = f.display;
    const shell::PanelState &s = f.state;

    const bool external = field(in, "trigger") == "EXT";
    if (d.isLit(Lamp::EXT_LAB) != external)
        out.append({u"EXT lamp"_s, u"EXT %1 while the trigger is %2"_s.arg(lit(d.isLit(Lamp::EXT_LAB)),
                                                                          external ? u"external" : u"internal")});
    // A menu shows its own words and lamps: nothing more is held against it.
    if (menuOpen(s))
        return;

    const sim::Instrument::Measure &m1 = in.measure(1);
    if (m1.function == "TEMP") {
        const bool celsius = field(in, "unit") == "C";
        if (d.isLit(Lamp::T_C_LAB1) != celsius || d.isLit(Lamp::T_F_LAB1) == celsius)
            out.append({u"display 1 function"_s, u"the degree lamps do not say %1"_s.arg(celsius ? u"C" : u"F")});
    }
    for (const FunctionMarks &m : functionMarks(1)) {
        if (m1.function != m.function)
            continue;
        markCheck(out, d, m, kFunctionLamps1, u"display 1 function"_s);
        for (Symbol symbol : {Symbol::DIODE_IMG, Symbol::CONTINU_IMG})
            if (d.isLit(symbol) != (m.symbol == symbol))
                out.append({u"display 1 function"_s,
                            u"the %1 symbol %2 while display 1 measures %3"_s.arg(
                                symbol == Symbol::DIODE_IMG ? u"diode" : u"continuity", lit(d.isLit(symbol)),
                                QLatin1StringView(m1.function))});
    }
    if (ranged(m1.function) || m1.function == "Hz" || m1.function == "P") {
        if (d.isLit(Lamp::AUTO_LAB1) != m1.autoRange)
            out.append({u"display 1 AUTO lamp "_s + lit(d.isLit(Lamp::AUTO_LAB1)), u"AUTO1 %1 while %2 ranges %3"_s.arg(
                                                      lit(d.isLit(Lamp::AUTO_LAB1)), QLatin1StringView(m1.function),
                                                      m1.autoRange ? u"automatically"_s : u"on "_s + QLatin1StringView(m1.range))});
        // An empty label is a range the panel knows it does not know (its
        // query lost its reply): the next reading asks again.
        if (m1.autoRange && s.MODE1_RANGE != u"AUTO")
            out.append({u"display 1 range label"_s, u"MODE1_RANGE \"%1\" while %2 ranges automatically"_s.arg(
                                                        s.MODE1_RANGE, QLatin1StringView(m1.function))});
        if (!m1.autoRange && !s.MODE1_RANGE.isEmpty() && s.MODE1_RANGE != QLatin1StringView(m1.range))
            out.append({u"display 1 range label"_s, u"MODE1_RANGE \"%1\" while %2 stays on %3"_s.arg(
                                                        s.MODE1_RANGE, QLatin1StringView(m1.function),
                                                        QLatin1StringView(m1.range))});
    }

    const sim::Instrument::Measure &m2 = in.measure(2);
    const std::optional<QString> function2 = panelFunction2(s, d);
    if (function2 && *function2 != QLatin1StringView(m2.function))
        out.append({*function2 == u"OFF" ? u"display 2 off, the instrument's measures"_s
                    : m2.function == "OFF" ? u"display 2 on, the instrument's off"_s
                                           : u"display 2 function"_s,
                    u"the panel's display 2 is %1 while the instrument's is %2"_s.arg(
                                                 *function2, QLatin1StringView(m2.function))});
    // Display 2's own lamps, while it shows its own measurement.
    if (function2 && *function2 == QLatin1StringView(m2.function) && s.MODE2_ON && s.MODE2 == *function2) {
        for (const FunctionMarks &m : functionMarks(2))
            if (m2.function == m.function)
                markCheck(out, d, m, kFunctionLamps2, u"display 2 function lamps"_s);
        if (ranged(m2.function) || m2.function == "Hz" || m2.function == "P") {
            if (d.isLit(Lamp::AUTO_LAB2) != m2.autoRange)
                out.append({u"display 2 AUTO lamp "_s + lit(d.isLit(Lamp::AUTO_LAB2)),
                            u"AUTO2 %1 while display 2's %2 ranges %3"_s.arg(
                                lit(d.isLit(Lamp::AUTO_LAB2)), QLatin1StringView(m2.function),
                                m2.autoRange ? u"automatically"_s : u"on "_s + QLatin1StringView(m2.range))});
        }
        if (ranged(m2.function) && m2.autoRange && s.MODE2_RANGE != u"AUTO")
            out.append({u"display 2 range label"_s, u"MODE2_RANGE \"%1\" while display 2's %2 ranges automatically"_s.arg(
                                                        s.MODE2_RANGE, QLatin1StringView(m2.function))});
        if (ranged(m2.function) && !m2.autoRange && !s.MODE2_RANGE.isEmpty()
            && s.MODE2_RANGE != QLatin1StringView(m2.range))
            out.append({u"display 2 range label"_s, u"MODE2_RANGE \"%1\" while display 2's %2 stays on %3"_s.arg(
                                                        s.MODE2_RANGE, QLatin1StringView(m2.function),
                                                        QLatin1StringView(m2.range))});
    }

    const bool filter = field(in, "filter") == "1";
    if (d.isLit(Lamp::FILT_LAB) != filter)
        out.append({u"FILT lamp"_s, u"FILT %1 while the filter is %2"_s.arg(lit(d.isLit(Lamp::FILT_LAB)),
                                                                           filter ? u"on" : u"off")});
    const QByteArray rate = field(in, "rate");
    for (const RateLamp &r : kRateLamps)
        if (d.isLit(r.lamp) != (rate == QByteArray(1, r.rate)))
            out.append({u"rate lamps"_s, u"%1 %2 while the rate is %3"_s.arg(display::lampName(r.lamp),
                                                                          lit(d.isLit(r.lamp)),
                                                                          QLatin1StringView(rate))});

    const QByteArray math = field(in, "calcfunc");
    const MathLamp *row = nullptr;
    for (const MathLamp &r : kMathLamps)
        if (math == r.function)
            row = &r;
    for (Lamp lamp : kAllMathLamps)
        if (d.isLit(lamp) != (row && row->lamp == lamp))
            out.append({u"math lamp %1 %2"_s.arg(display::lampName(lamp), lit(d.isLit(lamp))),
                        u"%1 %2 while the math function is %3"_s.arg(
                                             display::lampName(lamp), lit(d.isLit(lamp)), QLatin1StringView(math))});
}

// The instrument refused a command the panel sent.
void errorCheck(PanelFixture &f, QList<Disagreement> &out)
{
    sim::Instrument &in = f.sim.instrument;
    if (!in.errorQueue().empty())
        out.append({u"instrument error"_s, QString::fromLatin1(in.errorQueue().front())});
    while (!in.errorQueue().empty())
        in.popError();
}

// A number as the panel shows it or records it: the value, and half a step
// of its last digit, each scaled by `factor`.
struct Shown
{
    double value;
    double halfStep;
};

std::optional<Shown> numberIn(QString text, double factor)
{
    for (QChar c : {u'[', u']', u'_', u'*'})
        text.remove(c);
    static const QRegularExpression number(u"^[-+]?\\d*\\.?\\d+"_s);
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString digits = match.captured();
    const qsizetype point = digits.indexOf(u'.');
    const qsizetype decimals = point < 0 ? 0 : digits.size() - point - 1;
    return Shown{digits.toDouble() * factor, 0.5 * std::pow(10.0, -double(decimals)) * factor};
}

double prefixFactor(const display::DisplayModel &d, int display)
{
    for (const PrefixLamp &row : kPrefixLamps)
        if (d.isLit(display == 1 ? row.lamp1 : row.lamp2))
            return row.factor;
    return 1;
}

// The record's scale: its value over its leading number.
std::optional<Shown> recordValue(const QString &record)
{
    const std::optional<double> value = formats::readingValue(record);
    const std::optional<Shown> bare = numberIn(record.section(u'_', 0, 0).trimmed(), 1);
    if (!value || !bare)
        return std::nullopt;
    const double factor = bare->value != 0 ? *value / bare->value : 1;
    return Shown{*value, bare->halfStep * std::fabs(factor)};
}

bool near(const Shown &shown, double sent)
{
    return std::fabs(shown.value - sent) <= shown.halfStep * 1.001 + std::fabs(sent) * 1e-9;
}

void valueChecks(QList<Disagreement> &out, int display, const QString &digits, double factor,
                 const QString &record, double sent)
{
    const QString which = u"display %1"_s.arg(display);
    const std::optional<Shown> shown = numberIn(digits, factor);
    if (display == 1 && sent != 0 && (record.startsWith(u"Detect") || (shown && shown->value == 0)))
        out.append({u"display 1 blank"_s, u"draws %1, records \"%2\", for %3"_s.arg(digits, record).arg(sent)});
    else if (!shown || !near(*shown, sent))
        out.append({which + u" digits"_s, u"draws %1 (times %2) for %3"_s.arg(digits).arg(factor).arg(sent)});
    if (display == 2 && record.isEmpty()) {
        out.append({u"display 2 record empty"_s, u"DISPLAY2 empty while display 2 reads %1"_s.arg(sent)});
        return;
    }
    const std::optional<Shown> recorded = recordValue(record);
    if (!recorded || !near(*recorded, sent))
        out.append({which + u" record"_s, u"records \"%1\" for %2"_s.arg(record).arg(sent)});
}

// The hold reference as display 2 draws it and DISPLAY2 records it ("0.10
// %"), against the instrument's. A reference lost with its reply leaves
// the record empty (the filter menu may draw the last one read again).
void holdReferenceCheck(PanelFixture &f, QList<Disagreement> &out)
{
    const shell::PanelState &s = f.state;
    const display::DisplayModel &d = f.display;
    const QByteArray reference = field(f.sim.instrument, "holdref");
    const double percent = reference.toDouble();
    const std::optional<Shown> drawn = numberIn(shown2(d), prefixFactor(d, 2));
    const std::optional<Shown> recorded = numberIn(s.DISPLAY2, 1);
    const bool recordWrong = !s.DISPLAY2.isEmpty() && (!drawn || !recorded || !near(*recorded, percent));
    if ((drawn && !near(*drawn, percent)) || recordWrong)
        out.append({u"display 2 hold reference"_s, u"draws %1, records \"%2\" while the hold reference is %3 %"_s.arg(
                                                       shown2(d), s.DISPLAY2, QLatin1StringView(reference))});
}

// A view is up only while its math function is on, and hold and compare
// show theirs whenever they are on; the hold reference is the instrument's.
void viewChecks(PanelFixture &f, QList<Disagreement> &out)
{
    const shell::PanelState &s = f.state;
    if (menuOpen(s))
        return;
    const QByteArray math = field(f.sim.instrument, "calcfunc");
    const View2 shown = panelView2(s, f.display);
    for (const ViewOwner &v : kViewOwners) {
        if (shown == v.view && !owns(v, math))
            out.append({u"display 2 view left"_s, u"display 2 shows %1 while the math function is %2"_s.arg(
                                                      QLatin1StringView(v.name), QLatin1StringView(math))});
        else if (shown != v.view && v.always && owns(v, math))
            out.append({u"display 2 view missing"_s, u"display 2 does not show %1 while the math function is %2"_s.arg(
                                                         QLatin1StringView(v.name), QLatin1StringView(math))});
    }
    if (shown == View2::Hold && math == "hold")
        holdReferenceCheck(f, out);
    // The 2ND key's view spells the stored value display 1 shows.
    for (const ViewWord &w : kViewWords)
        if (shown == w.view && math == w.function && !shown2(f.display).contains(QStringView(w.word)))
            out.append({u"display 2 view word"_s, u"draws %1 while the math function is %2"_s.arg(
                                                      shown2(f.display), QLatin1StringView(math))});
}

// The instrument's verdict on display 1's reading, against its limits.
struct Verdict
{
    const char *word;
    bool (*holds)(double reading, double upper, double lower);
};
constexpr Verdict kVerdicts[] = {
    {"HIGH", [](double x, double upper, double) { return x > upper; }},
    {"LOW",  [](double x, double, double lower) { return x < lower; }},
    {"PASS", [](double, double, double) { return true; }},
};

// The compare view: the verdict drawn as its word on display 2 and
// recorded in DISPLAY2.
void verdictCheck(PanelFixture &f, double reading1, QList<Disagreement> &out)
{
    sim::Instrument &in = f.sim.instrument;
    const double upper = field(in, "limupp").toDouble();
    const double lower = field(in, "limlow").toDouble();
    const Verdict *verdict = std::find_if(std::begin(kVerdicts), std::end(kVerdicts), [&](const Verdict &v) {
        return v.holds(reading1, upper, lower);
    });
    const QString word = QLatin1StringView(verdict->word);
    QString drawn = shown2(f.display);
    drawn.remove(u'_');
    if (drawn != word || f.state.DISPLAY2 != word)
        out.append({u"display 2 compare verdict"_s, u"draws %1, records \"%2\" for %3 between %4 and %5"_s.arg(
                                                        shown2(f.display), f.state.DISPLAY2)
                                                        .arg(reading1)
                                                        .arg(lower)
                                                        .arg(upper)});
}

// Every reply to `query` is lost on the sequence's line.
bool lineCuts(const PanelFixture &f, const char *query)
{
    return f.sim.faults.cutQuery == sim::normalised(query);
}

// After a reading: the displays and records against what was sent.
// `extreme`: MAX or MIN as the instrument answered it before the reading
// was triggered (with the external trigger the extreme is asked first).
void readingChecks(PanelFixture &f, double sent1, double sent2, std::optional<double> extreme,
                   QList<Disagreement> &out)
{
    const shell::PanelState &s = f.state;
    const display::DisplayModel &d = f.display;
    sim::Instrument &in = f.sim.instrument;
    if (menuOpen(s))
        return;  // the menu's words stay on the displays
    // MAX or MIN lit asks the instrument for its extreme instead of a reading.
    // An extreme taken on a wider range than the one fixed since reads as
    // the overload it is on this one: the digits are not held against it.
    const double reading1 = sent1;
    bool overRange = false;
    if (d.isLit(Lamp::MAX_LAB) || d.isLit(Lamp::MIN_LAB)) {
        sent1 = extreme.value_or(field(in, d.isLit(Lamp::MAX_LAB) ? "max" : "min").toDouble());
        const sim::Instrument::Measure &m = in.measure(1);
        if (!m.autoRange)
            for (const FullScale &row : kFullScales)
                if (m.range == row.label && std::fabs(sent1) > row.value * 1.2)
                    overRange = true;
    }
    if (!overRange)
        valueChecks(out, 1, shown1(d), prefixFactor(d, 1), s.DISPLAY1, sent1);
    // A range lost with a reply is known again once a reading has come.
    const sim::Instrument::Measure &m1 = in.measure(1);
    // On a line that loses every reply to the range query it stays unknown.
    if ((ranged(m1.function) || m1.function == "Hz" || m1.function == "P") && !m1.autoRange
        && s.MODE1_RANGE.isEmpty() && !lineCuts(f, "conf:rang?"))
        out.append({u"display 1 range unknown after a reading"_s,
                    u"MODE1_RANGE empty while %1 stays on %2"_s.arg(QLatin1StringView(m1.function),
                                                                 QLatin1StringView(m1.range))});
    // Display 2's digits while they are its own; under the compare view its
    // verdict on this reading. The other views are held after every step:
    // they show nothing a reading changes.
    const std::optional<QString> function2 = panelFunction2(s, d);
    const View2 view = panelView2(s, d);
    if (view == View2::None && in.measure(2).function != "OFF" && function2 && s.MODE2_ON
        && s.MODE2 == *function2 && !d.isLit(Lamp::COMP_LAB))
        valueChecks(out, 2, shown2(d), prefixFactor(d, 2), s.DISPLAY2, sent2);
    if (view == View2::Compare && field(in, "calcfunc") == "comp")
        verdictCheck(f, reading1, out);
}

// ---- Playing a sequence.

// Both displays' values fixed for the instrument's present functions.
std::pair<double, double> presentValues(sim::Instrument &in)
{
    const double sent1 = readingFor(in.measure(1));
    const double sent2 = readingFor(in.measure(2));
    in.setState(u"display1", QString::number(sent1, 'g', 10));
    in.setState(u"display2", QString::number(sent2, 'g', 10));
    return {sent1, sent2};
}

struct Outcome
{
    QList<Disagreement> found;  // the first step that disagreed, all it found
    int step = -1;              // its index; -1: none
};

bool play(PanelFixture &f, const QString &step, QList<Disagreement> &found, QString *why)
{
    Panel &p = f.panel;
    if (step == u"lost" || step == u"late") {
        f.sim.device->setNextReply({step == u"lost", step == u"late" ? kLateMs : 0});
        return true;
    }
    if (step == u"lost twice") {
        loseNext(f.sim, 2);
        return true;
    }
    // "cut-query=conf2:rang?": every reply to that query is lost, as the
    // simulator's fault of that name loses it. A sequence that begins with
    // it runs on such a line from its start-up; later on it cuts from here.
    if (step.startsWith(kCutQueryStep)) {
        const std::optional<sim::Faults> faults = sim::parseFaults(step, why);
        if (!faults)
            return false;
        if (f.sim.faults.cutQuery != faults->cutQuery) {
            f.sim.faults.cutQuery = faults->cutQuery;
            f.sim.device->setCutQuery(faults->cutQuery);
        }
        return true;
    }
    if (step == u"SHIFT") {
        keys::SHIFT_IMG_MouseDown(p);
        keys::SHIFT_IMG_MouseUp(p);
    } else if (step == u"2ND held") {
        longPress(p, kSecondKey);
    } else if (step == u"MXMN held") {
        longPress(p, kMaxMinKey);
    } else if (step == u"2ND in a run") {
        // The 2ND key while a run waits for its next reading: over MAX, MIN
        // or REL it shows their stored value, the run paused meanwhile. The
        // instrument reads a value of its present function, as a run's
        // readings did, so an extreme taken now is one of this function.
        presentValues(f.sim.instrument);
        f.timers.READ_Timer.setEnabled(true);
        const bool pressed = pressKeys(p, {u"2ND"_s}, why);
        f.timers.READ_Timer.setEnabled(false);
        if (!pressed)
            return false;
    } else if (step == u"read") {
        sim::Instrument &in = f.sim.instrument;
        const auto [sent1, sent2] = presentValues(in);
        f.state.READ_OK = true;
        std::optional<double> extreme;
        if (f.display.isLit(Lamp::EXT_LAB) && (f.display.isLit(Lamp::MAX_LAB) || f.display.isLit(Lamp::MIN_LAB)))
            extreme = field(in, f.display.isLit(Lamp::MAX_LAB) ? "max" : "min").toDouble();
        const qsizetype sentBefore = f.sim.wire().size();
        const int cutBefore = g_repliesCut;
        const bool came = reading::TRIG_READ_SHOW(p);
        f.sim.device->setNextReply({});
        // The instrument sends seven digits. A reading that lost a reply on
        // its way tells nothing; the next one must.
        if (came && !repliesLost(f.sim, sentBefore, cutBefore))
            readingChecks(f, sim::exponentForm(sent1).toDouble(), sim::exponentForm(sent2).toDouble(), extreme,
                          found);
        return true;
    } else if (!pressKeys(p, {step}, why)) {
        return false;
    }
    f.sim.device->setNextReply({});
    return true;
}

QList<Disagreement> check(PanelFixture &f)
{
    QList<Disagreement> found;
    errorCheck(f, found);
    lampChecks(f, found);
    viewChecks(f, found);
    return found;
}

// Plays the steps from the start state; stops at the first step that
// disagrees. `log` (when given) hears every step and what it found.
Outcome replay(const Start &start, const QStringList &steps, QString *why,
               const std::function<void(const QString &)> &log = {})
{
    PanelFixture f(lineOf(steps));
    f.sim.link.setReplyBound(kReplyBound);
    Outcome outcome;
    if (!f.identify(QString::fromLatin1(start.state), why))
        return outcome;
    if (startUpCut(f.sim)) {
        *why = u"the start-up lost a reply on this line"_s;
        return outcome;
    }
    outcome.found = check(f);
    if (!outcome.found.isEmpty()) {
        *why = u"at the start: "_s + outcome.found.first().kind + u": "_s + outcome.found.first().detail;
        outcome.found.clear();
        return outcome;
    }
    for (int i = 0; i < steps.size(); ++i) {
        QList<Disagreement> found;
        const qsizetype sent = f.sim.wire().size();
        if (!play(f, steps[i], found, why))
            return outcome;
        if (log)
            log(u"%1: sent %2"_s.arg(steps[i], f.sim.wire().mid(sent).join(u" | ")));
        found += check(f);
        if (log)
            for (const Disagreement &d : found)
                log(u"  after %1 (step %2): %3: %4"_s.arg(steps[i]).arg(i + 1).arg(d.kind, d.detail));
        if (!found.isEmpty()) {
            outcome.found = found;
            outcome.step = i;
            return outcome;
        }
    }
    return outcome;
}

bool hasKind(const Outcome &o, const QString &kind)
{
    return std::any_of(o.found.cbegin(), o.found.cend(), [&](const Disagreement &d) { return d.kind == kind; });
}

// Deletes steps, two neighbours at a time (SHIFT and its key, a lost mark
// and its key) and then one, while the sequence still disagrees in the
// same kind.
QStringList shrink(const Start &start, QStringList steps, const QString &kind, Disagreement *seen)
{
    bool smaller = true;
    while (smaller) {
        smaller = false;
        for (qsizetype i = 2 * steps.size() - 1; i >= 0; --i) {
            const qsizetype at = i % steps.size();
            const qsizetype width = i >= steps.size() ? 2 : 1;
            if (at + width > steps.size())
                continue;
            QStringList fewer = steps;
            fewer.remove(at, width);
            QString why;
            const Outcome o = replay(start, fewer, &why);
            if (!hasKind(o, kind))
                continue;
            steps = fewer.mid(0, o.step + 1);
            for (const Disagreement &d : o.found)
                if (d.kind == kind)
                    *seen = d;
            smaller = true;
            break;
        }
    }
    return steps;
}

struct Shortest
{
    QString start;
    QStringList steps;
    Disagreement disagreement;
    int seed = 0;
    int sequence = 0;
    int count = 0;  // sequences that disagreed first in this kind
};

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// The walk's size, as the header says: the first seed, seeds, sequences a
// seed and steps a sequence.
struct WalkSize
{
    int firstSeed, seeds, sequences, steps;
};
WalkSize walkSize()
{
    return {envNumber("RAVELO_WALK_SEED", 1), envNumber("RAVELO_WALK_SEEDS", 3),
            envNumber("RAVELO_WALK_SEQUENCES", 100), envNumber("RAVELO_WALK_STEPS", 25)};
}

QString keyString(const QString &start, const QStringList &steps)
{
    return start + u'|' + steps.join(u',');
}

} // namespace

void TestPanelWalk::walk()
{
    QString why;
    // One sequence again, step by step.
    const QString replayed = qEnvironmentVariable("RAVELO_WALK_REPLAY");
    if (!replayed.isEmpty()) {
        const Start *start = startNamed(replayed.section(u'|', 0, 0));
        QVERIFY2(start, qPrintable(u"no start state is named \"%1\""_s.arg(replayed.section(u'|', 0, 0))));
        const QStringList steps = replayed.section(u'|', 1).split(u',', Qt::SkipEmptyParts);
        QStringList lines;
        const Outcome o = replay(*start, steps, &why, [&lines](const QString &line) { lines.append(line); });
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QVERIFY2(o.found.isEmpty(), qPrintable(u"\n"_s + lines.join(u'\n')));
        return;
    }

    const auto [firstSeed, seeds, sequences, stepCount] = walkSize();

    std::map<QString, Shortest> kinds;
    int failed = 0;
    for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        for (int n = 0; n < sequences; ++n) {
            std::seed_seq seq{seed, n};
            std::mt19937 rng(seq);
            const Start &start = kStarts[std::uniform_int_distribution<std::size_t>(0, std::size(kStarts) - 1)(rng)];

            // Drawn while played: the next step depends on the panel's state.
            QStringList steps;
            if (const std::optional<QString> line = drawLine(rng))
                steps.append(*line);
            PanelFixture f(lineOf(steps));
            f.sim.link.setReplyBound(kReplyBound);
            why.clear();
            if (!f.identify(QString::fromLatin1(start.state), &why) || startUpCut(f.sim)) {
                if (!steps.isEmpty())
                    continue;
                QFAIL(qPrintable(why));
            }
            const QList<Disagreement> atStart = check(f);
            if (!atStart.isEmpty())
                QFAIL(qPrintable(u"%1 at the start: %2: %3"_s.arg(QLatin1StringView(start.name),
                                                                  atStart.first().kind, atStart.first().detail)));
            QList<Disagreement> found;
            while (steps.size() < stepCount && found.isEmpty()) {
                for (const QString &step : drawStep(rng, f.state)) {
                    steps.append(step);
                    QVERIFY2(play(f, step, found, &why), qPrintable(why));
                    found += check(f);
                    if (!found.isEmpty())
                        break;
                }
            }
            if (found.isEmpty())
                continue;
            ++failed;
            const QString name = QLatin1StringView(start.name);
            for (const Disagreement &d : found) {
                Shortest &best = kinds[d.kind];
                ++best.count;
                if (!best.steps.isEmpty() && best.steps.size() <= 2)
                    continue;
                Disagreement seen = d;
                const QStringList shortest = shrink(start, steps, d.kind, &seen);
                if (best.steps.isEmpty() || shortest.size() < best.steps.size())
                    best = {name, shortest, seen, seed, n, best.count};
            }
        }
    }

    QStringList report;
    for (const auto &[kind, best] : kinds)
        report.append(u"%1 (%2 sequences): %3\n    seed %4 sequence %5: RAVELO_WALK_REPLAY='%6'"_s.arg(kind)
                          .arg(best.count)
                          .arg(best.disagreement.detail)
                          .arg(best.seed)
                          .arg(best.sequence)
                          .arg(keyString(best.start, best.steps)));
    const int total = seeds * sequences;
    for (const QString &line : report)
        qInfo().noquote() << line;
    QVERIFY2(kinds.empty(), qPrintable(u"the panel and the instrument disagree in %1 of %2 sequences, "
                                       u"%3 kinds (each above, with its shortest sequence)"_s.arg(failed)
                                           .arg(total)
                                           .arg(kinds.size())));
}

// Sequences users met at the bench, each replayed from its start state: the
// panel and the instrument agree after every step.
void TestPanelWalk::reportedSequences_data()
{
    QTest::addColumn<QString>("sequence");
    const struct { const char *name, *sequence; } rows[] = {
        {"AUTO with compare on keeps COMP",              "DCV auto|SHIFT,HOLD,AUTO,AUTO,AUTO,read"},
        {"the filter menu during compare keeps COMP",    "DCV auto|SHIFT,HOLD,AUTO,AUTO,SHIFT,MXMN,AUTO,read"},
        {"AUTO from 1 mA with compare on: auto range",   "DCI fixed|SHIFT,HOLD,AUTO,AUTO,AUTO,read"},
        {"AUTO's range reply lost: readings go on",      "DCV auto|read,lost,AUTO,read,read"},
        {"REL, then 2ND: AUTO stays",                    "DCV auto|REL,2ND"},
        {"REL, the filter menu: AUTO stays",             "DCV auto|REL,SHIFT,MXMN,AUTO"},
        {"REL, SHIFT+HOLD, SHIFT: AUTO stays",           "DCV auto|REL,SHIFT,HOLD,SHIFT"},
        {"Hz beside display 2: UP steps the input",      "Hz display 2|UP,read"},
        {"Hz beside display 2: DOWN steps the input",    "Hz display 2|DOWN,read"},
        {"2ND without display 2, UP: still auto",        "DCV auto|2ND,UP,read"},
        {"HOLD, 2ND, DCI, HOLD: display 2 measures",     "DCV fixed|HOLD,2ND,DCI,HOLD,read"},
        {"2ND held in hold: display 2 off",              "DCV fixed|HOLD,2ND held,read"},
        {"REL twice: display 2 measures",                "Hz display 2|REL,REL,read"},
        {"compare, then DCV: display 2 measures",        "DCV fixed|SHIFT,HOLD,AUTO,AUTO,DCV,read"},
        {"SHIFT+HOLD ends compare beside display 2",     "DCV fixed|SHIFT,HOLD,AUTO,AUTO,read,SHIFT,HOLD,read"},
        {"2ND held in compare keeps COMP",               "DCV fixed|SHIFT,HOLD,AUTO,AUTO,2ND held,read"},
        {"compare, a reading, the filter menu left",     "DCV fixed|SHIFT,HOLD,AUTO,AUTO,read,SHIFT,MXMN,SHIFT"},
        {"HOLD, then REL: one math lamp",                "DCV auto|HOLD,REL,read"},
        {"REL, then compare: one math lamp",             "DCV auto|REL,SHIFT,HOLD,AUTO,AUTO,read"},
        {"a function key ends the math function",        "DCV auto|REL,W2W4,read"},
        {"display 2's AC current stops at 1 mA",         "ACI display 2|2ND,DOWN,read"},
        {"MAX/MIN held off from MIN",                    "DCI fixed|MXMN,MXMN held,read"},
        {"the temperature key loses its type reply",     "DCV auto|REL,lost,T_CF"},
        {"2ND, then the temperature key: hold stays",    "DCV auto|HOLD,2ND,T_CF,read"},
        {"2ND, HOLD, the diode key: the hold view goes", "2W|2ND,HOLD,D_C"},
        {"UP on 10 A in auto range beside display 2",    "ACI display 2|DCI,UP,UP,DCI,UP"},
        {"display 2's range never known: drawn by value", "Hz display 2|2ND,ACV,read,cut-query=conf2:rang?,AUTO,read"},
        {"MAX after a function change: its own readings", "Hz display 2|read,2ND held,DCV,MXMN,lost,REL,read"},
        {"the REL view in a run keeps REL lit",          "DCV auto|REL,2ND in a run"},
        {"the MAX view in a run ends with a function",   "TEMP|ACV,MXMN,2ND in a run,Hz_P"},
        {"the REL view over display 2's own function",   "2W|2ND,ACV,REL,2ND in a run"},
        {"a reading keeps the MAX view's word",          "DCI fixed|DCV,MXMN,2ND in a run,read"},
        {"a range step keeps the MAX view up",           "DCI fixed|MXMN,2ND in a run,UP"},
        {"AUTO keeps the MAX view up",                   "2W|MXMN,2ND in a run,AUTO"},
        {"AUTO's range reply lost keeps the MAX view",   "2W|cut-query=conf:rang?,MXMN,2ND in a run,AUTO"},
        {"a reading keeps the REL view on display 2",    "2W|2ND,ACV,REL,2ND in a run,read"},
        {"REL ended in its view: display 2 measures",    "DCV fixed|REL,2ND in a run,ACI"},
        {"the sensor menu left over the REL view",       "Hz display 2|REL,2ND in a run,SHIFT,T_CF,SHIFT"},
        {"the view left, its read-back cut",             "Hz display 2|cut-query=conf2:rang?,2ND,UP,REL,2ND in a run,2ND held"},
        {"an extreme the view takes is the function's",  "2W|read,DCV,MXMN,2ND in a run,read"},
        {"REL in place of MAX under its view",           "2W|MXMN,2ND in a run,REL"},
        {"the REL view's value lost: display 2 measures", "Hz display 2|REL,lost twice,2ND in a run"},
        {"2ND held, its question lost: display 2 stays", "DCV fixed|lost twice,2ND held,2ND,W2W4"},
        {"display 2's range learned under the REL view", "DCI fixed|2ND in a run,DCV,late,AUTO,REL,2ND in a run,read"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.sequence);
}

void TestPanelWalk::reportedSequences()
{
    QFETCH(QString, sequence);
    const Start *start = startNamed(sequence.section(u'|', 0, 0));
    QVERIFY(start);
    QString why;
    QStringList lines;
    const Outcome o = replay(*start, sequence.section(u'|', 1).split(u','), &why,
                             [&lines](const QString &line) { lines.append(line); });
    QVERIFY2(why.isEmpty(), qPrintable(why));
    QVERIFY2(o.found.isEmpty(), qPrintable(u"\n"_s + lines.join(u'\n')));
}

namespace {

// Qt Test ends a test function that runs longer than QTEST_FUNCTION_TIMEOUT
// (five minutes unless it is set), and the walk's time grows with its size.
// Unless the variable is given, the bound comes from the size: 200 ms a
// step, some hundred times what a step takes (most of it a lost reply's
// wait), so that a walk whose every sequence disagrees, and is shrunk by
// replaying it again and again, still ends; never less than five minutes.
void boundTheWalkByItsSize()
{
    if (qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        return;
    constexpr double kMsPerStep = 200;
    constexpr double kAtLeastMs = 5 * 60 * 1000;
    const WalkSize size = walkSize();
    const double steps = double(size.seeds) * size.sequences * size.steps;
    const double ms = std::clamp(steps * kMsPerStep, kAtLeastMs, double(std::numeric_limits<int>::max()));
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(qint64(ms)));
}

} // namespace

int main(int argc, char *argv[])
{
    boundTheWalkByItsSize();
    QCoreApplication app(argc, argv);
    TestPanelWalk test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_panel_walk.moc"
