// A link test that leaves the port the program talked on: the whole program
// on ravelo-sim as COM 1, and the simulator's log of the commands it
// received. The instrument on COM 1, in remote operation since the start-up,
// goes back to its own keys ("SYST:LOC") before its port is closed for
// another; one tested again on its own port stays in remote operation, and
// the program's end hands it back, last.

#include "core/panel.h"
#include "shell/link_test.h"
#include "shell/raw_command.h"
#include "support/program_on_sim.h"
#include "support/user_input.h"
#include "windows/link_test_window.h"
#include "windows/main_window.h"
#include "windows/status_window.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

enum class Tester { SettingWindow, RawCommandWindow };
enum class EndBy { Quit, Signal };

QStringList received(const QString &log)
{
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

} // namespace

class TestLinkTestPorts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void instrumentLeftBehindIsHandedBack_data();
    void instrumentLeftBehindIsHandedBack();
};

void TestLinkTestPorts::instrumentLeftBehindIsHandedBack_data()
{
    QTest::addColumn<Tester>("tester");
    QTest::addColumn<int>("port");  // tested
    QTest::addColumn<EndBy>("end");
    QTest::newRow("Setting, COM 2 absent, then Quit") << Tester::SettingWindow << 2 << EndBy::Quit;
    QTest::newRow("Setting, COM 2 absent, then a signal") << Tester::SettingWindow << 2 << EndBy::Signal;
    QTest::newRow("Setting, COM 1 again, then Quit") << Tester::SettingWindow << 1 << EndBy::Quit;
    QTest::newRow("the raw-command TEST, COM 2 absent, then Quit") << Tester::RawCommandWindow << 2 << EndBy::Quit;
}

void TestLinkTestPorts::instrumentLeftBehindIsHandedBack()
{
    QFETCH(Tester, tester);
    QFETCH(int, port);
    QFETCH(EndBy, end);
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(u"sim.log"_s);
    ProgramOnSim program({u"--log"_s, log}, u"0.02"_s, u"200"_s);
    QVERIFY2(program.ready(), qPrintable(program.sim.errors()));
    const QString absent = logFolder.filePath(u"no-such-tty"_s);
    qputenv("RAVELO_COM2", QFile::encodeName(absent));
    const auto unsetCom2 = qScopeGuard([] { qunsetenv("RAVELO_COM2"); });
    std::unique_ptr<shell::MDImain> &window = program.start();
    window->show();
    Panel &p = window->panel();
    QTRY_VERIFY_WITH_TIMEOUT(p.state.REMOTE_OK, 5000);
    const qsizetype atStart = received(log).size();
    QVERIFY(atStart > 0);

    if (tester == Tester::SettingWindow) {
        auto *settings = window->findChild<QAction *>(u"C_B"_s);
        QVERIFY(settings);
        settings->trigger();
        auto *form = window->findChild<shell::Form2 *>();
        QVERIFY(form);
        form->COM_PORT_LIST->setCurrentIndex(port - 1);
        form->BuadRate_LIST->setCurrentIndex(form->BuadRate_LIST->findText(u"115200"_s));
        QVERIFY(form->LINL_TEST->isEnabled());
        User::press(form->LINL_TEST);
        User::release(form->LINL_TEST);
    } else {
        shell::CommandTestControls controls;
        controls.COM_LIST = port - 1;
        controls.BR_LIST = u"115200"_s;
        QCOMPARE(shell::TEST_BUTT_Click(p, controls), port == 1);
    }
    const bool failed = port != 1;
    if (failed) {
        QVERIFY2(p.status.text().contains(u"No serial device for COM 2"_s), qPrintable(p.status.text()));
        QVERIFY(!p.link.isOpen());
    }
    // Before its port closed, COM 1's instrument was handed back; tested
    // again on its own port, it was not.
    // The simulator logs a command once it has read it, a moment after it
    // went out.
    const auto atTest = [&] { return received(log).mid(atStart); };
    if (failed) {
        QTRY_COMPARE_WITH_TIMEOUT(atTest(), QStringList{u"SYST:LOC"_s}, 5000);
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(atTest().contains(u"*IDN?"_s), 5000);
        QVERIFY2(!atTest().contains(u"SYST:LOC"_s), qPrintable(atTest().join(u" | ")));
    }

    if (end == EndBy::Quit)
        QTest::mouseClick(window->quitForm()->Quit_BUTT, Qt::LeftButton);
    else
        window->endProgram();
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!received(log).isEmpty() && received(log).last() == u"SYST:LOC"_s, 5000);
    QTest::qWait(100);  // anything sent late reaches the log
    const QStringList all = received(log);
    QVERIFY2(!all.isEmpty() && all.last() == u"SYST:LOC"_s, qPrintable(all.join(u" | ")));
    QCOMPARE(all.count(u"SYST:LOC"_s), 1);
}

QTEST_MAIN(TestLinkTestPorts)
#include "tst_link_test_ports.moc"
