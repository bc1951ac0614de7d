/*
 * Moves scanner set-ups between the window's table and files. currentSetup() reads the table and
 * the four settings into a ScanSetup; setupProblem() checks a set-up against the table's function
 * and range lists; applySetup() hands it to the table whole and reports the channels the table's
 * rules changed. Loading runs read, check and apply in that order, so a refused file leaves the
 * table untouched; saving checks the name and settings, asks before replacing, then writes.
 */
#include "scan/setup_files.h"

#include "scan/scan_context.h"
#include "platform/dialogs.h"
#include "runs/recorder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace scan {
namespace {

// A line as "on,auto,function,range": ticked, auto off, function 3, range 2 gives "1,0,3,2". It is
// used to compare a held line with the file's and to show both in the load warning.
QString lineText(const formats::ScanChannelSetup &line)
{
    return u"%1,%2,%3,%4"_s.arg(line.on ? 1 : 0).arg(line.autoRange ? 1 : 0).arg(line.function).arg(line.range);
}

QString positionsText(int count)
{
    // The positions of a list of `count` items: 1 gives "0", 5 gives "0 to 4".
    return count == 1 ? u"0"_s : u"0 to %1"_s.arg(count - 1);
}

} // namespace

formats::ScanSetup currentSetup(const ScanControls &c)
{
    formats::ScanSetup setup;
    for (int i = 0; i < kChannelCount; ++i) {
        const ChannelRow &row = c.table.channel(i);
        // Function and range are kept as the boxes' indices, narrowed to 16 bits.
        setup.channels[std::size_t(i)] = {row.CHN_CHK.checked, row.S_Auto_CHK.checked,
                                          qint16(row.MODE_Comb.index), qint16(row.Combo2.index)};
    }
    // The order is count, timer, system delay, repeat; applySetup() reads them back by these
    // indices.
    setup.settings = {c.Count_TEXT, c.Timer_TEXT, c.SYS_DEL_TEXT, c.Repeat_TEXT};
    return setup;
}

QString setupProblem(const formats::ScanSetup &setup)
{
    for (int i = 0; i < kChannelCount; ++i) {
        const formats::ScanChannelSetup &line = setup.channels[std::size_t(i)];
        // A set-up saved from a channel with an RTD sensor names it.
        const QStringList functions = functionItemsWithSensors(i);
        // Only the upper end is tested: function 4 against four items fails with "functions 0 to
        // 3".
        if (line.function >= functions.size())
            return u"Line %1: function %2; channel %3 has functions %4, or -1 for none."_s
                .arg(i + 1)
                .arg(line.function)
                .arg(kFirstChannel + i)
                .arg(positionsText(int(functions.size())));
        // The range list depends on the function, which is why the function is checked first.
        const QStringList ranges = rangeItems(i, line.function);
        if (line.range >= ranges.size()) {
            if (ranges.isEmpty())
                return u"Line %1: range %2 without a function; it is -1."_s.arg(i + 1).arg(line.range);
            return u"Line %1: range %2; \"%3\" on channel %4 has ranges %5, or -1 for none."_s
                .arg(i + 1)
                .arg(line.range)
                .arg(functions.at(line.function))
                .arg(kFirstChannel + i)
                .arg(positionsText(int(ranges.size())));
        }
    }
    return {};
}

QList<int> applySetup(ScanControls &c, const formats::ScanSetup &setup)
{
    std::array<ChannelValues, kChannelCount> values;
    for (int i = 0; i < kChannelCount; ++i) {
        const formats::ScanChannelSetup &line = setup.channels[std::size_t(i)];
        values[std::size_t(i)] = {line.on, line.autoRange, line.function, line.range};
    }
    QList<int> changed;
    // holdValues() takes all channels at once, so the four-wire rules see the whole file rather
    // than one line at a time.
    if (!c.table.holdValues(values)) {
        // A position that setupProblem() let through and a list lacks: the
        // table is as it was, and no line of the file is in it.
        for (int i = 0; i < kChannelCount; ++i)
            changed.append(i);
        return changed;
    }
    // The settings are taken only once the table has accepted the channels.
    c.Count_TEXT = setup.settings[0];
    c.Timer_TEXT = setup.settings[1];
    c.SYS_DEL_TEXT = setup.settings[2];
    c.Repeat_TEXT = setup.settings[3];
    c.touch();
    // Reading the table back catches what its rules changed, such as a four-wire partner following
    // its channel's range and auto box.
    const formats::ScanSetup held = currentSetup(c);
    for (int i = 0; i < kChannelCount; ++i) {
        if (lineText(held.channels[std::size_t(i)]) != lineText(setup.channels[std::size_t(i)]))
            changed.append(i);
    }
    return changed;
}

