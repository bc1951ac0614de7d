/*
 * Holds the grid's column table and a table model over the records read from a file. Each entry of
 * kLoadColumns gives a column's heading, width, alignment and the function listing its widest
 * texts, and data and headerData read alignment and headings from it. showRecords swaps in a new
 * set of shared records inside a model reset, so views ask again for every cell; Clear_L_GRID does
 * the same with no records. The cell overloads check the grid row and column, then ask the records
 * for record gridRow - 1.
 */
#include "loader/load_grid.h"

#include "reading/widest_texts.h"

namespace loader {

namespace {
constexpr Qt::Alignment kCentred = Qt::AlignCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// A recorder's file numbers its records in five digits; a file of a day's
// readings made in one piece runs to seven.
QStringList widestPoint()
{
    return {QStringLiteral("0000000")};
}

QStringList widestElapsed()
{
    return {QStringLiteral("00:00:00")};
}

QStringList widestTime()
{
    return {QStringLiteral("0000/00/00 00:00:00")};
}
} // namespace

// clang-format off
const std::array<LoadColumn, kLoadColumnCount> kLoadColumns = {{
    // heading        width  alignment  widest texts
    {u"Point",          600, kCentred,  widestPoint},
    {u"Time",             0, kLeft,     widestElapsed},
    {u"Actual Time",   1800, kCentred,  widestTime},
    {u"Mode 1",         850, kCentred,  reading::functionCodeTexts1},
    {u"Display1",      1500, kCentred,  reading::widestReadingTexts},
    {u"Mode 2",         850, kCentred,  reading::functionCodeTexts2},
    {u"Display2",      1500, kCentred,  reading::widestReadingTexts},
}};
// clang-format on

LoadGridModel::LoadGridModel(QObject *parent) : QAbstractTableModel(parent) {}

int LoadGridModel::rowCount(const QModelIndex &parent) const
{
    // gridRows() is records + 2; less the headings row this gives every record plus the empty row
    // below them. For example, 3 records give 4 model rows, and model row 3 is grid row 4, for
    // which cell() answers "".
    return parent.isValid() ? 0 : gridRows() - 1;
}

int LoadGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kLoadColumnCount;
}

QVariant LoadGridModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes of another model, out of range or with a parent, before the column indexes
    // kLoadColumns.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kLoadColumns[std::size_t(index.column())].alignment);
    if (role != Qt::DisplayRole)
        return {};
    return cell(index.row() + 1, index.column());
}

QVariant LoadGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections outside the columns fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= kLoadColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf16(kLoadColumns[std::size_t(section)].heading);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(kLoadColumns[std::size_t(section)].alignment);
    return {};
}

void LoadGridModel::showRecords(formats::RecordedData records)
{
    beginResetModel();
    // A new shared object, not a change to the old one, so holders of shared() keep the records
    // they took.
    m_records = std::make_shared<const formats::RecordedData>(std::move(records));
    endResetModel();
}

void LoadGridModel::Clear_L_GRID()
{
    showRecords({});
}

QString LoadGridModel::cell(int gridRow, int column) const
{
    // Grid row 0 (headings) and records + 1 (the empty row) fall outside 1 to records and give "".
    if (gridRow < 1 || gridRow > records() || column < 0 || column >= kLoadColumnCount)
        return {};
    return m_records->field(gridRow - 1, column);
}

QStringView LoadGridModel::cell(int gridRow, int column, formats::FieldBuffer &buffer) const
{
    return cell(*m_records, gridRow, column, buffer);
}

QStringView LoadGridModel::cell(const formats::RecordedData &records, int gridRow, int column,
                                formats::FieldBuffer &buffer)
{
    if (gridRow < 1 || gridRow > records.recordCount() || column < 0 || column >= kLoadColumnCount)
        return {};
    // Grid rows count from 1, the records' indexes from 0.
    return records.field(gridRow - 1, column, buffer);
}

} // namespace loader
