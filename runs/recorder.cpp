/*
 * Writes the run's readings to numbered record files and keeps RECORD_COUNT, LOG_FILE_NO and
 * FILE_STAMP in the shared panel state. A run calls openForRun, then for each step nextRecord,
 * isDue, writeRecord and rollOverIfDue, and finally close. Outside a run m_keepOpen is clear, so
 * each write opens and closes the file again. ensureOpen names a file on first use and writes the
 * header to a new or empty one, and writeBytes tracks m_size so that a short write can be cut
 * back. failed and succeeded log only the changes between failing and recording.
 */
#include "runs/recorder.h"

#include "platform/program_folder.h"
#include "platform/runtime.h"
#include "core/panel_state.h"
#include "core/status_log.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace runs {

QDateTime systemNow()
{
    return QDateTime::currentDateTime();
}

qint32 recordEvery(QStringView REC_EVERY)
{
    const std::optional<qint32> every = rt::toWhole(REC_EVERY);
    // Anything other than a positive whole number gives 1, so every step is recorded: "abc" and
    // "0" both give 1, while "5" gives 5.
    return every && *every > 0 ? *every : 1;
}

bool isUsableRecordName(QStringView name)
{
    // ".." anywhere is refused, even inside a name such as "a..b".
    if (name.isEmpty() || name.contains(u".."))
        return false;
    for (const QChar c : name) {
        // Either platform's separators, a drive colon and control characters are refused, so the
        // name stays a single path component.
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// ---- Recorder

Recorder::Recorder(shell::PanelState &state, shell::StatusLog *status, DateTimeSource now)
    : m_state(state), m_status(status), m_now(std::move(now))
{
}

Recorder::~Recorder()
{
    close();
}

bool Recorder::create(QString *why)
{
    // Restarts at file 1 and opens it so that it gets its header; the file is left open only
    // during a run.
    m_file.close();
    startFile(1);
    const bool ok = ensureOpen(why);
    if (!m_keepOpen)
        m_file.close();
    return ok;
}

bool Recorder::openForRun(bool saving, QString *why)
{
    // Set even when not saving, in which case nothing is opened now; writeRecord and rollOver then
    // never open a file either.
    m_keepOpen = true;
    return !saving || ensureOpen(why);
}

void Recorder::close()
{
    m_keepOpen = false;
    m_file.close();
}

qint32 Recorder::nextRecord()
{
    return ++m_state.RECORD_COUNT;
}

bool Recorder::isDue(qint32 every) const
{
    // With every 3, counts 3, 6 and 9 are due; an every of zero or below counts as 1.
    return m_state.RECORD_COUNT % std::max(every, 1) == 0;
}

bool Recorder::writeRecord(const QString &elapsed, bool saving, QString *why)
{
    if (!saving)
        return true;
    formats::fillEmptyDisplays(m_state.DISPLAY1, m_state.DISPLAY2, m_state.MODE1, m_state.MODE2,
                      m_state.MODE2_ON);
    if (!ensureOpen(why))
        return false;
    const formats::RecordFields fields{m_state.RECORD_COUNT, elapsed, now(), m_state.MODE1,
                              m_state.DISPLAY1, m_state.MODE2, m_state.DISPLAY2};
    const bool ok = writeBytes(formats::recordLine(fields).toUtf8(), why);
    if (ok)
        m_fileHasRecord = true;
    if (!m_keepOpen)
        m_file.close();
    return ok;
}

bool Recorder::removeIfNoRecord()
{
    // Nothing is done when a record was written, when no file is named yet, or while the file is
    // open.
    if (m_fileHasRecord || m_path.isEmpty() || m_file.isOpen())
        return true;
    // Set before the check, so each file is examined once, even when its removal fails below.
    m_fileHasRecord = true;
    // Only a file that holds its header and nothing more.
    const QFileInfo info(m_path);
    // A file whose size differs from a header built for now is kept.
    if (!info.exists() || info.size() != formats::headerBytes(now()).size())
        return true;
    QFile file(m_path);
    if (file.remove())
        return true;
    if (m_status)
        m_status->append(u"Recording failed: cannot remove %1, which holds no reading: %2"_s.arg(
            m_path, file.errorString()));
    return false;
}

bool Recorder::rollOver(bool saving, QString *why)
{
    m_file.close();
    // The next step counts 1 in the new file, which takes the next file number.
    m_state.RECORD_COUNT = 0;
    startFile(m_fileNo + 1);
    if (!saving)
        return true;
    const bool ok = ensureOpen(why);
    if (!m_keepOpen)
        m_file.close();
    return ok;
}

bool Recorder::rollOverIfDue(bool saving, QString *why)
{
    // A count of zero or below never rolls over. Since rollOver resets the count, only the first
    // multiple of m_recordsPerFile is ever reached.
    if (m_state.RECORD_COUNT <= 0 || m_state.RECORD_COUNT % m_recordsPerFile != 0)
        return true;
    return rollOver(saving, why);
}

void Recorder::startFile(qint32 fileNo)
{
    m_fileNo = fileNo;
    // The panel's copy of the number is 16 bits wide; the stamp carries the
    // true number even past a year of the fastest sampling.
    m_state.LOG_FILE_NO = qint16(std::min<qint32>(fileNo, std::numeric_limits<qint16>::max()));
    m_state.FILE_STAMP = formats::fileStamp(now(), fileNo);
    m_path = formats::recordPath(m_state.LOG_NAME, m_state.FILE_STAMP);
}

bool Recorder::ensureOpen(QString *why)
{
    if (m_file.isOpen())
        return true;
    if (m_path.isEmpty())
        startFile(1);  // a record before any START: its file starts here
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return failed(u"cannot create the folder %1"_s.arg(info.absolutePath()), why);
    // A file that already holds something is appended to without a new header.
    const bool needsHeader = !info.exists() || info.size() == 0;
    m_file.setFileName(m_path);
    // Unbuffered: every write goes to the system at once, and a failed one
    // leaves nothing behind in a buffer to be written later.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return failed(u"cannot open %1: %2"_s.arg(m_path, m_file.errorString()), why);
    // The size at opening is the point a failed write is cut back to.
    m_size = m_file.size();
    if (needsHeader && !writeBytes(formats::headerBytes(now()), why))
        return false;
    // Cleared only for a file that was just given its header; an existing file keeps the flag it
    // had.
    if (needsHeader)
        m_fileHasRecord = false;
    return true;
}

bool Recorder::writeBytes(const QByteArray &bytes, QString *why)
{
    const qint64 written = m_file.write(bytes);
    if (written != bytes.size()) {
        const QString reason = written < 0
            ? m_file.errorString()
            : u"%1 of %2 bytes written"_s.arg(written).arg(bytes.size());
        // A cut line would run into the next record: take it back.
        if (written > 0 && !m_file.isSequential())
            m_file.resize(m_size);
        // Closed, so the next ensureOpen opens the file again.
        m_file.close();
        return failed(u"cannot write to %1: %2"_s.arg(m_path, reason), why);
    }
    m_size += written;
    succeeded();
    return true;
}

bool Recorder::failed(const QString &reason, QString *why)
{
    if (why)
        *why = reason;
    // Only the first failure in a row reaches the status log; later ones are reported only through
    // why.
    if (!m_failing && m_status)
        m_status->append(u"Recording failed: "_s + reason);
    m_failing = true;
    return false;
}

void Recorder::succeeded()
{
    // One line on recovery, matching the single failure line.
    if (m_failing && m_status)
        m_status->append(u"Recording again to "_s + m_path);
    m_failing = false;
}

} // namespace runs
