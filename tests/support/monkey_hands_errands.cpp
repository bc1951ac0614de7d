// The errands of a person who knows the program: the few steps that record
// a run, stop one before its first reading, file a scan, plot a recorded
// file, connect, and type to the instrument by hand. Each step goes through
// the window system as a click or a key; the next one is set going before
// it, since a step may enter a wait or a box that only a later step ends.
// What is not there when its step comes (a window closed, a control greyed,
// a box that did not come up) is passed over, and the errand goes on or
// ends there.

#include "support/monkey_hands.h"

#include "support/monkey_hands_reach.h"
#include "support/user_input.h"
#include "core/panel.h"
#include "windows/front_panel_window.h"
#include "windows/link_test_window.h"
#include "windows/loader_window.h"
#include "windows/main_window.h"
#include "windows/raw_command_window.h"
#include "windows/scan_window.h"
#include "windows/status_window.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace monkey;

namespace {

bool usable(QWidget *w, QPoint at)
{
    return w && w->isVisible() && w->isEnabled() && inWindow(w, at);
}

// The open window of a kind, if any (a closed one may await deletion).
template <typename Form> Form *openWindow(QObject &owner)
{
    for (Form *form : owner.findChildren<Form *>())
        if (form->isVisible())
            return form;
    return nullptr;
}

QFileDialog *fileDialogUp()
{
    return qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
}

} // namespace

QString MonkeyHands::stepName(const QString &what) const
{
    return u"action %1: %2"_s.arg(m_done).arg(what);
}

void MonkeyHands::later(int ms, Step step)
{
    after(ms, [this, step = std::move(step)] {
        if (!m_asked)
            step();
    });
}

void MonkeyHands::waitFor(std::function<bool()> isReady, int boundMs, Step ready, Step otherwise)
{
    if (isReady())
        return ready();
    if (boundMs <= 0)
        return otherwise();
    later(100, [this, isReady = std::move(isReady), boundMs, ready = std::move(ready),
                otherwise = std::move(otherwise)] { waitFor(isReady, boundMs - 100, ready, otherwise); });
}

void MonkeyHands::press(QWidget *w, const QString &what, Step then, QPoint at, int pace)
{
    if (w && at.isNull())
        at = w->rect().center();
    if (pace < 0)
        pace = 200 + pick(400);
    // A box that an earlier step brought up (a message, a file box) keeps
    // the press from the windows under it: a person answers it first, by
    // Return (a file box by Escape), once.
    QWidget *box = QApplication::activeModalWidget();
    if (box && w && w->window() != box) {
        const bool files = qobject_cast<QFileDialog *>(box) != nullptr;
        say(stepName(u"the box \"%1\" is answered first: %2"_s.arg(box->windowTitle(),
                                                                   files ? u"Escape"_s : u"Return"_s)));
        const Qt::Key key = files ? Qt::Key_Escape : Qt::Key_Return;
        QPointer<QWidget> target(w);
        later(300, [this, target, what, then, at, pace] { reachAndPress(target, what, then, at, pace); });
        const QPointer<QWidget> up(box);
        User::keyPress(box, key);
        if (up && up->isVisible())
            User::keyRelease(up, key);
        return;
    }
    reachAndPress(w, what, std::move(then), at, pace);
}

void MonkeyHands::reachAndPress(QPointer<QWidget> w, const QString &what, Step then, QPoint at, int pace)
{
    if (!usable(w, at)) {
        say(stepName(u"%1 is not there (closed, greyed or out of reach)"_s.arg(what)));
        return later(pace, std::move(then));
    }
    // Another window over it: a bare part of its window first (its title
    // bar, as a rule), as a person brings a window forward; where none of
    // it shows, the window over the control is closed by its title bar's
    // close button. Refused (a scan keeps the windows where they are), the
    // press lands on whatever lies over the control.
    if (QMdiSubWindow *sub = subWindowOf(w); sub && covered(w, at)) {
        QMdiSubWindow *window = sub;
        QPoint spot = bareSpot(sub);
        QString why = u"to bring it forward"_s;
        if (spot.isNull()) {
            QWidget *top = w->window();
            window = subWindowOf(top->childAt(w->mapTo(top, at)));
            spot = window ? closeButton(window) : QPoint();
            why = u"its close button, as it lies over \"%1\""_s.arg(sub->windowTitle());
        }
        if (window && !spot.isNull() && inWindow(window, spot) && !covered(window, spot)) {
            say(stepName(u"\"%1\" at (%2,%3), %4"_s.arg(window->windowTitle()).arg(spot.x()).arg(spot.y()).arg(why)));
            QPointer<QMdiSubWindow> bar(window);
            QPointer<QWidget> target(w);
            after(150, [this, bar, spot, target, what, then, at, pace] {
                later(200, [this, target, what, then, at, pace] { pressNow(target, what, then, at, pace); });
                if (bar && bar->isVisible())
                    User::release(bar, reachable(bar, spot));
            });
            User::press(window, reachable(window, spot));
            return;
        }
    }
    pressNow(w, what, std::move(then), at, pace);
}

