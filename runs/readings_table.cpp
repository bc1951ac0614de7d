/*
 * Holds the readings table as a Qt table model over a vector of rows, with the column table the
 * grid is laid out from. Record steps call addReading, which maps a RECORD_COUNT point to a
 * 1-based data row, cuts or grows the vector to end there and fills that row. data() then serves
 * each filled row's texts, and every cell's alignment, from kReadingColumnTable. Every change in
 * row count goes through setDataRows, so views get their insert and remove notices around each
 * resize.
 */
#include "runs/readings_table.h"

#include "runs/recorder.h"
#include "core/panel_state.h"
#include "formats/recorded_data.h"
#include "reading/widest_texts.h"

using namespace Qt::StringLiterals;

namespace runs {

namespace {
constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// RECORD_COUNT starts again after a file's last record, so the point has
// no more digits than that.
QStringList widestPoint()
{
    // One '0' per decimal digit of kRecordsPerFile; a limit of 10000, for example, would give
    // "00000".
    return {QString(QString::number(formats::kRecordsPerFile).size(), u'0')};
}

QStringList widestTime()
{
    // The same shape dateTimeText gives with the '-' separator: yyyy/MM/dd-HH:mm:ss.
    return {QStringLiteral("0000/00/00-00:00:00")};
}

QStringList nothing()
{
    // For the hidden Time column, which has no texts to size against.
    return {};
}

// From the ninth reading on, the trend graph's step keeps an empty row
// below the newest.
constexpr qint32 kGraphSpareFrom = 9;
} // namespace

// clang-format off
const std::array<ReadingColumn, kReadingColumns> kReadingColumnTable = {{
    // heading        width  alignment  widest texts
    {u"Point",          600, kCentred,  widestPoint},
    {u"Time",             0, kLeft,     nothing},     // never written
    {u"Actual Time",   1700, kCentred,  widestTime},
    {u"Mode 1",         850, kCentred,  reading::functionCodeTexts1},
    {u"Display1",      1400, kCentred,  reading::widestReadingTexts},
    {u"Mode 2",         850, kCentred,  reading::functionCodeTexts2},
    {u"Display2",      1400, kCentred,  reading::widestReadingTexts},
}};
// clang-format on

ReadingsTableModel::ReadingsTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int ReadingsTableModel::rowCount(const QModelIndex &parent) const
{
    // Flat table: a child index has no rows, and the headings are not a row, because headerData
    // serves them.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ReadingsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kReadingColumns;
}

QVariant ReadingsTableModel::data(const QModelIndex &index, int role) const
{
    // Rejects out-of-range and child indexes before the vector is indexed.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Alignment is answered for empty rows too, so they line up with the filled ones.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kReadingColumnTable[std::size_t(index.column())].alignment);
    if (role != Qt::DisplayRole)
        return {};
    const ReadingRow &r = m_rows[std::size_t(index.row())];
    // A row that was grown but not yet filled, such as the graph's spare row, is blank in every
    // column.
    if (!r.filled)
        return QString();
    switch (index.column()) {
    case Point: return QString::number(r.point);
    case Time: return QString();
    case ActualTime: return formats::dateTimeText(r.when, u'-');
    case Mode1: return r.MODE1;
    case Display1: return r.DISPLAY1;
    case Mode2: return r.MODE2;
    case Display2: return r.DISPLAY2;
    }
    return {};
}

QVariant ReadingsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and unknown sections fall back to the base class's defaults.
    if (orientation != Qt::Horizontal || section < 0 || section >= kReadingColumns)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf16(kReadingColumnTable[std::size_t(section)].heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kReadingColumnTable[std::size_t(section)].alignment);
    return {};
}

void ReadingsTableModel::setDataRows(int rows)
{
    rows = std::max(rows, 0);
    const int now = dataRows();
    if (rows < now) {
        // The remove and insert notices bracket each resize, so a view never sees a row the vector
        // does not hold.
        beginRemoveRows({}, rows, now - 1);
        m_rows.resize(std::size_t(rows));
        endRemoveRows();
    } else if (rows > now) {
        beginInsertRows({}, now, rows - 1);
        m_rows.resize(std::size_t(rows));
        endInsertRows();
    }
}

void ReadingsTableModel::fillRow(int dataRow, const ReadingRow &row)
{
    // Row 0 or below is ignored; that happens when point / every is below 1.
    if (dataRow < 1)
        return;
    // Rows between the old end and dataRow come in empty.
    if (dataRow > dataRows())
        setDataRows(dataRow);
    ReadingRow &target = m_rows[std::size_t(dataRow - 1)];
    target = row;
    target.filled = true;
    Q_EMIT dataChanged(index(dataRow - 1, 0), index(dataRow - 1, kReadingColumns - 1));
}

void ReadingsTableModel::addReading(const ReadingRow &row, qint32 every, RowRule rule)
{
    // A zero or negative every is treated as 1, so the division below never divides by zero.
    every = std::max(every, 1);
    // Worked case: point 25, every 10 gives row 2, and point 5 gives row 0, which is skipped.
    // Because of this, only every 10th point lands in its own row.
    const int dataRow = int(row.point / every);
    if (dataRow < 1)
        return;
    // The test is on point, not on the row. For example, point 9 with every 1 grows the table to
    // 10 rows, and row 10 stays empty.
    const bool spare = rule == RowRule::Graph && row.point >= kGraphSpareFrom;
    // The table ends at the new row: after a restart of the numbering the
    // older rows go.
    setDataRows(dataRow + (spare ? 1 : 0));
    fillRow(dataRow, row);
}

void ReadingsTableModel::clearData()
{
    // Going through 0 drops every row, so the one that remains is new and empty even if the table
    // already had one filled row.
    setDataRows(0);
    setDataRows(1);
}

ReadingRow readingRow(const shell::PanelState &state, const QDateTime &now)
{
    return {state.RECORD_COUNT, now,           state.MODE1, state.DISPLAY1,
            state.MODE2,        state.DISPLAY2, true};
}

void Clear_DATA_BUTT_Click(shell::PanelState &state, ReadingsTableModel &table)
{
    // The next step counts 1 again, and addReading then cuts the table back to its first row.
    state.RECORD_COUNT = 0;
    table.clearData();
}

} // namespace runs
