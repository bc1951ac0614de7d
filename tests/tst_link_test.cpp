// The connection settings window: its preset lists, the link test
// ("Connect") over the simulated instrument, the store with its three checks,
// its status text and the bytes of the settings file it writes; and the
// window itself, offscreen.

#include "platform/dialogs.h"
#include "windows/link_test_window.h"
#include "shell/link_test.h"
#include "shell/setting_rules.h"
#include "support/files.h"
#include "support/panel_fixture.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using rt::Message;
using rt::MessageIcon;

// Registers the icon type with Qt's meta-type system so it can be a QTest data column and be
// fetched with QFETCH in storeChecks.
Q_DECLARE_METATYPE(rt::MessageIcon)

namespace {

// Reads the expected settings-file bytes from the test data folder named by the RAVELO_TEST_DATA
// macro; the store tests compare these byte for byte with what the store wrote.
QByteArray golden(const QString &name)
{
    return fileBytes(QStringLiteral(RAVELO_TEST_DATA "/") + name);
}

// A panel as the program has it after a start-up without a settings file:
// the run settings at their defaults, the lists showing "500" and "0.5".
struct SettingsPanel : PanelFixture
{
    // The faults are passed on to PanelFixture, so the failure rows can make the simulated
    // instrument slow or silent while starting from the same panel state.
    explicit SettingsPanel(sim::Faults faults = {}) : PanelFixture(faults)
    {
        state.SETTING = shell::settingAtStartup({}).setting;
        controls.Speed_TIME.text = u"500"_s;
        controls.CONT_TIME_LIST.text = u"0.5"_s;
        // The reply bound and quiet time are set here, before any test touches the link, so every
        // test in this file uses the same timing.
        sim.link.setReplyBound(300ms);
        sim.link.setQuietTime(20ms);
    }
    // The temporary folder goes away with the fixture; settingFile() builds the settings file's
    // path inside it, so a test can check whether a file was written or not.
    QTemporaryDir folder;
    QString settingFile() const { return shell::settingPath(folder.path()); }
};

// Builds the expected message list for the common case where exactly one message box is shown.
QList<Message> only(const QString &text, const QString &title, MessageIcon icon)
{
    return {Message{text, title, icon}};
}

// Compares text, title and icon field by field, in order. The size check comes first so the
// indexed loop never reads past the shorter list.
bool sameMessages(const QList<Message> &a, const QList<Message> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || a[i].title != b[i].title || a[i].icon != b[i].icon)
            return false;
    }
    return true;
}

// Turns the recorded messages into "[text | title | icon number]" entries for QVERIFY2's failure
// output. The two-argument arg() fills %1 and %2, and the next arg() fills %3 with the icon as an
// int.
QString describe(const QList<Message> &messages)
{
    QStringList out;
    for (const Message &m : messages)
        out.append(u"[%1 | %2 | %3]"_s.arg(m.text, m.title).arg(int(m.icon)));
    return out.join(u", ");
}

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows that its partner of the
// same name runs.
class TestLinkTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void presetFromRecord_data();
    void presetFromRecord();
    void firmwareVersion_data();
    void firmwareVersion();
    void replyContent_data();
    void replyContent();

    void linkTestSucceeds();
    void linkTestAsQdBrand();
    void linkTestFails_data();
    void linkTestFails();
    void storeFailureAfterIdentityKeepsLinkUp();

    void storeChecks_data();
    void storeChecks();
    void storeWritesRecordStatusAndSpeed_data();
    void storeWritesRecordStatusAndSpeed();
    void storeRefusesWhatCannotBeReadBack();

    void windowListsAndRandomData();
    void windowConnectClosesOnSuccess();
};

// ---- the lists as the window opens ------------------------------------------

void TestLinkTest::presetFromRecord_data()
{
    // The stored port is numbered from 1 and the list index from 0, so COM 3 selects index 2 and
    // COM 10 selects index 9. A zero port or baud leaves nothing chosen: index -1 and empty baud
    // text.
    QTest::addColumn<int>("port");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("baudText");
    QTest::newRow("COM 3 at 19200") << 3 << 19200 << 2 << u"19200"_s;
    QTest::newRow("COM 10 at 115200") << 10 << 115200 << 9 << u"115200"_s;
    QTest::newRow("port 0: nothing chosen") << 0 << 9600 << -1 << QString();
    QTest::newRow("baud 0: nothing chosen") << 4 << 0 << -1 << QString();
}