void MonkeyHands::pressNow(QPointer<QWidget> w, const QString &what, Step then, QPoint at, int pace)
{
    if (!usable(w, at)) {
        say(stepName(u"%1 is not there (closed, greyed or out of reach)"_s.arg(what)));
        return later(pace, std::move(then));
    }
    say(stepName(u"press %1"_s.arg(what)));
    after(150, [this, w, then, at, pace] {
        later(pace, then);
        if (w && w->isVisible())
            User::release(w, reachable(w, at));
    });
    User::press(w, reachable(w, at));
}

void MonkeyHands::typeText(QWidget *w, const QString &text, const QString &what, Step then)
{
    QString shown = text;
    say(stepName(u"type \"%1\" into %2"_s.arg(shown.replace(u"\b"_s, u"<Backspace>"_s), what)));
    typeChars(w, text, std::move(then));
}

void MonkeyHands::typeChars(QPointer<QWidget> target, const QString &text, Step then)
{
    // Into the focus of the target's window, one character every 80 ms.
    if (!target || !target->isVisible() || text.isEmpty())
        return later(200, std::move(then));
    if (text.size() == 1)
        later(200 + pick(300), std::move(then));
    else
        after(80, [this, target, rest = text.mid(1), then] { typeChars(target, rest, then); });
    QTest::keyClick(User::windowOf(target), text.front().toLatin1());
}

// ---- A run -----------------------------------------------------------------

void MonkeyHands::pressStart(Step then)
{
    shell::SHOW_Form *show = m_window.showForm();
    press(show, u"START on the front panel"_s, std::move(then), twipsCentre(shell::SHOW_Form::startKeyRect()));
}

void MonkeyHands::startAfresh(Step then)
{
    // A run going on (its START key says "Logging") is stopped first: a
    // person who wants a new run ends the one left recording.
    const auto idle = [this] { return m_window.panel().state.runPhase == shell::RunPhase::Idle; };
    if (idle())
        return pressStart(std::move(then));
    pressStart([this, idle, then] {
        waitFor(idle, 3000, [this, then] { pressStart(then); }, [this, then] {
            say(stepName(u"the run does not end"_s));
            then();
        });
    });
}

void MonkeyHands::answerNameBox(int okPercent, Step then, int pace)
{
    shell::SHOW_Form *show = m_window.showForm();
    waitFor([show] { return show->INPU_NAME_Frame->isVisible(); }, 2000,
            [this, show, okPercent, then, pace] {
                const bool ok = chance(okPercent);
                press(ok ? show->INPU_NAME_OK : show->NAME_BUTT_CANC,
                      ok ? u"OK in the run's name box"_s : u"Cancel in the run's name box"_s, then, {}, pace);
            },
            [this, then] {
                say(stepName(u"no name box came up"_s));
                then();
            });
}

void MonkeyHands::recordRun()
{
    say(stepName(u"a run recorded: START, OK in its name box, then the run is left to record"_s));
    startAfresh([this] {
        answerNameBox(100, [this] {
            const int ms = 2000 + pick(5000);
            say(stepName(u"the run records for %1 ms"_s.arg(ms)));
            later(ms, [this] { next(); });
        });
    });
}

