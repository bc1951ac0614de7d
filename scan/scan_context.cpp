#include "scan/scan_context.h"

#include "platform/runtime.h"

#include <QThread>

namespace scan {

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
