#include "scan/scanner_waits.h"

#include "scan/scan_context.h"
#include "core/link_gate.h"
#include "core/panel.h"

namespace scan {

ScannerWaits::ScannerWaits(Panel &p, const OpenWaitInput &openInput) : m_events(p.link)
{
    if (!openInput)
        return;
    // The line's owner says why: the scan's line, or the read-back's.
    m_input = openInput([&p] { shell::mayAsk(p, shell::Asker::PanelKey); });
}

ScannerWaits::ScannerWaits(ScanContext &s) : ScannerWaits(s.panel, s.inputDuringWaits) {}

} // namespace scan
