// The front panel's load, its lamp test, the main window's layout and the
// command that goes out when the panel closes.

#include "platform/twips.h"
#include "runs/readings_table.h"
#include "windows/readings_table_window.h"
#include "windows/trend_graph_window.h"
#include "shell/front_panel.h"
#include "windows/main_window.h"
#include "windows/status_window.h"
#include "formats/setting_record.h"
#include "windows/front_panel_window.h"
#include "support/panel_fixture.h"

#include <QAction>
#include <QDesktopServices>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QResizeEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using display::Lamp;
using display::Points;
using display::Positions;

namespace {

// A program folder holding a settings record for the given port.
struct ProgramFolder
{
    // Writes a settings record for the given port into a new temporary folder and sets ok to the
    // write's result; the default port is 3.
    explicit ProgramFolder(qint16 port = 3)
    {
        shell::SETTING setting;
        setting.PORT = port;
        setting.BAUD = 9600;
        setting.REC_EVERY = u"1"_s;
        setting.TEST_TIME_TEXT = u"Continuous"_s;
        setting.SPEED = u"16.667"_s;
        ok = shell::writeSetting(shell::settingPath(dir.path()), setting);
    }
    // Constructed before the constructor body runs, so its path already exists when the record is
    // written; the folder goes away with the struct.
    QTemporaryDir dir;
    bool ok = false;
};

// Walks the PanelTimers::kAll table of name and member-pointer pairs and keeps the names of the
// enabled timers in table order, so a result of {"Timer1"} also proves every other listed timer is
// stopped.
QStringList enabledTimers(shell::PanelTimers &timers)
{
    QStringList names;
    for (const auto &named : shell::PanelTimers::kAll) {
        // Applies the pointer-to-member from the table entry to this timers object.
        if ((timers.*named.timer).isEnabled())
            names.append(QString::fromLatin1(named.name));
    }
    return names;
}

// Every lamp, position, point and symbol the lamp test blinks, lit or not.
int litCount(const display::DisplayModel &model)
{
    // Each isLit result adds 1 when lit and 0 when dark, so the total counts lit items.
    int lit = 0;
    for (int i = 0; i < display::kLampCount; ++i)
        lit += model.isLit(Lamp(i));
    // Each display row supplies its own character count through DisplayModel::count, so the two
    // rows may differ in length.
    for (Positions row : {Positions::DIS1_IMG, Positions::DIS2_IMG})
        for (int i = 0; i < display::DisplayModel::count(row); ++i)
            lit += model.isLit(row, i);
    // Six decimal points are counted on each of the two point rows.
    for (int i = 0; i < 6; ++i)
        lit += model.isLit(Points::DROP_IMG, i) + model.isLit(Points::DROP_IMG2, i);
    lit += model.isLit(display::Symbol::DIODE_IMG) + model.isLit(display::Symbol::CONTINU_IMG);
    return lit;
}

// Stands in for the desktop's file manager.
class FileManager : public QObject
{
    Q_OBJECT
public:
    // URLs handed to open, in the order they arrive.
    QList<QUrl> opened;
public Q_SLOTS:
    // Must stay a slot, because QDesktopServices::setUrlHandler reaches it by the method name
    // "open".
    void open(const QUrl &url) { opened.append(url); }
};

// The environment variables the desktop's launcher is looked for by, set
// for the length of a test.
class ScopedEnvironment
{
public:
    // Saves whether the name was set and its old value before changing it, so the destructor can
    // put it back.
    void set(const char *name, const QByteArray &value)
    {
        m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qunsetenv(name);
    }
    // Restores in reverse order, so a name changed twice ends at its first saved state; for
    // example, PATH set to A and then to B is put back to B and then to the original.
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
            it->wasSet ? qputenv(it->name, it->value) : qunsetenv(it->name);
    }

private:
    struct Saved
    {
        // Only the pointer is kept, so the name must outlive this object; the callers pass string
        // literals.
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

// The commands a load sends once the recorded port opens, in the order they go out; shared by the
// load test and the main window test.
const QStringList kStartupWire = {u"SYST:OUTP:EOF 2"_s, u"SYST:PAR:SAVE 5"_s,
                                  u"SYST:PAR:LOAD 5"_s, u"SENS:CURR:DET OFF"_s};

} // namespace

class TestFrontPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadOpensTheRecordedPortAndSendsStartupCommands();
    void loadWithoutRecordSendsNothing();
    void recordNamingNoPortIsSaid();
    void loadLeavesOnlyTimer1Running();
    void temperatureCaptionsUseTheDegreeSign();
    void lampTestPhases_data();
    void lampTestPhases();
    void mainWindowLayout();
    void maximisingIsUndone();
    void clearDataButtonEmptiesTheTable();
    void closingSendsLocalOnceAnythingWentOut_data();
    void closingSendsLocalOnceAnythingWentOut();
    void openScanDataSaysWhenNoFileManagerStarts_data();
    void openScanDataSaysWhenNoFileManagerStarts();
};

