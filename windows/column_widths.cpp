/*
 * Works out each table column's width from the style's item size for the column's sample texts,
 * never below its designed twips, and applies the widths, hiding columns designed as zero.
 */
#include "windows/column_widths.h"

#include "platform/twips.h"

#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>

namespace windows {

namespace {

// A font's digits need not all be as wide as its zero.
QChar widestDigit(const QFontMetrics &metrics)
{
    // Only a strictly wider digit replaces the current one, so ties keep the lower digit, and '0'
    // when all are equal.
    QChar widest = u'0';
    for (char16_t digit = u'1'; digit <= u'9'; ++digit)
        if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest))
            widest = QChar(digit);
    return widest;
}

} // namespace

int columnPixels(const QTableView *view, int designedTwips, const QStringList &widest)
{
    const QFontMetrics metrics = view->fontMetrics();
    const QChar digit = widestDigit(metrics);
    // The option describes a centred, text-only item in the view's font, so sizeFromContents adds
    // the same margins the style gives such an item.
    QStyleOptionViewItem item;
    item.initFrom(view);
    item.font = view->font();
    item.fontMetrics = metrics;
    item.features = QStyleOptionViewItem::HasDisplay;
    item.displayAlignment = Qt::AlignCenter;
    const int gridLine = view->showGrid() ? 1 : 0;
    int width = rt::twipsToPixels(designedTwips);
    // `text` is a copy, so replacing its zeros leaves the caller's list untouched.
    for (QString text : widest) {
        item.text = text.replace(u'0', digit);
        const QSize needed = view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, {}, view);
        // The grid line costs one pixel: a text needing 58 pixels beside a designed 60 leaves 60,
        // while one needing 62 gives 63.
        width = std::max(width, needed.width() + gridLine);
    }
    return width;
}

void fitColumns(QTableView *view, const QList<ColumnFit> &columns)
{
    // List position is column index; columns past the end of the list keep their current width and
    // visibility.
    for (int column = 0; column < columns.size(); ++column) {
        const ColumnFit &fit = columns[column];
        view->setColumnHidden(column, fit.widthTwips == 0);
        if (fit.widthTwips != 0)
            view->setColumnWidth(column, columnPixels(view, fit.widthTwips, fit.widest));
    }
}

} // namespace windows
