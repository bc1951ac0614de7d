/*
 * Small helpers for a scan run: channel names, a box's leading number, commands sent as the
 * scanner, the link's error text and both grids' row count.
 */
#include "scan/run_parts.h"

#include "scan/scan_context.h"
#include "scan/scan_controls.h"
#include "core/link_gate.h"
#include "core/panel.h"
#include "platform/runtime.h"

using namespace Qt::StringLiterals;

namespace scan {

// The number is padded to two digits after "1": index 0 gives "101", index 11 gives "112".
QString channelName(int i)
{
    return u"1"_s + QString::number(i + 1).rightJustified(2, u'0');
}

double valueOf(QStringView box)
{
    return rt::leadingNumber(box);
}

bool send(ScanContext &s, const QString &command)
{
    return shell::send(s.panel, command, shell::Asker::Scanner);
}

QString lastLinkError(ScanContext &s)
{
    const QString why = s.panel.link.lastErrorText();
    return why.isEmpty() ? u"The instrument did not take a command."_s : why;
}

void openRow(ScanControls &c)
{
    for (ScanGridModel &grid : c.Scan_Grid)
        grid.setDataRows(c.SCAN_ROW);
}

} // namespace scan
