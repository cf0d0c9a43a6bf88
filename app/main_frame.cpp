#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWindow>

#include "app/app_art.h"
#include "app/command_ids.h"
#include "app/string_table.h"
#include "app/tamblo_doc.h"
#include "app/tamblo_view.h"
#include "app/tambloapp.h"
#include "platform/clock/cancel_request.h"
#include "platform/ui/user_interface.h"

namespace {

struct MenuItem {
  const char* menu;
  const char* item;
  int id;
};

constexpr MenuItem kMenuItems[] = {
    {"&File", "E&xit", ID_APP_EXIT},
    {"&View", "&Toolbar", ID_VIEW_TOOLBAR},
    {"&View", "&Status Bar", ID_VIEW_STATUS_BAR},
    {"&Transfer", "&Send Sample to FZ", ID_TRANSFER_SEND},
    {"&Transfer", "&Get Sample from FZ", ID_TRANSFER_GET},
    {"&Transfer", "&MIDI Settings...", ID_TRANSFER_MIDI},
    {"&Help", "&About tamblo...", ID_APP_ABOUT},
};

// The keys, in table order. Only new, open and save reach handlers; the rest reach none.
struct Accelerator {
  QKeyCombination keys;
  int id;
};

const Accelerator kAccelerators[] = {
    {Qt::CTRL | Qt::Key_N, ID_FILE_NEW},         {Qt::CTRL | Qt::Key_O, ID_FILE_OPEN},
    {Qt::CTRL | Qt::Key_S, ID_FILE_SAVE},        {Qt::CTRL | Qt::Key_Z, ID_EDIT_UNDO},
    {Qt::CTRL | Qt::Key_X, ID_EDIT_CUT},         {Qt::CTRL | Qt::Key_C, ID_EDIT_COPY},
    {Qt::CTRL | Qt::Key_V, ID_EDIT_PASTE},       {Qt::ALT | Qt::Key_Backspace, ID_EDIT_UNDO},
    {Qt::SHIFT | Qt::Key_Delete, ID_EDIT_CUT},   {Qt::CTRL | Qt::Key_Insert, ID_EDIT_COPY},
    {Qt::SHIFT | Qt::Key_Insert, ID_EDIT_PASTE}, {Qt::Key_F6, ID_NEXT_PANE},
    {Qt::SHIFT | Qt::Key_F6, ID_PREV_PANE},
};

constexpr int kToolbarButtons[] = {ID_TRANSFER_SEND, ID_TRANSFER_GET, ID_APP_ABOUT};

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

constexpr const char* kStopTransferQuestion = "A transfer is running. Stop it and quit?";

// The one local file a drag carries; empty when it carries anything else.
QString DroppedFile(const QMimeData* mime) {
  if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().front().isLocalFile())
    return {};
  return mime->urls().front().toLocalFile();
}

}  // namespace

CMainFrame::CMainFrame(CTambloApp& app) : m_app(app) {
  setObjectName(QStringLiteral("CMainFrame"));
  setAcceptDrops(true);
}

bool CMainFrame::PreCreateWindow(FrameCreateStruct& cs) {
  // A border, the system menu and a minimise box: no sizing border and no maximise box. The
  // caption shows the application title alone, whatever the document is called.
  cs.flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->geometry().size() : QSize(640, 480);
  cs.rect = MainFrameRect(size.width(), size.height());
  return true;
}

bool CMainFrame::LoadFrame(CTambloDoc& document) {
  FrameCreateStruct cs{};
  if (!PreCreateWindow(cs))
    return false;
  setWindowFlags(cs.flags);
  m_rect = cs.rect;
  setWindowTitle(Text(LoadResString(AFX_IDS_APP_TITLE)));
  setWindowIcon(AppIcon());
  if (OnCreate(document) != 0)
    return false;
  ApplyFrameRect();
  return true;
}

int CMainFrame::OnCreate(CTambloDoc& document) {
  m_document = &document;
  m_view = new CTambloView(document, this);
  setCentralWidget(m_view);
  CreateMenus();
  CreateAccelerators();
  if (!CreateToolBar())
    return -1;
  if (!CreateStatusBar())
    return -1;
  return 0;
}

QAction* CMainFrame::MakeAction(int id, const char* text) {
  auto found = m_actions.find(id);
  if (found != m_actions.end())
    return found->second;
  auto* action = new QAction(QString::fromUtf8(text), this);
  action->setData(id);
  action->setStatusTip(Text(CommandPrompt(id)));
  const std::string tooltip = CommandTooltip(id);
  if (!tooltip.empty())
    action->setToolTip(Text(tooltip));
  connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
  addAction(action);  // its keys work wherever the focus is in this window
  m_actions[id] = action;
  return action;
}

void CMainFrame::CreateMenus() {
  QMenu* menu = nullptr;
  const char* menuTitle = nullptr;
  for (const MenuItem& item : kMenuItems) {
    if (!menuTitle || std::string_view(menuTitle) != item.menu) {
      menuTitle = item.menu;
      menu = menuBar()->addMenu(QString::fromUtf8(item.menu));
      connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateBarChecks);
    }
    menu->addAction(MakeAction(item.id, item.item));
  }
  for (int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
    m_actions[id]->setCheckable(true);
    m_actions[id]->setChecked(true);
  }
}

