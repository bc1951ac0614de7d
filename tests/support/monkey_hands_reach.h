#pragma once
// Where the monkey's hands can reach a control: its window inside the main
// one, whether another window lies over it, and what a person would call it.

#include <QPoint>
#include <QString>

class QMdiSubWindow;
class QWidget;

namespace monkey {

QMdiSubWindow *subWindowOf(QWidget *w);

// What a person would call the control: its kind, its text, and the
// window it is in.
QString describe(QWidget *w, QPoint at);

// Whether the point of `w` lies inside its top-level window, where the
// window system can deliver a press.
bool inWindow(QWidget *w, QPoint at);

// The point, moved inside the top-level window where it lies beyond its
// edge (a window dragged partly out of the main one): the window system
// takes no press outside its window.
QPoint reachable(QWidget *w, QPoint at);

// Whether something else lies over the point (another window inside the
// main one).
bool covered(QWidget *w, QPoint at);

// The middle of a window's title bar, where a press brings it forward.
QPoint titleBarMiddle(QMdiSubWindow *sub);

// A point of the window where a press only brings it forward, with nothing
// over it: on its title bar where some of that shows (clear of its menu
// and close buttons), else on its frame or a bare part of its body (never
// on a control, nor on a drawn key of the front panel). Null when the
// whole window lies under others.
QPoint bareSpot(QMdiSubWindow *sub);

// The middle of the close button on a window's title bar.
QPoint closeButton(QMdiSubWindow *sub);

} // namespace monkey
