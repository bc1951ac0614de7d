#pragma once
// What a session of the whole program leaves behind, checked once it has
// ended: the commands the instrument received, and the files written in
// the program's folder. Each fault is one line; none, all is well.

#include <QStringList>

// The simulator's log, one command a line. Once anything went out, the
// last command is "SYST:LOC", sent once at the end; another one before it
// is allowed only when the session may have closed the line for another
// port and opened it again (`mayReopen`), and then not twice in a row.
QStringList wireFaults(const QStringList &wire, bool mayReopen);

// Every file under "SAVE DATA/" and "SCAN DATA/" of `programFolder`:
// recorded files read back complete, with at least one record, each
// numbered one more than the one before (or 1 again: Clear Data); scan files with their six header lines, each data line
// whole; set-ups that parse; every data file named "<name>-<date>-<time>-NNN.txt"
// with a name and a number from 001.
QStringList fileFaults(const QString &programFolder);
