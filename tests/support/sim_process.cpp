/*
 * Runs the simulator with its link and log inside its own temporary folder and takes the first
 * printed line as the pty path.
 */
#include "support/sim_process.h"

#include <QDeadlineTimer>

SimProcess::SimProcess(const QStringList &arguments)
{
    QStringList all = {QStringLiteral("--link"), linkPath(), QStringLiteral("--log"), logPath()};
    all += arguments;
    m_process.start(QStringLiteral(RAVELO_SIM_PROGRAM), all);
    // If the process does not start within 5 s, the pty path stays empty and started() reports
    // false.
    if (!m_process.waitForStarted(5000))
        return;
    // One 5 s deadline covers every wait for the first line, and the wait ends early if the
    // process exits.
    const QDeadlineTimer deadline(5000);
    while (!m_process.canReadLine() && !deadline.hasExpired()
           && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(int(deadline.remainingTime()));
    if (m_process.canReadLine())
        m_ptyPath = QString::fromLocal8Bit(m_process.readLine()).trimmed();
}

SimProcess::~SimProcess()
{
    stop(3000);
}

bool SimProcess::stop(int waitMs)
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.terminate();
    if (m_process.waitForFinished(waitMs))
        return true;
    m_process.kill();
    m_process.waitForFinished(3000);
    return false;
}