void MonkeyHands::quickStart()
{
    // Mostly a run that records, stopped before its first reading (its
    // file then goes); now and then a run without a file (Cancel).
    const bool ok = chance(70);
    say(stepName(u"a quick START: START, %1 in its name box, and START again at once"_s.arg(ok ? u"OK"_s
                                                                                             : u"Cancel"_s)));
    startAfresh([this, ok] {
        answerNameBox(ok ? 100 : 0, [this] { pressStart([this] { pauseThenNext(); }); }, pick(250));
    });
}

// ---- The scanner window ----------------------------------------------------------

void MonkeyHands::openScanner(Step then)
{
    // SHIFT, then ACV: the scanner window. The panel comes forward first
    // when something lies over it.
    shell::SHOW_Form *show = m_window.showForm();
    const QPoint shift = twipsCentre(shell::SHOW_Form::shiftKeyRect());
    const QPoint acv = twipsCentre(shell::SHOW_Form::keyRect(0));
    press(show, u"SHIFT on the front panel"_s,
          [this, show, acv, then] { press(show, u"ACV on the front panel (the scanner window)"_s, then, acv, 200); },
          shift, 50);
}

void MonkeyHands::scannerWindow()
{
    say(stepName(u"the scanner window: SHIFT, then ACV"_s));
    openScanner([this] { pauseThenNext(); });
}

void MonkeyHands::withScanner(Step then)
{
    // Open, with its set-up read back (until then Stop is greyed).
    const auto ready = [this] {
        scan::Scan_Form *scanner = openWindow<scan::Scan_Form>(m_window);
        return scanner && scanner->STOP_BUTT->isEnabled();
    };
    const auto gone = [this] {
        say(stepName(u"the scanner window is not there, or still reads back its set-up"_s));
        pauseThenNext();
    };
    if (ready())
        return then();
    // On a slow line the read-back takes a while.
    openScanner([this, ready, then, gone] { waitFor(ready, 15000, then, gone); });
}

void MonkeyHands::tickChannels(int count, Step then)
{
    scan::Scan_Form *scanner = openWindow<scan::Scan_Form>(m_window);
    if (!scanner || count <= 0)
        return then();
    // The channel table is the first tab.
    if (scanner->tabs->currentIndex() != 0) {
        QTabBar *bar = scanner->tabs->findChild<QTabBar *>();
        if (bar)
            return press(bar, u"the scanner window's channel tab"_s,
                         [this, count, then] { tickChannels(count, then); }, bar->tabRect(0).center());
    }
    QCheckBox *channel = scanner->CHN_CHK[std::size_t(pick(int(scanner->CHN_CHK.size())))];
    press(channel, describe(channel, channel->rect().center()),
          [this, count, then] { tickChannels(count - 1, then); });
}

void MonkeyHands::scannerChannels()
{
    say(stepName(u"channels ticked in the scanner window"_s));
    withScanner([this] { tickChannels(1 + pick(3), [this] { pauseThenNext(); }); });
}

void MonkeyHands::tickSaveData(Step then)
{
    // SAVE DATA, and its name frame answered: mostly OK, now and then
    // Cancel, or left waiting (a scan is then refused).
    scan::Scan_Form *scanner = openWindow<scan::Scan_Form>(m_window);
    if (!scanner)
        return then();
    QPointer<scan::Scan_Form> form(scanner);
    press(scanner->Save_DATA_CHK, u"SAVE DATA in the scanner window"_s, [this, form, then] {
        waitFor([form] { return form && form->INPU_NAME_Frame->isVisible(); }, 1500,
                [this, form, then] {
                    const int roll = pick(100);
                    if (roll < 65)
                        return press(form->INPU_NAME_OK, u"OK in the scan's name frame"_s, then);
                    if (roll < 85)
                        return press(form->NAME_BUTT_CANC, u"Cancel in the scan's name frame"_s, then);
                    say(stepName(u"the scan's name frame is left waiting"_s));
                    then();
                },
                then);
    });
}

void MonkeyHands::scannerSaveData()
{
    say(stepName(u"SAVE DATA ticked in the scanner window, its name frame answered or left"_s));
    withScanner([this] { tickSaveData([this] { pauseThenNext(); }); });
}

