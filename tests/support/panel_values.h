#pragma once
// What a user sees and what a run records after one reading: the simulated
// instrument set up as "ravelo-sim --state" sets it, the front panel started
// on it (identification), the named keys pressed in order, then one
// reading fetched through the real channel and interpreted. Display 1 and 2
// as an eye reads them, the unit and prefix lamps lit, and the reading texts
// DISPLAY1 and DISPLAY2, which the readings table and the record file take
// as they are.
//
// Tables of panel cases in several test files share this one fixture: a
// row names the instrument's state, the keys, and what it expects.

#include "support/panel_fixture.h"

#include <QSet>
#include <QString>
#include <QStringList>

struct PanelSeen
{
    QString display1, display2;  // shown1(), shown2(): "1.100123", "___1K[ohm]"
    QSet<QString> lamps;         // the lit unit and prefix lamps: "T_R_LAB1", "T_K_LAB1"
    QString record1, record2;    // DISPLAY1, DISPLAY2
};

// The front-panel keys by name, as BUTT1_IMG numbers them: "ACV", "DCV",
// "ACI", "DCI", "W2W4", "D_C", "Hz_P", "T_CF", "AUTO", "UP", "DOWN",
// "HOLD", "TRIG", "REL", "MXMN", "2ND". A short press each (down, then up).
// False, naming the key in `why`, for a name that is none of these.
bool pressKeys(Panel &p, const QStringList &keys, QString *why);

// Starts `f`'s panel on the instrument state, presses the keys, takes one
// triggered reading, and reports what shows. False, saying why, when the
// state is refused, the link does not come up, a key is unknown or no
// reading came.
bool readPanel(PanelFixture &f, const QString &instrument, const QStringList &keys, PanelSeen *seen,
               QString *why);

// The unit and prefix lamps of both displays lit now, by name.
QSet<QString> unitAndPrefixLamps(const display::DisplayModel &model);
