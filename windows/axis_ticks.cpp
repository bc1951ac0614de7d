/*
 * Decides whether an axis's tick labels collide and writes the labels for the plain and formatted
 * tickers. RoomyTicker calls labelsApart while it searches for a step, and records the axis length
 * it chose for. keepTickLabelsApart hooks every layout of a plot. Any visible axis whose ticker is
 * a LabelRoom and whose length no longer matches the one its ticks were chosen for makes the
 * layout phases run again, at most three passes.
 */
#include "windows/axis_ticks.h"

#include "loader/axis_units.h"
#include "platform/runtime.h"

#include <QFontMetrics>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace windows {

// A vanished axis (the QPointer is null) or one without an axis rect gives 0, and RoomyTicker then
// keeps its preferred step without measuring.
int LabelRoom::axisLength() const
{
    if (!m_axis || !m_axis->axisRect())
        return 0;
    const QRect rect = m_axis->axisRect()->rect();
    return m_axis->orientation() == Qt::Horizontal ? rect.width() : rect.height();
}

bool LabelRoom::labelsApart(const QVector<double> &ticks, const QVector<QString> &labels) const
{
    const QFontMetrics metrics(m_axis->tickLabelFont());
    const bool across = m_axis->orientation() == Qt::Horizontal;
    // Across, the gap is the width of two zeros; up the side it is half the font's line height.
    const double gap = across ? metrics.horizontalAdvance(u"00"_s) : metrics.height() / 2.0;
    // Each label's extent along the axis, in pixels, left to right or
    // bottom to top alike.
    QVarLengthArray<std::pair<double, double>, 16> extents;
    for (qsizetype i = 0; i < std::min(ticks.size(), labels.size()); ++i) {
        // The bounds the graph itself sizes a label by.
        const QSize size = metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip, labels[i]).size();
        const double half = (across ? size.width() : size.height()) / 2.0;
        const double at = m_axis->coordToPixel(ticks[i]);
        extents.append({at - half, at + half});
    }
    // Sorting by start puts the extents in pixel order whatever the axis direction, since
    // coordToPixel can fall as ticks rise (vertical or reversed axes).
    std::sort(extents.begin(), extents.end());
    // Starting at minus infinity lets the first label always pass. Each later one must start at
    // least `gap` past the previous end: with gap 14, extents (0,30) then (40,70) fail because 40
    // − 30 = 10.
    double end = -std::numeric_limits<double>::infinity();
    for (const auto &[from, to] : extents) {
        if (from - end < gap)
            return false;
        end = to;
    }
    return true;
}

QVector<double> PlainTicker::createTickVector(double tickStep, const QCPRange &range)
{
    // fits() also calls this with trial steps, so m_step follows whichever step was built last,
    // trial or final.
    m_step = tickStep;
    return QCPAxisTicker::createTickVector(tickStep, range);
}

QString PlainTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    // The places come from the step, not the tick, so every label on the axis has the same number
    // of places.
    return rt::groupedNumber(tick, rt::placesOfStep(m_step));
}

QString FormatTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    // tickStep() is PlainTicker's m_step, set by the last createTickVector.
    return loader::axisLabel(m_format, tick, tickStep());
}

void keepTickLabelsApart(QCustomPlot *plot)
{
    QObject::connect(plot, &QCustomPlot::afterLayout, plot, [plot] {
        const auto stale = [plot] {
            for (QCPAxis *axis : plot->axisRect()->axes()) {
                const auto *room = dynamic_cast<const LabelRoom *>(axis->ticker().data());
                // Tickers that are not LabelRooms and hidden axes never force another pass.
                if (room && axis->visible() && room->chosenFor() != room->axisLength())
                    return true;
            }
            return false;
        };
        // Once more is as a rule enough: the new ticks change the margins,
        // and so the axes' lengths, by a label's width at most.
        for (int pass = 0; pass < 3 && stale(); ++pass)
            for (const auto phase : {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins,
                                     QCPLayoutElement::upLayout})
                plot->plotLayout()->update(phase);
    });
}

} // namespace windows
