#include "windows/wait_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QShortcutEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace windows {
namespace {

// A held event waits this long again while a modal box keeps its window
// from input.
constexpr int kModalRetryMs = 50;

// Notches of a wheel closer together than this are one turn of it: one
// refusal line, however many notches it takes.
constexpr qint64 kWheelTurnMs = 400;

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        return true;
    default:
        return false;
    }
}

bool isMousePress(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
           || type == QEvent::NonClientAreaMouseButtonPress || type == QEvent::NonClientAreaMouseButtonDblClick;
}

bool isMouseRelease(QEvent::Type type)
{
    return type == QEvent::MouseButtonRelease || type == QEvent::NonClientAreaMouseButtonRelease;
}

bool isMouseMove(QEvent::Type type)
{
    return type == QEvent::MouseMove || type == QEvent::NonClientAreaMouseMove;
}

// The widget under a press on a window: the control the press would reach.
QWidget *widgetUnder(QObject *window, QPointF at)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() != window)
            continue;
        QWidget *child = top->childAt(at.toPoint());
        return child ? child : top;
    }
    return nullptr;
}

const QObject *controlUnder(QObject *window, QPointF at)
{
    QWidget *widget = widgetUnder(window, at);
    return widget ? static_cast<QObject *>(widget) : window;
}

// A modal box keeps input from every window but its own.
bool blockedByModalBox(const QObject *target)
{
    const QWidget *modal = QApplication::activeModalWidget();
    const auto *widget = qobject_cast<const QWidget *>(target);
    return modal && widget && widget->window() != modal && !modal->isAncestorOf(widget);
}

// Whether the modal `box` keeps input from `widget`: an application-modal
// box from every window but its own, a window-modal one from the windows it
// stands over.
bool keepsFrom(const QWidget *box, const QWidget *widget)
{
    if (!widget || widget->window() == box || box->isAncestorOf(widget))
        return false;
    if (box->windowModality() == Qt::ApplicationModal)
        return true;
    for (const QWidget *over = box->parentWidget(); over; over = over->window()->parentWidget())
        if (over->window() == widget->window())
            return true;
    return false;
}

// The widget input for `target` is meant for: a window's own widget, or the
// widget a shortcut's action or an input method's text belongs to.
QWidget *widgetOf(QObject *target)
{
    if (target && target->isWindowType()) {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->windowHandle() == target)
                return top;
        return nullptr;
    }
    for (QObject *object = target; object; object = object->parent())
        if (auto *widget = qobject_cast<QWidget *>(object))
            return widget;
    return nullptr;
}

// How to make an event again later, to deliver it then. The point of a
// mouse or wheel event shares its data with the pointing device's own record
// of it, which the input after it overwrites (a copy of a held release would
// land where a later press did): such an event is made anew from its values
// when it is delivered, as the window system would make it then. Any other
// is copied whole, its spontaneity with it.
std::function<std::unique_ptr<QEvent>()> maker(const QEvent *event)
{
    if (const auto *mouse = dynamic_cast<const QMouseEvent *>(event)) {
        return [type = mouse->type(), at = mouse->position(), scene = mouse->scenePosition(),
                global = mouse->globalPosition(), button = mouse->button(), buttons = mouse->buttons(),
                modifiers = mouse->modifiers(), device = QPointer<const QPointingDevice>(mouse->pointingDevice()),
                time = mouse->timestamp()] {
            auto made = std::make_unique<QMouseEvent>(type, at, scene, global, button, buttons, modifiers,
                                                      device ? device.get()
                                                             : QPointingDevice::primaryPointingDevice());
            made->setTimestamp(time);
            return std::unique_ptr<QEvent>(std::move(made));
        };
    }
    if (const auto *wheel = dynamic_cast<const QWheelEvent *>(event)) {
        return [at = wheel->position(), global = wheel->globalPosition(), pixels = wheel->pixelDelta(),
                angle = wheel->angleDelta(), buttons = wheel->buttons(), modifiers = wheel->modifiers(),
                phase = wheel->phase(), inverted = wheel->inverted(),
                device = QPointer<const QPointingDevice>(wheel->pointingDevice()), time = wheel->timestamp()] {
            auto made = std::make_unique<QWheelEvent>(at, global, pixels, angle, buttons, modifiers, phase, inverted,
                                                      Qt::MouseEventNotSynthesized,
                                                      device ? device.get()
                                                             : QPointingDevice::primaryPointingDevice());
            made->setTimestamp(time);
            return std::unique_ptr<QEvent>(std::move(made));
        };
    }
    return [copy = std::shared_ptr<const QEvent>(event->clone())] { return std::unique_ptr<QEvent>(copy->clone()); };
}

} // namespace

