#include "support/monkey_checks.h"

#include "formats/recorded_data_reader.h"
#include "formats/scan_setup.h"
#include "support/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QString kLocal = u"SYST:LOC"_s;

// "<name>-yyyyMMdd-HHmmss-NNN.txt": the name, and the file's number.
const QRegularExpression kDataFileName(u"^(.*)-\\d{8}-\\d{6}-(\\d{3,})\\.txt$"_s);

QStringList nameFaults(const QString &file)
{
    const QRegularExpressionMatch match = kDataFileName.match(QFileInfo(file).fileName());
    if (!match.hasMatch())
        return {u"%1: not named <name>-<date>-<time>-<number>.txt"_s.arg(file)};
    QStringList faults;
    if (match.captured(1).isEmpty())
        faults.append(u"%1: a file without a name"_s.arg(file));
    if (match.captured(2).toInt() < 1)
        faults.append(u"%1: a file numbered below 001"_s.arg(file));
    return faults;
}

QStringList recordedFaults(const QString &path, const QString &file)
{
    QStringList faults = nameFaults(file);
    const formats::RecordedData data = formats::RecordedData::fromBytes(fileBytes(path));
    if (data.end() != formats::ReadEnd::Complete) {
        faults.append(u"%1: not whole, its read ends at line %2 (%3)"_s.arg(file).arg(data.endLine()).arg(int(data.end())));
        return faults;
    }
    if (data.recordCount() == 0)
        faults.append(u"%1: its header lines and no record"_s.arg(file));
    bool first = true;
    int previous = 0;
    for (qsizetype k = 0; k < data.recordCount(); ++k) {
        bool number = false;
        const int total = data.field(k, 0).toInt(&number);
        // Clear Data (and the graph's Return DATA Table) start the count
        // again from 1 in the middle of a run.
        if (!number || (!first && total != previous + 1 && total != 1)) {
            faults.append(u"%1: record %2 numbered \"%3\" after %4"_s.arg(file).arg(k + 1).arg(data.field(k, 0)).arg(previous));
            break;
        }
        first = false;
        previous = total;
    }
    return faults;
}

// "  yyyy/MM/dd-HH:mm:ss,": the moment that ends a data line.
const QRegularExpression kScanLineTail(u"  \\d{4}/\\d\\d/\\d\\d-\\d\\d:\\d\\d:\\d\\d,\\r$"_s);

QStringList scanFaults(const QString &path, const QString &file)
{
    QStringList faults = nameFaults(file);
    const QByteArray bytes = fileBytes(path);
    if (!bytes.endsWith("\r\n")) {
        faults.append(u"%1: its last line is cut (%2 bytes)"_s.arg(file).arg(bytes.size()));
        return faults;
    }
    QList<QByteArray> lines = fileLines(path);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 6) {
        faults.append(u"%1: %2 lines, fewer than its header's six"_s.arg(file).arg(lines.size()));
        return faults;
    }
    const qsizetype channels = lines[2].count("CHAN:1");
    if (channels == 0 || !lines[5].startsWith("===") || !lines[5].endsWith(",\r"))
        faults.append(u"%1: a header without its channels or its rule"_s.arg(file));
    for (qsizetype k = 6; k < lines.size(); ++k) {
        const QString line = QString::fromUtf8(lines[k]);
        const QRegularExpressionMatch tail = kScanLineTail.match(line);
        const qsizetype fields = tail.hasMatch() ? line.left(tail.capturedStart()).count(u',') : 0;
        if (fields < 1 || fields > channels * 2 + 2) {
            faults.append(u"%1: line %2 is no whole data line: \"%3\""_s.arg(file).arg(k + 1).arg(line.trimmed()));
            break;
        }
    }
    return faults;
}

} // namespace

QStringList wireFaults(const QStringList &wire, qsizetype beforeTheEnd, qsizetype hangsUpAt)
{
    if (wire.isEmpty() || (hangsUpAt > 0 && wire.size() >= hangsUpAt))
        return {};
    QStringList faults;
    if (wire.last() != kLocal)
        faults.append(u"the last command is \"%1\", not SYST:LOC; the last ones: %2"_s.arg(
            wire.last(), wire.mid(qMax(0, int(wire.size()) - 6)).join(u" | "_s)));
    const QStringList ending = wire.mid(qMin(beforeTheEnd, wire.size()));
    if (ending.count(kLocal) > 1)
        faults.append(u"SYST:LOC %1 times after the end was asked: %2"_s.arg(ending.count(kLocal)).arg(
            ending.mid(qMax(0, int(ending.size()) - 12)).join(u" | "_s)));
    return faults;
}

QStringList fileFaults(const QString &programFolder)
{
    QStringList faults;
    const QDir folder(programFolder);
    for (const QString &subfolder : {u"SAVE DATA"_s, u"SCAN DATA"_s}) {
        const QDir data(folder.filePath(subfolder));
        for (const QString &name : data.entryList(QDir::Files | QDir::Hidden)) {
            const QString file = subfolder + u'/' + name;
            const QString path = data.filePath(name);
            if (subfolder == u"SAVE DATA"_s && name.endsWith(u".txt"_s))
                faults += recordedFaults(path, file);
            else if (name.endsWith(u".txt"_s))
                faults += scanFaults(path, file);
            else if (name.endsWith(u".ini"_s)) {
                QString why;
                if (!formats::readScanSetup(path, &why))
                    faults.append(u"%1: a set-up that does not read back: %2"_s.arg(file, why));
            } else {
                faults.append(u"%1: a file the program does not write there"_s.arg(file));
            }
        }
    }
    return faults;
}
