#include "shell/raw_command.h"

#include "core/panel.h"
#include "platform/dialogs.h"
#include "platform/runtime.h"
#include "core/link_gate.h"
#include "shell/link_test.h"

namespace shell {
namespace {

bool refuse(const QString &text)
{
    rt::messageBox(text, QStringLiteral("Fail"), rt::MessageIcon::Critical);
    return false;
}

} // namespace

const QStringList &commandPortItems()
{
    static const QStringList items = [] {
        QStringList ports;
        for (int port = 1; port <= 20; ++port)
            ports.append(QStringLiteral("COM %1").arg(port));
        return ports;
    }();
    return items;
}

const QStringList &commandBaudItems()
{
    static const QStringList items = {
        QStringLiteral("1200"),  QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("9600"),
        QStringLiteral("19200"), QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200"),
    };
    return items;
}

void Form_Load(CommandTestControls &w)
{
    w = CommandTestControls{};
    RS_OPT_Click(w);
}

void RS_OPT_Click(CommandTestControls &w)
{
    w.COM_LIST = 0;
    w.BR_LIST = commandBaudItems().front();
}

namespace {

// TEST's exchanges, for which it holds the line: the chosen port opened,
// the instrument's output cleared, its identity. Its boxes come after.
std::optional<QString> testIdentity(Panel &p, const CommandTestControls &w)
{
    const LinkTestScope test(p);
    DmmLink &link = p.link;
    if (!openForLinkTest(p, w.COM_LIST + 1, w.BR_LIST))
        return std::nullopt;

    // Clears whatever the instrument still had to say; its own answer, or
    // silence, changes nothing.
    ask(p, QStringLiteral("*sre?\r"), Asker::LinkTest);

    if (!send(p, QStringLiteral("*IDN?\\10"), Asker::LinkTest))
        return std::nullopt;
    std::optional<QString> reply = link.Read();
    if (!reply || !replyHasContent(*reply))
        return std::nullopt;
    return reply;
}

} // namespace

bool TEST_BUTT_Click(Panel &p, CommandTestControls &w)
{
    if (!mayTalk(p, Asker::LinkTest))
        return false;
    const std::optional<QString> reply = testIdentity(p, w);
    if (!reply)
        return refuse(QStringLiteral("TEST ERROR!!"));
    rt::messageBox(replyText(*reply));
    OK_BUTT_Click(w);
    return true;
}

void OK_BUTT_Click(CommandTestControls &w)
{
    w.locked = true;
}

void Setting_BUTT_Click(CommandTestControls &w)
{
    w.locked = false;
}

void INPUT_BUTT_Click(Panel &p, CommandTestControls &w)
{
    if (w.IN_COMM.isEmpty()) {
        refuse(QStringLiteral("PLZ Input Command"));
        return;
    }
    if (!w.locked) {
        refuse(QStringLiteral("PLZ Click TEST Button"));
        return;
    }
    const QString command = rt::trimSpaces(w.IN_COMM);
    const QString text = command + QStringLiteral("\\10");
    // The field may hold what it does not show (a pasted second line) or
    // what the line cannot carry: one line says why, nothing goes out.
    if (const QString fault = commandFault(text); !fault.isEmpty()) {
        p.status.append(QStringLiteral("Input OK: not sent, %1.").arg(fault));
        return;
    }
    if (!mayTalk(p, Asker::RawCommand))
        return;
    if (!send(p, text, Asker::RawCommand)) {
        p.status.append(QStringLiteral("Not sent \"%1\": %2").arg(command, p.link.lastErrorText()));
        return;
    }
    if (!command.contains(u'?'))
        return;
    if (const std::optional<QString> reply = p.link.Read()) {
        w.OUTPUT_READ = replyText(*reply);
    } else {
        w.OUTPUT_READ.clear();
        p.status.append(QStringLiteral("No reply to \"%1\": %2").arg(command, p.link.lastErrorText()));
    }
}

void Command1_Click(CommandTestControls &w)
{
    w.OUTPUT_READ.clear();
}

} // namespace shell
