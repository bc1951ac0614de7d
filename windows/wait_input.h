#pragma once
// What the user's input may do while the channel waits on the instrument
// for a window that holds the line (the scanner window's read-back and
// runs). Such waits run every event, so the window's Stop and Quit act
// inside them; everything else of the user's is judged here:
//
//  - input to what the window hears acts at once, but for what would open
//    a loop of its own inside the wait: a context menu is refused, and a
//    shortcut acts only on a heard button (as a press on it would);
//  - a press on anything else (a mouse button, a key stroke, a touch) or a
//    turn of the wheel over it is refused: `refused` is called once, and
//    nothing on screen changes - no control goes down or turns, no window
//    comes forward, the focus stays; the rest of that gesture (its moves,
//    its release, the turn's further notches) does nothing either. It ends
//    at its release, or, when that went to another program, at the next
//    press of the same key or button. A wheel ends no earlier gesture;
//  - every other input (the release of a press made before the wait, key
//    releases, moves) is held and delivered in order once the wait is
//    over, as input is held in the other waits (CloseHeardInWaits); so a
//    gesture begun before a wait ends after it, and no control stays drawn
//    pressed.
//
// No menu opens inside a wait, whatever opens it: a menu that shows there is
// kept off the screen and closed at once (one refusal inside a window's
// waits), so no menu's loop holds the wait. Message boxes and dialogs do
// not open there either: the dialogs' seam (platform/dialogs.h) opens none
// that waits while a window holds the line, and no heard control opens one.
//
// Outside a wait input goes as usual; held input goes first. A press that
// its control refuses anyway for the moment (keepBackPresses) reaches it
// without bringing its window forward or taking the focus there.

#include "core/dmm_link.h"

#include <functional>

class QObject;
class QPoint;
class QWidget;

namespace windows {

class WaitInputFilter;

struct WaitInput
{
    // The objects whose input acts inside a wait; a press is asked for the
    // control under the pointer.
    std::function<bool(const QObject *target)> heard;
    // Called once for each press, key stroke or turn of the wheel refused.
    std::function<void()> refused;
};

// For the length of one procedure that holds the line. They nest; the
// innermost one judges.
class InputDuringWaits
{
public:
    InputDuringWaits(shell::DmmLink &link, WaitInput input);
    ~InputDuringWaits();
    InputDuringWaits(const InputDuringWaits &) = delete;
    InputDuringWaits &operator=(const InputDuringWaits &) = delete;

private:
    shell::DmmLink::AllEventsInWaits m_events;
    WaitInputFilter &m_filter;
};

// For the main window's whole life: every wait on the instrument runs every
// event, so that the window manager's close of the main window (its title
// bar's close, alt+F4) and a click on `quit` (the status window's Quit,
// which means the same; pressed inside the wait or before it) are heard
// inside the wait, and the ending they ask cuts the wait short. While Quit
// is held down nothing held is delivered: the end it asks drops it, and a
// release off the button lets it go after that release. Input no
// InputDuringWaits judges - a press, a key, a turn of the wheel, a shortcut,
// a context menu - and the close of any other window (but one the program
// asks itself, closeAtOnce) are held, as the window system holds them in
// such a wait: they reach their windows once the wait is over, in the order
// they came, and not at all when a modal box has come up over their window
// meanwhile - a box that held input before them opened as it was delivered
// too, so a click made before the box never acts after it. A held press
// reaches the control it was made on, where it stood then, or nothing: when
// something else lies under its place by then (a window a held drag moved, a
// control moved or hidden), the press, its moves and its release are
// dropped. A drag of a window's title bar goes by the same rule.
// Nothing the user does but the main window's close and Quit acts inside
// such a wait.
class CloseHeardInWaits
{
public:
    CloseHeardInWaits(shell::DmmLink &link, const QWidget &mainWindow, const QObject *quit = nullptr);
    ~CloseHeardInWaits();
    CloseHeardInWaits(const CloseHeardInWaits &) = delete;
    CloseHeardInWaits &operator=(const CloseHeardInWaits &) = delete;

    // The program ends: the input held is never delivered, and none is held
    // from now on in any wait (what a wait would hold is dropped).
    void dropHeld();

    // Runs `closing`, which closes windows of the program's own accord (the
    // ending's boxes): their closes act at once, inside a wait too, where
    // the window system's close of any window but the main one is the
    // user's, held with the rest of the input or dropped once the program
    // ends.
    void closeAtOnce(const std::function<void()> &closing);

private:
    shell::DmmLink::AllEventsInWaits m_events;
    WaitInputFilter &m_filter;
};

// The controls that refuse a press for the moment (the front panel's keys
// while the scanner window holds the line), asked with the point of the
// press in the control: such a press, and its release, reach the control as
// usual, but its window does not come forward and the focus stays.
void keepBackPresses(shell::DmmLink &link, std::function<bool(const QObject *control, QPoint at)> refuses);

// The controls over which a turn of the wheel is refused for the moment,
// outside the waits too (the front panel's while the scanner window holds
// the line): `refuses` is asked once a turn, with the control under the
// pointer, and says why itself; a refused turn changes nothing, brings no
// window forward and leaves the focus where it was.
void keepBackWheels(shell::DmmLink &link, std::function<bool(const QObject *control)> refuses);

} // namespace windows