// One per channel, made on first use as the channel's child; it stays.
class WaitInputFilter : public QObject
{
public:
    static WaitInputFilter &of(shell::DmmLink &link)
    {
        for (QObject *child : link.children())
            if (auto *filter = dynamic_cast<WaitInputFilter *>(child))
                return *filter;
        return *new WaitInputFilter(link);
    }

    void push(WaitInput input) { m_rules.push_back(std::move(input)); }
    void hearClose(const QWidget *mainWindow, const QObject *quit)
    {
        m_mainWindow = mainWindow;
        m_quit = quit;
        m_quitButtons = {};
        m_quitReleased = {};
        m_dropping = false;
    }
    // The program ends: what is held goes, and what the waits still to come
    // would hold goes too, as it comes.
    void dropHeld()
    {
        m_held.clear();
        m_dropping = true;
    }
    // The program closes windows itself while this runs.
    void closeAtOnce(const std::function<void()> &closing)
    {
        ++m_programCloses;
        closing();
        --m_programCloses;
    }
    void keepBack(std::function<bool(const QObject *, QPoint)> refuses) { m_keepBack = std::move(refuses); }
    void keepBackWheel(std::function<bool(const QObject *)> refuses) { m_keepBackWheel = std::move(refuses); }
    void pop() { m_rules.pop_back(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show) {
            keepMenuOff(watched);
            dropHeldUnder(watched);
            return false;
        }
        const bool quitting = watched->isWindowType() && followQuit(watched, event);
        if (heldForTheWindowSystem(watched, event, quitting))
            return true;
        if (!isUserInput(type))
            return false;
        if (restOfARefusedGesture(event))
            return true;
        // Input a wait held goes first, but not while Quit is down (see
        // followQuit).
        if (!m_link.isWaiting() && !m_held.empty() && m_delivering == 0)
            deliverHeld();
        if (watched->isWindowType() && keptBack(watched, event))
            return true;
        const bool judging = m_link.isWaiting() && !m_rules.empty();
        if (!judging) {
            return watched->isWindowType() && type == QEvent::Wheel
                   && wheelKeptBack(watched, static_cast<const QWheelEvent *>(event));
        }
        const WaitInput &rule = m_rules.back();
        // A context menu would run a loop of its own inside the wait: none
        // opens. The press it follows was judged already (one that a heard
        // control let pass is refused where it reaches the control around
        // it); the menu key taken by a heard control is refused here.
        if (type == QEvent::ContextMenu) {
            const auto *menu = static_cast<const QContextMenuEvent *>(event);
            if (menu->reason() == QContextMenuEvent::Keyboard
                && heard(rule, watched->isWindowType() ? controlUnder(watched, menu->pos()) : watched))
                refuse(rule);
            return true;
        }
        // A press is judged where it reaches the window, before it gives the
        // focus to anything or brings a window forward; the rest of the
        // input reaches the control it is for, and is judged there.
        if (watched->isWindowType()) {
            if (type == QEvent::Wheel)
                return refusedWheel(rule, watched, static_cast<const QWheelEvent *>(event));
            if (!isMousePress(type))
                return false;
            const auto *mouse = static_cast<const QMouseEvent *>(event);
            if (heard(rule, controlUnder(watched, mouse->position())))
                return false;
            m_refusedButtons |= mouse->button();
            // A double click's second press came first and was refused.
            if (type != QEvent::MouseButtonDblClick && type != QEvent::NonClientAreaMouseButtonDblClick)
                refuse(rule);
            return true;
        }
        // A shortcut acts as a press of a heard button would; one for
        // anything else that is heard (a window, a menu's action) is refused.
        if (type == QEvent::Shortcut ? heardButton(rule, watched) : heard(rule, watched))
            return false;
        // The wheel was judged at its window, which let it reach a control
        // heard in the wait; what of it climbs past that control to the
        // ones around it does nothing (held, it would turn them after).
        if (type == QEvent::Wheel)
            return true;
        if (startsSomething(event)) {
            remember(event);
            refuse(rule);
            return true;
        }
        // The menu a press or a key would open, and text typed through an
        // input method: parts of a refused stroke.
        if (type == QEvent::ContextMenu || type == QEvent::InputMethod)
            return true;
        hold(watched, event);
        return true;
    }

private:
    explicit WaitInputFilter(shell::DmmLink &link) : QObject(&link), m_link(link)
    {
        m_retry.setSingleShot(true);
        m_retry.setInterval(kModalRetryMs);
        connect(&m_retry, &QTimer::timeout, this, &WaitInputFilter::deliverHeld);
        if (QCoreApplication *application = QCoreApplication::instance())
            application->installEventFilter(this);
    }