void TestLinkTest::presetFromRecord()
{
    QFETCH(int, port);
    QFETCH(int, baud);
    QFETCH(int, index);
    QFETCH(QString, baudText);
    SettingsPanel f;
    f.state.SETTING.PORT = qint16(port);
    f.state.SETTING.BAUD = baud;
    // SPEED and SPEED_MS are set to disagree on purpose, so the check after Form_Load shows which
    // of them is left in force.
    f.state.SETTING.SPEED = u"16.667"_s;
    f.state.SPEED_MS = 500;
    const shell::Form2Controls lists = shell::Form_Load(f.panel);
    QCOMPARE(lists.COM_PORT_LIST, index);
    QCOMPARE(lists.BuadRate_LIST, baudText);
    // The interval in force follows the interval list, not a stored text.
    QCOMPARE(f.state.SPEED_MS, 500);
}

void TestLinkTest::firmwareVersion_data()
{
    // From the rows: the version is the fourth comma field, or the text after the last comma when
    // there are fewer, cut to at most four characters. For example, "MAKER,DMM,123,1.23beta" gives
    // "1.23beta", which becomes "1.23".
    QTest::addColumn<QString>("identity");
    QTest::addColumn<QString>("version");
    QTest::newRow("four fields") << u"MAKER,DMM,123,1.23beta"_s << u"1.23"_s;
    QTest::newRow("short fourth field") << u"MAKER,DMM,123,2.0"_s << u"2.0"_s;
    QTest::newRow("fewer fields: after the last comma") << u"MAKER,DMM,1.02x"_s << u"1.02"_s;
    QTest::newRow("no comma: the text itself") << u"ABCDEFG"_s << u"ABCD"_s;
    QTest::newRow("empty fourth field") << u"A,B,C,"_s << QString();
    QTest::newRow("fifth field ignored") << u"A,B,C,9.87,extra"_s << u"9.87"_s;
}

void TestLinkTest::firmwareVersion()
{
    QFETCH(QString, identity);
    QFETCH(QString, version);
    QCOMPARE(shell::firmwareVersion(identity), version);
}

void TestLinkTest::replyContent_data()
{
    // replyText drops the trailing "\r". replyHasContent needs at least one non-blank character,
    // so " \t \r" keeps the text " \t " but counts as empty.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("content");
    QTest::addColumn<QString>("text");
    QTest::newRow("identity") << u"A,B,C,1.0\r"_s << true << u"A,B,C,1.0"_s;
    QTest::newRow("terminator only") << u"\r"_s << false << QString();
    QTest::newRow("blanks only") << u" \t \r"_s << false << u" \t "_s;
    QTest::newRow("one character") << u"0\r"_s << true << u"0"_s;
}

void TestLinkTest::replyContent()
{
    QFETCH(QString, reply);
    QFETCH(bool, content);
    QFETCH(QString, text);
    QCOMPARE(shell::replyHasContent(reply), content);
    QCOMPARE(shell::replyText(reply), text);
}

// ---- the link test ------------------------------------------------------------

void TestLinkTest::linkTestSucceeds()
{
    SettingsPanel f;
    const QString identity = u"MAKER,DMM-6,0042,1.23-rc"_s;
    f.sim.instrument.setIdentity(identity.toLatin1());
    f.controls.CHK_COM_TF.enabled = true;
    f.controls.CONT_TIME_LIST.text = u"Continuous"_s;
    rt::MessageRecorder messages;

    // The controls are a list index and a baud text. Index 2 must open COM 3 at 9600, as the two
    // checks that follow confirm.
    QVERIFY(shell::LINL_TEST_Click(f.panel, {2, u"9600"_s}, f.folder.path()));

    QCOMPARE(f.sim.link.port(), 3);
    QCOMPARE(f.sim.link.baudRate(), 9600);
    // The first five commands on the wire, in this order, with the identity query last.
    QCOMPARE(f.sim.wire().mid(0, 5), (QStringList{u"*SRE?"_s, u"SYST:OUTP:EOF 2"_s, u"SYST:PAR:SAVE 5"_s,
                                                  u"SYST:PAR:LOAD 5"_s, u"*IDN?"_s}));
    QVERIFY(f.state.REMOTE_OK);
    // Random Data was enabled before the test and a successful link test disables it. The failure
    // and store-failure tests check that it stays enabled.
    QVERIFY(!f.controls.CHK_COM_TF.enabled);
    QCOMPARE(f.controls.VER_LAB, identity);
    // The version comes from the fourth field, "1.23-rc", cut to "1.23".
    QCOMPARE(f.state.FW_VERSION, u"1.23"_s);
    QVERIFY2(sameMessages(messages.messages(), only(identity, u"Success"_s, MessageIcon::Information)),
             qPrintable(describe(messages.messages())));
    // The store it performs: COM 3, 9600, "Continuous", "500", byte for byte.
    QCOMPARE(fileBytes(f.settingFile()), golden(u"setting_com3.bin"_s));
    QCOMPARE(f.state.SETTING.PORT, qint16(3));
    QCOMPARE(f.status.text(), u"TEST Speed: 500 milliseconds\r\n\r\nTest time : Continuous\r\n\r\n"_s);
    QCOMPARE(f.state.SPEED_MS, 500);
}

