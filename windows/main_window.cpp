#include "windows/main_window.h"

#include "display/digit_blink.h"
#include "windows/picture_store.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "windows/readings_table_window.h"
#include "windows/fast_notice_window.h"
#include "windows/trend_graph_window.h"
#include "runs/readings_table.h"
#include "runs/record_step.h"
#include "runs/run_control.h"
#include "windows/about_window.h"
#include "windows/link_test_window.h"
#include "windows/form_place.h"
#include "shell/front_panel.h"
#include "windows/status_window.h"
#include "windows/scan_window.h"
#include "windows/front_panel_window.h"
#include "windows/wait_input.h"
#include "keys/key_dispatcher.h"
#include "keys/shift_key.h"
#include "shell/program_ending.h"
#include "shell/speed_check.h"
#include "shell/status.h"
#include "scan/scan_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QCoreApplication>
#include <QTimer>

#include <utility>
#include <QUrl>

namespace shell {
namespace {

constexpr int kLoadWidth = 12000;
constexpr int kLoadHeight = 8670;
constexpr int kWidth = 12050;
constexpr int kHeight = 8750;

// Shows a folder in the desktop's file manager; false when none can be
// started. Qt then also warns on standard error, where a person does not
// look (that no launcher was found, or that the platform opens no
// documents): the caller says it in the status log instead, so the
// warnings of a failed try are kept back; those of one that worked go out.
QtMessageHandler g_beforeOpening = nullptr;
QStringList g_openingWarnings;

void holdWarnings(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg)
        g_openingWarnings.append(text);
    else
        g_beforeOpening(type, context, text);
}

bool showFolder(const QString &folder)
{
    g_openingWarnings.clear();
    g_beforeOpening = qInstallMessageHandler(holdWarnings);
    const bool shown = QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    qInstallMessageHandler(g_beforeOpening);
    if (shown) {
        for (const QString &warning : std::as_const(g_openingWarnings))
            qWarning().noquote() << warning;
    }
    g_openingWarnings.clear();
    return shown;
}

// The open window of a kind, if any (a closed one may still await deletion).
template <typename Form> Form *openForm(QObject *owner)
{
    for (Form *form : owner->findChildren<Form *>()) {
        if (form->isVisible())
            return form;
    }
    return nullptr;
}

} // namespace

