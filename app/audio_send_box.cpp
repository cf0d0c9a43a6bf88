#include "app/audio_send_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

#include "app/app_title.h"
#include "app/modal_dialog.h"
#include "session/gui_playback.h"

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

// The choices go between the texts and the buttons.
void PlaceAboveButtons(QMessageBox& box, QWidget* choices) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  auto* buttons = box.findChild<QDialogButtonBox*>();
  if (!grid || !buttons) {
    box.layout()->addWidget(choices);
    return;
  }
  grid->removeWidget(buttons);
  const int row = grid->rowCount();
  grid->addWidget(choices, row, 0, 1, grid->columnCount());
  grid->addWidget(buttons, row + 1, 0, 1, grid->columnCount());
}

}  // namespace

AudioSendAnswer QtAudioSendBox::Ask(const AudioSendFacts& facts) {
  QMessageBox box(m_owner);
  box.setObjectName(QStringLiteral("AudioSendQuestion"));
  box.setWindowTitle(QString::fromUtf8(kAppTitle));
  box.setIcon(QMessageBox::Question);
  box.setTextFormat(Qt::PlainText);
  box.setText(Text(facts.question));
  box.setInformativeText(Text(AudioSendNote(facts)));
  // No only for a file the Send takes as it is: any other it would only refuse.
  box.setStandardButtons(facts.canSendAsItIs
                             ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                             : QMessageBox::Yes | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);

  auto* choices = new QWidget(&box);
  auto* form = new QFormLayout(choices);
  form->setContentsMargins(0, 0, 0, 0);
  auto* rate = new QComboBox(choices);
  rate->setObjectName(QStringLiteral("AudioSendRate"));
  for (const AudioSendRateItem& item : AudioSendRateItems(facts))
    rate->addItem(Text(item.text), item.rate);
  form->addRow(QStringLiteral("Rate:"), rate);
  // The question names the rate chosen.
  QObject::connect(rate, &QComboBox::currentIndexChanged, &box, [&box, rate, &facts] {
    box.setText(Text(AudioSendQuestionAt(facts, rate->currentData().toInt())));
  });
  QComboBox* channel = nullptr;
  const std::vector<AudioSendChannelItem> channels = AudioSendChannelItems(facts);
  if (!channels.empty()) {
    channel = new QComboBox(choices);
    channel->setObjectName(QStringLiteral("AudioSendChannel"));
    for (const AudioSendChannelItem& item : channels)
      channel->addItem(QString::fromUtf8(item.text), static_cast<int>(item.channel));
    form->addRow(QStringLiteral("Channel:"), channel);
  }
  // Listen stays in the box (a button of the box's own would close it).
  const auto chosenOptions = [rate, channel] {
    PrepareOptions options;
    options.targetRate = rate->currentData().toInt();
    if (channel)
      options.channel = static_cast<ChannelChoice>(channel->currentData().toInt());
    return options;
  };
  if (m_playback && m_ui && !facts.path.empty()) {
    auto* listen = new QPushButton(QStringLiteral("Listen"), choices);
    listen->setObjectName(QStringLiteral("AudioSendListen"));
    listen->setAutoDefault(false);
    listen->setToolTip(QStringLiteral("Play the voice the chosen rate and channel make"));
    form->addRow(QString(), listen);
    QObject::connect(listen, &QPushButton::clicked, &box, [this, &facts, chosenOptions] {
      m_playback->Listen(facts.path, chosenOptions(), m_profile, *m_ui);
    });
  }
  PlaceAboveButtons(box, choices);

  AudioSendAnswer answer;
  const int result = RunModal(box);
  if (m_playback)
    m_playback->Stop();
  if (result == QMessageBox::No && facts.canSendAsItIs) {
    answer.action = AudioSendAction::kAsItIs;
  } else if (result == QMessageBox::Yes) {
    answer.action = AudioSendAction::kConvert;
    answer.options = chosenOptions();
  }
  return answer;
}