void TestLinkTest::linkTestAsQdBrand()
{
    // With the QD brand the label shows only the identity's second field, the model, while the
    // version still comes from the fourth field.
    SettingsPanel f;
    f.state.BRAND_CODE = u"QD"_s;
    f.sim.instrument.setIdentity("MAKER,MODEL-7,0042,1.50");
    rt::MessageRecorder messages;
    QVERIFY(shell::LINL_TEST_Click(f.panel, {0, u"115200"_s}, f.folder.path()));
    QCOMPARE(f.controls.VER_LAB, u"MODEL-7"_s);
    QCOMPARE(f.state.FW_VERSION, u"1.50"_s);
}

void TestLinkTest::linkTestFails_data()
{
    // Each row gives a port index, a baud text, the identity the instrument answers with, a
    // silence fault setting, whether the link was up before, and a fragment the last status line
    // must contain.
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QByteArray>("identity");
    QTest::addColumn<int>("silentAfter");
    QTest::addColumn<bool>("remoteBefore");
    QTest::addColumn<QString>("reason");
    // Index -1 means no entry in the port list is selected.
    QTest::newRow("no port chosen") << -1 << u"9600"_s << QByteArray("A,B,C,1.0") << 0 << false
                                    << u"No serial port"_s;
    QTest::newRow("no baud rate chosen") << 0 << QString() << QByteArray("A,B,C,1.0") << 0 << false
                                         << u"no baud rate"_s;
    QTest::newRow("no answer to *IDN?") << 0 << u"9600"_s << QByteArray("A,B,C,1.0") << 1 << false
                                        << u"did not answer"_s;
    // An empty line may never reach the caller as a reply: the channel
    // takes it for a stray line end and the query times out instead.
    QTest::newRow("empty identification") << 0 << u"9600"_s << QByteArray() << 0 << false
                                          << u"\"*IDN?\""_s;
    QTest::newRow("blank identification") << 0 << u"9600"_s << QByteArray("   ") << 0 << false
                                          << u"with nothing"_s;
    // Same blank reply as the row before, but starting with the link up, to show that a failed
    // test takes an existing link down.
    QTest::newRow("link already up goes down") << 0 << u"9600"_s << QByteArray("  ") << 0 << true
                                               << u"with nothing"_s;
    // The identity came, the state read back after it did not: the
    // identification's own line says where it stopped.
    QTest::newRow("state not told") << 0 << u"9600"_s << QByteArray("A,B,C,1.0") << 5 << true
                                    << u"was not identified: \"*IDN?\" failed"_s;
}

