/*
 * Drives a panel the way front-panel tests need. Key names are looked up by position in one table
 * and pressed by that index. readPanel chains identification, the key presses and one triggered
 * reading, then copies the displays, the lamps beginning with "T_" and the record texts into a
 * PanelSeen.
 */
#include "support/panel_values.h"

#include "keys/key_dispatcher.h"
#include "reading/reply_parser.h"
#include "support/display_reading.h"

#include <array>

namespace {

// A name's position is the index BUTT1_IMG receives, so "ACV" is 0 and "2ND" is 15.
constexpr std::array<const char16_t *, 16> kKeyNames = {
    u"ACV", u"DCV", u"ACI", u"DCI", u"W2W4", u"D_C", u"Hz_P", u"T_CF",
    u"AUTO", u"UP", u"DOWN", u"HOLD", u"TRIG", u"REL", u"MXMN", u"2ND",
};

} // namespace

bool pressKeys(Panel &p, const QStringList &keys, QString *why)
{
    for (const QString &key : keys) {
        int index = -1;
        for (int i = 0; i < int(kKeyNames.size()); ++i)
            if (key == QStringView(kKeyNames[std::size_t(i)]))
                index = i;
        // An unknown name stops at once, and keys earlier in the list stay pressed.
        if (index < 0) {
            *why = QStringLiteral("no key is named \"%1\"").arg(key);
            return false;
        }
        keys::BUTT1_IMG_MouseDown(p, index);
        keys::BUTT1_IMG_MouseUp(p, index);
    }
    return true;
}

QSet<QString> unitAndPrefixLamps(const display::DisplayModel &model)
{
    QSet<QString> lamps;
    for (const QString &name : litLamps(model))
        if (name.startsWith(u"T_"))
            lamps.insert(name);
    return lamps;
}

bool readPanel(PanelFixture &f, const QString &instrument, const QStringList &keys, PanelSeen *seen,
               QString *why)
{
    if (!f.identify(instrument, why) || !pressKeys(f.panel, keys, why))
        return false;
    f.state.READ_OK = true;  // as after a first usable reading: the trigger asks for one
    // When the trigger fails, `seen` is left as it was.
    if (!reading::TRIG_READ_SHOW(f.panel)) {
        *why = QStringLiteral("no reading came");
        return false;
    }
    *seen = {shown1(f.display), shown2(f.display), unitAndPrefixLamps(f.display), f.state.DISPLAY1,
             f.state.DISPLAY2};
    return true;
}