    // Inside a wait that no InputDuringWaits judges, under the main window's
    // rule: what the window system gives the windows is held whole, as it
    // holds it itself in such a wait, and the windows get it after the
    // wait, in order, as if it came then (so it is judged then too). The
    // main window's close and a click on Quit act at once; any other
    // window's close, in every wait, waits with the input. What the program
    // makes of a key stroke at once (a shortcut, an input method's text) is
    // held at the object it goes to. Once the program ends nothing is held:
    // it is dropped as it comes. A press keeps the control it was made on.
    bool heldForTheWindowSystem(QObject *watched, const QEvent *event, bool quitting)
    {
        if (!m_mainWindow || !m_link.isWaiting())
            return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Close) {
            // A top-level widget's close() comes as the window system's
            // close of its window; the program's own (closeAtOnce) act now.
            if (!watched->isWindowType() || !event->spontaneous() || watched == m_mainWindow->windowHandle()
                || m_programCloses > 0)
                return false;
        } else if (!m_rules.empty() || !isUserInput(type)) {
            return false;
        } else if (!watched->isWindowType() && type != QEvent::Shortcut && type != QEvent::InputMethod) {
            return false;
        } else if (quitting) {
            return false;
        }
        if (m_dropping)
            return true;
        // A double click's second press reaches no control; its double click
        // does.
        if (type == QEvent::MouseButtonDblClick && !m_held.empty() && m_held.back().asTheWindowSystem
            && m_held.back().type == QEvent::MouseButtonPress && m_held.back().target == watched)
            m_held.pop_back();
        Held held{watched, type, maker(event), true};
        if (isMousePress(type) && watched->isWindowType())
            held.aimedAt = Aim::under(watched, static_cast<const QMouseEvent *>(event)->position());
        m_held.push_back(std::move(held));
        postDelivery();
        return true;
    }

    // The status window's Quit means what the main window's close means, and
    // acts inside every wait as the close does: a click on it, press, moves
    // and release, reaches it at once, also when the press came just before
    // the wait. Whatever the user did before it and a wait held is dropped
    // by the ending it asks, and until then none of it is delivered: a held
    // press would take the mouse from Quit (its release would then click
    // nothing) and the focus with it. Quit is down from its press until its
    // release has reached the button (the window hands it on after this);
    // released off the button, no click, what is held goes after that.
    // Follows the buttons down on Quit, in a wait or out, and says whether
    // `event` at `window` is part of a click on it.
    bool followQuit(QObject *window, const QEvent *event)
    {
        const QEvent::Type type = event->type();
        if (!isMousePress(type) && !isMouseRelease(type) && !isMouseMove(type))
            return false;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (isMousePress(type)) {
            // A press of a button whose release never came here starts anew.
            m_quitButtons &= ~mouse->button();
            m_quitReleased &= ~mouse->button();
            const bool onQuit = m_quit && controlUnder(window, mouse->position()) == m_quit;
            if (onQuit)
                m_quitButtons |= mouse->button();
            return onQuit;
        }
        if (isMouseRelease(type)) {
            if (!(m_quitButtons & mouse->button()))
                return false;
            m_quitReleased |= mouse->button();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_quitButtons &= ~std::exchange(m_quitReleased, {});
                    if (!m_quitButtons && !m_held.empty())
                        postDelivery();
                },
                Qt::QueuedConnection);
            return true;
        }
        return mouse->buttons() != Qt::NoButton && (mouse->buttons() & ~m_quitButtons) == Qt::NoButton;
    }

    // A press on a control that refuses it for the moment, and its release,
    // go to the control straight, not through its window: the window system
    // would give the focus first, and with it bring the window forward.
    bool keptBack(QObject *window, QEvent *event)
    {
        const QEvent::Type type = event->type();
        if (!isMousePress(type) && !isMouseRelease(type))
            return false;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        QWidget *control = nullptr;
        if (isMouseRelease(type)) {
            if (!(m_keptBackButtons & mouse->button()))
                return false;
            m_keptBackButtons &= ~mouse->button();
            control = m_keptBackControl;
        } else {
            if (!m_keepBack || (m_link.isWaiting() && !m_rules.empty()))
                return false;
            control = widgetUnder(window, mouse->position());
            if (!control || !m_keepBack(control, control->mapFrom(control->window(), mouse->position().toPoint())))
                return false;
            m_keptBackControl = control;
            m_keptBackButtons |= mouse->button();
        }
        if (!control)
            return true;
        const QPointF at = control->mapFrom(control->window(), mouse->position());
        QMouseEvent straight(type, at, mouse->scenePosition(), mouse->globalPosition(), mouse->button(), mouse->buttons(),
                             mouse->modifiers(), mouse->pointingDevice());
        straight.setTimestamp(mouse->timestamp());
        QCoreApplication::sendEvent(control, &straight);
        return true;
    }

    static bool heard(const WaitInput &rule, const QObject *target) { return rule.heard && rule.heard(target); }

    static bool heardButton(const WaitInput &rule, const QObject *target)
    {
        return qobject_cast<const QAbstractButton *>(target) && heard(rule, target);
    }

    // A menu that opens inside a wait (a heard window's system menu, a
    // heard button's own) runs its loop there, if it runs one: the wait
    // could not end before the menu does, while nobody can choose from it
    // or close it, every click on it and Escape being refused. It never
    // reaches the screen and closes as soon as the events run, which ends
    // such a loop; inside a window's waits the user reads one refusal.
    void keepMenuOff(QObject *watched)
    {
        auto *menu = qobject_cast<QMenu *>(watched);
        if (!menu || !m_link.isWaiting())
            return;
        // Set before the menu's window is shown, it keeps the window off the
        // screen, the menu shown as far as the program knows.
        menu->setAttribute(Qt::WA_DontShowOnScreen);
        QMetaObject::invokeMethod(
            menu,
            [menu] {
                menu->hide();
                menu->setAttribute(Qt::WA_DontShowOnScreen, false);
            },
            Qt::QueuedConnection);
        if (!m_rules.empty())
            refuse(m_rules.back());
    }

    // A wheel turned inside a wait over anything the wait does not hear is
    // refused as a press is, and at the same point: before the window
    // system gives the focus to the control under it (a list takes it from
    // the wheel), which would bring its window forward. It starts a gesture
    // of its own - one line a turn - and ends none: a refused press down
    // across it still has its release dropped.
    bool refusedWheel(const WaitInput &rule, QObject *window, const QWheelEvent *wheel)
    {
        if (heard(rule, controlUnder(window, wheel->position())))
            return false;
        refuse(rule);
        m_wheelTurn.start();
        return true;
    }

    // A turn outside the waits over a control that refuses it for the
    // moment: judged at the window, before the control under it takes the
    // focus and brings its window forward.
    bool wheelKeptBack(QObject *window, const QWheelEvent *wheel)
    {
        if (!m_keepBackWheel)
            return false;
        QWidget *control = widgetUnder(window, wheel->position());
        if (!control || !m_keepBackWheel(control))
            return false;
        m_wheelTurn.start();
        return true;
    }

    // The further notches of a refused turn do nothing, also those that
    // come once the wait is over.
    bool restOfARefusedTurn(const QWheelEvent *wheel)
    {
        if (!m_wheelTurn.isValid() || m_wheelTurn.elapsed() >= kWheelTurnMs || wheel->phase() == Qt::ScrollBegin)
            return false;
        m_wheelTurn.start();
        return true;
    }

    static void refuse(const WaitInput &rule)
    {
        if (rule.refused)
            rule.refused();
    }

    // One press, one stroke: what the user means as one action.
    static bool startsSomething(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::TabletPress:
        case QEvent::TouchBegin:
        case QEvent::Shortcut:
            return true;
        case QEvent::KeyPress:
            return !static_cast<const QKeyEvent *>(event)->isAutoRepeat();
        default:
            return false;
        }
    }

    // A refused press: the rest of its gesture is dropped as it comes.
    void remember(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_refusedKeys.push_back(static_cast<const QKeyEvent *>(event)->key());
            return;
        case QEvent::Shortcut: {
            const QKeySequence keys = static_cast<const QShortcutEvent *>(event)->key();
            if (!keys.isEmpty())
                m_refusedKeys.push_back(keys[keys.count() - 1].key());
            return;
        }
        case QEvent::TabletPress:
            m_refusedTablet = true;
            return;
        case QEvent::TouchBegin:
            m_refusedTouch = true;
            return;
        default:
            m_refusedButtons |= static_cast<const QMouseEvent *>(event)->button();
            return;
        }
    }

    // A refused gesture ends at its release, wherever that lands; one whose
    // release went to another program's window ends at the next press of
    // its key or button, which starts anew.
    bool restOfARefusedGesture(const QEvent *event)
    {
        const QEvent::Type type = event->type();
        if (startsSomething(event))
            m_wheelTurn.invalidate();  // a wheel turned after it is a new turn
        if (type == QEvent::Wheel)
            return restOfARefusedTurn(static_cast<const QWheelEvent *>(event));
        if (isMousePress(type)) {
            // A press of a button whose release never came here starts anew.
            m_refusedButtons &= ~static_cast<const QMouseEvent *>(event)->button();
            return false;
        }
        if (isMouseRelease(type)) {
            const Qt::MouseButton button = static_cast<const QMouseEvent *>(event)->button();
            if (!(m_refusedButtons & button))
                return false;
            m_refusedButtons &= ~button;
            return true;
        }
        if (isMouseMove(type)) {
            const Qt::MouseButtons down = static_cast<const QMouseEvent *>(event)->buttons();
            return down != Qt::NoButton && (down & ~m_refusedButtons) == Qt::NoButton;
        }
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto *key = static_cast<const QKeyEvent *>(event);
            const auto refused = std::find(m_refusedKeys.begin(), m_refusedKeys.end(), key->key());
            if (refused == m_refusedKeys.end())
                return false;
            if (!key->isAutoRepeat()) {
                m_refusedKeys.erase(refused);
                return type == QEvent::KeyRelease;
            }
            return true;
        }
        if (type == QEvent::TabletPress)
            m_refusedTablet = false;
        if (type == QEvent::TouchBegin)
            m_refusedTouch = false;
        if (m_refusedTablet && (type == QEvent::TabletMove || type == QEvent::TabletRelease)) {
            m_refusedTablet = type != QEvent::TabletRelease;
            return true;
        }
        if (m_refusedTouch && (type == QEvent::TouchUpdate || type == QEvent::TouchEnd || type == QEvent::TouchCancel)) {
            m_refusedTouch = type == QEvent::TouchUpdate;
            return true;
        }
        return false;
    }

    void hold(QObject *target, const QEvent *event)
    {
        if (m_dropping)
            return;
        m_held.push_back({target, event->type(), maker(event)});
        postDelivery();
    }

    // The held input goes once the program is back in its events outside
    // every wait: not inside the wait's own procedure, whose end it must
    // not overtake.
    void postDelivery()
    {
        if (m_deliveryPosted)
            return;
        m_deliveryPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_deliveryPosted = false;
                if (m_link.isWaiting())
                    postDelivery();  // the next slice, or after the wait
                else
                    deliverHeld();
            },
            Qt::QueuedConnection);
    }

    // A modal box that comes up while input is held - one that a click among
    // it brought up as it was delivered included - takes what is held for
    // the windows under it: the window system gives them no input while the
    // box is there, and none after it of what came before it.
    void dropHeldUnder(QObject *watched)
    {
        auto *box = qobject_cast<QWidget *>(watched);
        if (!box || !box->isWindow() || !box->isModal() || m_held.empty())
            return;
        std::erase_if(m_held, [box](const Held &held) {
            return held.asTheWindowSystem && (!held.target || keepsFrom(box, widgetOf(held.target)));
        });
    }

    void deliverHeld()
    {
        ++m_delivering;
        while (!m_held.empty()) {
            if (m_link.isWaiting()) {
                postDelivery();
                break;
            }
            if (m_quitButtons)
                break;  // until Quit is up again, see followQuit
            const Held &front = m_held.front();
            if (!front.asTheWindowSystem && blockedByModalBox(front.target)) {
                m_retry.start();
                break;
            }
            Held next = std::move(m_held.front());
            m_held.pop_front();
            if (next.target)
                deliver(next);
        }
        --m_delivering;
    }

    // The control a press was made on, and where it stood in its window then.
    struct Aim
    {
        QPointer<QObject> control;
        QPoint at;

        static Aim under(QObject *window, QPointF at)
        {
            QWidget *widget = widgetUnder(window, at);
            if (!widget)
                return {window, {}};
            return {widget, widget->mapTo(widget->window(), QPoint(0, 0))};
        }
        bool operator==(const Aim &) const = default;
    };

    struct Held
    {
        QPointer<QObject> target;
        QEvent::Type type;
        std::function<std::unique_ptr<QEvent>()> make;
        bool asTheWindowSystem = false;  // held whole under the main window's rule
        Aim aimedAt = {};  // of a press on a window
    };

    // Input held for the window system comes as it would have come now: to a
    // window under a modal box it does not come at all. A press comes to the
    // control it was made on, at the same place, or not at all: where a
    // window moved over it (a drag held before it), a box or a control came
    // up in its place, or the control went or moved, whatever lies there now
    // is not what the user clicked. Such a press is dropped with the rest of
    // its gesture, its moves and its release, as a refused press is. A
    // copied event keeps its spontaneity; a window hands a press made anew
    // to its control as one, which gives the focus to what it lands on.
    void deliver(const Held &held)
    {
        const std::unique_ptr<QEvent> event = held.make();
        if (!held.asTheWindowSystem) {
            QCoreApplication::sendEvent(held.target, event.get());
            return;
        }
        if (restOfADroppedGesture(event.get()))
            return;
        const bool astray = isMousePress(held.type) && held.target->isWindowType()
                            && !(Aim::under(held.target, static_cast<const QMouseEvent *>(event.get())->position())
                                 == held.aimedAt);
        if (astray || blockedByModalBox(widgetOf(held.target))) {
            if (isMousePress(held.type))
                m_droppedButtons |= static_cast<const QMouseEvent *>(event.get())->button();
            return;
        }
        if (event->spontaneous())
            QCoreApplication::instance()->notify(held.target, event.get());
        else
            QCoreApplication::sendEvent(held.target, event.get());
    }

    // The moves and the release of a held press that was dropped.
    bool restOfADroppedGesture(const QEvent *event)
    {
        const QEvent::Type type = event->type();
        if (!isMousePress(type) && !isMouseRelease(type) && !isMouseMove(type))
            return false;
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        if (isMousePress(type)) {
            m_droppedButtons &= ~mouse->button();
            return false;
        }
        if (isMouseRelease(type)) {
            if (!(m_droppedButtons & mouse->button()))
                return false;
            m_droppedButtons &= ~mouse->button();
            return true;
        }
        const Qt::MouseButtons down = mouse->buttons();
        return down != Qt::NoButton && (down & ~m_droppedButtons) == Qt::NoButton;
    }

    shell::DmmLink &m_link;
    std::vector<WaitInput> m_rules;  // innermost last
    QPointer<const QWidget> m_mainWindow;  // whose close acts inside every wait
    QPointer<const QObject> m_quit;  // the control that acts as the close does
    Qt::MouseButtons m_quitButtons;  // down on it, pressed in a wait or out
    Qt::MouseButtons m_quitReleased;  // of those, released; up once handed on
    Qt::MouseButtons m_droppedButtons;  // of held presses dropped as delivered
    bool m_dropping = false;  // the program ends: nothing more is held
    int m_programCloses = 0;  // inside closeAtOnce: a close is the program's own
    std::function<bool(const QObject *, QPoint)> m_keepBack;
    std::function<bool(const QObject *)> m_keepBackWheel;
    QPointer<QWidget> m_keptBackControl;
    Qt::MouseButtons m_keptBackButtons;
    std::deque<Held> m_held;
    bool m_deliveryPosted = false;
    int m_delivering = 0;
    QTimer m_retry;
    Qt::MouseButtons m_refusedButtons;
    std::vector<int> m_refusedKeys;
    bool m_refusedTablet = false;
    bool m_refusedTouch = false;
    QElapsedTimer m_wheelTurn;  // since the last refused notch; invalid after a press
};