void CMainFrame::CreateAccelerators() {
  std::map<int, QList<QKeySequence>> keys;
  for (const Accelerator& accelerator : kAccelerators)
    keys[accelerator.id].append(QKeySequence(accelerator.keys));
  for (const auto& [id, sequences] : keys) {
    QAction* action = MakeAction(id, "");
    action->setShortcuts(sequences);
    action->setShortcutContext(Qt::WindowShortcut);
  }
}

bool CMainFrame::CreateToolBar() {
  m_wndToolBar = new QToolBar(QStringLiteral("Toolbar"), this);
  m_wndToolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
  m_wndToolBar->setIconSize(QSize(kToolbarButtonWidth, kToolbarButtonHeight));
  m_wndToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  int index = 0;
  for (int id : kToolbarButtons) {
    QAction* action = m_actions.at(id);
    action->setIcon(ToolbarButtonIcon(index++));
    m_wndToolBar->addAction(action);
  }
  // Any side, or floating; the View menu shows or hides it.
  m_wndToolBar->setMovable(true);
  m_wndToolBar->setFloatable(true);
  m_wndToolBar->setAllowedAreas(Qt::AllToolBarAreas);
  addToolBar(Qt::TopToolBarArea, m_wndToolBar);
  connect(m_wndToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateBarChecks);
  return true;
}

bool CMainFrame::CreateStatusBar() {
  m_wndStatusBar = new QStatusBar(this);
  m_wndStatusBar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
  m_wndStatusBar->setSizeGripEnabled(false);
  // The one pane. Prompts cover it while a command is pointed at and leave "Ready" behind.
  auto* pane = new QLabel(Text(LoadResString(AFX_IDS_IDLEMESSAGE)), m_wndStatusBar);
  pane->setObjectName(QStringLiteral("ID_SEPARATOR"));
  pane->setTextFormat(Qt::PlainText);
  m_wndStatusBar->addWidget(pane, 1);
  m_statusPane = pane;
  setStatusBar(m_wndStatusBar);
  return true;
}

bool CMainFrame::OnCommand(int id) {
  if (m_view && m_view->OnCmdMsg(id))
    return true;
  if (m_document && m_document->OnCmdMsg(id))
    return true;
  if (OnCmdMsg(id))
    return true;
  return m_app.OnCmdMsg(id);
}

bool CMainFrame::OnCmdMsg(int id) {
  static const MessageMapEntry<CMainFrame> kMessageMap[] = {
      {ID_VIEW_TOOLBAR, &CMainFrame::OnViewToolbar},
      {ID_VIEW_STATUS_BAR, &CMainFrame::OnViewStatusBar},
  };
  return DispatchCommand(*this, kMessageMap, id);
}

QAction* CMainFrame::CommandAction(int id) const {
  auto found = m_actions.find(id);
  return found == m_actions.end() ? nullptr : found->second;
}

void CMainFrame::EnableCommands(bool enable) {
  for (const auto& [id, action] : m_actions)
    action->setEnabled(enable);
}

void CMainFrame::OnViewToolbar() {
  OnBarCheck(m_wndToolBar, ID_VIEW_TOOLBAR);
}

void CMainFrame::OnViewStatusBar() {
  OnBarCheck(m_wndStatusBar, ID_VIEW_STATUS_BAR);
}

void CMainFrame::OnBarCheck(QWidget* bar, int) {
  bar->setVisible(bar->isHidden());
  UpdateBarChecks();
}

void CMainFrame::UpdateBarChecks() {
  if (m_wndToolBar)
    m_actions[ID_VIEW_TOOLBAR]->setChecked(!m_wndToolBar->isHidden());
  if (m_wndStatusBar)
    m_actions[ID_VIEW_STATUS_BAR]->setChecked(!m_wndStatusBar->isHidden());
}

void CMainFrame::SetStatusText(const std::string& text) {
  if (m_statusPane)
    m_statusPane->setText(Text(text));
}

QString CMainFrame::StatusText() const {
  return m_statusPane ? m_statusPane->text() : QString();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // The transfer owns the thread until it ends; the window goes only after that. Asked to close
  // meanwhile, it offers to stop the transfer and closes once the transfer has ended.
  if (m_app.IsTransferRunning()) {
    event->ignore();
    if (m_askingToStop || m_app.Cancel().Requested())
      return;
    m_askingToStop = true;
    const bool stop = m_app.Ui().AskYesNo(kStopTransferQuestion);
    m_askingToStop = false;
    if (stop && m_app.IsTransferRunning()) {
      m_app.QuitAfterTransfer();
      m_app.Cancel().Request();
    }
    return;
  }
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (!m_app.IsTransferRunning() && !DroppedFile(event->mimeData()).isEmpty())
    event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty() || m_app.IsTransferRunning())
    return;
  event->acceptProposedAction();
  m_app.SendFile(QFile::encodeName(path).toStdString());
}

void CMainFrame::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  ApplyFrameRect();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // The window manager's frame becomes known only after the window is shown.
  const QWindow* window = windowHandle();
  if (window && window->frameMargins() != m_appliedMargins)
    ApplyFrameRect();
}

void CMainFrame::ApplyFrameRect() {
  const QWindow* window = windowHandle();
  const QMargins margins = window ? window->frameMargins() : QMargins();
  m_appliedMargins = margins;
  const int clientWidth = std::max(1, m_rect.width - margins.left() - margins.right());
  const int clientHeight = std::max(1, m_rect.height - margins.top() - margins.bottom());
  setFixedSize(clientWidth, clientHeight);
  move(m_rect.left, m_rect.top);
}
