/*
 * Takes the place of the modal dialog runner for as long as the object lives, so a dialog opened
 * through that runner ends up in Run. Run notes what the dialog showed, then picks its result: OK
 * for a plain box, else the oldest queued answer, else Rejected. ThenFile and ThenYesNo only build
 * answers for that queue, which must be filled before the dialog opens.
 */
#include "tests/app/modal_script.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include "app/modal_dialog.h"

ModalScript::ModalScript() {
  SetModalDialogRunner([this](QDialog& dialog) { return Run(dialog); });
}

ModalScript::~ModalScript() {
  // The runner holds this object's address, so it must go with it. A script created earlier is not
  // put back.
  SetModalDialogRunner({});
}

void ModalScript::ThenFile(std::optional<std::string> path) {
  Then([path](QDialog& dialog) -> int {
    auto* files = dynamic_cast<QFileDialog*>(&dialog);
    if (!files || !path)
      return QDialog::Rejected;
    files->selectFile(QString::fromStdString(*path));
    return QDialog::Accepted;
  });
}

void ModalScript::ThenYesNo(bool yes) {
  Then([yes](QDialog&) -> int { return yes ? QMessageBox::Yes : QMessageBox::No; });
}

std::vector<std::string> ModalScript::Kinds() const {
  std::vector<std::string> kinds;
  for (const SeenDialog& seen : m_seen)
    kinds.push_back(seen.kind);
  return kinds;
}

std::vector<std::string> ModalScript::MessageTexts() const {
  std::vector<std::string> texts;
  for (const SeenDialog& seen : m_seen)
    if (seen.kind == "message" || seen.kind == "warning" || seen.kind == "question")
      texts.push_back(seen.text);
  return texts;
}

int ModalScript::Run(QDialog& dialog) {
  SeenDialog seen;
  seen.title = dialog.windowTitle().toStdString();
  if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
    seen.text = box->text().toStdString();
    seen.informative = box->informativeText().toStdString();
    seen.plainText = box->textFormat() == Qt::PlainText;
    for (QAbstractButton* button : box->buttons())
      seen.buttons.push_back(button->text().toStdString());
    // A Yes button makes a question, whatever the icon.
    const bool question = box->standardButtons() & QMessageBox::Yes;
    seen.kind = question ? "question" : box->icon() == QMessageBox::Warning ? "warning" : "message";
    m_seen.push_back(seen);
    if (!question && box->standardButtons() == QMessageBox::Ok)
      return QMessageBox::Ok;
  } else if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
    seen.kind = files->acceptMode() == QFileDialog::AcceptOpen ? "file-open" : "file-save";
    for (const QString& filter : files->nameFilters())
      seen.filters.push_back(filter.toStdString());
    m_seen.push_back(seen);
  } else {
    seen.kind = dialog.objectName().toStdString();
    m_seen.push_back(seen);
  }
  if (m_answers.empty())
    return QDialog::Rejected;
  // Taken off the queue before it runs, because an answer may open another dialog and so enter Run
  // again.
  Answer answer = std::move(m_answers.front());
  m_answers.pop_front();
  return answer(dialog);
}
