#pragma once
// Column widths of the tables: the designed width in twips, or more where
// the font in use needs it. A table of a million rows is never measured row
// by row: each column names the widest texts it can show, and those are
// measured once per font.

#include <QStringList>

class QTableView;

namespace windows {

// The width in pixels of a column of `view` that shows `widest` whole in
// the view's font: each text with the margins the style puts round an
// item's text, and the grid line; a '0' in a text stands for any digit and
// is measured as the font's widest. Never narrower than `designedTwips`.
int columnPixels(const QTableView *view, int designedTwips, const QStringList &widest);

// One column of a table: its designed width (0 = hidden) and widest texts.
struct ColumnFit
{
    int widthTwips;
    QStringList widest;
};

// Hides the hidden columns and sets the others' widths for the view's
// font. (No heading is wider than its column's texts.)
void fitColumns(QTableView *view, const QList<ColumnFit> &columns);

} // namespace windows