// The folder records port 3, so a successful load opens that port at the recorded baud rate and
// the link then carries exactly the four start-up commands, in order.
void TestFrontPanel::loadOpensTheRecordedPortAndSendsStartupCommands()
{
    ProgramFolder folder(3);
    QVERIFY(folder.ok);
    PanelFixture f;
    const shell::SettingStartup start = shell::SHOW_Form_Load(f.panel, folder.dir.path());
    QCOMPARE(f.sim.link.port(), 3);
    QCOMPARE(f.sim.link.baudRate(), 9600);
    QCOMPARE(f.sim.wire(), kStartupWire);
    QVERIFY(f.state.PORT_SET);
    // The start-up commands do go out, yet REMOTE_OK stays false, so the load alone does not count
    // the instrument as linked.
    QVERIFY(!f.state.REMOTE_OK);
    // The port list index is expected to be 2 when the recorded port is 3.
    QCOMPARE(start.portListIndex, std::optional<int>(2));
    QCOMPARE(f.state.DISPLAY_BMP_PATH, folder.dir.path() + u"/DISPLAY_BMP"_s);
}

void TestFrontPanel::loadWithoutRecordSendsNothing()
{
    // An empty temporary folder holds no settings record, so the load has nothing to open.
    QTemporaryDir empty;
    PanelFixture f;
    shell::SHOW_Form_Load(f.panel, empty.path());
    QCOMPARE(f.sim.opens, 0);
    QVERIFY(f.sim.written.isEmpty());
    QVERIFY(!f.state.PORT_SET);
    QVERIFY(!QFile::exists(shell::settingPath(empty.path())));  // no record is made
    // With no record, the test-time text keeps its built-in value, which is "0.5" once trimmed.
    QCOMPARE(f.state.SETTING.TEST_TIME_TEXT.trimmed(), u"0.5"_s);
}

// A record that names port 0 (stored with no port chosen) opens nothing,
// and the status log says why, as it does for a port it does not know.
void TestFrontPanel::recordNamingNoPortIsSaid()
{
    ProgramFolder folder(0);
    QVERIFY(folder.ok);
    PanelFixture f;
    shell::SHOW_Form_Load(f.panel, folder.dir.path());
    QVERIFY(f.sim.wire().isEmpty());
    // Exactly one status line gives the reason.
    QCOMPARE(f.status.lines().filter(u"No serial port is chosen"_s).size(), 1);
}

