#pragma once
// Input as the window system gives it: to the top-level window, at the
// place of a point of one of its widgets, so the program's own filters and
// the window's handing of a press to the control under the pointer take
// part as they do for a person's click.

#include <QPoint>
#include <QRect>
#include <Qt>

class QWidget;
class QWindow;

struct User
{
    static QWindow *windowOf(QWidget *w);
    static QPoint inWindow(QWidget *w, QPoint at);

    // The left button, at `at` in `w` (its centre when null).
    static void press(QWidget *w, QPoint at = {});
    static void release(QWidget *w, QPoint at = {});
    static void move(QWidget *w, QPoint at);
    static void keyPress(QWidget *w, Qt::Key key);
    static void keyRelease(QWidget *w, Qt::Key key);
    // One notch of the wheel, towards the user: spontaneous, so the widget
    // under it may take the focus.
    static void wheel(QWidget *w, QPoint at);
    // The window manager's close of `w`'s window (its title bar's close
    // button): queued as the window system queues it, held back with the
    // user's input while the program's events run without it, and not
    // delivered to a window a modal box blocks.
    static void closeWindow(QWidget *w);
};

// The centre, in pixels, of a rectangle given in twips.
QPoint twipsCentre(const QRect &twips);
