#pragma once
// What the scanner window's procedures work on besides their own controls:
// the panel (channel, state, status log), the user's answers, the clock and
// the pacing of a set-up. The window owns one; tests make their own.

#include "scan/scan_controls.h"
#include "scan/scanner_waits.h"
#include "platform/dialogs.h"

#include <QDateTime>

#include <functional>

struct Panel;

namespace scan {

struct ScanContext
{
    Panel &panel;
    ScanControls &controls;
    // Answers an OK/Cancel question in place of the program's box (tests);
    // true for OK. Either way the question goes through rt::askOkCancel,
    // which does not ask it while a run holds the line.
    std::function<bool(const rt::Message &)> askOkCancel;

    // The wall clock of file names and time stamps; tests fix it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // The window's rule for the user's input inside its waits (its Stop and
    // Quit, the program's Quit are heard; scanner_waits.h). Without one the
    // waits judge no input.
    OpenWaitInput inputDuringWaits = {};

    // The pause between channels of a set-up, in units of 10 ms (Delay);
    // tests that count commands, not time, put a no-op here.
    std::function<void(float)> pace = {};

    bool ask(const rt::Message &question) const { return rt::askOkCancel(question, askOkCancel); }
};

// While the window holds the line (its read-back, a scan) its starts and
// set-up entries are greyed; one that comes through all the same does
// nothing and says why in one status line. True when it is refused.
bool refusedWhileHeld(ScanContext &s);

// Waits `second` x 10 ms (rounded, halves to even) without letting events
// run; the channel set-up of a run paces the scanner with it.
void Delay(float second);
int delayMilliseconds(float second);

} // namespace scan
