#pragma once
// What a session of the whole program leaves behind, checked once it has
// ended: the commands the instrument received, and the files written in
// the program's folder. Each fault is one line; none, all is well.

#include <QStringList>

// The simulator's log, one command a line, and how many of them had come
// when the end was asked. Once anything went out, the last command is
// "SYST:LOC", and the ending sends it once. (A run's end hands the
// instrument back too, and a key takes it again: a "SYST:LOC" before the
// end may be followed by more.) An instrument that hangs up after
// `hangsUpAt` commands (0: never) hears nothing more once it has: then
// nothing is asked of the wire.
QStringList wireFaults(const QStringList &wire, qsizetype beforeTheEnd, qsizetype hangsUpAt);

// Every file under "SAVE DATA/" and "SCAN DATA/" of `programFolder`:
// recorded files read back complete, with at least one record, each
// numbered one more than the one before (or 1 again: Clear Data); scan files with their six header lines, each data line
// whole; set-ups that parse; every data file named "<name>-<date>-<time>-NNN.txt"
// with a name and a number from 001.
QStringList fileFaults(const QString &programFolder);