void TestFrontPanel::loadLeavesOnlyTimer1Running()
{
    ProgramFolder folder;
    PanelFixture f;
    shell::SHOW_Form_Load(f.panel, folder.dir.path());
    // Only Timer1, which drives the lamp test, may be running after load; the other intervals are
    // checked even though their timers are stopped.
    QCOMPARE(enabledTimers(f.timers), QStringList{u"Timer1"_s});
    QCOMPARE(f.timers.Timer1.interval(), 300);
    QCOMPARE(f.timers.READ_Timer.interval(), 1000);
    QCOMPARE(f.timers.ACDC_Timer.interval(), 500);
    QCOMPARE(f.timers.IMG_Timer.interval(), 300);
    // The speed box shows "500" even though its first item is "16.667".
    QCOMPARE(f.controls.Speed_TIME.text, u"500"_s);
    QCOMPARE(f.controls.CONT_TIME_LIST.text, u"0.5"_s);
    QCOMPARE(f.controls.Speed_TIME.items.first(), u"16.667"_s);
    QCOMPARE(f.controls.CONT_TIME_LIST.items.last(), u"Continuous"_s);
    QCOMPARE(f.controls.BUTT1_IMG[0], u"ACV_BUTT1.BMP"_s);
    QCOMPARE(f.controls.BUTT1_IMG[15], u"ND2_BUTT1.BMP"_s);
    QCOMPARE(f.state.TIMER1_TICKS, qint16(0));
    // Every character shows the start-up picture; the filter dot is dark.
    QCOMPARE(f.display.glyph(Positions::DIS1_IMG, 6), u"STA"_s);
    QCOMPARE(f.display.glyph(Positions::DIS2_IMG, 0), u"STA"_s);
    QVERIFY(!f.display.isLit(Points::DROP_IMG, 6));
    QVERIFY(!f.display.isLit(Lamp::AC_LAB1));
    QVERIFY(!f.display.isLit(Lamp::T_Hz_LAB1));
    QVERIFY(!f.display.isLit(Lamp::T_S_LAB1));
}

void TestFrontPanel::temperatureCaptionsUseTheDegreeSign()
{
    PanelFixture f;
    // Called on its own, without a load, so the captions come from this call alone.
    shell::LOCALE_UNIT_SET(f.panel);
    QCOMPARE(f.display.caption(Lamp::T_C_LAB1), u"\u00B0C"_s);
    QCOMPARE(f.display.caption(Lamp::T_C_LAB2), u"\u00B0C"_s);
    QCOMPARE(f.display.caption(Lamp::T_F_LAB1), u"\u00B0F"_s);
    QCOMPARE(f.display.caption(Lamp::T_F_LAB2), u"\u00B0F"_s);
}

void TestFrontPanel::lampTestPhases_data()
{
    QTest::addColumn<QString>("speedCode");
    QTest::addColumn<int>("rateLamp");  // -1: none
    QTest::newRow("no rate yet") << QString() << -1;
    QTest::newRow("slow") << u"S"_s << int(Lamp::S_LAB);
    QTest::newRow("medium") << u"M"_s << int(Lamp::M_LAB);
    QTest::newRow("fast") << u"F"_s << int(Lamp::F_LAB);
    QTest::newRow("unknown code") << u"X"_s << -1;
}

void TestFrontPanel::lampTestPhases()
{
    QFETCH(QString, speedCode);
    QFETCH(int, rateLamp);
    QTemporaryDir empty;
    PanelFixture f;
    shell::SHOW_Form_Load(f.panel, empty.path());
    // Set after the load so the load cannot overwrite it; the code chooses which rate lamp the
    // third tick lights.
    f.state.SPEED_CODE = speedCode;
    f.display.setAllLit(true);  // the panel opens fully lit
    // The count with everything lit, which the second tick must restore.
    const int all = litCount(f.display);

    // Ticks drive the test: the first darkens everything, the second relights it all, and the
    // third stops Timer1.
    shell::Timer1_Timer(f.panel);
    QCOMPARE(litCount(f.display), 0);
    shell::Timer1_Timer(f.panel);
    QCOMPARE(litCount(f.display), all);
    QVERIFY(f.timers.Timer1.isEnabled());
    shell::Timer1_Timer(f.panel);

    QVERIFY(!f.timers.Timer1.isEnabled());
    QCOMPARE(f.state.TIMER1_TICKS, qint16(3));
    QVERIFY(f.display.isLit(Lamp::START_LAB));
    for (Lamp rate : {Lamp::S_LAB, Lamp::M_LAB, Lamp::F_LAB})
        QCOMPARE(f.display.isLit(rate), int(rate) == rateLamp);
    // With no port the identification that follows fails at once: display 1
    // reads 000000.0, seven digits and one point.
    QCOMPARE(litCount(f.display), (rateLamp < 0 ? 1 : 2) + 8);
}