void MonkeyHands::scan()
{
    // A channel ticked when none is, SAVE DATA when it is clear (mostly),
    // then Scan or Step; the scan goes on a few seconds, then mostly Stop.
    say(stepName(u"a scan in the scanner window"_s));
    withScanner([this] {
        scan::Scan_Form *scanner = openWindow<scan::Scan_Form>(m_window);
        const bool anyChannel = std::any_of(scanner->CHN_CHK.begin(), scanner->CHN_CHK.end(),
                                            [](QCheckBox *box) { return box->isChecked(); });
        const bool saving = scanner->Save_DATA_CHK->isChecked();
        const bool tickSaving = !saving && chance(85);
        tickChannels(anyChannel ? 0 : 1, [this, tickSaving] {
            const Step go = [this] {
                QPointer<scan::Scan_Form> form(openWindow<scan::Scan_Form>(m_window));
                if (!form)
                    return pauseThenNext();
                const bool step = chance(30);
                press(step ? form->STEP_BUTT : form->Scan_BUTT,
                      step ? u"Step in the scanner window"_s : u"Scan in the scanner window"_s, [this, form] {
                          const int ms = 1000 + pick(4000);
                          say(stepName(u"the scan goes on for %1 ms"_s.arg(ms)));
                          later(ms, [this, form] {
                              if (form && chance(75))
                                  return press(form->STOP_BUTT, u"Stop in the scanner window"_s,
                                               [this] { pauseThenNext(); });
                              say(stepName(u"the scan is left going"_s));
                              pauseThenNext();
                          });
                      });
            };
            if (tickSaving)
                return tickSaveData(go);
            go();
        });
    });
}

// ---- The loader ------------------------------------------------------------

void MonkeyHands::openLoader(Step then)
{
    shell::QUIT_Form *status = m_window.quitForm();
    if (status->loaderForm() && status->loaderForm()->isVisible())
        return then();
    // Load is greyed while a run goes on: the run is stopped first.
    if (!status->LOAD_BUTT->isEnabled() && m_window.panel().state.runPhase != shell::RunPhase::Idle)
        return pressStart([this, status, then] {
            waitFor([status] { return status->LOAD_BUTT->isEnabled(); }, 3000, [this, then] { openLoader(then); },
                    [this] {
                        say(stepName(u"Load stays greyed"_s));
                        pauseThenNext();
                    });
        });
    press(status->LOAD_BUTT, u"Load in the status window"_s, [this, status, then] {
        waitFor([status] { return status->loaderForm() && status->loaderForm()->isVisible(); }, 1500, then, [this] {
            say(stepName(u"the loader did not open"_s));
            pauseThenNext();
        });
    });
}

void MonkeyHands::openFileInLoader(Step then)
{
    // Open File, and a file of the folder it shows typed into the name
    // box, then Return; an empty folder is left by Escape.
    loader::Form_LD *loader = m_window.quitForm()->loaderForm();
    if (!loader)
        return then();
    press(loader->OPEN_FILE_BUTT, u"Open File in the loader"_s, [this, then] {
        waitFor([] { return fileDialogUp() != nullptr; }, 1500,
                [this, then] {
                    QFileDialog *files = fileDialogUp();
                    // Without a recorded file the box shows another folder.
                    const QStringList names = files->directory().dirName() == u"SAVE DATA"_s
                                                  ? files->directory().entryList(QDir::Files, QDir::Time)
                                                  : QStringList();
                    auto *edit = files->findChild<QLineEdit *>(u"fileNameEdit"_s);
                    if (names.isEmpty() || !edit || !edit->isVisible()) {
                        say(stepName(u"no recorded file to open: Escape to the file box"_s));
                        later(300, then);
                        User::keyPress(files, Qt::Key_Escape);
                        if (fileDialogUp() == files)
                            User::keyRelease(files, Qt::Key_Escape);
                        return;
                    }
                    // Mostly the newest.
                    const QString name = names[chance(60) ? 0 : pick(int(names.size()))];
                    QPointer<QLineEdit> target(edit);
                    press(edit, u"the file box's name \"%1\""_s.arg(name), [this, target, name, then] {
                        typeText(target, name, u"the file box, then Return"_s, [this, target, then] {
                            // The name box's completion list, when it shows,
                            // would take the Return: Escape to it first.
                            if (QWidget *list = QApplication::activePopupWidget()) {
                                User::keyPress(list, Qt::Key_Escape);
                                if (QApplication::activePopupWidget() == list)
                                    User::keyRelease(list, Qt::Key_Escape);
                            }
                            later(300 + pick(300), then);
                            if (target && target->isVisible())
                                User::keyPress(target, Qt::Key_Return);
                            if (target && target->isVisible())
                                User::keyRelease(target, Qt::Key_Return);
                        });
                    });
                },
                [this, then] {
                    say(stepName(u"no file box came up"_s));
                    then();
                });
    });
}

