/*
 * Shows a LibraryBrowser's entries through two stacked models: the table model maps row n to entry
 * n, and the filter model above it hides and sorts rows by the browser's rules. Row numbers coming
 * from the table belong to the filter model, so they are mapped to the source before an entry is
 * looked up. The commands gather the selected entries and pass a path to the owner or ids to the
 * browser, and what the browser answers ends up in Say. The table model keeps no copy, so it must
 * be reset once the browser's entries change. Selection changes and playback ticks both set the
 * play button and the playhead from m_playShown.
 */
#include "app/library_window.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <chrono>

#include "app/waveform_painter.h"

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// Wall-clock time in whole seconds. The window hands this function itself to the browser, which
// can then ask for the time when it needs it.
int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Wide enough for what each column usually holds; the table never measures all its rows.
constexpr int kColumnWidths[kLibraryColumnCount] = {130, 110, 80, 70, 60, 80, 120, 360};

// How often the window looks whether the catalogue changed.
constexpr int kRefreshMs = 500;

}  // namespace

LibraryTableModel::LibraryTableModel(const LibraryBrowser& browser, QObject* parent)
    : QAbstractTableModel(parent), m_browser(browser) {}

int LibraryTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent asks for the children of a cell. A flat table has none, and the same holds for
  // columnCount.
  return parent.isValid() ? 0 : static_cast<int>(m_browser.Entries().size());
}

int LibraryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kLibraryColumnCount;
}

QVariant LibraryTableModel::data(const QModelIndex& index, int role) const {
  // Entry does not check its row, so an index beyond the present entries has to be turned away
  // here.
  if (!index.isValid() || index.row() >= rowCount())
    return {};
  const LibraryEntry& entry = Entry(index.row());
  const auto column = static_cast<LibraryColumn>(index.column());
  if (role == Qt::DisplayRole)
    return Text(LibraryCellText(entry, column));
  // Only the kind column has a tooltip, and only for an entry whose damage text is not empty.
  if (role == Qt::ToolTipRole && column == LibraryColumn::kKind && !entry.damage.empty())
    return Text(entry.damage);
  // The flags go out as a plain int, which a QVariant holds directly. The other columns fall
  // through to an empty value, which leaves the alignment to the view.
  if (role == Qt::TextAlignmentRole &&
      (column == LibraryColumn::kRate || column == LibraryColumn::kLength ||
       column == LibraryColumn::kBlocks || column == LibraryColumn::kWireTime))
    return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant LibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // The vertical header gets nothing, and a section outside the column range must not reach the
  // cast below.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kLibraryColumnCount)
    return {};
  return QString::fromUtf8(LibraryColumnTitle(static_cast<LibraryColumn>(section)));
}

// Nothing happens between the two calls because the browser has already replaced its entries. The
// pair makes the proxy and the table drop the rows and indexes they remember, the selection among
// them.
void LibraryTableModel::Reset() {
  beginResetModel();
  endResetModel();
}

// The row must be a source row within range. The reference points into the browser's entries, so
// use it before they are read again.
const LibraryEntry& LibraryTableModel::Entry(int row) const {
  return m_browser.Entries()[static_cast<size_t>(row)];
}

// The source is also kept under its own type, since sourceModel() returns the general Qt model,
// which has no Entry.
LibraryFilterModel::LibraryFilterModel(LibraryBrowser& browser, LibraryTableModel& source,
                                       QObject* parent)
    : QSortFilterProxyModel(parent), m_browser(browser), m_source(source) {
  setSourceModel(&source);
}

// The browser must have the new text first: invalidateFilter makes Qt call filterAcceptsRow again,
// and that asks the browser.
void LibraryFilterModel::SetFilterText(const QString& text) {
  m_browser.SetFilterText(text.toStdString());
  invalidateFilter();
}

bool LibraryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
  return m_browser.Keeps(m_source.Entry(sourceRow));
}

// Qt passes source indexes here, so the rows need no mapping. Both carry the column being sorted,
// and for descending order Qt reverses the use of this comparison.
bool LibraryFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  return LibraryLess(m_source.Entry(left.row()), m_source.Entry(right.row()),
                     static_cast<LibraryColumn>(left.column()));
}