void SSBS_OK_BUTT_Click(ScanContext &s)
{
    ScanControls &c = s.controls;
    // A running scan's table is not saved half-way nor changed under it.
    if (refusedWhileHeld(s))
        return;
    // The box closes before the name is checked, so a refused name also closes it.
    c.SSBS_Frame_front = false;
    c.touch();
    QDir().mkpath(formats::scanDataFolder());

    // The name becomes a file name in "SCAN DATA": the key filter keeps
    // typing to letters, digits and "_", but pasted text passes it.
    const QString name = c.SSBS_Input_Text;
    if (!runs::isUsableRecordName(name))
        return rt::messageBox(u"The input name is error."_s, u"Input error"_s, rt::MessageIcon::Critical);

    // The file keeps whole numbers only: a pasted "9e9" would make a file
    // that no load takes.
    if (const QString problem = settingsProblem(c, SettingsFor::Save); !problem.isEmpty())
        return rt::messageBox(u"Scan box settings were not saved: %1."_s.arg(problem), u"Save error"_s,
                              rt::MessageIcon::Critical);
    const QString path = formats::scanSetupPath(name);
    // Declining the question leaves the existing file as it was.
    if (QFileInfo::exists(path)
        && !s.ask({u"File exists,rewrite existed ini file?"_s, u"File exists"_s, rt::MessageIcon::Exclamation}))
        return;
    // The old set-up is replaced only once the new one is whole on disk.
    QString why;
    if (!formats::writeScanSetup(path, currentSetup(c), &why))
        return rt::messageBox(u"Scan box settings were not saved: %1"_s.arg(why), u"Save error"_s,
                              rt::MessageIcon::Critical);
    rt::messageBox(u"Scan box settings saved successfully."_s, u"Save Ok"_s, rt::MessageIcon::Information);
}

void File_Open_Ctrl(ScanContext &s)
{
    if (refusedWhileHeld(s))
        return;
    // An empty path means the dialog was cancelled; nothing changes.
    const QString path = rt::openFileName(u"Load ScanBox Status"_s, formats::scanDataFolder(), u"Ini (*.ini)"_s);
    if (path.isEmpty())
        return;
    const auto refuse = [&](const QString &why) {
        rt::messageBox(u"%1 was not loaded; the table is unchanged.\n%2"_s.arg(QFileInfo(path).fileName(), why),
                       u"Load error"_s, rt::MessageIcon::Critical);
    };
    QString why;
    const std::optional<formats::ScanSetup> setup = formats::readScanSetup(path, &why);
    if (!setup)
        return refuse(why);
    // This is checked before applying, so a bad position refuses the file without touching the
    // table.
    if (const QString problem = setupProblem(*setup); !problem.isEmpty())
        return refuse(problem);
    const QList<int> changed = applySetup(s.controls, *setup);
    if (changed.isEmpty())
        return rt::messageBox(u"Scan box settings loaded successfully."_s, u"Load Ok"_s,
                              rt::MessageIcon::Information);
    // The table is read again so that each differing channel shows the file's line beside the held
    // one.
    const formats::ScanSetup held = currentSetup(s.controls);
    QStringList channels;
    QStringList lines;
    for (int i : changed) {
        channels.append(QString::number(kFirstChannel + i));
        lines.append(u"Channel %1: the file has %2, the table %3."_s.arg(kFirstChannel + i)
                         .arg(lineText(setup->channels[std::size_t(i)]), lineText(held.channels[std::size_t(i)])));
    }
    // One differing channel is named in the singular; several are joined with commas.
    rt::messageBox(u"%1 was loaded with changes: %2 from the file. A ticked \"4W\" channel "
                   "holds its partner unticked on \"4W\" with its own range and auto box.\n%3"_s
                       .arg(QFileInfo(path).fileName(),
                            channels.size() == 1 ? u"channel %1 differs"_s.arg(channels.at(0))
                                                 : u"channels %1 differ"_s.arg(channels.join(u", "_s)),
                            lines.join(u'\n')),
                   u"Load changed"_s, rt::MessageIcon::Exclamation);
}

} // namespace scan
