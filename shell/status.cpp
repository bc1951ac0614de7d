/*
 * Procedures the status window and front panel call, each reading or changing the shared Panel:
 * its state, its controls and its status log. Err_Clear_BUTT_Click is the one that talks to the
 * instrument, and only after the line's owner allows it.
 */
#include "shell/status.h"

#include "core/panel.h"
#include "core/link_gate.h"
#include "shell/link_test.h"

namespace shell {

void MODE1_MODE2(Panel &p)
{
    const PanelState &s = p.state;
    p.status.append(QStringLiteral("MODE1=") + s.MODE1);
    p.status.append(QStringLiteral("MODE1 RANGE=") + s.MODE1_RANGE);
    p.status.append(QString());
    p.status.append(QStringLiteral("MODE2=") + s.MODE2);
    p.status.append(QStringLiteral("MODE2 RANGE=") + s.MODE2_RANGE);
}

void ClearMODE_DATA(Panel &p)
{
    p.state.DISPLAY1.clear();
    p.state.DISPLAY2.clear();
    if (!p.display.isLit(display::Lamp::ND2_LAB)) {
        p.state.MODE1.clear();
        p.state.MODE2.clear();
    }
}

void CHK_COM_TF_Click(Panel &p)
{
    const bool demonstration = p.controls.CHK_COM_TF.checked;
    p.state.REMOTE_OK = !demonstration;
    p.controls.Ran_CHK.checked = demonstration;
    p.controls.touch();
}

void Clear_BUTT_Click(Panel &p)
{
    p.status.clear();
}

void Err_Clear_BUTT_Click(Panel &p)
{
    // Without a port from the settings record the button does nothing, and no line goes to the
    // log.
    if (!p.state.PORT_SET)
        return;
    // A refusal by the line's owner is its own line.
    if (!mayTalk(p, Asker::StatusWindow))
        return;
    const QString query = QStringLiteral("syst:err?\\10");
    if (const std::optional<QString> reply = ask(p, query, Asker::StatusWindow))
        return p.status.append(replyText(*reply));
    // Whether it did not go out or no reply came, the error queue was not read.
    p.status.append(QStringLiteral("Clear Error: the instrument's error queue was not read: %1")
                        .arg(p.link.lastErrorText()));
}

bool Text1_Change(Panel &p)
{
    // mayAsk comes last, so the owner is asked only when the log is exactly the phrase; a
    // refusal's own line makes two lines, so the next change returns false.
    return p.status.lineCount() == 1 && p.status.lines().front() == QStringView(kFetchSamplePhrase)
           && mayAsk(p, Asker::RawWindow);
}

} // namespace shell