LibraryWaveform::LibraryWaveform(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(90);
  setObjectName(QStringLiteral("LibraryWaveform"));
}

void LibraryWaveform::Show(WaveformPeaks peaks, bool shown) {
  m_peaks = std::move(peaks);
  m_shown = shown;
  update();
}

void LibraryWaveform::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  // Without a waveform only the background is painted; the zero line and the playhead are left out
  // too.
  if (!m_shown)
    return;
  const QRect area = rect().adjusted(4, 4, -4, -4);
  painter.setPen(kWaveformZeroLineColor);
  painter.drawLine(area.left(), area.center().y(), area.right(), area.center().y());
  PaintWaveform(painter, area, m_peaks, kWaveformColor);
  if (m_playhead >= 0.0) {
    // Fraction 0 falls on the first pixel column and 1 on the last; adding 0.5 rounds to the
    // nearest. In an area 102 wide, 0.5 gives 50.5 + 0.5, so the bar starts 51 pixels from the
    // left edge.
    const int x = area.left() + static_cast<int>(m_playhead * (area.width() - 1) + 0.5);
    painter.fillRect(x, area.top(), 2, area.height(),
                     QColor(kPlayheadRgb.r, kPlayheadRgb.g, kPlayheadRgb.b));
  }
}

void LibraryWaveform::SetPlayhead(double fraction) {
  // Playback ticks often bring the same value again, such as -1.0 for no playhead, and these need
  // no repaint.
  if (fraction == m_playhead)
    return;
  m_playhead = fraction;
  update();
}

// The widgets come first, then the connections, then the catalogue, because Say and
// SelectionChanged write to the label, the buttons and the waveform. Qt deletes the child objects
// through their parent.
LibraryWindow::LibraryWindow(LibraryWindowOwner& owner, std::string cataloguePath, QWidget* parent)
    : QWidget(parent, Qt::Window), m_owner(owner), m_browser(std::move(cataloguePath), NowSeconds) {
  setObjectName(QStringLiteral("LibraryWindow"));
  setWindowTitle(QStringLiteral("Library"));
  setAcceptDrops(true);
  resize(980, 560);

  m_search = new QLineEdit(this);
  m_search->setPlaceholderText(QStringLiteral("Search names, file names, tags and notes"));
  m_search->setClearButtonEnabled(true);

  m_model = new LibraryTableModel(m_browser, this);
  m_filter = new LibraryFilterModel(m_browser, *m_model, this);
  m_table = new QTableView(this);
  m_table->setModel(m_filter);
  m_table->setSortingEnabled(true);
  m_table->sortByColumn(static_cast<int>(LibraryColumn::kName), Qt::AscendingOrder);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_table->setWordWrap(false);
  m_table->verticalHeader()->hide();
  // Rows of one height: the table lays out 10,000 of them without measuring each.
  m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
  m_table->horizontalHeader()->setStretchLastSection(true);
  for (int c = 0; c < kLibraryColumnCount; ++c)
    m_table->setColumnWidth(c, kColumnWidths[c]);

  m_waveform = new LibraryWaveform(this);
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(m_table);
  splitter->addWidget(m_waveform);
  splitter->setStretchFactor(0, 4);
  splitter->setStretchFactor(1, 1);

  auto* buttons = new QHBoxLayout;
  // Each button made here joins m_selectionButtons, which SelectionChanged disables when no row is
  // selected. The Play button is among them and gets its own rule afterwards.
  const auto button = [&](const char* text, auto handler) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    connect(b, &QPushButton::clicked, this, handler);
    buttons->addWidget(b);
    m_selectionButtons.push_back(b);
    return b;
  };
  button("&Open", [this] { OpenSelected(); });
  button("&Send", [this] { SendSelected(); });
  m_playButton = button(kLibraryPlayText, [this] { PlaySelected(); });
  button("&Convert to WAV\u2026", [this] {
    const std::string folder = chooseFolder ? chooseFolder()
                                            : QFileDialog::getExistingDirectory(
                                                  this, QStringLiteral("Convert to WAV into"))
                                                  .toStdString();
    // An empty folder means the choice was cancelled, so nothing is converted.
    if (!folder.empty())
      ConvertSelected(folder);
  });
  button("&Reveal", [this] { RevealSelected(); });
  button("&Tag\u2026", [this] {
    // Starts true because askTags does not touch it; getText sets it to false on Cancel. Confirmed
    // but empty text adds no tags either.
    bool ok = true;
    const std::string tags =
        askTags ? askTags()
                : QInputDialog::getText(this, QStringLiteral("Tag"),
                                        QStringLiteral("Tags, separated by commas:"),
                                        QLineEdit::Normal, {}, &ok)
                      .toStdString();
    if (ok && !tags.empty())
      TagSelected(tags);
  });
  buttons->addStretch();
  m_status = new QLabel(this);
  buttons->addWidget(m_status);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_search);
  layout->addWidget(splitter, 1);
  layout->addLayout(buttons);

  // A new filter can take selected rows out of the table, so the buttons and the waveform are
  // brought up to date here as well.
  connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
    m_filter->SetFilterText(text);
    SelectionChanged();
  });
  // setModel gives the table a new selection model, so this connection has to come after it.
  connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { SelectionChanged(); });
  connect(m_table, &QTableView::doubleClicked, this, [this] { OpenSelected(); });
  // Space on the table plays or stops, as it does in the main window (rather than the table's
  // own use of it, which toggles the current row's selection).
  m_table->installEventFilter(this);

  // The model is reset even when loading failed. The failure text outlasts the SelectionChanged
  // below, which writes the entry count only while m_lastLines is empty.
  const CatalogueResult opened = m_browser.Load();
  m_model->Reset();
  if (!opened.Ok())
    Say({opened.text});
  SelectionChanged();

  m_refresh = new QTimer(this);
  connect(m_refresh, &QTimer::timeout, this, [this] { RefreshNow(); });
  m_refresh->start(kRefreshMs);
}

