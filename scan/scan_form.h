#pragma once
// The scanner window's opening, closing and name boxes: its procedures that
// need more than its own controls (scan_context.h). The window calls them;
// tests call them without a window. A run is scan_run.h's.

#include "scan/scan_context.h"

namespace scan {

// The opening, as far as it is not the window's own (showing the
// "ScanBox Setting" menu, placing the window): repeat-count mode, the run
// timers at 100 ms and stopped, both name boxes closed, the result grids,
// the function lists, then the scanner's state read back from the
// instrument.
void Form_Load(ScanContext &s);

// "Quit", and the close box while Quit is enabled: every control greys
// (closing) and the front panel's rate lamp is refreshed, and the window
// closes. False (and nothing done) while a run has Quit disabled, or while
// the window already closes: it stays open. During the read-back at
// opening it ends the read-back (quitAsked) and returns false: the window
// closes once the read-back has given way, without a rate query of its
// own, as the scanner key that opened it asks the rate right after.
bool Quit_BUTT_Click(ScanContext &s);

// The program is ending: a run stops as Stop stops it, a read-back ends as
// Quit ends it. True when the window no longer holds the line; otherwise it
// lets go once the wait in progress has given way (lineReleased).
bool letGoForProgramEnd(ScanContext &s);

// The scan data name box. Ticking "SAVE DATA" opens it; OK takes a name
// that can be part of a file name and starts the file numbering at 1;
// Cancel clears "SAVE DATA".
void Save_DATA_CHK_Click(ScanContext &s);
void INPU_NAME_OK_Click(ScanContext &s);
void NAME_BUTT_CANC_Click(ScanContext &s);

// The set-up name box: the main window's "Save ScanBox Status(&S)" opens
// it (not while the window holds the line: refusedWhileHeld), Cancel closes
// it, OK saves (setup_files.h).
void SSBS_SS_Click(ScanContext &s);
void SSBS_Cancel_Butt_Click(ScanContext &s);

} // namespace scan
