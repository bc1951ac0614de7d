#pragma once
// The main window "RAVELO": an MDI parent holding the trend graph, the front
// panel, the readings table and the status window, laid out as one bench
// screen. It owns the front panel's model, timers and channel for the run.

#include "core/panel.h"
#include "core/run_clock.h"
#include "shell/setting_rules.h"

#include <QMainWindow>
#include <QPointer>

#include <memory>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

namespace display {
class PictureStore;
}
namespace scan {
class Scan_Form;
}
namespace windows {
class CloseHeardInWaits;
}
namespace runs {
class Graph_Form;
class DATA_Form;
struct RunContext;
}

namespace shell {

class ProgramEnding;
class QUIT_Form;
class SHOW_Form;

class MDImain : public QMainWindow
{
    Q_OBJECT
public:
    // The channel is the caller's (a serial port, or the simulator in tests);
    // the program's folder holds the settings record and the pictures. The
    // START key's runs keep time by `runClock` (a test turns it by hand).
    MDImain(DmmLink &link, const QString &programFolder, runs::RunClock &runClock = runs::systemRunClock(),
            QWidget *parent = nullptr);
    ~MDImain() override;

    Panel &panel() { return m_panel; }
    const SettingStartup &settingStartup() const { return m_start; }

    SHOW_Form *showForm() const { return m_show; }
    runs::Graph_Form *graphForm() const { return m_graph; }
    runs::DATA_Form *dataForm() const { return m_data; }
    QUIT_Form *quitForm() const { return m_quit; }
    // The START key's run: its file, clock and hooks into these windows.
    runs::RunContext &run() { return *m_run; }
    QWidget *noticeForm() const { return m_notice; }  // the fast run's runs::Form1, while open
    QMdiSubWindow *window(QWidget *form) const;

    QMenu *SSBS = nullptr;  // "ScanBox Setting", shown while the scanner window is open

    // Opens the scanner window, which reads the scanner's state back first,
    // and shows the "ScanBox Setting" menu until it closes; an open one
    // comes forward. SHIFT with ACV or DCV opens it while the instrument
    // reports a scanner.
    scan::Scan_Form *openScanForm();

    // The program's end asked from outside its windows (a signal) or by
    // the status window's Quit: it ends as its close ends it (see
    // shell::ProgramEnding), and then the event loop ends with 0, whatever
    // other window is open.
    void endProgram();

    // Centres a window on the primary screen, as the old layout did: half
    // the screen less half the window, and 110 twips lower.
    static void CENTER_FORM(QWidget *window);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The ending is over (the instrument released, the channel sealed): the
    // window closes; after a signal or Quit the event loop ends too (after
    // a close it ends as the last window closes).
    void endingOver();
    // Every box up closes, as its OK or Cancel would; a long load's or
    // plot's progress is cancelled.
    void closeBoxes();
    // A tick of Timer1: the lamp test, then the identification.
    void startUpTick();
    void MDIForm_Load();
    void MDIForm_Resize();
    void placeGraphForm();
    QMdiSubWindow *addForm(QWidget *form, const QRect &twips);
    void buildMenus();
    void connectRun();
    void showNotice();

    PanelParts m_parts;
    PanelState &m_state = m_parts.state;
    StatusLog &m_status = m_parts.status;
    PanelTimers &m_timers = m_parts.timers;
    PanelControls &m_controls = m_parts.controls;
    Panel &m_panel = m_parts.panel;
    std::unique_ptr<display::PictureStore> m_pictures;
    QString m_programFolder;
    SettingStartup m_start;

    QMdiArea *m_area = nullptr;
    runs::Graph_Form *m_graph = nullptr;
    SHOW_Form *m_show = nullptr;
    runs::DATA_Form *m_data = nullptr;
    QUIT_Form *m_quit = nullptr;
    runs::RunClock &m_runClock;
    std::unique_ptr<runs::RunContext> m_run;
    QPointer<QWidget> m_notice;
    QPointer<scan::Scan_Form> m_scan;  // the scanner window, while it is open
    bool m_noticeOpen = false;  // the run shows its notice (the user may have closed it)
    bool m_resizing = false;
    ProgramEnding *m_ending = nullptr;
    // The window manager's close is heard inside every wait on the line.
    std::unique_ptr<windows::CloseHeardInWaits> m_closeHeard;
    bool m_exitWhenEnded = false;  // a signal or Quit asked the end, not a close
};

} // namespace shell