void MonkeyHands::loaderPlot()
{
    // Open File now and then when a file is open already; then Plot Graph,
    // or Plot Range over a range typed in; the loader left open, or
    // "Return to Main".
    say(stepName(u"a file plotted in the loader"_s));
    openLoader([this] {
        loader::Form_LD *loader = m_window.quitForm()->loaderForm();
        const bool loaded = loader && loader->state().LOAD_Grid.records() > 0;
        const Step plot = [this] {
            QPointer<loader::Form_LD> form(m_window.quitForm()->loaderForm());
            if (!form)
                return pauseThenNext();
            const Step done = [this, form] {
                if (form && chance(30))
                    return press(form->Quit_BUTT, u"Return to Main in the loader"_s, [this] { pauseThenNext(); });
                pauseThenNext();
            };
            // Loading a long file takes a moment: Plot Graph waits greyed.
            waitFor([form] { return !form || form->Graph_SHOW_BUTT->isEnabled(); }, 3000,
                    [this, form, done] {
                        if (!form)
                            return pauseThenNext();
                        if (chance(60))
                            return press(form->Graph_SHOW_BUTT, u"Plot Graph in the loader"_s, done);
                        // Whatever the box held is rubbed out first.
                        const int first = 1 + pick(3);
                        const QString from = u"\b\b\b\b"_s + QString::number(first);
                        const QString to = u"\b\b\b\b"_s + QString::number(first + 1 + pick(5));
                        press(form->START_TEXT, u"the loader's range start"_s, [this, form, from, to, done] {
                            if (!form)
                                return pauseThenNext();
                            typeText(form->START_TEXT, from, u"the loader's range start"_s, [this, form, to, done] {
                                if (!form)
                                    return pauseThenNext();
                                press(form->END_TEXT, u"the loader's range end"_s, [this, form, to, done] {
                                    if (!form)
                                        return pauseThenNext();
                                    typeText(form->END_TEXT, to, u"the loader's range end"_s, [this, form, done] {
                                        if (!form)
                                            return pauseThenNext();
                                        press(form->SET_SHOW_BUTT, u"Plot Range in the loader"_s, done);
                                    });
                                });
                            });
                        });
                    },
                    [this] {
                        say(stepName(u"the loader's Plot Graph stays greyed"_s));
                        pauseThenNext();
                    });
        };
        if (loader && (!loaded || chance(30)))
            return openFileInLoader(plot);
        plot();
    });
}

// ---- Setting > Connect, the raw-command window ----------------------------------

void MonkeyHands::settingConnect()
{
    say(stepName(u"Setting > Connect"_s));
    QMenuBar *bar = m_window.menuBar();
    QAction *setting = nullptr;
    for (QAction *action : bar->actions())
        if (action->objectName() == u"C_B"_s)
            setting = action;
    if (!setting || bar->actionGeometry(setting).isEmpty())
        return pauseThenNext();
    press(bar, u"the menu bar's \"Setting\""_s, [this] {
        waitFor([this] { return openWindow<shell::Form2>(m_window) != nullptr; }, 1500,
                [this] {
                    QPointer<shell::Form2> form(openWindow<shell::Form2>(m_window));
                    press(form->LINL_TEST, u"Connect in the Setting window"_s, [this, form] {
                        if (form && chance(50))
                            return press(form->Quit_BUTT, u"EXIT in the Setting window"_s, [this] { pauseThenNext(); });
                        pauseThenNext();
                    });
                },
                [this] {
                    say(stepName(u"the Setting window did not open"_s));
                    pauseThenNext();
                });
    }, bar->actionGeometry(setting).center());
}

