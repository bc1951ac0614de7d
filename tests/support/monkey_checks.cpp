/*
 * Post-session checks that turn the simulator's command log and the program folder's files into
 * lists of fault lines. wireFaults, readingsSent and extremesAsked read the log; fileFaults walks
 * SAVE DATA and SCAN DATA and sends each file to a check by folder and suffix. Recorded files go
 * through recordedFaults, which reads them with RecordedData and, when a sent count is known,
 * passes them to readingFaults, which uses recordedValue to turn each display-1 text into a
 * number. Every data-file check starts with the name rule, and most stop at the first fault in a
 * file's body.
 */
#include "support/monkey_checks.h"

#include "formats/recorded_data_reader.h"
#include "formats/scan_setup.h"
#include "platform/runtime.h"
#include "support/files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString kLocal = u"SYST:LOC"_s;

// "<name>-yyyyMMdd-HHmmss-NNN.txt": the name, and the file's number.
const QRegularExpression kDataFileName(u"^(.*)-\\d{8}-\\d{6}-(\\d{3,})\\.txt$"_s);

QStringList nameFaults(const QString &file)
{
    // Only the file name is matched, not its folder; capture 1 is the name, capture 2 a number of
    // three digits or more.
    const QRegularExpressionMatch match = kDataFileName.match(QFileInfo(file).fileName());
    if (!match.hasMatch())
        return {u"%1: not named <name>-<date>-<time>-<number>.txt"_s.arg(file)};
    QStringList faults;
    if (match.captured(1).isEmpty())
        faults.append(u"%1: a file without a name"_s.arg(file));
    // A number of 000 fails; 1000 and above pass.
    if (match.captured(2).toInt() < 1)
        faults.append(u"%1: a file numbered below 001"_s.arg(file));
    return faults;
}

QStringList recordedFaults(const QString &path, const QString &file, std::optional<qint64> sent, bool extremes)
{
    QStringList faults = nameFaults(file);
    const formats::RecordedData data = formats::RecordedData::fromBytes(fileBytes(path));
    // A file that does not read to its end is judged no further.
    if (data.end() != formats::ReadEnd::Complete) {
        faults.append(u"%1: not whole, its read ends at line %2 (%3)"_s.arg(file).arg(data.endLine()).arg(int(data.end())));
        return faults;
    }
    // An empty file still goes on; the numbering loop then does nothing.
    if (data.recordCount() == 0)
        faults.append(u"%1: its header lines and no record"_s.arg(file));
    bool first = true;
    int previous = 0;
    // The first record may carry any number; after it each must be the one before plus 1, or 1
    // again, so 1,2,3,1,2 passes and 1,2,4 stops at record 3. A field that is no number stops the
    // check too.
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
    if (sent)
        faults += readingFaults(data, file, *sent, extremes);
    return faults;
}

// "  yyyy/MM/dd-HH:mm:ss,": the moment that ends a data line.
const QRegularExpression kScanLineTail(u"  \\d{4}/\\d\\d/\\d\\d-\\d\\d:\\d\\d:\\d\\d,\\r$"_s);

QStringList scanFaults(const QString &path, const QString &file)
{
    QStringList faults = nameFaults(file);
    const QByteArray bytes = fileBytes(path);
    // A file not ending in CRLF has its last line cut and is read no further.
    if (!bytes.endsWith("\r\n")) {
        faults.append(u"%1: its last line is cut (%2 bytes)"_s.arg(file).arg(bytes.size()));
        return faults;
    }
    QList<QByteArray> lines = fileLines(path);
    // An empty last element, as after the final line break, is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() < 6) {
        faults.append(u"%1: %2 lines, fewer than its header's six"_s.arg(file).arg(lines.size()));
        return faults;
    }
    // The channel count is how often "CHAN:1" appears on the third header line; the sixth line
    // must be a rule of "===" ending in a comma.
    const qsizetype channels = lines[2].count("CHAN:1");
    if (channels == 0 || !lines[5].startsWith("===") || !lines[5].endsWith(",\r"))
        faults.append(u"%1: a header without its channels or its rule"_s.arg(file));
    for (qsizetype k = 6; k < lines.size(); ++k) {
        const QString line = QString::fromUtf8(lines[k]);
        const QRegularExpressionMatch tail = kScanLineTail.match(line);
        // Fields are the commas before the trailing moment; a line without that moment counts 0
        // and fails. With 2 channels a line may hold 1 to 6.
        const qsizetype fields = tail.hasMatch() ? line.left(tail.capturedStart()).count(u',') : 0;
        if (fields < 1 || fields > channels * 2 + 2) {
            faults.append(u"%1: line %2 is no whole data line: \"%3\""_s.arg(file).arg(k + 1).arg(line.trimmed()));
            break;
        }
    }
    return faults;
}

} // namespace

