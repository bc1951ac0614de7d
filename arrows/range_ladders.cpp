/*
 * Steps an instrument range one decade up or down from the arrow keys, for voltage, resistance and
 * current on either display. Voltage and resistance ladders are PointRow tables: a row is picked
 * by the lowest lit point and the milli, kilo and mega lamps. Current ladders are LabelRow tables:
 * a row is picked by the stored range label and a condition. applyPointRow and applyLabelRow send
 * the row's commands, with a lamp choosing AC/DC or 2-/4-wire, then move the point, swap prefix
 * lamps, store the new label in MODE1_RANGE or MODE2_RANGE and draw zeros. A failed send returns
 * false and stops the step partway.
 */
#include "arrows/range_ladders.h"

#include "core/panel.h"
#include "display/glyph_words.h"
#include "display/range_words.h"
#include "display/unit_lamps.h"
#include "keys/key_exchange.h"
#include "keys/shift_key.h"
#include "platform/runtime.h"
#include "shell/identification.h"

#include <algorithm>
#include <optional>
#include <span>

namespace arrows {

namespace {

using display::DisplayModel;
using display::Lamp;
using display::Points;
using display::Positions;
using display::Prefix;

// ---- words spelled on display 2 -------------------------------------------------

// 100 ohms reached from 1K drawn as point 0 shows a lit blank before the sign.
constexpr display::Word kHundredOhmBlank = {u"", u"1", u"0", u"0", u" ", u"ohm"};

// A label with no word from findRangeWord leaves display 2 as it is.
void spellRange(DisplayModel &d, QStringView label)
{
    if (const display::Word *word = display::findRangeWord(label))
        display::spell(d, *word);
}

// ---- the shared steps of every ladder ---------------------------------------------

enum class Word : char { None, Label, HundredOhmBlank };

// What a row does before its command; the rest follows it.
enum class First : char {
    Nothing,  // command, point, label, word, lamps
    Point,    // point, label, word, command, lamps
    Lamps,    // lamps, command, point, label, word
};

// Only movePoint reads this; with it, the point that was lit stays lit and no other is touched.
constexpr int kKeep = -1;  // the point stays as it is
// With this value movePoint still darkens the point found lit, so the display is left with no
// point at all, where kKeep changes nothing.
constexpr int kNone = -2;  // no point lit

// Two commands of an end step are one text split at '|'.
bool sendAll(Panel &p, const char16_t *commands)
{
    // A row with no commands sends nothing and counts as sent, so its point, lamp and label
    // changes still happen.
    if (!commands)
        return true;
    // The commands go in text order and the loop stops at the first that fails: from "conf:volt:ac
    // 100\\10|conf:volt:ac 750\\10" the 750 command is sent only after the 100 one went through.
    for (const QString &command : QString::fromUtf16(commands).split(u'|'))
        if (!keys::keySend(p, command))
            return false;
    return true;
}

// Any number other than 2 counts as display 1.
Points pointsOf(int displayNo)
{
    return displayNo == 2 ? Points::DROP_IMG2 : Points::DROP_IMG;
}

// Returns a reference, so callers store the new label straight into the panel state.
QString &rangeOf(Panel &p, int displayNo)
{
    return displayNo == 2 ? p.state.MODE2_RANGE : p.state.MODE1_RANGE;
}

// Only a display 1 step clears both displays, and only in single mode, where display 2 then spells
// the range.
void clear(Panel &p, int displayNo, bool single)
{
    if (displayNo == 2) {
        display::ClearDIS2(p.display);
        return;
    }
    display::ClearDIS1(p.display);
    if (single)
        display::ClearDIS2(p.display);
}

// Every digit of the display as 0, lit; the next reading draws over them.
void drawZeros(Panel &p, int displayNo)
{
    // Display 1's reading no longer shows once its digits are overwritten with zeros.
    if (displayNo == 1)
        p.state.reading1Shown = false;
    const Positions row = displayNo == 2 ? Positions::DIS2_IMG : Positions::DIS1_IMG;
    // Writes "0" into each position of the display's row, so the whole row is drawn as zeros.
    for (int k = 0; k < DisplayModel::count(row); ++k)
        p.display.draw(row, k, u"0");
}

void setPrefix(Panel &p, Prefix prefix, int displayNo, bool lit)
{
    // When prefixLamp has no lamp for this prefix on this display, nothing changes.
    if (const std::optional<Lamp> lamp = display::prefixLamp(prefix, displayNo))
        p.display.setLit(*lamp, lit);
}

// from is the point found lit before the step (kNone when none was); to is the row's target.
void movePoint(Panel &p, int displayNo, int from, int to)
{
    if (to == kKeep)
        return;
    const Points points = pointsOf(displayNo);
    // With no point found lit there is nothing to darken.
    if (from >= 0)
        p.display.setLit(points, from, false);
    if (to >= 0)
        p.display.setLit(points, to, true);
}

// ---- ladders read off the points --------------------------------------------------

enum class Lit : char { Any, Dark, On };

// The label a row writes when it names two: the AC (2-wire) one or the DC
// one, chosen by the command's own lamp or by the DC lamp.
enum class LabelBy : char { CommandLamp, DcLamp };

// Tables are searched in order and the first matching row wins, so where two rows share a point
// the lamp tests keep them apart. Each table ends with a kNone row whose lamps are all Any:
// findPointRow falls back on it, and it sends nothing and keeps the point.
struct PointRow
{
    int point;                  // lowest lit point; kNone: no point, or one no row names
    Lit milli, kilo, mega;      // prefix lamps the row needs
    // Clears the display before anything else, even before a command is sent.
    bool clear;
    const char16_t *a, *b;      // AC or 2-wire command, DC or 4-wire; two split at '|'
    // Where the command falls among the panel changes.
    First first;
    int to;                     // new point, kKeep or kNone
    Prefix off, on;             // prefix lamps darkened, lit
    const char16_t *labelA, *labelB;  // new label (one for both when labelB is null); null: kept
    // Read only when labelB is set.
    LabelBy by;
    bool labelNeedsLink;        // the label changes only with the link up
    // What display 2 spells; used only in single mode and only when the label changes.
    Word word;
    // Whether the display's digits are redrawn as zeros once the row has gone through.
    bool zeros;
};

// One-letter and two-letter names let each table row fit on one line, in the column order of the
// header comments.
constexpr auto Y = true, N = false;
constexpr Lit A_ = Lit::Any, D_ = Lit::Dark, L_ = Lit::On;
constexpr Prefix no = Prefix::None, mu = Prefix::Micro, mi = Prefix::Milli, ki = Prefix::Kilo,
                 me = Prefix::Mega;
constexpr First F0 = First::Nothing, FP = First::Point, FL = First::Lamps;
constexpr LabelBy byCmd = LabelBy::CommandLamp, byDc = LabelBy::DcLamp;
constexpr Word W0 = Word::None, WL = Word::Label, WB = Word::HundredOhmBlank;

// Display 1, voltage. The point sits after digit k; 2 with m lit is 100 mV.
// The top range keeps its point when UP sends it again, so DOWN steps from it.
constexpr PointRow kVolt1UpPaired[] = {
    // pt  m   k   M   clr  AC / DC                                                   first to     off on  label                 by    link word zeros
    {0,    A_, A_, A_, Y, u"conf:volt:ac 10\\10",  u"conf:volt:dc 10\\10",             F0, 1,     no, no, u"10V",  nullptr,    byCmd, N, W0, Y},
    {1,    A_, A_, A_, Y, u"conf:volt:ac 100\\10", u"conf:volt:dc 100\\10",            F0, 2,     no, no, u"100V", nullptr,    byCmd, N, W0, Y},
    {2,    D_, A_, A_, Y, u"conf:volt:ac 750\\10", u"conf:volt:dc 1000\\10",           FP, 3,     no, no, u"750V", u"1000V",   byDc,  N, W0, Y},
    {2,    L_, A_, A_, Y, u"conf:volt:ac 1\\10",   u"conf:volt:dc 1\\10",              F0, 0,     mi, no, u"1V",   nullptr,    byCmd, N, W0, Y},
    {3,    D_, A_, A_, Y, u"conf:volt:ac 750\\10", u"conf:volt:dc 1000\\10",           F0, 3,     no, no, u"750V", u"1000V",   byCmd, N, W0, Y},
    {3,    L_, A_, A_, Y, u"conf:volt:ac 1\\10",   u"conf:volt:dc 1\\10",              F0, 0,     mi, no, u"1V",   nullptr,    byCmd, N, W0, Y},
    {4,    A_, A_, A_, N, u"conf:volt:ac 100\\10|conf:volt:ac 750\\10",
                          u"conf:volt:dc 100\\10|conf:volt:dc 1000\\10",           F0, kKeep, no, no, u"750V", u"1000V",   byCmd, Y, W0, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr, nullptr,    byCmd, N, W0, Y},
};
// Unlike the paired ladder these rows spell the new label on display 2 (WL). The top, point 3 with
// m dark, sends 750 V or 1000 V again without clearing and keeps the point.
constexpr PointRow kVolt1UpSingle[] = {
    {0,    A_, A_, A_, Y, u"conf:volt:ac 10\\10",  u"conf:volt:dc 10\\10",             F0, 1,     no, no, u"10V",  nullptr,    byCmd, N, WL, Y},
    {1,    A_, A_, A_, Y, u"conf:volt:ac 100\\10", u"conf:volt:dc 100\\10",            F0, 2,     no, no, u"100V", nullptr,    byCmd, N, WL, Y},
    {2,    L_, A_, A_, Y, u"conf:volt:ac 1\\10",   u"conf:volt:dc 1\\10",              F0, 0,     mi, no, u"1V",   nullptr,    byCmd, N, WL, Y},
    {2,    D_, A_, A_, Y, u"conf:volt:ac 750\\10", u"conf:volt:dc 1000\\10",           FP, 3,     no, no, u"750V", u"1000V",   byDc,  N, WL, Y},
    {3,    D_, A_, A_, N, u"conf:volt:ac 750\\10", u"conf:volt:dc 1000\\10",           F0, kKeep, no, no, u"750V", u"1000V",   byCmd, N, W0, Y},
    {3,    L_, A_, A_, N, u"conf:volt:ac 1\\10",   u"conf:volt:dc 1\\10",              F0, 0,     mi, no, u"1V",   nullptr,    byCmd, N, WL, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr, nullptr,    byCmd, N, W0, Y},
};
// Example: point 1 (10 V) sends the 1 V command and lights point 0. Point 0 (1 V) sends 0.1 and
// lights m and point 2, which is 100 mV. Point 2 with m lit is the bottom: it sends 1 then min,
// keeps the point and relabels 100mV.
constexpr PointRow kVolt1DownPaired[] = {
    {0,    A_, A_, A_, Y, u"conf:volt:ac 0.1\\10", u"conf:volt:dc 0.1\\10",            F0, 2,     no, mi, u"100mV", nullptr,   byCmd, N, W0, Y},
    {1,    A_, A_, A_, Y, u"conf:volt:ac 1\\10",   u"conf:volt:dc 1\\10",              F0, 0,     no, no, u"1V",    nullptr,   byCmd, N, W0, Y},
    {2,    D_, A_, A_, Y, u"conf:volt:ac 10\\10",  u"conf:volt:dc 10\\10",             F0, 1,     no, no, u"10V",   nullptr,   byCmd, N, W0, Y},
    {2,    L_, A_, A_, N, u"conf:volt:ac 1\\10|conf:volt:ac min\\10",
                          u"conf:volt:dc 1\\10|conf:volt:dc min\\10",              F0, kKeep, no, no, u"100mV", nullptr,   byCmd, N, W0, Y},
    {3,    A_, A_, A_, Y, u"conf:volt:ac 100\\10", u"conf:volt:dc 100\\10",            F0, 2,     no, no, u"100V",  nullptr,   byCmd, N, W0, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr,  nullptr,   byCmd, N, W0, Y},
};
// Differs from the paired ladder at the bottom: point 2 with m lit sends 0.1 again and relights
// point 2 and m, where paired sends 1 then min. Steps up out of millivolts also darken m here.
constexpr PointRow kVolt1DownSingle[] = {
    {0,    A_, A_, A_, Y, u"conf:volt:ac 0.1\\10", u"conf:volt:dc 0.1\\10",            F0, 2,     no, mi, u"100mV", nullptr,   byCmd, N, WL, Y},
    {1,    A_, A_, A_, Y, u"conf:volt:ac 1\\10",   u"conf:volt:dc 1\\10",              F0, 0,     mi, no, u"1V",    nullptr,   byCmd, N, WL, Y},
    {2,    L_, A_, A_, Y, u"conf:volt:ac 0.1\\10", u"conf:volt:dc 0.1\\10",            F0, 2,     no, mi, u"100mV", nullptr,   byCmd, N, WL, Y},
    {2,    D_, A_, A_, Y, u"conf:volt:ac 10\\10",  u"conf:volt:dc 10\\10",             F0, 1,     mi, no, u"10V",   nullptr,   byCmd, N, WL, Y},
    {3,    A_, A_, A_, Y, u"conf:volt:ac 100\\10", u"conf:volt:dc 100\\10",            F0, 2,     mi, no, u"100V",  nullptr,   byCmd, N, WL, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr,  nullptr,   byCmd, N, W0, Y},
};

// Display 1, resistance. 1K is drawn two ways: point 3 bare, or point 0 with
// k lit; both modes light k for it, so the next step reads it as 1K.
constexpr PointRow kRes1UpPaired[] = {
    // pt  m   k   M   clr  2-wire / 4-wire                                           first to     off on  label                 by    link word zeros
    {0,    A_, D_, A_, Y, u"conf:res 10000000\\10", u"conf:fres 10000000\\10",         F0, 1,     no, no, u"10M",  nullptr,    byCmd, N, W0, Y},
    {0,    A_, L_, A_, Y, u"conf:res 10000\\10",    u"conf:fres 10000\\10",            F0, 1,     no, no, u"10K",  nullptr,    byCmd, N, W0, Y},
    {1,    A_, D_, A_, Y, u"conf:res max\\10",      u"conf:fres max\\10",              F0, 2,     no, no, u"100M", nullptr,    byCmd, N, W0, Y},
    {1,    A_, L_, A_, Y, u"conf:res 100000\\10",   u"conf:fres 100000\\10",           F0, 2,     no, no, u"100K", nullptr,    byCmd, N, W0, Y},
    {2,    A_, L_, A_, Y, u"conf:res 1000000\\10",  u"conf:fres 1000000\\10",          FL, 0,     ki, me, u"1M",   nullptr,    byCmd, N, W0, Y},
    {2,    A_, D_, D_, Y, u"conf:res 1000\\10",     u"conf:fres 1000\\10",             FL, 0,     no, ki, u"1K",   nullptr,    byCmd, N, W0, Y},
    {2,    A_, D_, L_, Y, u"conf:res 10000000\\10|conf:res max\\10",
                          u"conf:fres 10000000\\10|conf:fres max\\10",             FL, 2,     no, me, u"100M", nullptr,    byCmd, N, W0, Y},
    {3,    A_, A_, A_, Y, u"conf:res 10000\\10",    u"conf:fres 10000\\10",            FL, 1,     no, ki, u"10K",  nullptr,    byCmd, N, W0, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr, nullptr,    byCmd, N, W0, Y},
};
// Matches the paired ladder except that rows spell the label on display 2. The point 2 row with M
// lit sends its commands first and lights no prefix lamp, where paired lights mega before sending.
constexpr PointRow kRes1UpSingle[] = {
    {0,    A_, D_, A_, Y, u"conf:res 10000000\\10", u"conf:fres 10000000\\10",         F0, 1,     no, no, u"10M",  nullptr,    byCmd, N, WL, Y},
    {0,    A_, L_, A_, Y, u"conf:res 10000\\10",    u"conf:fres 10000\\10",            F0, 1,     no, no, u"10K",  nullptr,    byCmd, N, WL, Y},
    {1,    A_, D_, A_, Y, u"conf:res max\\10",      u"conf:fres max\\10",              F0, 2,     no, no, u"100M", nullptr,    byCmd, N, WL, Y},
    {1,    A_, L_, A_, Y, u"conf:res 100000\\10",   u"conf:fres 100000\\10",           F0, 2,     no, no, u"100K", nullptr,    byCmd, N, WL, Y},
    {2,    A_, L_, A_, Y, u"conf:res 1000000\\10",  u"conf:fres 1000000\\10",          FL, 0,     ki, me, u"1M",   nullptr,    byCmd, N, WL, Y},
    {2,    A_, D_, D_, Y, u"conf:res 1000\\10",     u"conf:fres 1000\\10",             FL, 0,     no, ki, u"1K",   nullptr,    byCmd, N, WL, Y},
    {2,    A_, D_, L_, Y, u"conf:res 10000000\\10|conf:res max\\10",
                          u"conf:fres 10000000\\10|conf:fres max\\10",             F0, 2,     no, no, u"100M", nullptr,    byCmd, N, WL, Y},
    {3,    A_, A_, A_, Y, u"conf:res 10000\\10",    u"conf:fres 10000\\10",            FL, 1,     no, ki, u"10K",  nullptr,    byCmd, N, WL, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr, nullptr,    byCmd, N, W0, Y},
};
// Example: point 0 with M lit is 1M: mega is darkened and kilo lit first, then 100000 is sent and
// point 2 lit, giving 100K. Point 0 with M dark is 1K drawn with k lit: kilo is darkened and 100
// sent, giving 100. Point 2 with k and M dark is the bottom: it sends 1000 then 100.
constexpr PointRow kRes1DownPaired[] = {
    {0,    A_, A_, L_, Y, u"conf:res 100000\\10",   u"conf:fres 100000\\10",           FL, 2,     me, ki, u"100K", nullptr,    byCmd, N, W0, Y},
    {0,    A_, A_, D_, Y, u"conf:res 100\\10",      u"conf:fres 100\\10",              FL, 2,     ki, no, u"100",  nullptr,    byCmd, N, W0, Y},
    {1,    A_, L_, A_, Y, u"conf:res 1000\\10",     u"conf:fres 1000\\10",             F0, 0,     no, no, u"1K",   nullptr,    byCmd, N, W0, Y},
    {1,    A_, D_, A_, Y, u"conf:res 1000000\\10",  u"conf:fres 1000000\\10",          F0, 0,     no, no, u"1M",   nullptr,    byCmd, N, W0, Y},
    {2,    A_, L_, A_, Y, u"conf:res 10000\\10",    u"conf:fres 10000\\10",            F0, 1,     no, no, u"10K",  nullptr,    byCmd, N, W0, Y},
    {2,    A_, D_, L_, Y, u"conf:res 10000000\\10", u"conf:fres 10000000\\10",         F0, 1,     no, no, u"10M",  nullptr,    byCmd, N, W0, Y},
    {2,    A_, D_, D_, Y, u"conf:res 1000\\10|conf:res 100\\10",
                          u"conf:fres 1000\\10|conf:fres 100\\10",                 F0, 2,     no, no, u"100",  nullptr,    byCmd, N, W0, Y},
    {3,    A_, A_, A_, Y, u"conf:res 100\\10",      u"conf:fres 100\\10",              F0, 2,     no, no, u"100",  nullptr,    byCmd, N, W0, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr, nullptr,    byCmd, N, W0, Y},
};
// The step to 100 from point 0 spells kHundredOhmBlank instead of the label's word, and the point
// 3 row also darkens kilo, where paired leaves it.
constexpr PointRow kRes1DownSingle[] = {
    {0,    A_, A_, L_, Y, u"conf:res 100000\\10",   u"conf:fres 100000\\10",           FL, 2,     me, ki, u"100K", nullptr,    byCmd, N, WL, Y},
    {0,    A_, A_, D_, Y, u"conf:res 100\\10",      u"conf:fres 100\\10",              FL, 2,     ki, no, u"100",  nullptr,    byCmd, N, WB, Y},
    {1,    A_, L_, A_, Y, u"conf:res 1000\\10",     u"conf:fres 1000\\10",             F0, 0,     no, no, u"1K",   nullptr,    byCmd, N, WL, Y},
    {1,    A_, D_, A_, Y, u"conf:res 1000000\\10",  u"conf:fres 1000000\\10",          F0, 0,     no, no, u"1M",   nullptr,    byCmd, N, WL, Y},
    {2,    A_, L_, A_, Y, u"conf:res 10000\\10",    u"conf:fres 10000\\10",            F0, 1,     no, no, u"10K",  nullptr,    byCmd, N, WL, Y},
    {2,    A_, D_, L_, Y, u"conf:res 10000000\\10", u"conf:fres 10000000\\10",         F0, 1,     no, no, u"10M",  nullptr,    byCmd, N, WL, Y},
    {2,    A_, D_, D_, Y, u"conf:res 1000\\10|conf:res 100\\10",
                          u"conf:fres 1000\\10|conf:fres 100\\10",                 F0, 2,     no, no, u"100",  nullptr,    byCmd, N, WL, Y},
    {3,    A_, A_, A_, Y, u"conf:res 100\\10",      u"conf:fres 100\\10",              F0, 2,     ki, no, u"100",  nullptr,    byCmd, N, WL, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr, nullptr,    byCmd, N, W0, Y},
};

// Display 2, voltage: the 100 V step up sets its label only with the link
// up; the bottom and DOWN to 100 mV leave the digits dark.
constexpr PointRow kVolt2Up[] = {
    {0,    A_, A_, A_, Y, u"conf2:volt:ac 10\\10",  u"conf2:volt:dc 10\\10",           F0, 1,     no, no, u"10V",  nullptr,    byCmd, N, W0, Y},
    {1,    A_, A_, A_, Y, u"conf2:volt:ac 100\\10", u"conf2:volt:dc 100\\10",          F0, 2,     no, no, u"100V", nullptr,    byCmd, N, W0, Y},
    {2,    D_, A_, A_, Y, u"conf2:volt:ac 750\\10", u"conf2:volt:dc 1000\\10",         F0, 3,     no, no, u"750V", u"1000V",   byCmd, Y, W0, Y},
    {2,    L_, A_, A_, Y, u"conf2:volt:ac 1\\10",   u"conf2:volt:dc 1\\10",            F0, 0,     mi, no, u"1V",   nullptr,    byCmd, N, W0, Y},
    {3,    A_, A_, A_, N, u"conf2:volt:ac 100\\10|conf2:volt:ac 750\\10",
                          u"conf2:volt:dc 100\\10|conf2:volt:dc 1000\\10",         F0, kKeep, no, no, u"750V", u"1000V",   byCmd, Y, W0, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr, nullptr,    byCmd, N, W0, Y},
};
// Point 0 (1 V) sends min rather than display 1's 0.1. The bottom, point 2 with m lit, sends 1
// then min and keeps the point.
constexpr PointRow kVolt2Down[] = {
    {0,    A_, A_, A_, Y, u"conf2:volt:ac min\\10", u"conf2:volt:dc min\\10",          F0, 2,     no, mi, u"100mV", nullptr,   byCmd, N, W0, N},
    {1,    A_, A_, A_, Y, u"conf2:volt:ac 1\\10",   u"conf2:volt:dc 1\\10",            F0, 0,     no, no, u"1V",    nullptr,   byCmd, N, W0, Y},
    {2,    L_, A_, A_, N, u"conf2:volt:ac 1\\10|conf2:volt:ac min\\10",
                          u"conf2:volt:dc 1\\10|conf2:volt:dc min\\10",            F0, kKeep, no, no, u"100mV", nullptr,   byCmd, N, W0, N},
    {2,    D_, A_, A_, Y, u"conf2:volt:ac 10\\10",  u"conf2:volt:dc 10\\10",           F0, 1,     no, no, u"10V",   nullptr,   byCmd, N, W0, Y},
    {3,    A_, A_, A_, Y, u"conf2:volt:ac 100\\10", u"conf2:volt:dc 100\\10",          F0, 2,     no, no, u"100V",  nullptr,   byCmd, N, W0, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr,  nullptr,   byCmd, N, W0, N},
};

// Display 2, resistance.
constexpr PointRow kRes2Up[] = {
    {0,    A_, A_, A_, Y, u"conf2:res 10000000\\10", u"conf2:fres 10000000\\10",       F0, 1,     no, no, u"10M",  nullptr,    byCmd, N, W0, Y},
    {1,    A_, D_, A_, Y, u"conf2:res max\\10",      u"conf2:fres max\\10",            F0, 2,     no, no, u"100M", nullptr,    byCmd, N, W0, Y},
    {1,    A_, L_, A_, Y, u"conf2:res 100000\\10",   u"conf2:fres 100000\\10",         F0, 2,     no, no, u"100K", nullptr,    byCmd, N, W0, Y},
    {2,    A_, L_, A_, Y, u"conf2:res 1000000\\10",  u"conf2:fres 1000000\\10",        F0, 0,     ki, me, u"1M",   nullptr,    byCmd, N, W0, Y},
    {2,    A_, D_, D_, Y, u"conf2:res 1000\\10",     u"conf2:fres 1000\\10",           F0, 3,     no, no, u"1K",   nullptr,    byCmd, N, W0, Y},
    {2,    A_, D_, L_, Y, u"conf2:res 10000000\\10|conf2:res max\\10",
                          u"conf2:fres 10000000\\10|conf2:fres max\\10",           F0, 2,     no, me, u"100M", nullptr,    byCmd, N, W0, Y},
    {3,    A_, A_, A_, Y, u"conf2:res 10000\\10",    u"conf2:fres 10000\\10",          F0, 1,     no, ki, u"10K",  nullptr,    byCmd, N, W0, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr, nullptr,    byCmd, N, W0, Y},
};
// Example: point 1 with k lit is 10K: kilo is darkened and point 3 lit for 1K, which is the bare
// point 3 form of 1K on this display.
constexpr PointRow kRes2Down[] = {
    {0,    A_, A_, A_, Y, u"conf2:res 100000\\10",   u"conf2:fres 100000\\10",         F0, 2,     me, ki, u"100K", nullptr,    byCmd, N, W0, Y},
    {1,    A_, L_, A_, Y, u"conf2:res 1000\\10",     u"conf2:fres 1000\\10",           F0, 3,     ki, no, u"1K",   nullptr,    byCmd, N, W0, Y},
    {1,    A_, D_, A_, Y, u"conf2:res 1000000\\10",  u"conf2:fres 1000000\\10",        F0, 0,     no, no, u"1M",   nullptr,    byCmd, N, W0, Y},
    {2,    A_, L_, A_, Y, u"conf2:res 10000\\10",    u"conf2:fres 10000\\10",          F0, 1,     no, no, u"10K",  nullptr,    byCmd, N, W0, Y},
    {2,    A_, D_, L_, Y, u"conf2:res 10000000\\10", u"conf2:fres 10000000\\10",       F0, 1,     no, no, u"10M",  nullptr,    byCmd, N, W0, Y},
    {2,    A_, D_, D_, Y, u"conf2:res 1000\\10|conf2:res 100\\10",
                          u"conf2:fres 1000\\10|conf2:fres 100\\10",               F0, 2,     no, no, u"100",  nullptr,    byCmd, N, W0, Y},
    {3,    A_, A_, A_, Y, u"conf2:res 100\\10",      u"conf2:fres 100\\10",            F0, 2,     no, no, u"100",  nullptr,    byCmd, N, W0, Y},
    {kNone,A_, A_, A_, N, nullptr, nullptr,                                            F0, kKeep, no, no, nullptr, nullptr,    byCmd, N, W0, Y},
};

// Any accepts either state; On needs the lamp lit and Dark needs it dark.
bool matches(Lit test, bool lit)
{
    return test == Lit::Any || (test == Lit::On) == lit;
}

// A prefix with no lamp on this display reads as dark.
bool prefixLit(const Panel &p, Prefix prefix, int displayNo)
{
    const std::optional<Lamp> lamp = display::prefixLamp(prefix, displayNo);
    return lamp && p.display.isLit(*lamp);
}

// Matches the point and all three prefix lamps of the display. A point no row names, such as 4 or
// 5 in most tables, or kNone, ends on the last row. rows must not be empty, since the fallback
// reads its last element.
const PointRow &findPointRow(const Panel &p, std::span<const PointRow> rows, int point, int displayNo)
{
    for (const PointRow &row : rows)
        if (row.point == point && matches(row.milli, prefixLit(p, Prefix::Milli, displayNo))
            && matches(row.kilo, prefixLit(p, Prefix::Kilo, displayNo))
            && matches(row.mega, prefixLit(p, Prefix::Mega, displayNo)))
            return row;
    return rows.back();  // the row for no row
}

// The lowest lit point of 0 to `last`, or kNone.
int lowestLitPoint(const Panel &p, int displayNo, int last)
{
    return p.display.firstLitPoint(pointsOf(displayNo), last).value_or(kNone);
}

// Everything applyPointRow needs to know besides the panel.
struct Ladder
{
    // 2 is display 2; any other number is display 1 in pointsOf and rangeOf.
    int displayNo;
    // Must end with the kNone fallback row.
    std::span<const PointRow> rows;
    int lastPoint;      // the search for the lit point ends here
    Lamp commandLamp;   // lit: the AC or 2-wire command
    bool single;        // display 2 is cleared and spells the range
};

// The point, the row and the command lamp are all read before anything changes, so the row's own
// lamp swaps cannot alter which command goes out. When a send fails, false is returned with the
// steps ordered before it already done (with First::Point the point and label have moved, with
// First::Lamps the lamps are swapped) and no zeros drawn.
bool applyPointRow(Panel &p, const Ladder &ladder)
{
    DisplayModel &d = p.display;
    const int point = lowestLitPoint(p, ladder.displayNo, ladder.lastPoint);
    const PointRow &row = findPointRow(p, ladder.rows, point, ladder.displayNo);
    // Lit picks the row's a command (AC or 2-wire), dark its b command.
    const bool a = d.isLit(ladder.commandLamp);
    const bool linkUp = p.state.REMOTE_OK;
    // A failed send after this still leaves the display cleared.
    if (row.clear)
        clear(p, ladder.displayNo, ladder.single);

    // Example: point 2, m dark, paired UP has labelA 750V and labelB 1000V with byDc. The DC lamp
    // lit gives 1000V and dark gives 750V; with byCmd, the AC lamp lit gives 750V.
    const char16_t *label = row.labelA;
    if (row.labelB) {
        const bool takeA = row.by == LabelBy::DcLamp ? !d.isLit(Lamp::DC_LAB1) : a;
        label = takeA ? row.labelA : row.labelB;
    }
    // Darkening comes before lighting, so a row naming one prefix in both off and on leaves it
    // lit.
    auto lamps = [&] {
        setPrefix(p, row.off, ladder.displayNo, false);
        setPrefix(p, row.on, ladder.displayNo, true);
    };
    // Moves the point and stores and spells the label; the three orders of First only move this
    // and the lamps around the send.
    auto panel = [&] {
        movePoint(p, ladder.displayNo, point, row.to);
        // Example: kVolt2Up point 2 with m dark and the link down moves the point to 3 but keeps
        // MODE2_RANGE's old label.
        if (label && (linkUp || !row.labelNeedsLink)) {
            rangeOf(p, ladder.displayNo) = QString::fromUtf16(label);
            if (ladder.single && row.word == Word::Label)
                spellRange(d, QString::fromUtf16(label));
            else if (ladder.single && row.word == Word::HundredOhmBlank)
                display::spell(d, kHundredOhmBlank);
        }
    };
    // A null entry sends nothing (sendAll), as with the kNone fallback row.
    const char16_t *commands = a ? row.a : row.b;
    switch (row.first) {
    case First::Nothing:
        if (!sendAll(p, commands))
            return false;
        panel();
        lamps();
        break;
    case First::Point:
        panel();
        if (!sendAll(p, commands))
            return false;
        lamps();
        break;
    case First::Lamps:
        lamps();
        if (!sendAll(p, commands))
            return false;
        panel();
        break;
    }
    // Reached only when every send went through.
    if (row.zeros)
        drawZeros(p, ladder.displayNo);
    return true;
}

// ---- ladders read off the range label ----------------------------------------------

enum class When : char {
    // Conditions a LabelRow may need besides its label; holds tests each of them.
    Always, LinkDown, MicroLit, MilliOnly, NoPrefix, AcLit, AcDark, DcLit, DcDark,
    FirmwareFrom2, FirmwareBelow2,
};

// Matched by exact label text and a holding condition, first match wins. A label no row names
// sends nothing and changes no lamp, yet applyLabelRow still draws zeros.
struct LabelRow
{
    const char16_t *from;
    When when;
    const char16_t *a, *b;  // AC and DC command
    // applyLabelRow only lights this point and never darkens another.
    int to;                 // new point, or kNone
    Prefix off, on;
    // With null, the stored label is kept and nothing is spelled.
    const char16_t *label;  // new label; null: nothing changes
};

// Short names keep the table rows on one line.
constexpr When Al = When::Always, LD = When::LinkDown;

// The link-down AUTO row comes first, so the other AUTO rows are reached only with the link up: it
// sends nothing, keeps "AUTO" and only zeros are drawn. With the link up, micro lit goes to 1mA,
// milli alone to 10mA and no prefix to 10A. Example: "100mA" sends the 1 A command, lights point 0
// and darkens milli.
constexpr LabelRow kCurr1Up[] = {
    // from      when             AC                           DC                           to     off on  label
    {u"AUTO",  LD,              nullptr,                     nullptr,                     kNone, no, no, nullptr},
    {u"AUTO",  When::MicroLit,  u"conf:curr:ac 0.001\\10",   u"conf:curr:dc 0.001\\10",   0,     mu, mi, u"1mA"},
    {u"AUTO",  When::MilliOnly, u"conf:curr:ac 0.01\\10",    u"conf:curr:dc 0.01\\10",    1,     mu, mi, u"10mA"},
    {u"AUTO",  When::NoPrefix,  u"conf:curr:ac 10\\10",      u"conf:curr:dc 10\\10",      1,     no, no, u"10A"},
    {u"100uA", Al,              u"conf:curr:ac 0.001\\10",   u"conf:curr:dc 0.001\\10",   0,     mu, mi, u"1mA"},
    {u"1mA",   Al,              u"conf:curr:ac 0.01\\10",    u"conf:curr:dc 0.01\\10",    1,     no, no, u"10mA"},
    {u"10mA",  Al,              u"conf:curr:ac 0.1\\10",     u"conf:curr:dc 0.1\\10",     2,     no, no, u"100mA"},
    {u"100mA", Al,              u"conf:curr:ac 1\\10",       u"conf:curr:dc 1\\10",       0,     mi, no, u"1A"},
    {u"1A",    Al,              u"conf:curr:ac 10\\10",      u"conf:curr:dc 10\\10",      1,     mi, no, u"10A"},
    // The top: the 10 A command again, beside display 2 too, so that the
    // instrument leaves auto range where the label was asked of it.
    {u"10A",   Al,              u"conf:curr:ac 10\\10",      u"conf:curr:dc 10\\10",      1,     mi, no, u"10A"},
};
// From "1mA" with DC lit the 0.0001 command goes out, giving 100uA. With DC dark nothing is sent
// and 1mA is drawn again with point 0 and milli. "100uA" is the bottom and sends nothing.
constexpr LabelRow kCurr1DownSingle[] = {
    {u"10A",   Al,              u"conf:curr:ac 1\\10",       u"conf:curr:dc 1\\10",       0,     mi, no, u"1A"},
    {u"1A",    Al,              u"conf:curr:ac 0.1\\10",     u"conf:curr:dc 0.1\\10",     2,     no, mi, u"100mA"},
    {u"100mA", Al,              u"conf:curr:ac 0.01\\10",    u"conf:curr:dc 0.01\\10",    1,     no, mi, u"10mA"},
    {u"10mA",  Al,              u"conf:curr:ac 0.001\\10",   u"conf:curr:dc 0.001\\10",   0,     no, mi, u"1mA"},
    {u"1mA",   When::DcLit,     u"conf:curr:ac 0.0001\\10",  u"conf:curr:dc 0.0001\\10",  2,     mi, mu, u"100uA"},
    {u"1mA",   When::DcDark,    nullptr,                     nullptr,                     0,     no, mi, u"1mA"},
    {u"100uA", Al,              nullptr,                     nullptr,                     2,     no, no, u"100uA"},
};
// At "1mA" or "AUTO" the link-down row stops the search before the AC rows. AC lit resends the 1
// mA AC command; AC dark sends the DC 0.1 mA one. Each of those rows holds only the command for
// the lamp state it tests, and applyLabelRow picks by that same AC lamp, so the non-null one goes
// out.
constexpr LabelRow kCurr1DownPaired[] = {
    {u"10A",   Al,              u"conf:curr:ac 1\\10",       u"conf:curr:dc 1\\10",       0,     mi, no, u"1A"},
    {u"1A",    Al,              u"conf:curr:ac 0.1\\10",     u"conf:curr:dc 0.1\\10",     2,     no, mi, u"100mA"},
    {u"100mA", Al,              u"conf:curr:ac 0.01\\10",    u"conf:curr:dc 0.01\\10",    1,     no, mi, u"10mA"},
    {u"10mA",  Al,              u"conf:curr:ac 0.001\\10",   u"conf:curr:dc 0.001\\10",   0,     no, no, u"1mA"},
    {u"1mA",   LD,              nullptr,                     nullptr,                     kNone, no, no, nullptr},
    {u"1mA",   When::AcLit,     u"conf:curr:ac 0.001\\10",   nullptr,                     0,     no, no, u"1mA"},
    {u"1mA",   When::AcDark,    nullptr,                     u"conf:curr:dc 0.0001\\10",  2,     mi, mu, u"100uA"},
    {u"100uA", Al,              nullptr,                     nullptr,                     2,     no, no, u"100uA"},
    {u"AUTO",  LD,              nullptr,                     nullptr,                     kNone, no, no, nullptr},
    {u"AUTO",  When::AcLit,     u"conf:curr:ac 0.001\\10",   nullptr,                     0,     mu, mi, u"1mA"},
    {u"AUTO",  When::AcDark,    nullptr,                     u"conf:curr:dc 0.0001\\10",  2,     mi, mu, u"100uA"},
};

// Display 2: firmware before 2.0 has no 1 A range there.
constexpr When F2 = When::FirmwareFrom2, F1 = When::FirmwareBelow2;
// "100mA" goes to 1A with firmware 2 or later and to 10A below it. "10A" is the top and sends
// nothing.
constexpr LabelRow kCurr2Up[] = {
    {u"100uA", Al,              u"conf2:curr:ac 0.001\\10",  u"conf2:curr:dc 0.001\\10",  0,     mu, mi, u"1mA"},
    {u"1mA",   Al,              u"conf2:curr:ac 0.01\\10",   u"conf2:curr:dc 0.01\\10",   1,     mu, no, u"10mA"},
    {u"10mA",  Al,              u"conf2:curr:ac 0.1\\10",    u"conf2:curr:dc 0.1\\10",    2,     no, no, u"100mA"},
    {u"100mA", F2,              u"conf2:curr:ac 1\\10",      u"conf2:curr:dc 1\\10",      0,     mi, no, u"1A"},
    {u"100mA", F1,              u"conf2:curr:ac 10\\10",     u"conf2:curr:dc 10\\10",     1,     mi, no, u"10A"},
    {u"1A",    Al,              u"conf2:curr:ac 10\\10",     u"conf2:curr:dc 10\\10",     1,     mi, no, u"10A"},
    {u"10A",   Al,              nullptr,                     nullptr,                     1,     mi, no, u"10A"},
};
// AC current has no 100 uA range: its ladder stops at 1 mA, as display 1's.
constexpr LabelRow kCurr2Down[] = {
    {u"100uA", Al,              nullptr,                     nullptr,                     2,     no, no, u"100uA"},
    {u"1mA",   When::AcDark,    nullptr,                     u"conf2:curr:dc 0.0001\\10", 2,     mi, mu, u"100uA"},
    {u"1mA",   When::AcLit,     nullptr,                     nullptr,                     0,     no, mi, u"1mA"},
    {u"10mA",  Al,              u"conf2:curr:ac 0.001\\10",  u"conf2:curr:dc 0.001\\10",  0,     no, no, u"1mA"},
    {u"100mA", Al,              u"conf2:curr:ac 0.01\\10",   u"conf2:curr:dc 0.01\\10",   1,     no, mi, u"10mA"},
    {u"1A",    Al,              u"conf2:curr:ac 0.1\\10",    u"conf2:curr:dc 0.1\\10",    2,     no, mi, u"100mA"},
    {u"10A",   F1,              u"conf2:curr:ac 0.1\\10",    u"conf2:curr:dc 0.1\\10",    2,     no, mi, u"100mA"},
    {u"10A",   F2,              u"conf2:curr:ac 1\\10",      u"conf2:curr:dc 1\\10",      0,     mi, no, u"1A"},
};

// Reads the number at the start of FW_VERSION: "2.1" gives 2.1 and counts, "1.9" does not.
bool firmwareFrom2(const Panel &p)
{
    return rt::leadingNumber(p.state.FW_VERSION) >= 2.0;
}

// DcLit and DcDark test display 1's DC lamp whatever displayNo is; only display 1's tables use
// them.
bool holds(const Panel &p, When when, int displayNo)
{
    const DisplayModel &d = p.display;
    const bool micro = prefixLit(p, Prefix::Micro, displayNo);
    const bool milli = prefixLit(p, Prefix::Milli, displayNo);
    switch (when) {
    case When::Always:         return true;
    case When::LinkDown:       return !p.state.REMOTE_OK;
    case When::MicroLit:       return micro;
    case When::MilliOnly:      return !micro && milli;
    case When::NoPrefix:       return !micro && !milli;
    case When::AcLit:          return d.isLit(displayNo == 2 ? Lamp::AC_LAB2 : Lamp::AC_LAB1);
    case When::AcDark:         return !d.isLit(displayNo == 2 ? Lamp::AC_LAB2 : Lamp::AC_LAB1);
    case When::DcLit:          return d.isLit(Lamp::DC_LAB1);
    case When::DcDark:         return !d.isLit(Lamp::DC_LAB1);
    case When::FirmwareFrom2:  return firmwareFrom2(p);
    case When::FirmwareBelow2: return !firmwareFrom2(p);
    }
    // Reached only by a value outside the listed enumerators, which then never holds.
    return false;
}

// Stores the new label, sends and relights from the first row matching the stored label, then
// always draws zeros. False on a failed send, before any point, lamp or label changes.
bool applyLabelRow(Panel &p, std::span<const LabelRow> rows, int displayNo, bool single)
{
    // A reference: the new label is written straight into MODE1_RANGE or MODE2_RANGE.
    QString &range = rangeOf(p, displayNo);
    const LabelRow *row = nullptr;
    for (const LabelRow &r : rows)
        if (range == QStringView(r.from) && holds(p, r.when, displayNo)) {
            row = &r;
            break;
        }
    if (row) {
        // The display's AC lamp picks a or b; a null command counts as sent.
        const bool ac = p.display.isLit(displayNo == 2 ? Lamp::AC_LAB2 : Lamp::AC_LAB1);
        if (!sendAll(p, ac ? row->a : row->b))
            return false;
        // kNone rows light no point.
        if (row->to >= 0)
            p.display.setLit(pointsOf(displayNo), row->to, true);
        setPrefix(p, row->off, displayNo, false);
        setPrefix(p, row->on, displayNo, true);
        if (row->label) {
            range = QString::fromUtf16(row->label);
            if (single)
                spellRange(p.display, range);
        }
    }
    // Done whether or not a row matched, so a key from an unnamed label still redraws the digits
    // as zeros.
    drawZeros(p, displayNo);
    return true;
}

// The display 1 voltage and current steps need one of these lamps lit.
bool acOrDc1(const DisplayModel &d)
{
    return d.isLit(Lamp::AC_LAB1) || d.isLit(Lamp::DC_LAB1);
}

// The display 1 resistance step needs one of these lamps lit.
bool twoOrFourWire1(const DisplayModel &d)
{
    return d.isLit(Lamp::W2_LAB1) || d.isLit(Lamp::W4_LAB1);
}

// Single-mode DOWN from AUTO: the instrument is put on a fixed range and
// says which; DOWN then steps from there. The reply is read as the
// identification reads it ("1" is the 1 A range's full scale, whatever
// lamp a placeholder left lit); the DC lamp gives the ladder whose ranges
// the reply may name. The range named lights its own prefix lamp in place
// of what the auto-range drawing left (the DCI key's micro, or a
// reading's), so the step's lamps go on from the range the instrument is
// on. A reply that names none leaves "AUTO".
bool askCurrentRange(Panel &p)
{
    // Declared first so readings stay paused through the whole exchange, including the link-down
    // return; the destructor resumes them on every return path.
    ReadingPause pause(p);
    if (!p.state.REMOTE_OK)
        return true;
    // False here leaves MODE1_RANGE and the AUTO lamp untouched, and stepCurrent1 stops.
    if (!keys::keySend(p, QStringLiteral("conf:auto 0\\10")))
        return false;
    // Off auto range now, on a range not yet known.
    p.state.MODE1_RANGE.clear();
    // Darkened before the query, so a failed query leaves AUTO dark and MODE1_RANGE empty.
    p.display.setLit(Lamp::AUTO_LAB1, false);
    const std::optional<QString> reply = keys::keyAsk(p, QStringLiteral("conf:rang?\\10"));
    if (!reply)
        return false;
    const DisplayModel &d = p.display;
    // The DC lamp alone picks the mode; with it dark the reply is read as an AC current range.
    const QStringView mode = d.isLit(Lamp::DC_LAB1) ? u"DCI" : u"ACI";
    const std::optional<QString> label = shell::currentRangeLabel(mode, *reply);
    if (!label) {
        // reportUnnamedRange gets the reply without its last character. Returning true lets
        // stepCurrent1 go on with MODE1_RANGE as cleared above.
        shell::reportUnnamedRange(p, u"DOWN", reply->chopped(1), mode);
        return true;
    }
    // From here the step finds its row by this label in kCurr1DownSingle.
    p.state.MODE1_RANGE = *label;
    // Example: "1mA" lights milli and darkens micro, "100uA" the reverse, and "1A" darkens both.
    setPrefix(p, Prefix::Micro, 1, label->endsWith(u"uA"));
    setPrefix(p, Prefix::Milli, 1, label->endsWith(u"mA"));
    return true;
}

} // namespace

// Pauses readings on construction; the destructor resumes them through the same panel, so the
// Panel must outlive the guard.
ReadingPause::ReadingPause(Panel &p)
    : m_p(p)
{
    keys::pauseReading(p);
}

ReadingPause::~ReadingPause()
{
    keys::resumeReading(m_p);
}

// Acts only with display 1 on volts with AC or DC lit, and in single mode only with 2ND dark;
// otherwise it returns true having done nothing. AUTO is darkened before any command, so it stays
// dark even when a send fails.
bool stepVoltage1(Panel &p, Arrow key, Target target)
{
    DisplayModel &d = p.display;
    const bool single = target == Target::Single;
    if (!acOrDc1(d) || !d.isLit(Lamp::T_V_LAB1) || (single && d.isLit(Lamp::ND2_LAB)))
        return true;
    d.setLit(Lamp::AUTO_LAB1, false);
    const bool up = key == Arrow::Up;
    const std::span<const PointRow> rows = up ? (single ? std::span<const PointRow>(kVolt1UpSingle) : kVolt1UpPaired)
                                              : (single ? std::span<const PointRow>(kVolt1DownSingle) : kVolt1DownPaired);
    // A point lit past this one is not searched; paired DOWN searches 0..4, the others 0..5.
    const int last = !up && !single ? 4 : 5;
    return applyPointRow(p, {1, rows, last, Lamp::AC_LAB1, single});
}

// Needs a 2-wire or 4-wire lamp; single mode also needs 2ND dark, and paired UP also needs the ohm
// lamp. The 2-wire lamp picks the command, and the point search ends at 5 in single mode and 4 in
// paired.
bool stepResistance1(Panel &p, Arrow key, Target target)
{
    DisplayModel &d = p.display;
    const bool single = target == Target::Single;
    const bool up = key == Arrow::Up;
    if (!twoOrFourWire1(d) || (single && d.isLit(Lamp::ND2_LAB)) || (!single && up && !d.isLit(Lamp::T_R_LAB1)))
        return true;
    d.setLit(Lamp::AUTO_LAB1, false);
    const std::span<const PointRow> rows = up ? (single ? std::span<const PointRow>(kRes1UpSingle) : kRes1UpPaired)
                                              : (single ? std::span<const PointRow>(kRes1DownSingle) : kRes1DownPaired);
    return applyPointRow(p, {1, rows, single ? 5 : 4, Lamp::W2_LAB1, single});
}

// Needs display 1's ampere lamp and an AC or DC lamp. Single DOWN from AUTO first puts the
// instrument on a fixed range (askCurrentRange); a failure there returns false before this
// function changes any lamp.
bool stepCurrent1(Panel &p, Arrow key, Target target)
{
    DisplayModel &d = p.display;
    if (!d.isLit(Lamp::T_A_LAB1) || !acOrDc1(d))
        return true;
    const bool single = target == Target::Single;
    const bool up = key == Arrow::Up;
    if (!up && single && d.isLit(Lamp::AUTO_LAB1) && !askCurrentRange(p))
        return false;
    d.setLit(Lamp::AUTO_LAB1, false);
    // Cleared before the row is applied; applyLabelRow then lights only the new point and prefix
    // lamps.
    clear(p, 1, single);
    const std::span<const LabelRow> rows = up ? std::span<const LabelRow>(kCurr1Up)
                                              : (single ? std::span<const LabelRow>(kCurr1DownSingle) : kCurr1DownPaired);
    return applyLabelRow(p, rows, 1, single);
}

// Needs display 2's volt lamp and its AC or DC lamp; the point search ends at 3 and display 2 is
// never spelled.
bool stepVoltage2(Panel &p, Arrow key)
{
    DisplayModel &d = p.display;
    if (!d.isLit(Lamp::T_V_LAB2) || !(d.isLit(Lamp::AC_LAB2) || d.isLit(Lamp::DC_LAB2)))
        return true;
    d.setLit(Lamp::AUTO_LAB2, false);
    return applyPointRow(p, {2, key == Arrow::Up ? std::span<const PointRow>(kVolt2Up) : kVolt2Down, 3, Lamp::AC_LAB2, false});
}

// Needs display 2's ampere lamp and its AC or DC lamp.
bool stepCurrent2(Panel &p, Arrow key)
{
    DisplayModel &d = p.display;
    if (!d.isLit(Lamp::T_A_LAB2) || !(d.isLit(Lamp::AC_LAB2) || d.isLit(Lamp::DC_LAB2)))
        return true;
    const std::span<const LabelRow> rows = key == Arrow::Up ? std::span<const LabelRow>(kCurr2Up) : kCurr2Down;
    // From auto range (or a label no row names) there is nothing to send:
    // the key changes nothing, and display 2 goes on drawing its readings.
    const QString &range = p.state.MODE2_RANGE;
    // Checks labels only, not conditions. Every label these tables name has rows covering both
    // values of its condition (AC lit or dark, firmware below or from 2), so a label that passes
    // always finds a row.
    if (std::none_of(rows.begin(), rows.end(), [&range](const LabelRow &r) { return range == QStringView(r.from); }))
        return true;
    d.setLit(Lamp::AUTO_LAB2, false);
    display::ClearDIS2(d);
    return applyLabelRow(p, rows, 2, false);
}

// Needs display 2's 2-wire or 4-wire lamp; the 2-wire lamp picks the command and the point search
// ends at 3.
bool stepResistance2(Panel &p, Arrow key)
{
    DisplayModel &d = p.display;
    // DOWN tests the 2ND lamp where UP tests the ohm lamp; 2ND is lit here.
    const Lamp third = key == Arrow::Up ? Lamp::T_R_LAB2 : Lamp::ND2_LAB;
    if (!(d.isLit(Lamp::W2_LAB2) || d.isLit(Lamp::W4_LAB2)) || !d.isLit(third))
        return true;
    d.setLit(Lamp::AUTO_LAB2, false);
    return applyPointRow(p, {2, key == Arrow::Up ? std::span<const PointRow>(kRes2Up) : kRes2Down, 3, Lamp::W2_LAB2, false});
}

} // namespace arrows
