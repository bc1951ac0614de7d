/*
 * Builds the readings table window: a table view over a ReadingsTableModel that the window creates
 * and owns, filling the window with no margins. The constructor sets the grid up once, and
 * fitToFont sizes its rows and columns from the font, again on each font change. Inserted rows
 * scroll the view to the bottom, as do changes starting in the last two rows.
 */
#include "windows/readings_table_window.h"

#include "runs/readings_table.h"
#include "windows/column_widths.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

namespace runs {

DATA_Form::DATA_Form(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Form3"));
    m_model = new ReadingsTableModel(this);
    Grid_DATA = new QTableView(this);
    Grid_DATA->setModel(m_model);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Grid_DATA);
    SET_DATA_GRID();

    // The newest reading stays in sight.
    connect(m_model, &QAbstractItemModel::rowsInserted, Grid_DATA, &QTableView::scrollToBottom);
    connect(m_model, &QAbstractItemModel::dataChanged, Grid_DATA,
            [this](const QModelIndex &topLeft) {
                // With 10 rows, a change whose top-left row is 8 or 9 scrolls down, while one in
                // an earlier row leaves the view where the user put it.
                if (topLeft.row() >= m_model->rowCount() - 2)
                    Grid_DATA->scrollToBottom();
            });
}

void DATA_Form::SET_DATA_GRID()
{
    // Thousands of rows of one height: fixed sections keep the view from
    // measuring each of them.
    Grid_DATA->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid_DATA->verticalHeader()->hide();
    Grid_DATA->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_DATA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fitToFont();
}

void DATA_Form::fitToFont()
{
    // Row height is the font's line height plus 6 pixels.
    Grid_DATA->verticalHeader()->setDefaultSectionSize(Grid_DATA->fontMetrics().height() + 6);
    QList<windows::ColumnFit> columns;
    // Each column is fitted from its twips width and its widest text.
    for (const ReadingColumn &column : kReadingColumnTable)
        columns.append({column.widthTwips, column.widest()});
    windows::fitColumns(Grid_DATA, columns);
}

// The null check skips a font change that comes before the table exists.
void DATA_Form::changeEvent(QEvent *event)
{
    // The table's font follows the window's.
    if (event->type() == QEvent::FontChange && Grid_DATA)
        fitToFont();
    QWidget::changeEvent(event);
}

} // namespace runs