void TestLinkTest::linkTestFails()
{
    QFETCH(int, port);
    QFETCH(QString, baud);
    QFETCH(QByteArray, identity);
    QFETCH(int, silentAfter);
    QFETCH(bool, remoteBefore);
    QFETCH(QString, reason);
    sim::Faults faults;
    faults.silentAfter = silentAfter;
    SettingsPanel f(faults);
    f.sim.instrument.setIdentity(identity);
    // Stale values (link up, lamp lit, old version and label, Random Data disabled, one status
    // line) are set first, so the checks below prove that the failure resets each of them.
    f.state.REMOTE_OK = remoteBefore;
    f.display.setLit(display::Lamp::RMT_LAB, remoteBefore);
    f.state.FW_VERSION = u"old"_s;
    f.controls.VER_LAB = u"OLD,DMM"_s;
    f.controls.CHK_COM_TF.enabled = false;
    f.status.append(u"before"_s);
    rt::MessageRecorder messages;

    QVERIFY(!shell::LINL_TEST_Click(f.panel, {port, baud}, f.folder.path()));

    QVERIFY2(sameMessages(messages.messages(), only(u"TEST ERROR!!"_s, u"Fail"_s, MessageIcon::Critical)),
             qPrintable(describe(messages.messages())));
    // No instrument linked, whatever was before.
    QVERIFY(!f.state.REMOTE_OK);
    QVERIFY(!f.display.isLit(display::Lamp::RMT_LAB));
    QCOMPARE(f.controls.VER_LAB, QString());
    QCOMPARE(f.state.FW_VERSION, QString());
    QVERIFY(f.controls.CHK_COM_TF.enabled);
    QVERIFY(!QFile::exists(f.settingFile()));
    // Two lines: the "before" line kept, plus exactly one line for the failure.
    QCOMPARE(f.status.lines().size(), 2);
    QVERIFY2(f.status.lines().last().contains(reason), qPrintable(f.status.lines().last()));
}

// Unlike linkTestFails, the link stays up here and Random Data stays enabled. The stored port
// stays 0 because the store did not complete.
void TestLinkTest::storeFailureAfterIdentityKeepsLinkUp()
{
    // The identification answered, so the link is up; the settings file
    // cannot be written (its folder does not exist): the failure is reported
    // and nothing is taken as stored.
    SettingsPanel f;
    f.controls.CHK_COM_TF.enabled = true;
    rt::MessageRecorder messages;
    const QString missing = f.folder.path() + u"/no such folder"_s;

    QVERIFY(!shell::LINL_TEST_Click(f.panel, {0, u"9600"_s}, missing));

    // First the identity's Success box, then the store's TEST ERROR!! box.
    QCOMPARE(messages.messages().size(), 2);
    QCOMPARE(messages.messages()[0].title, u"Success"_s);
    QCOMPARE(messages.messages()[1].text, u"TEST ERROR!!"_s);
    QVERIFY(f.state.REMOTE_OK);
    QVERIFY(f.controls.CHK_COM_TF.enabled);
    QCOMPARE(f.state.SETTING.PORT, qint16(0));
    QVERIFY(f.status.lines().last().contains(u"Settings not saved"_s));
}

// ---- the store ------------------------------------------------------------------

void TestLinkTest::storeChecks_data()
{
    // The checks run in a fixed order. The port/baud check has the "Setting error" title and a
    // critical icon; the test time and interval checks show no title and no icon. Ticking Random
    // Data skips the port check, so the next check that fails is the empty test time.
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<bool>("randomData");
    QTest::addColumn<QString>("testTime");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<rt::MessageIcon>("icon");
    const QString blankPort = u"COM PORT The field is blank please reselect"_s;
    const QString blankTime = u"The field is a blank to read time in succession!Please input again"_s;
    const QString blankSpeed = u"Speed Time field is a blank!Please input again"_s;
    QTest::newRow("no port and no rate") << -1 << QString() << false << u"0.5"_s << u"500"_s << blankPort
                                         << u"Setting error"_s << MessageIcon::Critical;
    QTest::newRow("empty test time") << 2 << u"9600"_s << false << QString() << u"500"_s << blankTime << QString()
                                     << MessageIcon::None;
    QTest::newRow("empty interval") << 2 << u"9600"_s << false << u"0.5"_s << QString() << blankSpeed << QString()
                                    << MessageIcon::None;
    QTest::newRow("port check comes first") << -1 << QString() << false << QString() << QString() << blankPort
                                            << u"Setting error"_s << MessageIcon::Critical;
    QTest::newRow("Random Data passes the port check") << -1 << QString() << true << QString() << u"500"_s
                                                       << blankTime << QString() << MessageIcon::None;
}

