// A recorded run that ends while it waits for its first tick (START again
// at once, or the program's end) leaves no file of headers behind: the
// file its START began is closed and removed, and a removal that fails is
// said in the status log.

#include "core/panel.h"
#include "runs/run_control.h"
#include "support/run_fixture.h"

#include <QFile>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

enum class EndBy { Start, ProgramEnding };

// While it lives, `path` cannot be removed: its folder is read-only, and
// where that does not stop the user (root) the file is immutable.
// `works()` is false where neither can be had here.
class Unremovable
{
public:
    explicit Unremovable(const QString &path) : m_path(path), m_folder(QFileInfo(path).absolutePath())
    {
        m_folderMode = QFile::permissions(m_folder);
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        if (geteuid() == 0)
            m_immutable = setImmutable(true);
    }
    ~Unremovable()
    {
        if (m_immutable)
            setImmutable(false);
        QFile::setPermissions(m_folder, m_folderMode);
    }
    Unremovable(const Unremovable &) = delete;
    Unremovable &operator=(const Unremovable &) = delete;

    bool works() const { return geteuid() != 0 || m_immutable; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

    QString m_path;
    QString m_folder;
    QFile::Permissions m_folderMode;
    bool m_immutable = false;
};

void endRun(RunFixture &t, EndBy by)
{
    if (by == EndBy::Start)
        t.start();
    else
        runs::programEnding(t.run);
}

} // namespace

Q_DECLARE_METATYPE(EndBy)

class TestRunStoppedBeforeReading : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noFileOfHeaders_data();
    void noFileOfHeaders();
    void failedRemovalIsSaid_data();
    void failedRemovalIsSaid();
    void handedBackOnce();
};

void TestRunStoppedBeforeReading::noFileOfHeaders_data()
{
    QTest::addColumn<EndBy>("by");
    QTest::newRow("START again") << EndBy::Start;
    QTest::newRow("the program's ending") << EndBy::ProgramEnding;
}

void TestRunStoppedBeforeReading::noFileOfHeaders()
{
    QFETCH(EndBy, by);
    RunFixture t(sim::Faults{}, u"Continuous"_s);
    t.setInterval(u"10000"_s);
    t.start();
    QCOMPARE(t.f.state.runPhase, shell::RunPhase::Timed);
    QCOMPARE(t.files().size(), 1);
    QCOMPARE(RunFixture::lines(t.files().first()).size(), 3);

    endRun(t, by);

    QCOMPARE(t.f.state.runPhase, shell::RunPhase::Idle);
    QVERIFY(!t.run.recorder.isOpen());
    QCOMPARE(t.files(), QStringList());
    QVERIFY(t.messages.messages().isEmpty());

    // The next run begins its own file and keeps it once a reading is in.
    if (by == EndBy::ProgramEnding)
        return;
    t.setInterval(u"500"_s);
    t.setTestTime(u"0.02"_s);
    t.start();
    t.runTicks();
    QCOMPARE(t.files().size(), 1);
    QVERIFY(!RunFixture::records(t.files().first()).isEmpty());
}

void TestRunStoppedBeforeReading::failedRemovalIsSaid_data()
{
    noFileOfHeaders_data();
}

void TestRunStoppedBeforeReading::failedRemovalIsSaid()
{
    QFETCH(EndBy, by);
    RunFixture t(sim::Faults{}, u"Continuous"_s);
    t.setInterval(u"10000"_s);
    t.start();
    const QString path = t.files().value(0);
    QVERIFY(!path.isEmpty());
    {
        Unremovable kept(path);
        if (!kept.works())
            QSKIP("no file can be made unremovable here");
        endRun(t, by);
    }
    QCOMPARE(t.f.state.runPhase, shell::RunPhase::Idle);
    QVERIFY(!t.run.recorder.isOpen());
    QCOMPARE(t.files(), QStringList{path});
    const QStringList said = t.f.status.lines().filter(u"Recording failed: cannot remove "_s);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said.first().contains(path), qPrintable(said.first()));
}

// Runs stopped before their first reading, one after another: the first
// stop hands the instrument back to its own keys, and nothing goes to it
// before the next, so there is nothing more to hand back.
void TestRunStoppedBeforeReading::handedBackOnce()
{
    RunFixture t(sim::Faults{}, u"Continuous"_s);
    t.setInterval(u"10000"_s);
    for (int run = 0; run < 3; ++run) {
        t.start();
        QCOMPARE(t.f.state.runPhase, shell::RunPhase::Timed);
        t.start();
        QCOMPARE(t.f.state.runPhase, shell::RunPhase::Idle);
    }
    const QStringList wire = t.f.sim.wire();
    QVERIFY2(wire.count(u"SYST:LOC"_s) <= 1, qPrintable(wire.join(u" | "_s)));
}

QTEST_MAIN(TestRunStoppedBeforeReading)
#include "tst_run_stopped_before_reading.moc"