QStringList wireFaults(const QStringList &wire, qsizetype hangsUpAt)
{
    QStringList faults;
    // Up to eight commands starting four before k, for context in the fault.
    const auto around = [&wire](qsizetype k) {
        return wire.mid(qMax(qsizetype(0), k - 4), 8).join(u" | "_s);
    };
    for (qsizetype k = 1; k < wire.size(); ++k) {
        // Only the first pair is reported, with 1-based positions: indexes k-1 and k become
        // commands k and k+1.
        if (wire[k] == kLocal && wire[k - 1] == kLocal) {
            faults.append(u"SYST:LOC twice in a row, commands %1 and %2: %3"_s.arg(k).arg(k + 1).arg(around(k)));
            break;
        }
    }
    // A hang-up counts only when hangsUpAt is set and the log has reached it: with hangsUpAt 12
    // and 12 or more commands, the log may end on anything.
    const bool hungUp = hangsUpAt > 0 && wire.size() >= hangsUpAt;
    if (!wire.isEmpty() && !hungUp && wire.last() != kLocal) {
        const qsizetype local = wire.lastIndexOf(kLocal);
        // With 10 commands and the last SYST:LOC at index 6, 3 commands follow it; with none at
        // all, the last four are shown.
        faults.append(local < 0 ? u"no SYST:LOC at all; the last commands: %1"_s.arg(around(wire.size() - 4))
                                : u"%1 command(s) after the last SYST:LOC: %2"_s.arg(wire.size() - 1 - local)
                                      .arg(wire.mid(local).join(u" | "_s)));
    }
    return faults;
}

qint64 readingsSent(const QStringList &wire)
{
    qint64 sent = 0;
    // Each val1? adds the block size last set by sample:count, 1 until one is seen; a count that
    // is not whole or lies outside 1 to 1024 leaves the block as it was.
    qint64 block = 1;
    for (const QString &command : wire) {
        // Spacing is collapsed and case lowered, so "READ?" and " read?  " count alike.
        const QString query = command.simplified().toLower();
        if (query.startsWith(u"sample:count "_s)) {
            bool whole = false;
            // mid(13) skips the 13 characters of "sample:count ".
            const int count = query.mid(13).toInt(&whole);
            if (whole && count >= 1 && count <= 1024)
                block = count;
        } else if (query == u"val1?"_s) {
            sent += block;
        } else if (query == u"read?"_s || query == u"read? buf"_s || query == u"calc:max?"_s
                   || query == u"calc:min?"_s) {
            ++sent;
        }
    }
    return sent;
}

bool extremesAsked(const QStringList &wire)
{
    return std::any_of(wire.begin(), wire.end(), [](const QString &command) {
        const QString query = command.simplified().toLower();
        return query == u"calc:max?"_s || query == u"calc:min?"_s;
    });
}

