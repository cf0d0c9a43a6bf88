#include "app/modal_dialog.h"

#include <QDialog>

namespace {
ModalDialogRunner& Runner() {
  static ModalDialogRunner runner;
  return runner;
}
}  // namespace

int RunModal(QDialog& dialog) {
  if (Runner())
    return Runner()(dialog);
  return dialog.exec();
}

void SetModalDialogRunner(ModalDialogRunner runner) {
  Runner() = std::move(runner);
}
