/*
 * Tells where a widget lies within its top-level window and whether a point on it can be pressed.
 * Everything takes coordinates local to the widget passed, maps them through the top window, and
 * asks that window's childAt what lies there. bareSpot and closeButton give points local to a
 * subwindow, ready for press helpers that take widget-local points.
 */
#include "support/monkey_hands_reach.h"

#include "windows/front_panel_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace monkey {

// Starts at w itself, so a subwindow returns itself; a null widget or one outside any subwindow
// gives null.
QMdiSubWindow *subWindowOf(QWidget *w)
{
    for (QWidget *up = w; up; up = up->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(up))
            return sub;
    return nullptr;
}

QString describe(QWidget *w, QPoint at)
{
    QString text;
    if (auto *button = qobject_cast<QAbstractButton *>(w))
        text = button->text();
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        text = combo->currentText();
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        text = edit->text();
    // Drops mnemonic ampersands; longer texts are cut, so a 30-character label becomes its first
    // 24 and "...".
    text.remove(u'&');
    if (text.size() > 24)
        text = text.left(24) + u"..."_s;
    // The window's title, and its class: several windows share a title.
    const QMdiSubWindow *sub = subWindowOf(w);
    const QWidget *form = sub && sub->widget() ? sub->widget() : w->window();
    const QString where = u"%1 %2"_s.arg(QString::fromLatin1(form->metaObject()->className()),
                                          sub ? sub->windowTitle() : form->windowTitle());
    QString name = QString::fromLatin1(w->metaObject()->className());
    // Names beginning "qt_" are left out of the description.
    if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
        name += u' ' + w->objectName();
    return u"%1 \"%2\" in %3 at (%4,%5)"_s.arg(name, text, where).arg(at.x()).arg(at.y());
}

bool inWindow(QWidget *w, QPoint at)
{
    return w->window()->rect().contains(w->mapTo(w->window(), at));
}

QPoint reachable(QWidget *w, QPoint at)
{
    // A point of (0,0) counts as unset and becomes the centre.
    if (at.isNull())
        at = w->rect().center();
    QWidget *top = w->window();
    // The shrunk rectangle keeps the point one pixel inside the far edges: a 800-wide window
    // clamps x to 0..798.
    const QRect room = top->rect().adjusted(0, 0, -1, -1);
    const QPoint inTop = w->mapTo(top, at);
    return w->mapFrom(top, QPoint(std::clamp(inTop.x(), room.left(), room.right()),
                                  std::clamp(inTop.y(), room.top(), room.bottom())));
}

bool covered(QWidget *w, QPoint at)
{
    QWidget *top = w->window();
    // The deepest child under the point; a null hit, where only the top window itself lies there,
    // also counts as covered.
    QWidget *hit = top->childAt(w->mapTo(top, at));
    return hit != w && !w->isAncestorOf(hit);
}

QPoint titleBarMiddle(QMdiSubWindow *sub)
{
    return QPoint(sub->width() / 2, sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub) / 2);
}

QPoint bareSpot(QMdiSubWindow *sub)
{
    QWidget *top = sub->window();
    const auto bare = [sub, top](QPoint at) {
        if (!inWindow(sub, at))
            return false;
        QWidget *hit = top->childAt(sub->mapTo(top, at));
        if (hit == sub)
            return true;
        // A point on the content widget counts as bare only when that widget is not the front
        // panel, or no key of the panel lies under it.
        if (hit != sub->widget())
            return false;
        auto *panel = qobject_cast<shell::SHOW_Form *>(hit);
        return !panel || !panel->isKeyAt(panel->mapFrom(sub, at));
    };
    const int titleY = titleBarMiddle(sub).y();
    // The title bar's middle row first, in 16-pixel steps that keep clear of both ends, then the
    // whole window on a 12-pixel grid; an empty point when nothing bare is found.
    for (int x = 40; x < sub->width() - 70; x += 16)
        if (bare(QPoint(x, titleY)))
            return QPoint(x, titleY);
    for (int y = titleY; y < sub->height(); y += 12)
        for (int x = 2; x < sub->width(); x += 12)
            if (bare(QPoint(x, y)))
                return QPoint(x, y);
    return {};
}

QPoint closeButton(QMdiSubWindow *sub)
{
    // The title bar as the window lays it out: inside its frame.
    QStyleOptionTitleBar bar;
    bar.initFrom(sub);
    bar.titleBarFlags = sub->windowFlags();
    bar.subControls = QStyle::SC_All;
    // The frame width shifts and narrows the title bar rectangle before the style places the close
    // button in it.
    const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    bar.rect = QRect(frame, frame, sub->width() - 2 * frame,
                     sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
    return sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub).center();
}

} // namespace monkey
