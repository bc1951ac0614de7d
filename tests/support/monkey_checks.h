#pragma once
// What a session of the whole program leaves behind, checked once it has
// ended and the simulator has been stopped: the commands the instrument
// received, and the files written in the program's folder. Each fault is
// one line; none, all is well.

#include <QSet>
#include <QStringList>

#include <optional>

namespace formats {
class RecordedData;
}

// The simulator's whole log, one command a line. Once anything went out,
// the last command is "SYST:LOC" (nothing follows the ending's hand-back),
// and no two "SYST:LOC" come in a row anywhere: the program hands the
// instrument back only while it holds it. (A run's end hands it back too,
// and a key takes it again, so a "SYST:LOC" before the last may be followed
// by more.) An instrument that hangs up after `hangsUpAt` commands (0:
// never) hears nothing more once it has: then its log may end anywhere.
QStringList wireFaults(const QStringList &wire, qsizetype hangsUpAt);

// The most display-1 readings a simulator that numbers them ("numbered=1")
// can have sent, by its log: one for each query that takes a reading, a
// block of "sample:count" readings for "val1?".
qint64 readingsSent(const QStringList &wire);

// Whether the simulator's log shows "CALC:MAX?" or "CALC:MIN?": a run with
// MAX or MIN lit records the extreme, which the instrument answers again
// until a new one comes, so one number may be filed more than once.
bool extremesAsked(const QStringList &wire);

// A recorded display-1 text as a value in its base unit: "12000.00_mA" is
// 12, "01.20000_K_Hz" 1200, "+1.200000E+01" (a fast run's text) 12. None
// for an empty reading, a word ("OL", "OPEN", "Detect") or a text of no
// known unit.
std::optional<double> recordedValue(QStringView text);

// The display-1 readings of a recorded file from a run on a simulator that
// numbers them and sent at most `sent`: each a whole number from 1 to
// `sent`, and each larger than the one before while the function stays
// (a reading filed twice or out of order is a fault; with `extremes`, as
// extremesAsked() tells, the same number again is not). A change of
// function starts the comparison again; an overload or a reading that is
// no number is passed over.
QStringList readingFaults(const formats::RecordedData &data, const QString &file, qint64 sent,
                          bool extremes = false);

// Every file under "SAVE DATA/" and "SCAN DATA/" of `programFolder`:
// recorded files read back complete, with at least one record, each
// numbered one more than the one before (or 1 again: Clear Data), and, when
// `sent` is given, their readings as readingFaults() judges them, but for
// the files named in `demonstrations` (their readings are the program's
// own); scan files with their six header lines, each data line whole;
// set-ups that parse; every data file named "<name>-<date>-<time>-NNN.txt"
// with a name and a number from 001.
QStringList fileFaults(const QString &programFolder, std::optional<qint64> sent = std::nullopt,
                       const QSet<QString> &demonstrations = {}, bool extremes = false);
