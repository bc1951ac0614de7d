/*
 * Measures each tick label as a span along the axis, sorts the spans by their start, and reports
 * the first neighbouring pair whose gap is below the allowed space.
 */
#include "support/tick_labels.h"

#include <QFontMetrics>
#include <qcustomplot.h>

#include <algorithm>

using namespace Qt::StringLiterals;

QString crowdedTickLabels(const QCPAxis &axis)
{
    const QFontMetrics metrics(axis.tickLabelFont());
    const bool across = axis.orientation() == Qt::Horizontal;
    struct Label { double from; double to; QString text; };
    QList<Label> labels;
    const QList<double> ticks = axis.tickVector();
    const QList<QString> texts = axis.tickVectorLabels();
    for (qsizetype i = 0; i < std::min(ticks.size(), texts.size()); ++i) {
        const QSize size = metrics.boundingRect(0, 0, 0, 0, Qt::TextDontClip, texts[i]).size();
        // Horizontal labels sit side by side, so width counts; vertical ones stack, so height
        // does. A label 40 px wide at pixel 100 spans 80 to 120.
        const double half = (across ? size.width() : size.height()) / 2.0;
        const double at = axis.coordToPixel(ticks[i]);
        labels.append({at - half, at + half, texts[i]});
    }
    std::sort(labels.begin(), labels.end(), [](const Label &a, const Label &b) { return a.from < b.from; });
    // On a vertical axis the allowed gap is 1 px. A negative gap means the labels overlap.
    const double space = across ? metrics.horizontalAdvance(u' ') : 1;
    for (qsizetype i = 1; i < labels.size(); ++i) {
        const double gap = labels[i].from - labels[i - 1].to;
        if (gap < space)
            return u"\"%1\" and \"%2\", %3 px apart"_s.arg(labels[i - 1].text, labels[i].text).arg(gap);
    }
    return {};
}