InputDuringWaits::InputDuringWaits(shell::DmmLink &link, WaitInput input)
    : m_events(link), m_filter(WaitInputFilter::of(link))
{
    m_filter.push(std::move(input));
}

InputDuringWaits::~InputDuringWaits() { m_filter.pop(); }

CloseHeardInWaits::CloseHeardInWaits(shell::DmmLink &link, const QWidget &mainWindow, const QObject *quit)
    : m_events(link), m_filter(WaitInputFilter::of(link))
{
    m_filter.hearClose(&mainWindow, quit);
}

CloseHeardInWaits::~CloseHeardInWaits() { m_filter.hearClose(nullptr, nullptr); }

void CloseHeardInWaits::dropHeld() { m_filter.dropHeld(); }

void CloseHeardInWaits::closeAtOnce(const std::function<void()> &closing) { m_filter.closeAtOnce(closing); }

void keepBackPresses(shell::DmmLink &link, std::function<bool(const QObject *control, QPoint at)> refuses)
{
    WaitInputFilter::of(link).keepBack(std::move(refuses));
}

void keepBackWheels(shell::DmmLink &link, std::function<bool(const QObject *control)> refuses)
{
    WaitInputFilter::of(link).keepBackWheel(std::move(refuses));
}

} // namespace windows