void TestLinkTest::storeChecks()
{
    QFETCH(int, port);
    QFETCH(QString, baud);
    QFETCH(bool, randomData);
    QFETCH(QString, testTime);
    QFETCH(QString, speed);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(rt::MessageIcon, icon);
    SettingsPanel f;
    f.controls.CHK_COM_TF.checked = randomData;
    f.controls.CONT_TIME_LIST.text = testTime;
    f.controls.Speed_TIME.text = speed;
    // The 1000 ms interval, the "kept" line and the copy of SETTING let the checks below show that
    // a refused store changes none of them.
    f.state.SPEED_MS = 1000;
    f.status.append(u"kept"_s);
    const shell::SETTING before = f.state.SETTING;
    rt::MessageRecorder messages;

    // Refused means a check stopped the store before anything was written.
    QCOMPARE(shell::OK_BUTT_Click(f.panel, {port, baud}, f.folder.path()), shell::StoreResult::Refused);

    QVERIFY2(sameMessages(messages.messages(), only(text, title, icon)), qPrintable(describe(messages.messages())));
    QVERIFY(!QFile::exists(f.settingFile()));
    QCOMPARE(f.status.lines(), QStringList{u"kept"_s});
    QCOMPARE(f.state.SPEED_MS, 1000);
    QCOMPARE(f.state.SETTING.PORT, before.PORT);
    QCOMPARE(f.state.SETTING.SPEED, before.SPEED);
}

void TestLinkTest::storeWritesRecordStatusAndSpeed_data()
{
    // The port is a list index: 2 stores COM 3 and 4 stores COM 5. With Random Data ticked and no
    // port, the stored port is 0. An empty golden name skips the byte comparison.
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<bool>("randomData");
    QTest::addColumn<QString>("testTime");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("goldenFile");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("speedMs");
    QTest::addColumn<int>("storedPort");
    QTest::newRow("COM 3, continuous, 500 ms")
        << 2 << u"9600"_s << false << u"Continuous"_s << u"500"_s << u"setting_com3.bin"_s
        << u"TEST Speed: 500 milliseconds\r\n\r\nTest time : Continuous\r\n\r\n"_s << 500 << 3;
    // "16.667" becomes 17 ms and "33.333" becomes 33 ms in SPEED_MS, while SETTING.SPEED keeps the
    // text as typed.
    QTest::newRow("fast interval rounds half to even")
        << 2 << u"9600"_s << false << u"Continuous"_s << u"16.667"_s << u"setting_com3_fast.bin"_s
        << u"TEST Speed: 16.667 milliseconds\r\n\r\nTest time : Continuous\r\n\r\n"_s << 17 << 3;
    QTest::newRow("COM 5 at 57600, in minutes")
        << 4 << u"57600"_s << false << u"0.5"_s << u"33.333"_s << QString()
        << u"TEST Speed: 33.333 milliseconds\r\n\r\nTest time : 0.5 minutes\r\n\r\n"_s << 33 << 5;
    // The status text shows "Continuous" alone, but gives a numeric test time with " minutes",
    // e.g. "1440 minutes".
    QTest::newRow("demonstration: no port stored")
        << -1 << QString() << true << u"1440"_s << u"600000"_s << QString()
        << u"TEST Speed: 600000 milliseconds\r\n\r\nTest time : 1440 minutes\r\n\r\n"_s << 600000 << 0;
}

void TestLinkTest::storeWritesRecordStatusAndSpeed()
{
    QFETCH(int, port);
    QFETCH(QString, baud);
    QFETCH(bool, randomData);
    QFETCH(QString, testTime);
    QFETCH(QString, speed);
    QFETCH(QString, goldenFile);
    QFETCH(QString, status);
    QFETCH(int, speedMs);
    QFETCH(int, storedPort);
    SettingsPanel f;
    f.controls.CHK_COM_TF.checked = randomData;
    f.controls.CONT_TIME_LIST.text = testTime;
    f.controls.Speed_TIME.text = speed;
    // The status text is compared whole below, so this line must be gone: a store replaces the
    // status rather than appending to it.
    f.status.append(u"replaced"_s);
    rt::MessageRecorder messages;

    QCOMPARE(shell::OK_BUTT_Click(f.panel, {port, baud}, f.folder.path()), shell::StoreResult::Stored);

    // A successful store shows no message box at all.
    QVERIFY(messages.messages().isEmpty());
    QCOMPARE(f.status.text(), status);
    QCOMPARE(f.state.SPEED_MS, speedMs);
    QCOMPARE(f.state.SETTING.PORT, qint16(storedPort));
    QCOMPARE(f.state.SETTING.SPEED, speed);
    if (!goldenFile.isEmpty())
        QCOMPARE(fileBytes(f.settingFile()), golden(goldenFile));
    // What was written reads back as what is held.
    const shell::SettingRead read = shell::readSetting(f.settingFile());
    QVERIFY(read.record);
    QCOMPARE(read.record->PORT, f.state.SETTING.PORT);
    QCOMPARE(read.record->BAUD, f.state.SETTING.BAUD);
    QCOMPARE(read.record->TEST_TIME_TEXT, f.state.SETTING.TEST_TIME_TEXT);
    QCOMPARE(read.record->SPEED, speed);
}

