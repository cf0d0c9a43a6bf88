/*
 * Builds the main window from tables that name actions by pointers to members of FrameActions.
 * LoadFrame settles the window flags and the outer rectangle, then OnCreate makes the view, the
 * actions, the menus and the bars, in an order where each step uses what came before. Afterwards
 * UpdateActions sets what is enabled from the owner's transfer and playback state, and
 * UpdateBarChecks sets the View menu's checks from the bars themselves. The window keeps a fixed
 * outer size, so ApplyFrameRect works out the client size again when the window manager's frame
 * becomes known. Closing and dropped files are passed on to the owner.
 */
#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>
#include <iterator>

#include "app/app_art.h"
#include "app/app_title.h"
#include "app/tamblo_view.h"
#include "platform/clock/cancel_request.h"
#include "platform/ui/user_interface.h"

namespace {

using ActionMember = QAction* FrameActions::*;

// Each command's text in the menu (none for those reached by keys alone), its prompt in the status
// bar while it is pointed at, and the tooltip of its toolbar button.
struct ActionTexts {
  // Names the slot in FrameActions that CreateActions fills. A slot without a row would stay
  // unset, which the size check below the table guards against.
  ActionMember action;
  const char* text;
  const char* prompt;
  const char* tooltip;  // null: none
};

constexpr ActionTexts kActionTexts[] = {
    {&FrameActions::appExit, "E&xit", "Quit the application; prompts to save documents", "Exit"},
    {&FrameActions::viewToolbar, "&Toolbar", "Show or hide the toolbar", "Toggle ToolBar"},
    {&FrameActions::viewStatusBar, "&Status Bar", "Show or hide the status bar",
     "Toggle StatusBar"},
    {&FrameActions::viewPlay, "&Play", "Play the file the view shows through the audio output",
     "Play"},
    {&FrameActions::viewStop, "S&top", "Stop playing", "Stop"},
    {&FrameActions::viewLibrary, "&Library\u2026",
     "Show the library of dump files and WAV files: find, open, send, convert, tag", nullptr},
    {&FrameActions::transferSend, "&Send Sample to FZ", "Transfer a sound file to FZ", "Send"},
    {&FrameActions::transferGet, "&Get Sample from FZ", "Transfer a sound file from FZ", "Receive"},
    {&FrameActions::transferArchive, "&Receive Into Library\u2026",
     "Receive dumps from FZ one after another into a folder", nullptr},
    {&FrameActions::transferMidi, "&MIDI Settings...", "Set MIDI driver", nullptr},
    {&FrameActions::transferAudio, "&Audio Output...", "Choose the audio output that Play uses",
     nullptr},
    {&FrameActions::appAbout, "&About tamblo...",
     "Display program information, version number and copyright", "About"},
    {&FrameActions::fileNew, "", "Create a new document", "New"},
    {&FrameActions::fileOpen, "", "Open an existing document", "Open"},
    {&FrameActions::fileSave, "", "Save the active document", "Save"},
    {&FrameActions::editUndo, "", "", nullptr},
    {&FrameActions::editCut, "", "", nullptr},
    {&FrameActions::editCopy, "", "", nullptr},
    {&FrameActions::editPaste, "", "", nullptr},
    {&FrameActions::nextPane, "", "", nullptr},
    {&FrameActions::prevPane, "", "", nullptr},
};

// Every action is made from this table, and so is the one place that enables them.
static_assert(std::size(kActionTexts) == sizeof(FrameActions) / sizeof(QAction*));

// Rows of one menu must stand together, because CreateMenus starts a new menu wherever the title
// differs from the row before.
struct MenuItem {
  const char* menu;
  ActionMember action;
};

constexpr MenuItem kMenuItems[] = {
    {"&File", &FrameActions::appExit},
    {"&View", &FrameActions::viewToolbar},
    {"&View", &FrameActions::viewStatusBar},
    {"&View", &FrameActions::viewPlay},
    {"&View", &FrameActions::viewStop},
    {"&View", &FrameActions::viewLibrary},
    {"&Transfer", &FrameActions::transferSend},
    {"&Transfer", &FrameActions::transferGet},
    {"&Transfer", &FrameActions::transferArchive},
    {"&Transfer", &FrameActions::transferMidi},
    {"&Transfer", &FrameActions::transferAudio},
    {"&Help", &FrameActions::appAbout},
};

// The keys, in table order. The program's own commands have none.
struct Accelerator {
  QKeyCombination keys;
  ActionMember action;
};

// An action may have several rows, and each adds a key: Undo gets Ctrl+Z and then Alt+Backspace,
// in that order.
const Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_L, &FrameActions::viewLibrary},
    {Qt::CTRL | Qt::Key_N, &FrameActions::fileNew},
    {Qt::CTRL | Qt::Key_O, &FrameActions::fileOpen},
    {Qt::CTRL | Qt::Key_S, &FrameActions::fileSave},
    {Qt::CTRL | Qt::Key_Z, &FrameActions::editUndo},
    {Qt::CTRL | Qt::Key_X, &FrameActions::editCut},
    {Qt::CTRL | Qt::Key_C, &FrameActions::editCopy},
    {Qt::CTRL | Qt::Key_V, &FrameActions::editPaste},
    {Qt::ALT | Qt::Key_Backspace, &FrameActions::editUndo},
    {Qt::SHIFT | Qt::Key_Delete, &FrameActions::editCut},
    {Qt::CTRL | Qt::Key_Insert, &FrameActions::editCopy},
    {Qt::SHIFT | Qt::Key_Insert, &FrameActions::editPaste},
    {Qt::Key_F6, &FrameActions::nextPane},
    {Qt::SHIFT | Qt::Key_F6, &FrameActions::prevPane},
    // Playback's: Space plays, Esc stops (a dialog or a menu that is open takes its Esc first).
    {QKeyCombination(Qt::Key_Space), &FrameActions::viewPlay},
    {QKeyCombination(Qt::Key_Escape), &FrameActions::viewStop},
};

