/*
 * Sends synthetic mouse, key, wheel and close input to a widget's top-level QWindow. The widget's
 * point is first mapped into window coordinates, so delivery passes through the window as real
 * input does.
 */
#include "support/user_input.h"

#include "platform/twips.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

QWindow *User::windowOf(QWidget *w)
{
    return w->window()->windowHandle();
}

QPoint User::inWindow(QWidget *w, QPoint at)
{
    return w->mapTo(w->window(), at);
}

void User::press(QWidget *w, QPoint at)
{
    // A null point (0, 0) stands for the centre, so the widget's top-left corner cannot be pressed
    // this way.
    at = at.isNull() ? w->rect().center() : at;
    QTest::mousePress(windowOf(w), Qt::LeftButton, {}, inWindow(w, at));
}

void User::release(QWidget *w, QPoint at)
{
    at = at.isNull() ? w->rect().center() : at;
    QTest::mouseRelease(windowOf(w), Qt::LeftButton, {}, inWindow(w, at));
}

void User::move(QWidget *w, QPoint at)
{
    QTest::mouseMove(windowOf(w), inWindow(w, at));
}

void User::keyPress(QWidget *w, Qt::Key key)
{
    QTest::keyPress(windowOf(w), key);
}

void User::keyRelease(QWidget *w, Qt::Key key)
{
    QTest::keyRelease(windowOf(w), key);
}

void User::wheel(QWidget *w, QPoint at)
{
    QWindow *window = windowOf(w);
    const QPointF local = inWindow(w, at);
    QWheelEvent notch(local, window->mapToGlobal(local), QPoint(), QPoint(0, -120), QGuiApplication::mouseButtons(),
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marks the event as coming from the window system rather than from the program.
    QSpontaneKeyEvent::setSpontaneous(&notch);
    qApp->notify(window, &notch);
}

// The window system's entry for a close that the window manager asks,
// which QtGui exports beside the platform plugins' interface: no test
// function reaches it.
class QWindowSystemInterface
{
public:
    // Declares just enough of the class to name the template that QtGui exports; the call binds to
    // it at link time.
    struct AsynchronousDelivery;
    template <typename Delivery> static bool handleCloseEvent(QWindow *window);
};

void User::closeWindow(QWidget *w)
{
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(windowOf(w));
}

QPoint twipsCentre(const QRect &twips)
{
    // Converts position and size together, then takes the centre of the resulting pixel rectangle.
    return rt::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()).center();
}
