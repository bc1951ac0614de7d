/*
 * Ties a panel's parts to its channel: an ended wait makes the owner look at the line again,
 * problems go to the status log, a lost line takes the link down, and dialogs ask the owner as
 * Menus.
 */
#include "core/panel.h"

#include "core/link_gate.h"
#include "platform/dialogs.h"

// owner is declared after state and controls, so both exist when it binds to them.
PanelParts::PanelParts(shell::DmmLink &link)
    : owner(state, controls, link), panel{state, display, link, status, timers, controls, owner}
{
    QObject::connect(&link, &shell::DmmLink::waitsOver, &owner, &shell::LineOwner::lineChanged);
    QObject::connect(&link, &shell::DmmLink::problem, &status, &shell::StatusLog::append);
    QObject::connect(&link, &shell::DmmLink::lineLost, &status, [this] { ::lineLost(panel); });
    // An empty text lets a dialog go ahead, and any other text is the refusal; the destructor
    // clears this hold.
    rt::setLineHold(this, {[this] {
                               QString line;
                               return owner.allows(shell::Asker::Menus, &line) ? QString() : line;
                           },
                           [this](const QString &line) { status.append(line); },
                           [this] { return owner.endingAsked(); }});
}

PanelParts::~PanelParts() { rt::clearLineHold(this); }

void lineLost(Panel &p)
{
    linkDown(p);
}

void linkDown(Panel &p)
{
    p.state.REMOTE_OK = false;
    p.display.setLit(display::Lamp::RMT_LAB, false);
    p.controls.CHK_COM_TF.enabled = true;
    p.controls.touch();
}
