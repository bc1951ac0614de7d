/*
 * Places forms either as sub-windows of the MDI work area behind their owner, or as top-level
 * windows parented to the owner, then raises, activates and closes them the same way. subWindowOf
 * tells the two cases apart by the form's direct parent, so bringForward and unloadForm rely on
 * openFormWindow having wrapped the form first.
 */
#include "windows/form_place.h"

#include "platform/twips.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace shell {
namespace {

QMdiSubWindow *subWindowOf(QWidget *form)
{
    return form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
}

} // namespace

QMdiArea *mdiAreaOf(QWidget *widget)
{
    // The first sub-window or main window met on the way up decides. A main window whose central
    // widget is not a QMdiArea, or no such ancestor at all, gives null.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub->mdiArea();
        if (auto *main = qobject_cast<QMainWindow *>(w))
            return qobject_cast<QMdiArea *>(main->centralWidget());
    }
    return nullptr;
}

void openFormWindow(QWidget *owner, QWidget *form, QPoint topLeftTwips)
{
    // Closing the form deletes it, in either placement.
    form->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint place = rt::twipsPoint(topLeftTwips.x(), topLeftTwips.y());
    if (QMdiArea *area = mdiAreaOf(owner)) {
        QMdiSubWindow *sub = area->addSubWindow(form, Qt::SubWindow | Qt::WindowTitleHint
                                                          | Qt::WindowSystemMenuHint
                                                          | Qt::WindowCloseButtonHint
                                                          | Qt::CustomizeWindowHint);
        // The sub-window is sized to the form and its frame before it is placed at the twips
        // position.
        sub->adjustSize();
        sub->move(place);
        sub->show();
    } else {
        // Qt::Window makes the form its own top-level window while the owner still owns it as a
        // child.
        form->setParent(owner, Qt::Window);
        form->move(place);
        form->show();
    }
    bringForward(form);
}

void bringForward(QWidget *form)
{
    if (QMdiSubWindow *sub = subWindowOf(form)) {
        QMdiArea *area = sub->mdiArea();
        // A window that closes leaves the work area at once, and is deleted
        // once the events run: called forward meanwhile, it stays gone.
        if (area && !area->subWindowList().contains(sub))
            return;
        // showNormal restores a minimized or maximized sub-window before it is raised.
        sub->showNormal();
        sub->raise();
        if (area)
            area->setActiveSubWindow(sub);
        return;
    }
    form->show();
    form->raise();
    form->activateWindow();
}

void unloadForm(QWidget *form)
{
    // Closing the sub-window rather than the form takes its frame away too.
    if (QMdiSubWindow *sub = subWindowOf(form))
        sub->close();
    else
        form->close();
}

} // namespace shell
