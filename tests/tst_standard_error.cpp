// A person's session prints nothing on standard error: what goes wrong is
// said in the status log, once. Each case catches every message Qt would
// print while the user does what the session did.
//
// - The ScanBox Setting menu's Open Scan Data where no file manager can be
//   started: the status log says so and names the folder; Qt's own warning
//   about the missing launcher would say it a second time.
// - The loader's Return to Main, and a window called forward while it
//   closes: no window is made active that is no longer in the work area.

#include "core/panel.h"
#include "platform/dialogs.h"
#include "platform/program_folder.h"
#include "support/sim_link.h"
#include "support/user_input.h"
#include "windows/form_place.h"
#include "windows/front_panel_window.h"
#include "windows/loader_window.h"
#include "windows/main_window.h"
#include "windows/status_window.h"

#include <QAction>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Every message Qt or the program would print while it lives.
class PrintedMessages
{
public:
    PrintedMessages() : m_previous(qInstallMessageHandler(&PrintedMessages::note)) { s_texts.clear(); }
    ~PrintedMessages() { qInstallMessageHandler(m_previous); }
    PrintedMessages(const PrintedMessages &) = delete;
    PrintedMessages &operator=(const PrintedMessages &) = delete;
    QStringList texts() const { return s_texts; }

private:
    static void note(QtMsgType, const QMessageLogContext &, const QString &text) { s_texts.append(text); }
    static inline QStringList s_texts;
    QtMessageHandler m_previous;
};

// The variables a launcher for a folder is looked for by, emptied for the
// length of a test: no opener on PATH, no desktop to ask.
class NoLauncher
{
public:
    NoLauncher()
    {
        save("PATH");
        qputenv("PATH", QFile::encodeName(m_empty.path()));
        for (const char *name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "XDG_SESSION_DESKTOP", "BROWSER"}) {
            save(name);
            qunsetenv(name);
        }
    }
    ~NoLauncher()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it)
            it->wasSet ? qputenv(it->name, it->value) : qunsetenv(it->name);
    }

private:
    void save(const char *name) { m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)}); }
    struct Saved
    {
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    QTemporaryDir m_empty;
    QList<Saved> m_saved;
};

struct Program
{
    Program()
    {
        rt::setProgramFolder(folder.path());
        window = std::make_unique<shell::MDImain>(sim.link, folder.path());
        window->panel().timers.Timer1.setEnabled(false);
        window->show();
        window->activateWindow();
        ready = QTest::qWaitForWindowActive(window.get());
    }
    ~Program()
    {
        window.reset();
        rt::setProgramFolder({});
    }
    QStringList linesSince(qsizetype before) const { return window->panel().status.lines().mid(before); }
    // The loader, opened by Load in the status window as a person clicks it.
    loader::Form_LD *openLoader()
    {
        shell::QUIT_Form *status = window->quitForm();
        User::press(status->LOAD_BUTT);
        User::release(status->LOAD_BUTT);
        return status->loaderForm();
    }

    QTemporaryDir folder;
    SimLink sim;
    rt::MessageRecorder messages;
    std::unique_ptr<shell::MDImain> window;
    bool ready = false;
};

} // namespace

class TestStandardError : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void openScanDataWithoutFileManager();
    void returnToMain();
    void windowCalledForwardAsItCloses();
};

// Twice: Qt looks for a launcher anew each time none was found.
void TestStandardError::openScanDataWithoutFileManager()
{
    Program program;
    QVERIFY(program.ready);
    auto *openData = program.window->findChild<QAction *>(u"SSBS_LD"_s);
    QVERIFY(openData);
    const NoLauncher noLauncher;
    const QString folder = QDir::toNativeSeparators(program.folder.path() + u"/SCAN DATA/"_s);
    for (int time = 1; time <= 2; ++time) {
        const qsizetype before = program.window->panel().status.lineCount();
        const PrintedMessages printed;
        openData->trigger();
        QVERIFY2(printed.texts().isEmpty(), qPrintable(printed.texts().join(u" | ")));
        const QStringList said = program.linesSince(before);
        QCOMPARE(said.size(), 1);
        QVERIFY2(said[0].contains(u"No file manager"_s) && said[0].contains(folder), qPrintable(said[0]));
    }
}

// The loader's Return to Main: the loader goes and the front panel comes
// forward, without a word on standard error.
void TestStandardError::returnToMain()
{
    Program program;
    QVERIFY(program.ready);
    QPointer<loader::Form_LD> loader = program.openLoader();
    QVERIFY(loader);
    QTest::qWait(50);

    const PrintedMessages printed;
    User::press(loader->Quit_BUTT);
    User::release(loader->Quit_BUTT);
    QTRY_VERIFY(!loader);
    QTest::qWait(50);  // the front panel is called forward
    QVERIFY2(printed.texts().isEmpty(), qPrintable(printed.texts().join(u" | ")));
    QCOMPARE(program.window->findChild<QMdiArea *>()->activeSubWindow(),
             qobject_cast<QMdiSubWindow *>(program.window->showForm()->parentWidget()));
}

// A window called forward while it closes (its sub-window has left the
// work area and awaits deletion) is not made active: it is going, and the
// work area has already made another active.
void TestStandardError::windowCalledForwardAsItCloses()
{
    Program program;
    QVERIFY(program.ready);
    QPointer<loader::Form_LD> loader = program.openLoader();
    QVERIFY(loader);
    auto *area = program.window->findChild<QMdiArea *>();
    auto *sub = qobject_cast<QMdiSubWindow *>(loader->parentWidget());
    QVERIFY(sub);

    const PrintedMessages printed;
    sub->close();
    QVERIFY(loader);  // deleted once the events run
    QVERIFY(!area->subWindowList().contains(sub));
    QMdiSubWindow *active = area->activeSubWindow();
    shell::bringForward(loader);
    QVERIFY2(printed.texts().isEmpty(), qPrintable(printed.texts().join(u" | ")));
    QCOMPARE(area->activeSubWindow(), active);
    QVERIFY(!sub->isVisible());
    QTRY_VERIFY(!loader);
}

QTEST_MAIN(TestStandardError)
#include "tst_standard_error.moc"
