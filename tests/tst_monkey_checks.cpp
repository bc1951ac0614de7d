// The randomized sessions' checks (support/monkey_checks.h) on small made
// logs and files: each fault seen, and a sound session left alone.

#include "formats/recorded_data.h"
#include "formats/recorded_data_reader.h"
#include "formats/scan_data.h"
#include "support/monkey_checks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// The fixed creation time: the header and every record's time are built from it, and the file
// names in files_data carry the same date and time.
const QDateTime kCreated(QDate(2013, 5, 6), QTime(14, 22, 33));

// (function, display-1 text) a record.
using Readings = QList<std::pair<QString, QString>>;

// Builds a recorded log as the program writes one: the header lines, then one record line per
// reading. Record n gets number n, elapsed text for n and time kCreated plus n seconds, so two
// readings give records 1 and 2 at 14:22:34 and 14:22:35.
QByteArray recordedBytes(const Readings &readings)
{
    QByteArray bytes = formats::headerBytes(kCreated);
    // Counted before each line is made, so records number from 1, as in fault texts such as
    // "record 3".
    qint32 total = 0;
    for (const auto &[mode, text] : readings) {
        ++total;
        bytes += formats::recordLine({total, formats::elapsedText(total), kCreated.addSecs(total), mode, text,
                                      QString(), QString()})
                     .toUtf8();
    }
    return bytes;
}

// Makes the parent folders first, since files_data's paths lie in a subfolder such as "SAVE DATA".
// Returns false if the file won't open or fewer bytes were written than given.
bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The first fault, or "" for none.
QString first(const QStringList &faults)
{
    // value(0) gives an empty string on an empty list instead of failing, so each test's contains
    // check runs on every row.
    return faults.value(0);
}

} // namespace

// Each test takes its rows from the matching _data slot. It expects no fault when the row's fault
// is empty, else exactly one fault holding that text.
class TestMonkeyChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void wire_data();
    void wire();
    void readingsSent();
    void readings_data();
    void readings();
    void files_data();
    void files();
};

// The rows expect a hang-up index of 0 to mean no hang-up. An index inside the log excuses a
// missing SYST:LOC, while one past its end (5 for two commands) does not.
void TestMonkeyChecks::wire_data()
{
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("hangsUpAt");
    // Matched with contains, so a row may give only a part of the message.
    QTest::addColumn<QString>("fault");  // a part of the one fault; "" none
    const QString local = u"SYST:LOC"_s;
    QTest::newRow("nothing sent") << QStringList{} << 0 << QString();
    QTest::newRow("handed back last") << QStringList{u"*IDN?"_s, u"read? buf"_s, local} << 0 << QString();
    QTest::newRow("a run's hand-back, a key, the end's")
        << QStringList{u"read? buf"_s, local, u"conf:volt:dc"_s, local} << 0 << QString();
    QTest::newRow("the end's sent twice")
        << QStringList{u"read? buf"_s, local, local} << 0 << u"SYST:LOC twice in a row, commands 2 and 3"_s;
    QTest::newRow("twice, then more")
        << QStringList{local, local, u"read? buf"_s, local} << 0 << u"SYST:LOC twice in a row"_s;
    QTest::newRow("a command after the end's")
        << QStringList{u"read? buf"_s, local, u"read? buf"_s} << 0
        << u"1 command(s) after the last SYST:LOC: SYST:LOC | read? buf"_s;
    QTest::newRow("never handed back") << QStringList{u"*IDN?"_s, u"read? buf"_s} << 0 << u"no SYST:LOC at all"_s;
    QTest::newRow("hung up before the end") << QStringList{u"*IDN?"_s, u"read? buf"_s} << 2 << QString();
    QTest::newRow("hung up, twice in a row before it")
        << QStringList{local, local, u"read? buf"_s} << 3 << u"SYST:LOC twice in a row"_s;
    QTest::newRow("a hang-up yet to come") << QStringList{u"*IDN?"_s, u"read? buf"_s} << 5 << u"no SYST:LOC"_s;
}

void TestMonkeyChecks::wire()
{
    QFETCH(QStringList, log);
    QFETCH(int, hangsUpAt);
    QFETCH(QString, fault);
    const QStringList faults = wireFaults(log, hangsUpAt);
    QCOMPARE(faults.size(), fault.isEmpty() ? 0 : 1);
    QVERIFY2(first(faults).contains(fault), qPrintable(first(faults)));
}

