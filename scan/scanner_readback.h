#pragma once
// The scanner's state read back into the scanner window when it opens: the
// trigger source, the scan count and the two delays, which channels are on,
// and each channel's function, range and auto range. Every selection runs
// the table's rules, so four-wire channels lock their partners as they are
// read.

#include "scan/scanner_waits.h"

#include <QString>
#include <QStringView>

#include <optional>

struct Panel;

namespace scan {

class ScanControls;

// Talks to the instrument whether the link is established or not (the
// scanner window does not test it), one query at a time, and changes
// nothing on the instrument.
//
// A channel whose own set-up query gets no reply, or a reply that cannot be
// cut into its four fields, is passed over and the next channel is asked;
// two in a row without a reply mean the instrument has stopped answering,
// and nothing more is asked (waiting out a bound for every channel left
// would hold the window for half a minute). A reply missing among the
// settings or the on/off lines ends the read-back there. What is not read
// takes the values of a window without instrument: the boxes "0", the
// channels unticked with no function (ticked without one, a channel would
// hold back every scan). One status line names what did not come back and
// what the window shows instead. A count or delay beyond 16 bits shows "0",
// and a status line says so.
//
// Its progress shows in the run's status line ("Reading channel 7 of 18").
// The window holds the line meanwhile; its waits judge the user's input by
// `input` (scanner_waits.h), and a Quit (run.quitAsked()) ends it where it is.
void readScannerState(Panel &p, ScanControls &c, const OpenWaitInput &input = {});

// One channel's set-up reply, "110,FRES,10000,OFF": the first field is the
// channel, then the function keyword, the range as the instrument names it,
// and the first two characters of the auto state. Nothing when the reply has
// fewer than three commas.
struct ChannelReply
{
    QString keyword;
    QString range;
    QString autoState;
};
std::optional<ChannelReply> cutChannelReply(QStringView reply);

// The function position of a keyword on a bank channel ("FRES" -> 3), and
// the range position of a range text for a function position ("10000" on
// "4W" -> 2); nothing for a keyword or text the table lacks.
std::optional<int> functionOfKeyword(QStringView keyword);
std::optional<int> rangeOfValue(int function, QStringView value);

} // namespace scan