void TestFrontPanel::mainWindowLayout()
{
    ProgramFolder folder;
    SimLink sim;
    // Building the main window runs the load itself, which is why the wire already holds the
    // start-up commands without any further call.
    shell::MDImain window(sim.link, folder.dir.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCOMPARE(window.windowTitle(), u"RAVELO"_s);
    // The window size is given in twips and converted to pixels by rt::twipsSize.
    QCOMPARE(window.size(), rt::twipsSize(12050, 8750));
    QCOMPARE(window.window(window.graphForm())->geometry(), rt::twipsRect(0, 0, 6630, 5000));
    QCOMPARE(window.window(window.showForm())->geometry(), rt::twipsRect(0, 0, 11800, 5000));
    QCOMPARE(window.window(window.dataForm())->geometry(), rt::twipsRect(0, 5020, 7300, 2750));
    QCOMPARE(window.window(window.quitForm())->geometry(),
             rt::twipsRect(7320, 5030, 4470, 2750));
    QCOMPARE(window.graphForm()->windowTitle(), u"Graph"_s);
    QVERIFY(!window.SSBS->menuAction()->isVisible());
    QCOMPARE(window.panel().state.LOG_NAME, u"DMM"_s);
    QCOMPARE(window.panel().state.BRAND_CODE, u"VX"_s);
    QVERIFY(!window.panel().controls.INPU_NAME_Frame_front);
    QCOMPARE(sim.wire(), kStartupWire);
    QCOMPARE(enabledTimers(window.panel().timers), QStringList{u"Timer1"_s});

    // The lamp test runs on its own and leaves START lit.
    QTRY_VERIFY_WITH_TIMEOUT(!window.panel().timers.Timer1.isEnabled(), 5000);
    QVERIFY(window.panel().display.isLit(Lamp::START_LAB));
    window.close();
}

void TestFrontPanel::clearDataButtonEmptiesTheTable()
{
    ProgramFolder folder;
    SimLink sim;
    shell::MDImain window(sim.link, folder.dir.path());
    runs::ReadingsTableModel &table = *window.dataForm()->model();
    runs::ReadingRow row;
    row.filled = true;
    // Adds five filled rows for points 1 to 5, each with the Loop rule.
    for (int point = 1; point <= 5; ++point) {
        row.point = point;
        table.addReading(row, 1, runs::RowRule::Loop);
    }
    // Keeps the record count in step with the five rows added.
    window.panel().state.RECORD_COUNT = 5;

    QPushButton *button = window.showForm()->Clear_DATA_BUTT;
    QCOMPARE(button->text(), u"Clear Data"_s);
    QVERIFY(window.showForm()->rect().contains(button->geometry()));
    button->click();
    QCOMPARE(window.panel().state.RECORD_COUNT, 0);
    // Clearing leaves one data row, and that row is not filled.
    QCOMPARE(table.dataRows(), 1);
    QVERIFY(!table.row(1).filled);
}

void TestFrontPanel::maximisingIsUndone()
{
    ProgramFolder folder;
    SimLink sim;
    shell::MDImain window(sim.link, folder.dir.path());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.showMaximized();
    // The window undoes the maximise after it happens, so the check waits for it.
    QTRY_VERIFY(!window.isMaximized());
    QCOMPARE(window.size(), rt::twipsSize(12050, 8750));
    // A plain resize is refused in the same way, and the twips size stays.
    window.resize(400, 300);
    QCOMPARE(window.size(), rt::twipsSize(12050, 8750));
    // Any resize puts the graph window back in its place behind the panel.
    window.window(window.graphForm())->setGeometry(10, 10, 50, 50);
    // The event is sent directly, so the resize handler runs even though the window's size does
    // not change.
    QResizeEvent resize(QSize(400, 300), window.size());
    QCoreApplication::sendEvent(&window, &resize);
    QCOMPARE(window.window(window.graphForm())->geometry(), rt::twipsRect(0, 0, 6630, 5000));
    window.close();
}

void TestFrontPanel::closingSendsLocalOnceAnythingWentOut_data()
{
    QTest::addColumn<qint16>("port");  // of the settings record
    QTest::addColumn<bool>("linked");
    QTest::addColumn<QStringList>("written");
    // The one command expected on close whenever anything went out before.
    const QStringList local = {u"SYST:LOC\\10"_s};
    QTest::newRow("link up") << qint16(3) << true << local;
    // The start-up commands put it in remote all the same.
    QTest::newRow("port open, not identified") << qint16(3) << false << local;
    QTest::newRow("no port: nothing went out") << qint16(0) << false << QStringList{};
}

void TestFrontPanel::closingSendsLocalOnceAnythingWentOut()
{
    QFETCH(qint16, port);
    QFETCH(bool, linked);
    QFETCH(QStringList, written);
    ProgramFolder folder(port);
    SimLink sim;
    {
        shell::MDImain window(sim.link, folder.dir.path());
        window.show();
        // Stops the lamp test so identification cannot write during the test.
        window.panel().timers.Timer1.setEnabled(false);
        window.panel().state.REMOTE_OK = linked;
        // Drops the start-up commands, so only what closing sends is compared.
        sim.written.clear();
        window.close();
        QTRY_VERIFY(!window.isVisible());
        window.close();  // a second close sends nothing more
        // Gives any queued write time to reach the sim before the window is destroyed.
        QTest::qWait(50);
    }
    QCOMPARE(sim.written, written);
}

void TestFrontPanel::openScanDataSaysWhenNoFileManagerStarts_data()
{
    QTest::addColumn<bool>("fileManager");
    QTest::newRow("a file manager opens it") << true;
    QTest::newRow("no file manager to start") << false;
}

void TestFrontPanel::openScanDataSaysWhenNoFileManagerStarts()
{
    QFETCH(bool, fileManager);
    ProgramFolder folder;
    SimLink sim;
    shell::MDImain window(sim.link, folder.dir.path());
    window.panel().timers.Timer1.setEnabled(false);
    // Found by object name, so renaming the action breaks this lookup.
    auto *openData = window.findChild<QAction *>(u"SSBS_LD"_s);
    QVERIFY(openData);
    QCOMPARE(openData->text(), u"Open Scan Data(&O)"_s);

    FileManager manager;
    QTemporaryDir noPrograms;
    ScopedEnvironment environment;
    if (fileManager) {
        // Sends file URLs to the manager's open slot instead of to the desktop.
        QDesktopServices::setUrlHandler(u"file"_s, &manager, "open");
    } else {
        // Nothing to launch: no opener on PATH, no desktop to ask.
        environment.set("PATH", QFile::encodeName(noPrograms.path()));
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP"})
            environment.unset(name);
    }
    const QStringList before = window.panel().status.lines();
    openData->trigger();
    // Removed right after the trigger, so the handler never outlives manager, which is destroyed
    // at the end of this function.
    QDesktopServices::unsetUrlHandler(u"file"_s);

    // Native separators, as the path appears in the status message.
    const QString scanData = QDir::toNativeSeparators(folder.dir.path() + u"/SCAN DATA/"_s);
    // Keeps only the lines added by the trigger.
    const QStringList said = window.panel().status.lines().mid(before.size());
    if (fileManager) {
        QCOMPARE(manager.opened, QList<QUrl>{QUrl::fromLocalFile(folder.dir.path() + u"/SCAN DATA/"_s)});
        QCOMPARE(said, QStringList());
    } else {
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(u"No file manager"_s) && said[0].contains(scanData), qPrintable(said[0]));
    }
    window.close();
}

QTEST_MAIN(TestFrontPanel)
#include "tst_front_panel.moc"
