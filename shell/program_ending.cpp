#include "shell/program_ending.h"

#include "core/dmm_link.h"
#include "core/line_owner.h"
#include "core/link_gate.h"
#include "core/panel.h"

#include <utility>

namespace shell {

ProgramEnding::ProgramEnding(Panel &p, LetGo letGo, QObject *parent)
    : QObject(parent), m_panel(p), m_letGo(std::move(letGo))
{
    connect(&p.owner, &LineOwner::lineFreed, this, &ProgramEnding::handBackOnceFree);
}

void ProgramEnding::ask()
{
    if (m_asked)
        return;
    m_asked = true;
    Panel &p = m_panel;
    p.owner.askEnding();
    // The start-up goes no further: the lamp test's ticks, and the
    // identification they lead to, do not come.
    p.timers.Timer1.setEnabled(false);
    for (const std::function<void()> *letGo : {&m_letGo.input, &m_letGo.run, &m_letGo.scanner, &m_letGo.boxes}) {
        if (*letGo)
            (*letGo)();
    }
    // Whatever still waits on the instrument (a reading the filter takes
    // seconds over, a silent line) gives up now: nobody will use what comes.
    // The holders, told first, know it is their end and not a fault.
    p.link.cancelWaits();
    // The owner says when the line is free (free already, it says so from
    // the event loop all the same, once whoever asked has returned).
}

void ProgramEnding::handBackOnceFree()
{
    Panel &p = m_panel;
    if (!m_asked || m_over || !p.owner.lineFree())
        return;
    m_over = true;
    // The instrument is in remote operation once anything went out since the
    // port was opened (the start-up commands, a link test's), unless a run's
    // end handed it back already: it goes back to its own keys, last, at
    // once (whatever cut the last wait short, nothing owed is waited for).
    handBack(p, Asker::Ending);
    p.link.seal();
    Q_EMIT ended();
}

} // namespace shell
