#pragma once
// Front-panel keys pressed by letter, as the key tests write their
// sequences ("SX" is SHIFT, then MX/MN), and the panel most menu tests
// start from.

#include "support/panel_fixture.h"

#include <QString>

// One letter a key: S SHIFT, and the keys from T_CF on: T T_CF, A AUTO,
// U UP, D DOWN, H HOLD, G TRIG, R REL, X MX/MN. Each is pressed and let go.
void pressKeys(Panel &p, const QString &keys);

// An identified panel measuring DC volts on the simulated instrument in
// `instrument` (ravelo-sim's --state form), its keys' timers connected.
struct DcvKeysPanel : PanelFixture
{
    explicit DcvKeysPanel(const QString &instrument);

    void press(const QString &keys) { pressKeys(panel, keys); }
};
