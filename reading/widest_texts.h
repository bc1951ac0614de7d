#pragma once
// The widest texts a table of readings has to find room for, so that a
// table sizes its columns once per font and never measures its rows: a
// run's table and a loaded file can hold a million of them. A '0' in these
// texts stands for any digit.

#include <QStringList>

namespace reading {

// The reading texts (DISPLAY1, DISPLAY2): each unit word they carry after
// the longest number the length rules leave room for, with and without a
// sign, and the whole words. DISPLAY2's math texts skip its own length
// rule but stay within DISPLAY1's.
QStringList widestReadingTexts();

// The function codes of display 1 and of display 2 (MODE1, MODE2).
QStringList functionCodeTexts1();
QStringList functionCodeTexts2();

} // namespace reading