// The order also picks the pictures: CreateToolBar asks for icon 0 for Send, 1 for Get and 2 for
// About.
constexpr ActionMember kToolbarButtons[] = {&FrameActions::transferSend, &FrameActions::transferGet,
                                            &FrameActions::appAbout};

// What the status bar's pane says when no prompt covers it.
constexpr const char* kIdleMessage = "Ready";

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// The one local file a drag carries; empty when it carries anything else.
QString DroppedFile(const QMimeData* mime) {
  // Two files dragged together count as something else, so neither is taken.
  if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
    return {};
  return mime->urls().front().toLocalFile();
}

}  // namespace

// Only prepares the object; LoadFrame has to run before there is a view or any action.
CMainFrame::CMainFrame(FrameOwner& owner) : m_owner(owner) {
  setObjectName(QStringLiteral("CMainFrame"));
  setAcceptDrops(true);
}

bool CMainFrame::PreCreateWindow(FrameCreateStruct& cs) {
  // A border, the system menu and a minimise box: no sizing border and no maximise box. The
  // caption shows the application title alone, whatever the document is called.
  cs.flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  // Without a screen to ask, the rectangle is worked out for 640 by 480.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->geometry().size() : QSize(640, 480);
  cs.rect = MainFrameRect(size.width(), size.height());
  return true;
}

// Returns false as soon as a step fails. The rectangle is stored before ApplyFrameRect needs it.
bool CMainFrame::LoadFrame() {
  FrameCreateStruct cs{};
  if (!PreCreateWindow(cs))
    return false;
  setWindowFlags(cs.flags);
  m_rect = cs.rect;
  setWindowTitle(QString::fromUtf8(kAppTitle));
  setWindowIcon(AppIcon());
  if (OnCreate() != 0)
    return false;
  ApplyFrameRect();
  return true;
}

