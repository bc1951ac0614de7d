#pragma once
// The one gate to the instrument. Every exchange of the panel's procedures
// passes here, and goes out only when the line's owner (core/line_owner.h)
// lets its asker start an exchange (never inside another's wait for its
// reply), and, for a panel key, when the link is established (REMOTE_OK):
// while it is down the command and the reading of its reply are skipped
// without a word.
//
// A refusal by the owner is one status line (no message box, which would
// hold up whatever holds the line).

#include "core/dmm_link.h"
#include "core/line_owner.h"
#include "core/setting.h"

#include <QString>
#include <QStringList>
#include <optional>

struct Panel;

namespace shell {

struct PanelState;

// A panel key's exchange waits for the established link (REMOTE_OK), but
// for the few commands a key sends whenever the port is open.
enum class LinkRule { Established, Open };

// Sends one command; false when a rule held it back or it did not go out.
bool send(Panel &p, const QString &command, Asker who = Asker::PanelKey,
          LinkRule rule = LinkRule::Established);

// Sends one command at once, without first waiting for replies still owed
// (a stop that must reach the instrument now).
bool sendNow(Panel &p, const QString &command, Asker who = Asker::PanelKey);

// Sends one query and reads its reply (with its CR); nothing when a rule
// held it back, it did not go out or no reply came.
std::optional<QString> ask(Panel &p, const QString &query, Asker who = Asker::PanelKey);

// Whether the instrument on the open port is in remote operation: the link
// was established, or anything went out since the port was opened (the
// start-up commands, a link test's), and it has not been handed back since.
bool inRemote(const Panel &p);

// Hands the instrument on the open port back to its own keys ("SYST:LOC")
// when it is in remote operation, at once, as `who`: before its port is
// closed for another, and at the program's end. False when nothing needed
// to go or it did not go out.
bool handBack(Panel &p, Asker who);

// Whether `who` may talk to the instrument now; the owner's refusal writes
// its status line, a link simply down none.
bool mayTalk(Panel &p, Asker who, LinkRule rule = LinkRule::Established);

// The commands sent each time the port is opened at start-up, in order.
inline const QStringList &startupCommands()
{
    static const QStringList commands = {
        QStringLiteral("SYST:OUTP:EOF 2\\10"),
        QStringLiteral("SYST:PAR:SAVE 5\\10"),
        QStringLiteral("SYST:PAR:LOAD 5\\10"),
        QStringLiteral("SENS:CURR:DET OFF\\10"),
    };
    return commands;
}

// Sets the port number and rate from the record, opens the port and sends
// the start-up commands. The first failure skips the rest; the reason is in
// link.lastErrorText() (an open failure has also gone out as a problem line).
bool openAtStartup(DmmLink &link, const SETTING &setting);

} // namespace shell
