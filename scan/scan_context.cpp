#include "scan/scan_context.h"

#include "core/line_owner.h"
#include "core/panel.h"
#include "platform/runtime.h"

#include <QThread>

namespace scan {

bool refusedWhileHeld(ScanContext &s)
{
    const RunState &run = s.controls.run;
    if (!run.holdsLine())
        return false;
    s.panel.status.append(QString::fromUtf16(run.readingBack() ? shell::kReadBackRefusal : shell::kScanRefusal));
    return true;
}

int delayMilliseconds(float second)
{
    // The product is taken in single precision, as the delay is given.
    const float product = second * 10.0f;
    const std::optional<qint32> ms = rt::roundToWhole(double(product));
    return ms && *ms > 0 ? *ms : 0;
}

void Delay(float second)
{
    QThread::msleep(ulong(delayMilliseconds(second)));
}

} // namespace scan
