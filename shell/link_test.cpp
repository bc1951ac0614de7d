#include "shell/link_test.h"

#include "core/panel.h"
#include "platform/dialogs.h"
#include "platform/runtime.h"
#include "core/link_gate.h"
#include "shell/identification.h"
#include "shell/setting_rules.h"

#include <algorithm>

namespace shell {
namespace {

// The link test's one failure report; the reason goes to the status log so
// the user sees more than "TEST ERROR!!", once: a port that did not open
// has been told there by the channel already.
bool linkTestFailed(Panel &p, const QString &why)
{
    rt::messageBox(QStringLiteral("TEST ERROR!!"), QStringLiteral("Fail"), rt::MessageIcon::Critical);
    const QStringList told = p.status.lines();
    if (!why.isEmpty() && (told.isEmpty() || told.last() != why))
        p.status.append(QStringLiteral("Link test failed: ") + why);
    p.controls.CHK_COM_TF.enabled = true;
    p.controls.touch();
    return false;
}

// No instrument was reached, or it was not identified: the panel shows
// none linked, whatever it showed before.
bool noInstrumentReached(Panel &p, const QString &why)
{
    linkDown(p);
    p.controls.VER_LAB.clear();
    p.state.FW_VERSION.clear();
    return linkTestFailed(p, why);
}

} // namespace

const QStringList &form2PortItems()
{
    static const QStringList items = [] {
        QStringList ports;
        for (int port = 1; port <= 10; ++port)
            ports.append(QStringLiteral("COM %1").arg(port));
        return ports;
    }();
    return items;
}

const QStringList &form2BaudItems()
{
    static const QStringList items = {
        QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400"),
        QStringLiteral("57600"), QStringLiteral("115200"),
    };
    return items;
}

Form2Controls Form_Load(const Panel &p)
{
    Form2Controls f;
    const SETTING &s = p.state.SETTING;
    if (s.PORT != 0 && s.BAUD != 0) {
        f.COM_PORT_LIST = s.PORT - 1;
        f.BuadRate_LIST = QString::number(s.BAUD);
    }
    return f;
}

bool linkControlsEnabled(const Panel &p)
{
    return !p.controls.CHK_COM_TF.checked;
}

void showRunSettings(Panel &p, const QString &speedText, const QString &testTimeText)
{
    const QString testTime = rt::trimSpaces(testTimeText);
    p.status.clear();
    p.status.append(QStringLiteral("TEST Speed: ") + rt::trimSpaces(speedText) + QStringLiteral(" milliseconds"));
    p.status.append(QString());
    if (testTime == QStringLiteral("Continuous"))
        p.status.append(QStringLiteral("Test time : Continuous"));
    else
        p.status.append(QStringLiteral("Test time : ") + testTime + QStringLiteral(" minutes"));
    p.status.append(QString());
}

StoreResult OK_BUTT_Click(Panel &p, const Form2Controls &f, const QString &programFolder, QString *why)
{
    const PanelControls &c = p.controls;
    if (f.COM_PORT_LIST < 0 && f.BuadRate_LIST.isEmpty() && !c.CHK_COM_TF.checked) {
        rt::messageBox(QStringLiteral("COM PORT The field is blank please reselect"),
                       QStringLiteral("Setting error"), rt::MessageIcon::Critical);
        return StoreResult::Refused;
    }
    if (c.CONT_TIME_LIST.text.isEmpty()) {
        rt::messageBox(QStringLiteral("The field is a blank to read time in succession!Please input again"));
        return StoreResult::Refused;
    }
    if (c.Speed_TIME.text.isEmpty()) {
        rt::messageBox(QStringLiteral("Speed Time field is a blank!Please input again"));
        return StoreResult::Refused;
    }

    qint32 speedMs = 0;
    QString reason;
    const std::optional<SETTING> record = settingForStore(f.COM_PORT_LIST, f.BuadRate_LIST, c.Speed_TIME.text,
                                                          c.CONT_TIME_LIST.text, p.state.SETTING, &speedMs,
                                                          &reason);
    if (!record || !writeSetting(settingPath(programFolder), *record, &reason)) {
        if (why)
            *why = reason;
        return StoreResult::Failed;
    }
    p.state.SETTING = *record;
    showRunSettings(p, c.Speed_TIME.text, c.CONT_TIME_LIST.text);
    p.state.SPEED_MS = speedMs;
    return StoreResult::Stored;
}

bool openForLinkTest(Panel &p, int port, const QString &baudText, QString *why)
{
    DmmLink &link = p.link;
    const bool leaving = link.isOpen() && (port != link.port() || rt::toWhole(baudText) != link.baudRate());
    link.Port(port);
    if (!link.BaudRate(baudText)) {
        if (why)
            *why = QStringLiteral("no baud rate is chosen.");
        return false;
    }
    if (leaving)
        handBack(p, Asker::LinkTest);
    if (!link.Open()) {
        if (why)
            *why = link.lastErrorText();
        return false;
    }
    return true;
}

namespace {

// The link test's exchanges: the chosen port opened, the instrument's
// output cleared, the start-up settings and its identity. The test holds
// the line for these only: its boxes, and what follows them, come after
// it has let go.
std::optional<QString> askIdentity(Panel &p, const Form2Controls &f, QString *why)
{
    const LinkTestScope test(p);
    DmmLink &link = p.link;
    if (!openForLinkTest(p, f.COM_PORT_LIST + 1, f.BuadRate_LIST, why))
        return std::nullopt;

    // The service-request mask is asked only to clear the instrument's
    // output; its answer, or its silence, changes nothing.
    ask(p, QStringLiteral("*SRE?\\10"), Asker::LinkTest);

    QStringList commands = startupCommands().mid(0, 3);
    commands.append(QStringLiteral("*IDN?\\10"));
    for (const QString &command : std::as_const(commands)) {
        if (!send(p, command, Asker::LinkTest)) {
            *why = link.lastErrorText();
            return std::nullopt;
        }
    }
    const std::optional<QString> reply = link.Read();
    if (!reply) {
        *why = QStringLiteral("the instrument did not answer \"*IDN?\" (%1)").arg(link.lastErrorText());
        return std::nullopt;
    }
    if (!replyHasContent(*reply)) {
        *why = QStringLiteral("the instrument answered \"*IDN?\" with nothing.");
        return std::nullopt;
    }
    return reply;
}

} // namespace

bool LINL_TEST_Click(Panel &p, const Form2Controls &f, const QString &programFolder)
{
    if (!mayTalk(p, Asker::LinkTest))
        return false;
    QString failure;
    const std::optional<QString> reply = askIdentity(p, f, &failure);
    if (!reply)
        return noInstrumentReached(p, failure);
    // What the instrument measures, read back as at start-up (its identity,
    // the link marked up, the rate and the interval list with it): the
    // panel and the next run's records show this instrument, not the last.
    // Where that fails, its status line says where.
    if (!identifyAnew(p))
        return p.owner.endingAsked() ? false : noInstrumentReached(p, {});
    rt::messageBox(replyText(*reply), QStringLiteral("Success"), rt::MessageIcon::Information);

    QString why;
    const StoreResult stored = OK_BUTT_Click(p, f, programFolder, &why);
    if (stored == StoreResult::Failed)
        return linkTestFailed(p, why);
    return stored == StoreResult::Stored;
}

} // namespace shell
