#include "app/audio_output_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "app/app_title.h"

CAudioOutputDlg::CAudioOutputDlg(const AudioOutputChoices& choices, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("AudioOutputDlg"));
  setWindowTitle(QStringLiteral("Audio Output"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Play through:"), this));
  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("AudioOutputDevice"));
  for (const std::string& name : choices.names)
    m_combo->addItem(QString::fromStdString(name));
  m_combo->setCurrentIndex(static_cast<int>(choices.chosen));
  layout->addWidget(m_combo);
  m_note = new QLabel(QString::fromStdString(choices.note), this);
  m_note->setObjectName(QStringLiteral("AudioOutputNote"));
  m_note->setWordWrap(true);
  layout->addWidget(m_note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

size_t CAudioOutputDlg::Chosen() const {
  return static_cast<size_t>(std::max(0, m_combo->currentIndex()));
}
