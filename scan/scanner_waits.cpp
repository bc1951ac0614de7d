/*
 * Keeps the link's all-events waits and the window's input rule alive together for one procedure.
 */
#include "scan/scanner_waits.h"

#include "scan/scan_controls.h"
#include "scan/scan_context.h"
#include "core/link_gate.h"
#include "core/panel.h"

namespace scan {

ScannerWaits::ScannerWaits(Panel &p, const ScanControls &c, const OpenWaitInput &openInput)
    : m_events(p.link)
{
    if (!openInput)
        return;
    // The refusal text is picked at each press: the read-back refusal while reading back, else the
    // scan refusal.
    m_input = openInput([&p, &c] {
        p.status.append(QString::fromUtf16(c.run.readingBack() ? shell::kReadBackRefusal : shell::kScanRefusal));
    });
}

ScannerWaits::ScannerWaits(ScanContext &s) : ScannerWaits(s.panel, s.controls, s.inputDuringWaits) {}

} // namespace scan