// The actions must exist before the menus, the toolbar and the view's play button can use them,
// and the view before UpdateActions tells it whether something plays. Returns 0 for success and -1
// for failure, which LoadFrame turns into false.
int CMainFrame::OnCreate() {
  m_view = new CTambloView(this);
  setCentralWidget(m_view);
  CreateActions();
  CreateMenus();
  if (!CreateToolBar())
    return -1;
  if (!CreateStatusBar())
    return -1;
  // The view's play button gives the View menu's Play and Stop.
  m_view->SetPlayActions(m_actions.viewPlay, m_actions.viewStop);
  UpdateActions();
  return 0;
}

void CMainFrame::CreateActions() {
  for (const ActionTexts& entry : kActionTexts) {
    auto* action = new QAction(QString::fromUtf8(entry.text), this);
    action->setStatusTip(QString::fromUtf8(entry.prompt));
    if (entry.tooltip)
      action->setToolTip(QString::fromUtf8(entry.tooltip));
    addAction(action);  // its keys work wherever the focus is in this window
    // The member pointer selects the slot, so this one loop fills all of FrameActions.
    m_actions.*entry.action = action;
  }
  for (const Accelerator& accelerator : kAccelerators) {
    QAction* action = m_actions.*accelerator.action;
    // setShortcuts replaces the whole list, so the keys from earlier rows are put back in front of
    // the new one.
    action->setShortcuts(action->shortcuts() << QKeySequence(accelerator.keys));
    action->setShortcutContext(Qt::WindowShortcut);
  }
  for (QAction* bar : {m_actions.viewToolbar, m_actions.viewStatusBar}) {
    bar->setCheckable(true);
    bar->setChecked(true);
  }
  // Connected to triggered, which only a user's choice sends. UpdateBarChecks calls setChecked,
  // which does not send it and so cannot toggle the bar again.
  connect(m_actions.viewToolbar, &QAction::triggered, this, [this] { ToggleBar(m_wndToolBar); });
  connect(m_actions.viewStatusBar, &QAction::triggered, this,
          [this] { ToggleBar(m_wndStatusBar); });
}

void CMainFrame::CreateMenus() {
  QMenu* menu = nullptr;
  const char* menuTitle = nullptr;
  for (const MenuItem& item : kMenuItems) {
    // Compares the characters, since equal literals need not share an address. With the present
    // table the three View bars, playback and library rows land in one menu, and "&Transfer" then
    // opens the next.
    if (!menuTitle || std::string_view(menuTitle) != item.menu) {
      menuTitle = item.menu;
      menu = menuBar()->addMenu(QString::fromUtf8(item.menu));
      // The checks are put right just before a menu opens, however the bars were shown or hidden.
      connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateBarChecks);
    }
    menu->addAction(m_actions.*item.action);
  }
}

bool CMainFrame::CreateToolBar() {
  m_wndToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
  m_wndToolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
  m_wndToolBar->setIconSize(QSize(kToolbarButtonWidth, kToolbarButtonHeight));
  m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  int index = 0;
  for (ActionMember button : kToolbarButtons) {
    QAction* action = m_actions.*button;
    action->setIcon(ToolbarButtonIcon(index++));
    m_wndToolBar->addAction(action);
  }
  // Any side, or floating; the View menu shows or hides it.
  m_wndToolBar->setMovable(true);
  m_wndToolBar->setFloatable(true);
  m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
  addToolBar(Qt::TopToolBarArea, m_wndToolBar);
  // The user can also hide the toolbar without the View menu, and this signal keeps its check in
  // step.
  connect(m_wndToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateBarChecks);
  return true;
}