void MonkeyHands::openRawCommandWindow(Step then)
{
    shell::QUIT_Form *status = m_window.quitForm();
    if (status->commandTest() && status->commandTest()->isVisible())
        return then();
    typeRawCommandPhrase([this, status, then] {
        waitFor([status] { return status->commandTest() && status->commandTest()->isVisible(); }, 1500, then, [this] {
            say(stepName(u"the raw-command window did not open"_s));
            pauseThenNext();
        });
    });
}

void MonkeyHands::rawCommandWindow()
{
    // TEST, then a command typed and Input OK; now and then its Quit.
    say(stepName(u"the raw-command window: TEST, a command, Input OK"_s));
    openRawCommandWindow([this] {
        QPointer<shell::Command_TEST> window(m_window.quitForm()->commandTest());
        if (!window)
            return pauseThenNext();
        static const QStringList commands = {u"*IDN?"_s, u"READ?"_s, u"FUNC?"_s, u"SYST:ERR?"_s};
        const QString command = commands[pick(int(commands.size()))];
        press(window->TEST_BUTT, u"TEST in the raw-command window"_s, [this, window, command] {
            if (!window)
                return pauseThenNext();
            press(window->IN_COMM, u"the raw-command window's command box"_s, [this, window, command] {
                if (!window)
                    return pauseThenNext();
                typeText(window->IN_COMM, command, u"the command box"_s, [this, window] {
                    if (!window)
                        return pauseThenNext();
                    press(window->INPUT_BUTT, u"Input OK in the raw-command window"_s, [this, window] {
                        if (window && chance(30))
                            return press(window->Quit_BUTT, u"Quit in the raw-command window"_s,
                                         [this] { pauseThenNext(); });
                        pauseThenNext();
                    });
                });
            });
        });
    });
}

// ---- A box left up at a signal's end -------------------------------------------

void MonkeyHands::leaveBoxUp()
{
    // The loader's file box, or a run's name box; the signal comes once it
    // is up (or once it has not come up within a moment).
    const auto signalNow = [this] {
        if (QWidget *box = QApplication::activeModalWidget()) {
            counted(u"box up at the end"_s);
            say(u"the end comes with the box \"%1\" up"_s.arg(box->windowTitle()));
        } else if (m_window.showForm()->INPU_NAME_Frame->isVisible()) {
            counted(u"box up at the end"_s);
            say(u"the end comes with the run's name box up"_s);
        }
        ask();
    };
    const auto pressNamed = [this](QWidget *w, const QString &what, Step then) {
        // As press(), but after the actions: nothing checks for the end.
        // The front panel is pressed on its START key.
        const QPoint at = qobject_cast<shell::SHOW_Form *>(w) ? twipsCentre(shell::SHOW_Form::startKeyRect())
                          : w                                  ? w->rect().center()
                                                               : QPoint();
        if (!usable(w, at) || covered(w, at))
            return then();
        say(u"before the end: press %1"_s.arg(what));
        QPointer<QWidget> target(w);
        after(150, [this, target, at, then] {
            after(400, then);
            if (target && target->isVisible())
                User::release(target, reachable(target, at));
        });
        User::press(w, reachable(w, at));
    };
    if (QApplication::activeModalWidget())
        return signalNow();
    shell::QUIT_Form *status = m_window.quitForm();
    const bool running = m_window.panel().state.runPhase != shell::RunPhase::Idle;
    if (!running && chance(60)) {
        const Step openFile = [status, pressNamed, signalNow] {
            loader::Form_LD *loader = status->loaderForm();
            if (!loader)
                return signalNow();
            pressNamed(loader->OPEN_FILE_BUTT, u"Open File in the loader"_s, signalNow);
        };
        if (status->loaderForm())
            return openFile();
        return pressNamed(status->LOAD_BUTT, u"Load in the status window"_s, openFile);
    }
    // START; a run going on is stopped by it first, then START again.
    shell::SHOW_Form *show = m_window.showForm();
    if (show->INPU_NAME_Frame->isVisible())
        return signalNow();
    const Step startAgain = [this, show, pressNamed, signalNow] {
        waitFor([this] { return m_window.panel().state.runPhase == shell::RunPhase::Idle; }, 3000,
                [show, pressNamed, signalNow] { pressNamed(show, u"START on the front panel"_s, signalNow); },
                signalNow);
    };
    pressNamed(show, u"START on the front panel"_s, running ? startAgain : signalNow);
}