std::optional<double> recordedValue(QStringView text)
{
    // The units and prefix letters the panel writes after a reading's "_"
    // ("_mV", "_kOhm", "_K_Hz", "__S", "_C"); the loader's own reading of a
    // text takes only a small "k" for kilo, so it is not used here.
    static const QStringList units = {u"V"_s, u"A"_s, u"Ohm"_s, u"Hz"_s, u"S"_s, u"C"_s, u"F"_s};
    static const QList<std::pair<QChar, double>> prefixes = {
        {u'u', 1e-6}, {u'm', 1e-3}, {u'k', 1e3}, {u'K', 1e3}, {u'M', 1e6}};
    const qsizetype underscore = text.indexOf(u'_');
    // A number that does not read, as "OL" or an empty text, gives none.
    const std::optional<double> number = rt::toNumber(underscore < 0 ? text : text.first(underscore));
    if (!number)
        return std::nullopt;
    if (underscore < 0)
        return number;
    QString unit = text.mid(underscore).toString();
    // All underscores go: "_K_Hz" becomes "KHz", "__S" becomes "S".
    unit.remove(u'_');
    // A bare known unit, or no unit letters at all, keeps the number as it is.
    if (unit.isEmpty() || units.contains(unit))
        return number;
    // A prefix counts only before a known unit: "KHz" and "kOhm" scale by 1e3, while "mX" or a
    // lone "m" gives none.
    for (const auto &[letter, factor] : prefixes)
        if (unit.size() > 1 && unit[0] == letter && units.contains(unit.mid(1)))
            return *number * factor;
    return std::nullopt;
}

QStringList readingFaults(const formats::RecordedData &data, const QString &file, qint64 sent, bool extremes)
{
    // The instrument's overload is 9.9E+37; no reading it numbers comes near.
    constexpr double kOverload = 1e9;
    QString function;
    double previous = 0;  // none yet: the readings are numbered from 1
    QString previousText;
    for (qsizetype k = 0; k < data.recordCount(); ++k) {
        const QString mode = data.field(k, 3);
        const QString text = data.field(k, 4);
        // A new function sets previous back to 0, so its first reading need only be 1 or more.
        if (mode != function) {
            function = mode;
            previous = 0;
        }
        // A reply too short to read leaves "0.000000", and the numbers start at 1.
        const std::optional<double> value = recordedValue(text);
        // Zero, unreadable and overload-sized values are skipped and never become previous.
        if (!value || *value == 0 || std::fabs(*value) >= kOverload)
            continue;
        const double whole = std::round(*value);
        // The value must lie within a millionth of its whole number (at least 1e-6), and that
        // number from 1 to sent: 12.0000004 counts as 12, 12.3 fails.
        if (std::fabs(*value - whole) > 1e-6 * std::max(1.0, whole) || whole < 1 || whole > double(sent))
            return {u"%1: record %2 reads %3 \"%4\" on display 1, no reading the simulator sent (it sent %5)"_s
                        .arg(file).arg(k + 1).arg(mode, text).arg(sent)};
        // A lower number always fails; an equal one only when extremes is false. The first fault
        // ends the check.
        if (whole < previous || (whole == previous && !extremes))
            return {u"%1: record %2 reads %3 \"%4\" on display 1 after \"%5\": %6"_s.arg(file)
                        .arg(k + 1)
                        .arg(mode, text, previousText,
                             whole == previous ? u"the same reading twice"_s : u"a reading out of order"_s)};
        previous = whole;
        previousText = text;
    }
    return {};
}

QStringList fileFaults(const QString &programFolder, std::optional<qint64> sent,
                       const QSet<QString> &demonstrations, bool extremes)
{
    QStringList faults;
    const QDir folder(programFolder);
    for (const QString &subfolder : {u"SAVE DATA"_s, u"SCAN DATA"_s}) {
        const QDir data(folder.filePath(subfolder));
        // Hidden entries are listed too, so a stray dot file is also reported.
        for (const QString &name : data.entryList(QDir::Files | QDir::Hidden)) {
            const QString file = subfolder + u'/' + name;
            const QString path = data.filePath(name);
            if (subfolder == u"SAVE DATA"_s && name.endsWith(u".txt"_s))
                faults += recordedFaults(path, file, demonstrations.contains(name) ? std::nullopt : sent, extremes);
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