bool CMainFrame::CreateStatusBar() {
  m_wndStatusBar = new QStatusBar(this);
  m_wndStatusBar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
  // The window has a fixed size, so a grip would have nothing to drag.
  m_wndStatusBar->setSizeGripEnabled(false);
  // The one pane. Prompts cover it while a command is pointed at and leave "Ready" behind.
  auto* pane = new QLabel(QString::fromUtf8(kIdleMessage), m_wndStatusBar);
  pane->setObjectName(QStringLiteral("ID_SEPARATOR"));
  // Text that happens to look like markup is shown as it stands.
  pane->setTextFormat(Qt::PlainText);
  m_wndStatusBar->addWidget(pane, 1);
  m_statusPane = pane;
  setStatusBar(m_wndStatusBar);
  return true;
}

// Reads the owner's state only at the moment of the call, so it has to run again when a transfer
// or playback starts or ends. During a transfer every action is off, Exit included, and a disabled
// action's keys do not work either.
void CMainFrame::UpdateActions() {
  const bool idle = !m_owner.IsTransferRunning();
  for (const ActionTexts& entry : kActionTexts)
    (m_actions.*entry.action)->setEnabled(idle);
  // Must follow the loop, which has just enabled Stop along with the rest: when idle with nothing
  // playing, Stop goes off again while Play stays on.
  m_actions.viewStop->setEnabled(idle && m_owner.IsPlaying());
  if (m_view)
    m_view->ShowPlaying(m_owner.IsPlaying());
}

void CMainFrame::ToggleBar(QWidget* bar) {
  // The check the click has just given the item is put right from the bar itself.
  bar->setVisible(bar->isHidden());
  UpdateBarChecks();
}

// isHidden tells whether the bar itself was hidden; isVisible would also be false while the whole
// window is not shown. The toolbar's signal is connected before the status bar exists, hence the
// null checks.
void CMainFrame::UpdateBarChecks() {
  if (m_wndToolBar)
    m_actions.viewToolbar->setChecked(!m_wndToolBar->isHidden());
  if (m_wndStatusBar)
    m_actions.viewStatusBar->setChecked(!m_wndStatusBar->isHidden());
}

// Writes to the pane rather than showing a temporary message, so the text is there again once a
// prompt goes away. Before the pane exists the text is dropped.
void CMainFrame::SetStatusText(const std::string& text) {
  if (m_statusPane)
    m_statusPane->setText(Text(text));
}

QString CMainFrame::StatusText() const {
  return m_statusPane ? m_statusPane->text() : QString();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open.
  if (m_quitQuestion.MayClose(m_owner))
    event->accept();
  else
    event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!m_owner.IsTransferRunning() && !DroppedFile(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  // Checked again at the drop, because a transfer may have started since the drag entered the
  // window.
  if (path.isEmpty() || m_owner.IsTransferRunning())
    return;
  event->acceptProposedAction();
  m_owner.SendFile(QFile::encodeName(path).toStdString());
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  ApplyFrameRect();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // The window manager's frame becomes known only after the window is shown.
  const QWindow* window = windowHandle();
  // ApplyFrameRect moves the window, which can bring another move event. By then the margins equal
  // the applied ones, and that ends the round.
  if (window && window->frameMargins() != m_appliedMargins)
    ApplyFrameRect();
}

// m_rect is the outer size, while setFixedSize takes the size inside the frame: an outer width of
// 400 with 4 pixels of frame on each side leaves 392. move counts the frame in, so left and top go
// in unchanged. Before there is a native window the margins are taken as zero.
void CMainFrame::ApplyFrameRect() {
  const QWindow* window = windowHandle();
  const QMargins margins = window ? window->frameMargins() : QMargins();
  // Stored before the move below, so that a move event sent from within it already finds the new
  // margins.
  m_appliedMargins = margins;
  const int clientWidth = std::max(1, m_rect.width - margins.left() - margins.right());
  const int clientHeight = std::max(1, m_rect.height - margins.top() - margins.bottom());
  setFixedSize(clientWidth, clientHeight);
  move(m_rect.left, m_rect.top);
}