// A block of "sample:count" readings for each "val1?", one for each other
// query that takes a reading; set-up commands and display 2 take none.
void TestMonkeyChecks::readingsSent()
{
    // 1 (val1?) + 1 (READ?) + 1 (read? buf) + 60 + 60 (two val1? after count 60) + 1 + 1
    // (CALC:MAX?, calc:min?) + 1 (val1? after count 1) = 126. val2?, conf:func? and the set-ups
    // add none, and the commands match in either case.
    QCOMPARE(::readingsSent({u"val1?"_s, u"READ?"_s, u"read? buf"_s, u"val2?"_s, u"conf:func?"_s,
                             u"sample:count 60"_s, u"val1?"_s, u"val1?"_s, u"CALC:MAX?"_s, u"calc:min?"_s,
                             u"sample:count 1"_s, u"val1?"_s}),
             1 + 1 + 1 + 60 + 60 + 1 + 1 + 1);
    // Only the CALC:MAX? and CALC:MIN? queries count as asking for extremes; CALC:FUNC settings do
    // not.
    QVERIFY(!extremesAsked({u"read? buf"_s, u"calc:func max"_s, u"CALC:FUNC OFF,MAX"_s}));
    QVERIFY(extremesAsked({u"read? buf"_s, u"CALC:MAX?"_s}));
    QVERIFY(extremesAsked({u"calc:min?"_s}));
}

void TestMonkeyChecks::readings_data()
{
    QTest::addColumn<Readings>("readings");
    QTest::addColumn<QString>("fault");  // "" none
    QTest::addColumn<bool>("extremes");  // the session asked CALC:MAX? or CALC:MIN?
    const QString V = u"DCV"_s, A = u"DCI"_s;
    QTest::newRow("in order, some skipped")
        << Readings{{V, u"1.000000_V"_s}, {V, u"03.00000_V"_s}, {V, u"0019.000_V"_s}} << QString() << false;
    QTest::newRow("a reading twice")
        << Readings{{V, u"1.000000_V"_s}, {V, u"02.00000_V"_s}, {V, u"02.00000_V"_s}}
        << u"record 3 reads DCV \"02.00000_V\" on display 1 after \"02.00000_V\": the same reading twice"_s << false;
    QTest::newRow("out of order") << Readings{{V, u"05.00000_V"_s}, {V, u"04.00000_V"_s}}
                                  << u"record 2 reads DCV \"04.00000_V\" on display 1 after \"05.00000_V\": a reading out of order"_s << false;
    // 12000 mA is 12 A: after 11 A it is a higher reading, but after 12 A the rows expect the same
    // reading twice, so prefixes are compared by value.
    QTest::newRow("11 A, then 12000 mA") << Readings{{A, u"11.00000_A"_s}, {A, u"12000.00_mA"_s}} << QString() << false;
    QTest::newRow("12 A, then 12000 mA") << Readings{{A, u"12.00000_A"_s}, {A, u"12000.00_mA"_s}}
                                         << u"the same reading twice"_s << false;
    // 1201 Ω, 1.202 kΩ and 0.001203 MΩ are 1201, 1202 and 1203 Ω, rising across three prefixes.
    QTest::newRow("kilo and mega") << Readings{{u"Hz"_s, u"01.20000_K_Hz"_s}, {u"2W"_s, u"1201.000_Ohm"_s},
                                               {u"2W"_s, u"01.20200_kOhm"_s}, {u"2W"_s, u"0.001203_MOhm"_s}}
                                   << QString() << false;
    QTest::newRow("kilohms drawn in ohms, older and newer texts")
        << Readings{{u"2W"_s, u"0001.100_kOhm"_s}, {u"2W"_s, u"1.101000_kOhm"_s}, {u"2W"_s, u"1.23400_kOhm"_s}}
        << QString() << false;
    // After 9 V on DCV, 2 V on ACV is no fault: a change of function starts the order again.
    QTest::newRow("a new function starts again")
        << Readings{{V, u"09.00000_V"_s}, {u"ACV"_s, u"02.00000_V"_s}, {u"ACV"_s, u"03.00000_V"_s}} << QString() << false;
    QTest::newRow("a fast run's texts")
        << Readings{{V, u"+1.600000E+01"_s}, {V, u"+1.700000E+01"_s}, {V, u"+1.700000E+01"_s}}
        << u"\"+1.700000E+01\": the same reading twice"_s << false;
    // The overload, blank, open and 9.9E+37 texts are skipped, so 4 V then 5 V is still in order.
    QTest::newRow("no reading among them: passed over")
        << Readings{{V, u"04.00000_V"_s}, {V, u"OL"_s}, {V, u"0.000000"_s}, {V, QString(u'\u3000')},
                    {V, u"OPEN"_s}, {V, u"+9.900000E+37"_s}, {V, u"05.00000_V"_s}}
        << QString() << false;
    // With extremes asked, a repeated reading is no fault, but a falling one still is.
    QTest::newRow("MAX or MIN answered again")
        << Readings{{V, u"03.00000_V"_s}, {V, u"03.00000_V"_s}, {V, u"05.00000_V"_s}, {V, u"05.00000_V"_s}}
        << QString() << true;
    QTest::newRow("out of order, extremes asked") << Readings{{V, u"05.00000_V"_s}, {V, u"04.00000_V"_s}}
                                                  << u"a reading out of order"_s << true;
    // The rows treat the simulator's readings as whole numbers from 1 up to the count given, 2000
    // here. 1.5, 2001 and -1 are each outside that set.
    QTest::newRow("a part of a reading") << Readings{{V, u"1.500000_V"_s}} << u"no reading the simulator sent (it sent 2000)"_s << false;
    QTest::newRow("more than were sent") << Readings{{V, u"2001.000_V"_s}} << u"no reading the simulator sent"_s << false;
    QTest::newRow("below the first") << Readings{{V, u"-1.000000_V"_s}} << u"no reading the simulator sent"_s << false;
}