MDImain::MDImain(DmmLink &link, const QString &programFolder, runs::RunClock &runClock, QWidget *parent)
    : QMainWindow(parent),
      m_parts(link),
      m_programFolder(programFolder),
      m_runClock(runClock)
{
    setWindowTitle(QStringLiteral("RAVELO"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_area = new QMdiArea(this);
    m_area->setBackground(QColor(96, 100, 106));
    // A window that closes hands on to the one the user was in before, not
    // to the next one made: that would be the trend graph, which lies
    // behind the front panel.
    m_area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_area);
    MDIForm_Load();
}

MDImain::~MDImain()
{
    // Hidden first: the status window's box lets go of the focus while the
    // log it shows still exists.
    hide();
    m_timers.Timer1.setHandler({});
    m_timers.READ_Timer.setHandler({});
    m_timers.STOP_Timer.setHandler({});
}

QMdiSubWindow *MDImain::addForm(QWidget *form, const QRect &twips)
{
    QMdiSubWindow *sub = m_area->addSubWindow(form, Qt::SubWindow | Qt::WindowTitleHint
                                                        | Qt::CustomizeWindowHint);
    sub->setGeometry(rt::twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    return sub;
}

QMdiSubWindow *MDImain::window(QWidget *form) const
{
    return form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
}

void MDImain::buildMenus()
{
    QAction *settings = menuBar()->addAction(QStringLiteral("Setting(&O)"));
    settings->setObjectName(QStringLiteral("C_B"));
    connect(settings, &QAction::triggered, this, [this] {
        if (Form2 *open = openForm<Form2>(this))
            bringForward(open);
        else
            openFormWindow(this, new Form2(m_panel, m_programFolder), {0, 0});
    });
    SSBS = menuBar()->addMenu(QStringLiteral("ScanBox Setting"));
    SSBS->setObjectName(QStringLiteral("SSBS"));
    QAction *saveSetup = SSBS->addAction(QStringLiteral("Save ScanBox Status(&S)"));
    saveSetup->setObjectName(QStringLiteral("SSBS_SS"));
    connect(saveSetup, &QAction::triggered, this, [this] {
        if (m_scan)
            m_scan->SSBS_SS_Click();
    });
    QAction *loadSetup = SSBS->addAction(QStringLiteral("Load ScanBox Status(&L)"));
    loadSetup->setObjectName(QStringLiteral("SSBS_LS"));
    connect(loadSetup, &QAction::triggered, this, [this] {
        if (m_scan)
            m_scan->File_Open_Ctrl();
    });
    SSBS->addSeparator();
    QAction *openData = SSBS->addAction(QStringLiteral("Open Scan Data(&O)"));
    openData->setObjectName(QStringLiteral("SSBS_LD"));
    connect(openData, &QAction::triggered, this, [this] {
        // Without a file manager (a bare desktop, a container) nothing
        // opens, and the status log says so.
        const QString folder = m_programFolder + QStringLiteral("/SCAN DATA/");
        if (!showFolder(folder))
            m_status.append(QStringLiteral("No file manager could be started to show the scan data: "
                                           "open the folder %1 by hand.")
                                .arg(QDir::toNativeSeparators(folder)));
    });
    QAction *about = menuBar()->addAction(QStringLiteral("About(&A)"));
    about->setObjectName(QStringLiteral("A_H"));
    connect(about, &QAction::triggered, this, [this] {
        if (AboutBox *open = openForm<AboutBox>(this))
            bringForward(open);
        else
            openFormWindow(this, new AboutBox(m_state.BRAND_CODE), {0, 0});
    });
}

void MDImain::MDIForm_Load()
{
    resize(rt::twipsSize(kLoadWidth, kLoadHeight));
    CENTER_FORM(this);
    m_state.BRAND_CODE = QStringLiteral("VX");
    m_state.NAME_DONE = false;
    m_state.RECORD_COUNT = 0;
    buildMenus();
    SSBS->menuAction()->setVisible(false);

    m_graph = new runs::Graph_Form;
    addForm(m_graph, {0, 0, 6630, 5000});
    placeGraphForm();

    m_pictures = std::make_unique<display::PictureStore>(m_programFolder + QStringLiteral("/DISPLAY_BMP"));
    m_pictures->setStatusSink([this](const QString &line) { m_status.append(line); });
    m_start = SHOW_Form_Load(m_panel, m_programFolder);
    m_timers.Timer1.setHandler([this] { startUpTick(); });
    m_timers.IMG_Timer.setHandler([this] { display::IMG_Timer_Timer(m_panel); });
    keys::connectKeyTimers(m_panel);
    m_show = new SHOW_Form(m_panel, *m_pictures);
    addForm(m_show, {0, 0, 11800, 5000});
    // While the scanner window holds the line the panel's keys refuse every
    // press; the panel does not come forward for one.
    windows::keepBackPresses(m_panel.link, [this](const QObject *control, QPoint at) {
        return control == m_show && !m_panel.owner.allows(Asker::PanelKey) && m_show->isKeyAt(at);
    });
    // Nor does it for a turn of the wheel over any of its controls (the
    // Interval list, say): the scanner window and its Stop stay in front.
    windows::keepBackWheels(m_panel.link, [this](const QObject *control) {
        const auto *widget = qobject_cast<const QWidget *>(control);
        return widget && (widget == m_show || m_show->isAncestorOf(widget)) && !mayAsk(m_panel, Asker::PanelKey);
    });

    const int panelHeight = 5000;
    m_data = new runs::DATA_Form;
    addForm(m_data, {0, panelHeight + 20, 7300, 2750});
    m_quit = new QUIT_Form(m_panel);
    addForm(m_quit, {7300 + 20, panelHeight + 30, 4470, 2750});
    for (QMdiSubWindow *sub : m_area->subWindowList())
        sub->show();
    connectRun();
    m_ending = new ProgramEnding(m_panel,
                                 {.run = [this] { runs::programEnding(*m_run); },
                                  .scanner = [this] {
                                      if (m_scan)
                                          scan::letGoForProgramEnd(m_scan->context());
                                  },
                                  .boxes = [this] { closeBoxes(); },
                                  .input = [this] {
                                      if (m_closeHeard)
                                          m_closeHeard->dropHeld();
                                  }},
                                 this);
    connect(m_ending, &ProgramEnding::ended, this, &MDImain::endingOver);
    // A close or Quit in the middle of a wait (a reading the filter takes
    // seconds over, a silent line) ends the program at once; the rest of the
    // user's input inside a wait comes after the wait, or not at all once
    // the program ends.
    m_closeHeard = std::make_unique<windows::CloseHeardInWaits>(m_panel.link, *this, m_quit->Quit_BUTT);
    // The status window's Quit ends the program as a signal does.
    connect(m_quit, &QUIT_Form::quitClicked, this, &MDImain::endProgram);
    connect(m_quit, &QUIT_Form::frontPanelWanted, this, [this] { bringForward(m_show); });
    connect(m_show, &SHOW_Form::CHK_COM_TF_Click, this, [this] {
        CHK_COM_TF_Click(m_panel);
        if (Form2 *open = openForm<Form2>(this))
            open->refreshEnabled();
    });
    connect(m_show, &SHOW_Form::Speed_TIME_Click, this, [this] { Speed_TIME_Click(m_panel); });
    connect(m_show, &SHOW_Form::CONT_TIME_LIST_Click, this, [this] { CONT_TIME_LIST_Click(m_panel); });

    // The record-name box comes forward for a moment to give its name.
    m_controls.INPU_NAME_Frame_front = true;
    m_controls.touch();
    m_show->INPU_NAME_TEXT->setFocus();
    m_show->INPU_NAME_TEXT->selectAll();
    m_state.LOG_NAME = m_controls.INPU_NAME_TEXT;
    m_controls.INPU_NAME_Frame_front = false;
    m_controls.touch();

    setFixedSize(rt::twipsSize(kWidth, kHeight));
    CENTER_FORM(this);
}

void MDImain::connectRun()
{
    m_run = std::make_unique<runs::RunContext>(m_panel, *m_data->model(), m_runClock);
    m_graph->connectRun(*m_run);
    runs::connectRunTimers(*m_run);
    connect(&m_run->events, &runs::RunEvents::loadButtonEnabled, m_quit->LOAD_BUTT, &QWidget::setEnabled);
    connect(&m_run->events, &runs::RunEvents::nameBoxOpened, this, [this] {
        m_show->INPU_NAME_TEXT->setFocus();
        m_show->INPU_NAME_TEXT->selectAll();
    });
    connect(&m_run->notice, &runs::FastNotice::changed, this, &MDImain::showNotice);
    connect(m_show, &SHOW_Form::START_IMG_MouseDown, this, [this] { runs::START_IMG_MouseDown(*m_run); });
    connect(m_show, &SHOW_Form::START_IMG_MouseUp, this, [this] { runs::START_IMG_MouseUp(*m_run); });
    connect(m_show, &SHOW_Form::SAVE_CHK_Click, this, [this] { runs::SAVE_CHK_Click(*m_run); });
    // The keys: SHIFT with ACV or DCV opens the scanner window.
    connect(m_show, &SHOW_Form::BUTT1_IMG_MouseDown, this, [this](int key, qint64 at) {
        keys::BUTT1_IMG_MouseDown(m_panel, key,
                                  {.openScanner = [this] { openScanForm(); },
                                   .recordTriggered = [this] { runs::SHOW_Graph(*m_run, runs::GraphClock::Trigger); }},
                                  at);
    });
    connect(m_show, &SHOW_Form::BUTT1_IMG_MouseUp, this,
            [this](int key, qint64 at) { keys::BUTT1_IMG_MouseUp(m_panel, key, at); });
    connect(m_show, &SHOW_Form::SHIFT_IMG_MouseDown, this, [this] { keys::SHIFT_IMG_MouseDown(m_panel); });
    connect(m_show, &SHOW_Form::SHIFT_IMG_MouseUp, this, [this] { keys::SHIFT_IMG_MouseUp(m_panel); });
    connect(m_show, &SHOW_Form::Clear_DATA_BUTT_Click, this,
            [this] { runs::Clear_DATA_BUTT_Click(m_state, *m_data->model()); });
    connect(m_show->INPU_NAME_OK, &QPushButton::clicked, this, [this] { runs::INPU_NAME_OK_Click(*m_run); });
    connect(m_show->NAME_BUTT_CANC, &QPushButton::clicked, this,
            [this] { runs::NAME_BUTT_CANC_Click(*m_run); });
}

// The fast run's notice window: opened when the run shows it, refreshed
// while it runs, unloaded at the end. Closed by the user, it stays closed.
void MDImain::showNotice()
{
    const runs::FastNotice &notice = m_run->notice;
    if (notice.shown && !m_noticeOpen) {
        m_noticeOpen = true;
        m_notice = new runs::Form1(notice, [this] { runs::Form1_Command1_Click(*m_run); });
        openFormWindow(this, m_notice, {2400, 600});
    } else if (!notice.shown && m_noticeOpen) {
        m_noticeOpen = false;
        if (m_notice)
            unloadForm(m_notice);
        // The panel, not the graph window behind it, comes forward again.
        bringForward(m_show);
    } else if (auto *open = qobject_cast<runs::Form1 *>(m_notice.data())) {
        open->refresh();
    }
}

scan::Scan_Form *MDImain::openScanForm()
{
    if (m_scan && m_scan->isVisibleTo(this)) {
        bringForward(m_scan);
        return m_scan;
    }
    SSBS->menuAction()->setVisible(true);
    m_scan = new scan::Scan_Form(m_panel);
    // The scanner window lets go of the line by its own state, which the
    // owner reads; the ending hears of it here.
    connect(&m_scan->controls(), &scan::ScanControls::lineReleased, &m_panel.owner, &LineOwner::lineChanged);
    // Its waits take the program's Quit too.
    m_scan->hearDuringWaits(m_quit->Quit_BUTT);
    connect(m_scan, &scan::Scan_Form::unloading, this, [this] {
        SSBS->menuAction()->setVisible(false);
        // The panel the user opened it from comes forward again, not the
        // window the work area would pick next (the graph behind it).
        QTimer::singleShot(0, this, [this] { bringForward(m_show); });
    });
    openFormWindow(this, m_scan, {0, 0});
    if (QMdiSubWindow *sub = window(m_scan))
        sub->resize(rt::twipsSize(scan::Scan_Form::kWidth, scan::Scan_Form::kHeight));
    // Shown first: on a slow line the read-back takes a while, and its
    // progress and Quit are in view meanwhile.
    if (!m_scan->load())
        return nullptr;
    return m_scan;
}

void MDImain::placeGraphForm()
{
    if (QMdiSubWindow *sub = window(m_graph))
        sub->setGeometry(rt::twipsRect(0, 0, 6630, 5000));
    m_graph->placeControls();
}

void MDImain::CENTER_FORM(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const int left = available.width() / 2 - window->width() / 2;
    const int top = available.height() / 2 - window->height() / 2 + rt::twipsToPixels(110);
    window->move(available.left() + left, available.top() + top);
}

void MDImain::MDIForm_Resize()
{
    if (m_resizing)
        return;
    m_resizing = true;
    if (isMaximized())
        showNormal();
    resize(rt::twipsSize(kWidth, kHeight));
    if (m_graph)
        placeGraphForm();
    m_resizing = false;
}

void MDImain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    MDIForm_Resize();
}

void MDImain::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        MDIForm_Resize();
}

