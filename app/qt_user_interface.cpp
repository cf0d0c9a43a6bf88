#include "app/qt_user_interface.h"

#include <sys/stat.h>

#include <algorithm>

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSpacerItem>

#include "app/app_title.h"
#include "app/dump_progress_window.h"
#include "app/modal_dialog.h"
#include "session/message_note.h"

namespace {

QString AppTitle() {
  return QString::fromUtf8(kAppTitle);
}

// A box sized to its text alone can be narrower than its caption with the window manager's icon
// and buttons beside it, and the caption is then cut ("ta...blo"): the box is kept at least that
// wide.
void KeepCaptionVisible(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid)
    return;
  const QFontMetrics caption(QApplication::font("QMdiSubWindowTitleBar"));
  const int width =
      MinimumBoxWidthForCaption(caption.horizontalAdvance(box.windowTitle()), caption.height());
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace

int MinimumBoxWidthForCaption(int captionTextWidth, int captionTextHeight) {
  // The window icon and three title-bar buttons, each about a line high and a half, and margins.
  return captionTextWidth + 6 * captionTextHeight + 48;
}

QStringList FileDialogNameFilters(FileDialogKind kind) {
  const auto text = [](const FileDialogFilter& filter) {
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(filter.name),
                                         QString::fromUtf8(filter.pattern));
  };
  QStringList filters;
  for (const FileDialogFilter& filter : kFileDialogFilters)
    filters << text(filter);
  if (kind == FileDialogKind::kOpen)
    filters << text(kAudioFilesFilter);
  return filters;
}

// The program's text is the box's text, unchanged; what the program knows beyond it (the note:
// which file and why, how long a Send takes; what the device lists say of a device error) is its
// informative text, the line the command line prints after the text.
void QtUserInterface::Show(const UserMessage& message) {
  const std::string informative = NoteUnderMessage(message);
  QMessageBox box(m_owner);
  box.setWindowTitle(AppTitle());
  // Shown as it stands: never read as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(message.text));
  if (!informative.empty()) {
    box.setInformativeText(QString::fromStdString(informative));
    // Under a short text a long path would wrap a word a line: the line is given the width it
    // needs, up to some sixty characters.
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
      label->setTextFormat(Qt::PlainText);
      const QFontMetrics metrics(label->font());
      label->setMinimumWidth(
          std::min(metrics.horizontalAdvance(label->text()), 60 * metrics.averageCharWidth()));
    }
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  KeepCaptionVisible(box);
  RunModal(box);
}

bool QtUserInterface::ChooseFolder(std::string& path) {
  QFileDialog dialog(m_owner);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (!path.empty())
    dialog.setDirectory(QFile::decodeName(QByteArray::fromStdString(path)));
  if (RunModal(dialog) != QDialog::Accepted)
    return false;
  const QStringList folders = dialog.selectedFiles();
  if (folders.isEmpty() || folders.front().isEmpty())
    return false;
  path = QFile::encodeName(folders.front()).toStdString();
  return true;
}

bool QtUserInterface::ChooseFile(FileDialogKind kind, std::string& path) {
  QFileDialog dialog(m_owner);
  dialog.setAcceptMode(kind == FileDialogKind::kOpen ? QFileDialog::AcceptOpen
                                                     : QFileDialog::AcceptSave);
  // Any name may be typed, as in the save form; the file endpoint reports one it cannot open.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(FileDialogNameFilters(kind));
  // No default extension and no initial name but one offered (below); an existing file is
  // replaced only after a question.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  // A file offered beforehand (the one opened last) starts chosen, so that Enter takes it.
  if (kind == FileDialogKind::kOpen && !path.empty())
    dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(path)));
  if (RunModal(dialog) != QDialog::Accepted)
    return false;
  const QStringList files = dialog.selectedFiles();
  if (files.isEmpty() || files.front().isEmpty())
    return false;
  const std::string chosen = QFile::encodeName(files.front()).toStdString();
  // The dialog asks about a name only when it leads to a file; a dangling link there would be
  // replaced without a word.
  struct stat linkInfo {};
  struct stat target {};
  if (kind == FileDialogKind::kSave && lstat(chosen.c_str(), &linkInfo) == 0 &&
      S_ISLNK(linkInfo.st_mode) && stat(chosen.c_str(), &target) != 0 &&
      !AskYesNo("\"" + chosen + "\" already exists. Replace it?"))
    return false;
  path = chosen;
  return true;
}

bool QtUserInterface::AskYesNo(const std::string& question) {
  QMessageBox box(m_owner);
  box.setWindowTitle(AppTitle());
  box.setIcon(QMessageBox::Question);
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(question));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  KeepCaptionVisible(box);
  return RunModal(box) == QMessageBox::Yes;
}

std::unique_ptr<ProgressWindow> QtUserInterface::CreateProgressWindow() {
  return std::make_unique<QtProgressWindow>(m_owner, *m_clock, m_cancel);
}