LibraryWindow::~LibraryWindow() = default;

void LibraryWindow::RefreshNow() {
  // Without a change the table is left alone, so the timer does not keep resetting it.
  if (m_browser.Refresh())
    ReadAgain();
}

void LibraryWindow::ReadAgain() {
  // The selection is kept by entry, across the reset.
  const std::vector<int64_t> ids = SelectedIds();
  m_model->Reset();
  // Gathered first and applied in one call. Each range runs from the first column to the last,
  // because selectedRows counts a row only when all its columns are selected. Rows the filter
  // hides are not visited and so are not selected.
  QItemSelection selection;
  for (int row = 0; row < m_filter->rowCount(); ++row) {
    const QModelIndex index = m_filter->index(row, 0);
    const int64_t id = m_model->Entry(m_filter->mapToSource(index).row()).id;
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
      selection.select(index, m_filter->index(row, kLibraryColumnCount - 1));
  }
  m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  // Called directly because a model reset clears the selection without a signal, and selecting
  // nothing afterwards sends none either.
  SelectionChanged();
}

// The pointers lead into the browser's entries and hold only until those change. Work that changes
// the catalogue takes SelectedIds instead, which are copies.
std::vector<const LibraryEntry*> LibraryWindow::Selected() const {
  std::vector<const LibraryEntry*> entries;
  for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
    entries.push_back(&m_model->Entry(m_filter->mapToSource(index).row()));
  return entries;
}

std::vector<int64_t> LibraryWindow::SelectedIds() const {
  std::vector<int64_t> ids;
  for (const LibraryEntry* e : Selected())
    ids.push_back(e->id);
  return ids;
}

void LibraryWindow::SelectionChanged() {
  const std::vector<const LibraryEntry*> selected = Selected();
  for (QPushButton* b : m_selectionButtons)
    b->setEnabled(!selected.empty());
  // Must follow the loop, which has just disabled this button if nothing is selected; while
  // something plays it has to stay usable as Stop.
  m_playButton->setEnabled(m_playShown.playing || !selected.empty());
  WaveformPeaks peaks;
  // The file is read only when exactly one entry is selected. With two selected, or when reading
  // fails, the waveform is blank and the playhead gets -1.0.
  const bool shown = selected.size() == 1 && LibraryBrowser::ReadWaveform(*selected[0], peaks);
  m_waveform->Show(std::move(peaks), shown);
  m_waveform->SetPlayhead(shown ? LibraryPlayheadFor(m_playShown, selected[0]->path) : -1.0);
  if (m_lastLines.empty())
    m_status->setText(Text(m_browser.CountText()));
}

