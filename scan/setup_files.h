#pragma once
// Saving and loading scanner set-ups (formats/scan_setup.h) from the
// scanner window: the set-up name box's OK, and the main window's
// "Load ScanBox Status(&L)".

#include "formats/scan_setup.h"

#include <QList>
#include <QString>

namespace scan {

class ScanControls;
struct ScanContext;

// The table and the four settings as a set-up file holds them.
formats::ScanSetup currentSetup(const ScanControls &c);

// A set-up whose positions every list has (-1 for none; a range only with
// a function): "" when so, else the line at fault and why.
QString setupProblem(const formats::ScanSetup &setup);

// Puts a checked set-up into the table whole, as the file has it, whatever
// the table held before (ChannelTable::holdValues), then the four settings.
// The channels (indices) whose line the table could not hold as written,
// in channel order: the partner of a ticked four-wire channel that the file
// has unticked on "4W" follows that channel's range and auto value.
QList<int> applySetup(ScanControls &c, const formats::ScanSetup &setup);

// OK of the set-up name box: closes the box, then saves the table under the
// typed name in "SCAN DATA". Settings that are not whole numbers (a pasted
// "9e9") are refused with a message: no load would take them. An existing set-up of that name is replaced
// only after OK to the question, and only by a whole new file. A name that
// cannot be part of a file name, and a failed write, get a message; success
// gets "Save Ok". While the window holds the line the table is neither saved
// nor loaded: the refusal is one status line (refusedWhileHeld).
void SSBS_OK_BUTT_Click(ScanContext &s);

// Asks for a set-up file in "SCAN DATA" and loads it. A file that is not a
// set-up is refused whole, with a message naming the line, or the file's
// size when it is larger than a set-up can be (then it is not read): the
// table stays as it was. "Load Ok" only when the table then equals the
// file; else a warning names each channel that differs, with the file's
// line and the table's.
void File_Open_Ctrl(ScanContext &s);

} // namespace scan
