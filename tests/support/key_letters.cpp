/*
 * Turns a string of key letters into press-and-release pairs on the panel's key handlers, and
 * builds a panel fixture measuring DC volts: lamps set, mode DCV, timers connected, the
 * simulator's state applied, then linked.
 */
#include "support/key_letters.h"

#include "core/display_model.h"
#include "keys/key_dispatcher.h"
#include "keys/shift_key.h"
#include "support/display_reading.h"

#include <QtTest>

using namespace Qt::StringLiterals;

void pressKeys(Panel &p, const QString &keys)
{
    // A letter's position plus 7 is its key index: "T" gives 7, "X" gives 14.
    static const QString letters = u"TAUDHGRX"_s;  // keys 7 to 14
    for (QChar key : keys) {
        if (key == u'S') {
            keys::SHIFT_IMG_MouseDown(p);
            keys::SHIFT_IMG_MouseUp(p);
            continue;
        }
        // An unknown letter makes indexOf return -1 and the index 6, so the check fails and
        // returns at once, leaving the rest of the string unpressed.
        const int index = 7 + int(letters.indexOf(key));
        QVERIFY2(index >= 7, "no such key letter");
        keys::BUTT1_IMG_MouseDown(p, index);
        keys::BUTT1_IMG_MouseUp(p, index);
    }
}

DcvKeysPanel::DcvKeysPanel(const QString &instrument)
{
    keys::connectKeyTimers(panel);
    darken(display);
    display.setLit(display::Lamp::DC_LAB1, true);
    state.MODE1 = u"DCV"_s;
    controls.CHK_COM_TF.enabled = false;
    timers.IMG_Timer.setInterval(300);
    QString why;
    // On failure setStates fills why, and the fixture stops here without linking up.
    QVERIFY2(sim.instrument.setStates(instrument, &why), qPrintable(why));
    linkUp();
}