// Joins the lines with line breaks. An empty list clears the last message and brings back the
// entry count, which selection changes then keep current.
void LibraryWindow::Say(const std::vector<std::string>& lines) {
  m_lastLines = lines;
  QString text;
  for (const std::string& line : lines)
    text += (text.isEmpty() ? "" : "\n") + Text(line);
  m_status->setText(lines.empty() ? Text(m_browser.CountText()) : text);
}

void LibraryWindow::OpenSelected() {
  const std::vector<const LibraryEntry*> selected = Selected();
  if (!selected.empty())
    m_owner.OpenLibraryFile(selected.front()->path);
}

void LibraryWindow::SendSelected() {
  const std::vector<const LibraryEntry*> selected = Selected();
  if (!selected.empty())
    m_owner.SendLibraryFile(selected.front()->path);
}

void LibraryWindow::PlaySelected() {
  const std::vector<const LibraryEntry*> selected = Selected();
  // With nothing selected the owner gets the path that is playing, so that it can be stopped. A
  // selection takes precedence even during playback, and the owner decides what that means.
  if (m_playShown.playing || !selected.empty())
    m_owner.PlayOrStopLibraryFile(selected.empty() ? m_playShown.path : selected.front()->path);
}

void LibraryWindow::FollowPlayback(const GuiPlayback& playback, const PlaybackView& tick) {
  // The previous state goes in along with the tick, so the new one can build on it.
  m_playShown = LibraryPlayShown(playback, tick, m_playShown);
  m_playButton->setText(
      QString::fromUtf8(m_playShown.playing ? kLibraryStopText : kLibraryPlayText));
  // Stop stays possible with nothing selected.
  m_playButton->setEnabled(m_playShown.playing || !Selected().empty());
  const std::vector<const LibraryEntry*> selected = Selected();
  m_waveform->SetPlayhead(selected.size() == 1 && m_waveform->HasWaveform()
                              ? LibraryPlayheadFor(m_playShown, selected[0]->path)
                              : -1.0);
  // An empty status text leaves the line as it is; otherwise each tick would wipe the last
  // command's message.
  if (!m_playShown.statusText.empty())
    Say({m_playShown.statusText});
}

void LibraryWindow::ConvertSelected(const std::string& folder) {
  Say(m_browser.ConvertToWav(SelectedIds(), folder));
}

void LibraryWindow::RevealSelected() {
  const std::vector<const LibraryEntry*> selected = Selected();
  if (!selected.empty())
    QDesktopServices::openUrl(
        QUrl::fromLocalFile(QFile::decodeName(LibraryBrowser::FolderOf(*selected[0]).c_str())));
}

void LibraryWindow::TagSelected(const std::string& tags) {
  const CatalogueResult result = m_browser.AddTags(SelectedIds(), tags);
  // Reading again before Say lets the entry count, shown on success, include the change. A failure
  // shows its text instead.
  ReadAgain();
  Say(result.Ok() ? std::vector<std::string>{} : std::vector<std::string>{result.text});
}

void LibraryWindow::AddFiles(const std::vector<std::string>& paths) {
  const std::vector<std::string> lines = m_browser.AddDropped(paths);
  ReadAgain();
  Say(lines);
}

// Qt offers a key first as ShortcutOverride and, once that is accepted, delivers it as KeyPress.
// Both pass through here for one press of Space, so only the KeyPress plays. Space with a modifier
// goes on to the table.
bool LibraryWindow::eventFilter(QObject* watched, QEvent* event) {
  const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
  if (watched == m_table && key) {
    const auto* press = static_cast<QKeyEvent*>(event);
    if (press->key() == Qt::Key_Space && press->modifiers() == Qt::NoModifier) {
      // The key is the table's, not a shortcut's (the main window's Play is one).
      event->accept();
      if (event->type() == QEvent::KeyPress)
        PlaySelected();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void LibraryWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL is welcome at this point; dropEvent sorts out the local files.
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void LibraryWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  // Entries that are not local files are skipped. The names become bytes in the encoding the
  // system's file calls use.
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile())
      paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  if (paths.empty())
    return;
  event->acceptProposedAction();
  AddFiles(paths);
}
