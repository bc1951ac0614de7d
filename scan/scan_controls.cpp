/*
 * Keeps the scanner window's control rules as plain code. Key, length and setting checks decide
 * what the boxes keep and send. setPhase moves the run state and mirrors it into the panel's
 * flags. PhaseScope returns a procedure's phase to Idle on the way out, and controlsEnabled
 * derives each control's greying from that state.
 */
#include "scan/scan_controls.h"

#include "core/panel_state.h"

namespace scan {

bool isDigitKey(QChar key)
{
    return (key >= u'0' && key <= u'9') || key == QChar(8);
}

bool isSetupNameKey(QChar key)
{
    return (key >= u'A' && key <= u'Z') || (key >= u'a' && key <= u'z')
           || (key >= u'0' && key <= u'9') || key == u'_' || key == QChar(8);
}

// With limit 3, going from "12345" to "1234" is kept because the text got shorter, though it is
// still over the limit, while "123" to "1234" is refused.
bool keepsEdit(QStringView before, QStringView after, int limit)
{
    return after.size() <= limit || after.size() < before.size();
}

QString settingProblem(QStringView label, QStringView text)
{
    if (text.isEmpty())
        return QStringLiteral("%1 is empty, not a whole number from 0 to %2").arg(label).arg(kSettingMax);
    // The digit loop refuses a sign such as "+5" or "-1", which toLongLong would take. fits then
    // catches digits too many for qlonglong, and the bound refuses "40000".
    bool digits = true;
    for (QChar ch : text)
        digits = digits && ch >= u'0' && ch <= u'9';
    bool fits = false;
    const qlonglong value = digits ? text.toLongLong(&fits) : 0;
    if (digits && fits && value <= kSettingMax)
        return {};
    return QStringLiteral("%1 shows \"%2\", not a whole number from 0 to %3").arg(label, text).arg(kSettingMax);
}

QString settingsProblem(const ScanControls &c, SettingsFor use)
{
    const std::pair<const char16_t *, const QString *> boxes[] = {
        {u"Count", &c.Count_TEXT},
        {u"Scan Delay", &c.Timer_TEXT},
        {u"System Delay", &c.SYS_DEL_TEXT},
        {u"Repeat", &c.Repeat_TEXT},
    };
    for (const auto &[label, text] : boxes) {
        // A continuous start does not send Repeat, so its box is skipped. The entry is recognised
        // by its address.
        if (use == SettingsFor::Start && text == &c.Repeat_TEXT && c.Cont_OPT == 1)
            continue;
        // A save writes an empty box as it stands, so only boxes with text are checked.
        if (use == SettingsFor::Save && text->isEmpty())
            continue;
        // Boxes are checked in table order: with Count empty and Repeat "x", only Count's problem
        // comes back.
        if (QString problem = settingProblem(QStringView(label), *text); !problem.isEmpty())
            return problem;
    }
    return {};
}

ScanControls::ScanControls(QObject *parent) : QObject(parent)
{
    connect(&table, &ChannelTable::changed, this, &ScanControls::changed);
}

void ScanControls::setPhase(ScanPhase phase, shell::PanelState &panel)
{
    // Taken before the phase changes, so only a held phase going to Idle emits lineReleased; Idle
    // to Idle does not.
    const bool released = m_run.holdsLine() && phase == ScanPhase::Idle;
    m_run.m_phase = phase;
    // Stop is forgotten on entering Idle or Running. Quit is forgotten only on entering
    // ReadingBack, so a Quit heard in the read-back outlasts the move to Idle.
    if (phase != ScanPhase::ReadingBack)
        m_run.m_stopAsked = false;
    if (phase == ScanPhase::ReadingBack)
        m_run.m_quitAsked = false;
    if (phase == ScanPhase::Running)
        m_run.m_passArmed = false;
    panel.scanRunning = m_run.holdsLine();
    panel.scanReadingBack = m_run.readingBack();
    touch();
    if (released)
        emit lineReleased();
}

PhaseScope::PhaseScope(ScanControls &c, ScanPhase phase, shell::PanelState &panel, std::function<void()> leave)
    : m_c(c), m_panel(panel), m_leave(std::move(leave))
{
    m_c.setPhase(phase, m_panel);
}

PhaseScope::~PhaseScope()
{
    // A kept phase goes on with the timers. One already Idle, for example set by the procedure
    // itself, is left alone and leave is not called.
    if (m_kept || !m_c.run.holdsLine())
        return;
    if (m_leave) {
        try {
            m_leave();
        } catch (...) {
            // Idle all the same, below: a window that holds the line for
            // nobody would refuse every click from now on.
        }
    }
    // Checked again because leave may already have gone to Idle.
    if (m_c.run.holdsLine())
        m_c.setPhase(ScanPhase::Idle, m_panel);
}

ControlsEnabled controlsEnabled(const ScanControls &c)
{
    if (c.closing)
        return {.tabs = false, .tableButtons = false, .settings = false, .repeat = false, .saveData = false,
                .start = false, .stop = false, .quit = false, .setupFiles = false};
    ControlsEnabled e;
    const bool idle = !c.run.holdsLine();
    e.tabs = !c.run.readingBack();
    e.tableButtons = e.settings = e.saveData = e.setupFiles = idle;
    e.start = idle && !c.nameBoxWaits();
    e.repeat = idle && c.Repeat_TEXT_enabled;
    // Only the read-back greys Stop. Quit is greyed only while a run is Running.
    e.stop = !c.run.readingBack();
    e.quit = !c.run.running();
    return e;
}

void ScanControls::selectRunMode(int option)
{
    // A repeat of the current option or a value other than 0 and 1 does nothing; the initial -1
    // lets the first selectRunMode(0) apply its rule.
    if (option == Cont_OPT || (option != 0 && option != 1))
        return;
    Cont_OPT = option;
    Cont_OPT_Click(option);
}

void ScanControls::setCheck1(bool checked)
{
    if (checked == Check1)
        return;
    Check1 = checked;
    selectRunMode(checked ? 1 : 0);
    touch();
}

void ScanControls::Cont_OPT_Click(int option)
{
    const bool continuous = option == 1;
    Repeat_TEXT_enabled = !continuous;
    Repeat_LAB_color = continuous ? kCaptionGrey : kCaptionBlack;
    Cont_OPT1_color = continuous ? kCaptionBlack : kCaptionGrey;
    touch();
}

void ScanControls::showStatus(const QString &caption, const QColor &colour)
{
    // Nothing is signalled when the label would look the same.
    if (SET_SHOW_visible && SET_SHOW == caption && SET_SHOW_color == colour)
        return;
    SET_SHOW = caption;
    SET_SHOW_color = colour;
    SET_SHOW_visible = true;
    emit statusChanged();
}

void ScanControls::showStatus()
{
    if (SET_SHOW_visible)
        return;
    SET_SHOW_visible = true;
    emit statusChanged();
}

void ScanControls::hideStatus()
{
    if (!SET_SHOW_visible)
        return;
    SET_SHOW_visible = false;
    emit statusChanged();
}

void SCAN_GRID_INIT(ScanControls &c)
{
    for (int grid = 0; grid < 2; ++grid) {
        c.Scan_Grid[std::size_t(grid)].setHeadings(scanGridHeadings(grid));
        c.Scan_Grid[std::size_t(grid)].setDataRows(1);
    }
}

} // namespace scan
