#include "keys/key_exchange.h"

#include "core/link_gate.h"
#include "core/panel.h"
#include "platform/runtime.h"

namespace keys {

namespace {

// The exchange that failed last, and how, for the status line of the key it
// ended: taken when it failed, since a later exchange changes the channel's
// account.
struct Failure
{
    QString command;
    QString why;      // the channel's account, or the owner's refusal
    bool refused = false;  // the owner held it back: it never went out
};
Failure g_failed;

// The key's exchange of `command` did not go ahead: how, and why.
bool failed(Panel &p, const QString &command, bool mayStart, const QString &refusal)
{
    g_failed = mayStart ? Failure{command, p.link.lastErrorText(), false} : Failure{command, refusal, true};
    return false;
}

} // namespace

bool keySend(Panel &p, const QString &command)
{
    if (!p.state.REMOTE_OK)
        return true;
    QString refusal;
    const bool mayStart = p.owner.allowsExchange(shell::Asker::PanelKey, &refusal);
    return shell::send(p, command) || failed(p, command, mayStart, refusal);
}

std::optional<QString> keyAsk(Panel &p, const QString &query)
{
    if (!p.state.REMOTE_OK)
        return std::nullopt;
    QString refusal;
    const bool mayStart = p.owner.allowsExchange(shell::Asker::PanelKey, &refusal);
    std::optional<QString> reply = shell::ask(p, query);
    if (!reply)
        failed(p, query, mayStart, refusal);
    return reply;
}

void keyEnded(Panel &p, QStringView key)
{
    QString what = g_failed.command;
    what.remove(QStringLiteral("\\10"));
    QString why = g_failed.why;
    if (why.isEmpty())
        why = QStringLiteral("The channel gave no reason.");
    p.status.append(QStringLiteral("%1 key: \"%2\" %3, the key stopped there. %4")
                        .arg(key, rt::trimSpaces(what),
                             g_failed.refused ? QStringLiteral("was not sent") : QStringLiteral("failed"), why));
}

} // namespace keys