void TestLinkTest::storeRefusesWhatCannotBeReadBack()
{
    // An interval text that is not a number would leave SPEED_MS without a
    // value and a file the program refuses at its next start.
    SettingsPanel f;
    f.controls.Speed_TIME.text = u"fast"_s;
    rt::MessageRecorder messages;
    QString why;
    // Failed is a separate result from Refused. The reason comes back through the out-parameter
    // and names the bad text, no file is created and the status stays untouched.
    QCOMPARE(shell::OK_BUTT_Click(f.panel, {0, u"9600"_s}, f.folder.path(), &why), shell::StoreResult::Failed);
    QVERIFY(why.contains(u"fast"_s));
    QVERIFY(!QFile::exists(f.settingFile()));
    QVERIFY(f.status.lines().isEmpty());
}

// ---- the window -------------------------------------------------------------------

void TestLinkTest::windowListsAndRandomData()
{
    SettingsPanel f;
    // Stored port 2 must select list index 1, and baud 38400 must be the current baud text.
    f.state.SETTING.PORT = 2;
    f.state.SETTING.BAUD = 38400;
    shell::Form2 window(f.panel, f.folder.path());
    QCOMPARE(window.windowTitle(), u"Setting"_s);
    // Ten ports are listed. Entry 9 begins with "COM 10 " and entry 0 carries the device path for
    // port 1.
    QCOMPARE(window.COM_PORT_LIST->count(), 10);
    QVERIFY(window.COM_PORT_LIST->itemText(9).startsWith(u"COM 10 "_s));
    QVERIFY(window.COM_PORT_LIST->itemText(0).contains(shell::devicePathForPort(1)));
    QCOMPARE(window.COM_PORT_LIST->currentIndex(), 1);
    QCOMPARE(window.BuadRate_LIST->currentText(), u"38400"_s);
    QVERIFY(!window.COM_PORT_LIST->isEditable());
    QVERIFY(window.LINL_TEST->isEnabled());

    // Ticking Random Data and refreshing disables both lists and Connect, so no link test can
    // start.
    f.controls.CHK_COM_TF.checked = true;
    window.refreshEnabled();
    QVERIFY(!window.COM_PORT_LIST->isEnabled());
    QVERIFY(!window.BuadRate_LIST->isEnabled());
    QVERIFY(!window.LINL_TEST->isEnabled());

    // A window opened while Random Data is ticked starts that way.
    shell::Form2 ticked(f.panel, f.folder.path());
    QVERIFY(!ticked.LINL_TEST->isEnabled());
}

void TestLinkTest::windowConnectClosesOnSuccess()
{
    SettingsPanel f;
    rt::MessageRecorder messages;
    // The window is created on the heap with WA_DeleteOnClose, and the QPointer becomes null once
    // Qt deletes it. QTRY_VERIFY keeps the event loop running, because that deletion happens from
    // the event loop after the close.
    auto *window = new shell::Form2(f.panel, f.folder.path());
    QPointer<shell::Form2> alive(window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    window->COM_PORT_LIST->setCurrentIndex(0);
    window->BuadRate_LIST->setCurrentIndex(0);
    QTest::mouseClick(window->LINL_TEST, Qt::LeftButton);
    QVERIFY(f.state.REMOTE_OK);
    // List index 0 stores port 1.
    QCOMPARE(f.state.SETTING.PORT, qint16(1));
    QTRY_VERIFY(alive.isNull());
}

// QTEST_MAIN supplies main() and the application object. The moc include is needed because the
// Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestLinkTest)
#include "tst_link_test.moc"