void TestMonkeyChecks::readings()
{
    QFETCH(Readings, readings);
    QFETCH(QString, fault);
    QFETCH(bool, extremes);
    // Parses the made bytes back. The record count check makes sure every line was read before
    // faults are judged.
    const formats::RecordedData data = formats::RecordedData::fromBytes(recordedBytes(readings));
    QCOMPARE(data.recordCount(), readings.size());
    // "f.txt" is only the name the messages use; 2000 is the number of readings sent.
    const QStringList faults = readingFaults(data, u"f.txt"_s, 2000, extremes);
    QCOMPARE(faults.size(), fault.isEmpty() ? 0 : 1);
    QVERIFY2(first(faults).contains(fault), qPrintable(first(faults)));
}

void TestMonkeyChecks::files_data()
{
    QTest::addColumn<QString>("file");  // under the program's folder
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("demonstration");
    QTest::addColumn<QString>("fault");  // "" none
    const QString saved = u"SAVE DATA/DMM-20130506-142233-001.txt"_s;
    const QString scanned = u"SCAN DATA/S-20130506-142233-001.txt"_s;
    const QByteArray twice = recordedBytes({{u"DCV"_s, u"02.00000_V"_s}, {u"DCV"_s, u"02.00000_V"_s}});
    const QByteArray scanHeader = formats::scanHeaderBytes(kCreated, {{0, u"DCV"_s, u"AUTO"_s, true}});
    // One scan data line, a field and its line tail. chopped(2) drops its last two bytes in the
    // "cut" row, leaving the final line incomplete.
    const QByteArray scanLine = (formats::scanField(u"1.200000"_s) + formats::scanLineTail(kCreated)).toUtf8();

    QTest::newRow("a sound record") << saved << recordedBytes({{u"DCV"_s, u"1.000000_V"_s}}) << false << QString();
    QTest::newRow("only the header") << saved << formats::headerBytes(kCreated) << false
                                     << u"SAVE DATA/DMM-20130506-142233-001.txt: its header lines and no record"_s;
    QTest::newRow("a reading twice") << saved << twice << false << u"the same reading twice"_s;
    QTest::newRow("a demonstration's readings") << saved << twice << true << QString();
    QTest::newRow("a sound scan") << scanned << scanHeader + scanLine + scanLine << false << QString();
    QTest::newRow("a scan line cut") << scanned << scanHeader + scanLine + scanLine.chopped(2) << false
                                     << u"SCAN DATA/S-20130506-142233-001.txt: its last line is cut"_s;
    // A field with a line ending but no tail; the expected fault names its line number.
    QTest::newRow("a scan line without its time")
        << scanned << scanHeader + formats::scanField(u"1.200000"_s).toUtf8() + "\r\n" << false
        << u"line 7 is no whole data line"_s;
}

void TestMonkeyChecks::files()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, demonstration);
    QFETCH(QString, fault);
    // The files live in a temporary folder, removed when the test returns.
    QTemporaryDir folder;
    QVERIFY(write(folder.filePath(file), bytes));
    QSet<QString> demonstrations;
    // Only the bare file name goes in the set. With it, the row with the same reading twice
    // expects no fault.
    if (demonstration)
        demonstrations.insert(QFileInfo(file).fileName());
    const QStringList faults = fileFaults(folder.path(), 20, demonstrations);
    QCOMPARE(faults.size(), fault.isEmpty() ? 0 : 1);
    QVERIFY2(first(faults).contains(fault), qPrintable(first(faults)));
}

// No widget is shown, so the test needs no GUI.
QTEST_GUILESS_MAIN(TestMonkeyChecks)
#include "tst_monkey_checks.moc"
