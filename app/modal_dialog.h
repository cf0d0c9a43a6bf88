// Every modal dialog of the GUI (message boxes, file dialogs, the About box, "MIDI Drivers") runs
// through RunModal, so that a test, or the screenshot tool, can answer it in place of a user.
#pragma once

#include <functional>

class QDialog;

// Runs `dialog` modally and returns its result code (QDialog::Accepted, a QMessageBox button...).
int RunModal(QDialog& dialog);

// While a runner is set, RunModal calls it instead of the dialog's own loop: it may look at the
// dialog, set its controls, click its buttons, and returns the result the dialog ends with.
using ModalDialogRunner = std::function<int(QDialog& dialog)>;
void SetModalDialogRunner(ModalDialogRunner runner);
