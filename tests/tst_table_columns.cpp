// The columns of the readings table and of the loader's table: each is wide
// enough in the font in use for the widest text it can show, unit and all,
// so that the view never cuts a reading short with "..."; and never
// narrower than designed.

#include "loader/load_grid.h"
#include "platform/twips.h"
#include "runs/readings_table.h"
#include "windows/loader_window.h"
#include "windows/readings_table_window.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Selects which window, and so which column table, a case uses.
enum class Table { Readings, Loader };

// One window of either table; the tables are built by their windows.
struct TableWindow
{
    // The unique_ptr owns the whole form; view points into that form and is valid only as long as
    // window holds it.
    explicit TableWindow(Table table) : table(table)
    {
        if (table == Table::Readings) {
            auto *form = new runs::DATA_Form;
            view = form->Grid_DATA;
            window.reset(form);
        } else {
            auto *form = new loader::Form_LD;
            view = form->LOAD_Grid;
            window.reset(form);
        }
    }
    void setPointSize(int pointSize)
    {
        // Zero or a negative size keeps the font the window starts with.
        if (pointSize <= 0)
            return;
        QFont font = window->font();
        font.setPointSize(pointSize);
        window->setFont(font);
    }
    // Looks up the twips width for the column in the table that belongs to this window and
    // converts it to pixels. The column must be a valid index into that table; a width of 0 goes
    // with a hidden column, as designedWidthIsTheLeast checks.
    int designedPixels(int column) const
    {
        const std::size_t at = std::size_t(column);
        return rt::twipsToPixels(table == Table::Readings ? runs::kReadingColumnTable[at].widthTwips
                                                          : loader::kLoadColumns[at].widthTwips);
    }
    Table table;
    std::unique_ptr<QWidget> window;
    QTableView *view = nullptr;
};

// What a cell gives its text: the column less the item's margins on both
// sides and the grid line. A longer text is drawn cut, ending in "...".
int textRoom(const QTableView *view, int column)
{
    // Each side loses the style's focus-frame margin plus one pixel. For example, with a metric of
    // 2 and a column of 100 px, the margin is 3 and the room is 100 − 6 − 1 = 93 px.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return view->columnWidth(column) - 2 * margin - 1;
}

} // namespace

class TestTableColumns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void widestTextFits_data();
    void widestTextFits();
    void designedWidthIsTheLeast_data();
    void designedWidthIsTheLeast();
};

void TestTableColumns::widestTextFits_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pointSize");  // 0: the font the window starts with

    using R = runs::ReadingsTableModel;
    using L = loader::LoadGridModel;
    // readings and loaded are column indexes in each table; -1 leaves that table out for this
    // case, because its column never shows this text.
    struct Case { const char *name; int readings; int loaded; QString text; int pointSize; };
    const Case cases[] = {
        {"a point number at a file's end",              R::Point,      L::Point,      u"18000"_s,           0},
        {"a point of a file made in one piece",         -1,            L::Point,      u"5000000"_s,         0},
        {"the date (table)",                            R::ActualTime, -1,            u"2013/05/06-14:22:33"_s, 0},
        {"the date (record)",                           -1,            L::ActualTime, u"2013/05/06 14:22:33"_s, 0},
        {"continuity in a large font",                  R::Mode1,      L::Mode1,      u"CONTINU"_s,         16},
        {"a statistic on display 2 in a large font",    R::Mode2,      L::Mode2,      u"STDEV"_s,           16},
        {"kOhm in the decade of 1 k",                   R::Display1,   L::Display1,   u"0001.100_kOhm"_s,   0},
        {"kOhm with every digit kept",                  R::Display1,   L::Display1,   u"-1.100123_kOhm"_s,  0},
        {"MOhm at the top of 100 M",                    R::Display1,   L::Display1,   u"-999.9999_MOhm"_s,  0},
        {"the count",                                   R::Display1,   L::Display1,   u"0000012.0000000"_s, 0},
        {"a frequency shown with its prefix word",      R::Display1,   L::Display1,   u"-012.3456_K_Hz"_s,  0},
        {"dBm",                                         R::Display1,   L::Display1,   u"-0123.45_dBm"_s,    0},
        {"display 2 kOhm with every digit kept",        R::Display2,   L::Display2,   u"-1.23456_kOhm"_s,   0},
        {"display 2 kOhm in the decade of 1 k",         R::Display2,   L::Display2,   u"-0001.50_kOhm"_s,   0},
        {"an MX+B result on display 2",                 R::Display2,   L::Display2,   u"-000.0000 MOhm"_s,  0},
        {"a frequency on display 2",                    R::Display2,   L::Display2,   u"-000.000_MHz"_s,    0},
        {"MOhm in a large font",                        R::Display1,   L::Display2,   u"-999.9999_MOhm"_s,  16},
        {"the date in a large font",                    R::ActualTime, L::ActualTime, u"2013/05/06 14:22:33"_s, 16},
    };
    // Each case adds one row for each table it names, so most cases are tested in both tables.
    for (const Case &c : cases) {
        if (c.readings >= 0)
            QTest::addRow("readings, %s: %s", c.name, qPrintable(c.text)) << Table::Readings << c.readings << c.text << c.pointSize;
        if (c.loaded >= 0)
            QTest::addRow("loader, %s: %s", c.name, qPrintable(c.text)) << Table::Loader << c.loaded << c.text << c.pointSize;
    }
}

void TestTableColumns::widestTextFits()
{
    QFETCH(Table, table);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, pointSize);

    TableWindow t(table);
    t.setPointSize(pointSize);
    QVERIFY(!t.view->isColumnHidden(column));
    // The width is measured with the view's own font metrics, after any size change, and compared
    // with what textRoom leaves for the text.
    const int need = t.view->fontMetrics().horizontalAdvance(text);
    QVERIFY2(textRoom(t.view, column) >= need,
             qPrintable(u"room %1 px for a text of %2 px"_s.arg(textRoom(t.view, column)).arg(need)));
}

void TestTableColumns::designedWidthIsTheLeast_data()
{
    QTest::addColumn<Table>("table");
    QTest::addColumn<int>("pointSize");
    // A point size of 3 is small enough that every designed width already fits its text, so those
    // rows compare exactly.
    QTest::newRow("readings, small font") << Table::Readings << 3;
    QTest::newRow("readings, starting font") << Table::Readings << 0;
    QTest::newRow("loader, small font") << Table::Loader << 3;
    QTest::newRow("loader, starting font") << Table::Loader << 0;
}

void TestTableColumns::designedWidthIsTheLeast()
{
    QFETCH(Table, table);
    QFETCH(int, pointSize);

    TableWindow t(table);
    t.setPointSize(pointSize);
    // Every column of the model is checked, hidden ones included: a column with a designed width
    // of 0 must be hidden.
    for (int column = 0; column < t.view->model()->columnCount(); ++column) {
        const int designed = t.designedPixels(column);
        if (designed == 0) {
            QVERIFY(t.view->isColumnHidden(column));
            continue;
        }
        // In a font that small every text fits the designed width.
        if (pointSize > 0)
            QCOMPARE(t.view->columnWidth(column), designed);
        else
            QVERIFY2(t.view->columnWidth(column) >= designed,
                     qPrintable(u"column %1 is %2 px, designed %3"_s.arg(column).arg(t.view->columnWidth(column)).arg(designed)));
    }
}

QTEST_MAIN(TestTableColumns)
#include "tst_table_columns.moc"