// The lamp test's ticks, the last of which identifies the instrument. The
// identification's waits hear the main window's close and the status
// window's Quit, so the program can end in the middle of it; any other
// press is refused with a status line.
void MDImain::startUpTick()
{
    const windows::InputDuringWaits input(
        m_panel.link, {.heard = [this](const QObject *target) { return target == m_quit->Quit_BUTT; },
                       .refused = [this] { mayAsk(m_panel, Asker::PanelKey); }});
    Timer1_Timer(m_panel);
}

void MDImain::closeBoxes()
{
    const auto closeEach = [] {
        for (QWidget *top : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QDialog *>(top);
            if (!box || !box->isVisible())
                continue;
            // A long load's progress stops its load as its Cancel does
            // (hidden alone, it would leave the load going on after the
            // end); a box shown beside a run goes as the modal ones do.
            if (auto *progress = qobject_cast<QProgressDialog *>(box))
                Q_EMIT progress->canceled();
            else
                box->reject();
        }
    };
    // A box's close comes as the window system's close of its window, which
    // a wait would take for the user's and hold, and the ending drop: the
    // box would stay up, and with it the program, after its main window
    // closed.
    if (m_closeHeard)
        m_closeHeard->closeAtOnce(closeEach);
    else
        closeEach();
}

void MDImain::endProgram()
{
    m_exitWhenEnded = true;
    m_ending->ask();
}

void MDImain::endingOver()
{
    close();
    if (m_exitWhenEnded)
        QCoreApplication::exit(0);
}

void MDImain::closeEvent(QCloseEvent *event)
{
    // The close waits for the ending: whatever holds the line lets go of it
    // first, so that the instrument's release comes last.
    if (!m_ending->isOver()) {
        event->ignore();
        m_ending->ask();
        return;
    }
    event->accept();
}

} // namespace shell
