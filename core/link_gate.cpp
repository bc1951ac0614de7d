/*
 * Every exchange first passes mayTalk, which checks the owner's exchange table (a refusal becomes
 * one status line) and then the established-link rule for panel keys; send, sendNow and ask build
 * on it, while openAtStartup writes to the link directly.
 */
#include "core/link_gate.h"

#include "core/panel.h"

namespace shell {

bool mayTalk(Panel &p, Asker who, LinkRule rule)
{
    QString refusal;
    if (!p.owner.allowsExchange(who, &refusal)) {
        p.status.append(refusal);
        return false;
    }
    // A down link holds back only a panel key under the Established rule, and it does so silently;
    // LinkRule::Open lets the key through.
    return who != Asker::PanelKey || rule != LinkRule::Established || p.state.REMOTE_OK;
}

bool send(Panel &p, const QString &command, Asker who, LinkRule rule)
{
    return mayTalk(p, who, rule) && p.link.Write(command);
}

bool sendNow(Panel &p, const QString &command, Asker who)
{
    return mayTalk(p, who) && p.link.WriteNow(command);
}

bool inRemote(const Panel &p)
{
    return p.link.isOpen() && (p.state.REMOTE_OK || p.link.talkedSinceOpen()) && !p.link.handedBack();
}

bool handBack(Panel &p, Asker who)
{
    return inRemote(p) && sendNow(p, QString::fromUtf16(kBackToLocal), who);
}

std::optional<QString> ask(Panel &p, const QString &query, Asker who)
{
    if (!send(p, query, who))
        return std::nullopt;
    return p.link.Read();
}

bool openAtStartup(DmmLink &link, const SETTING &setting)
{
    link.Port(setting.PORT);
    link.BaudRate(setting.BAUD);
    if (!link.Open())
        return false;
    // The first failed write returns, and the later commands are never sent.
    for (const QString &command : startupCommands()) {
        if (!link.Write(command))
            return false;
    }
    return true;
}

} // namespace shell
