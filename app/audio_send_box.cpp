#include "app/audio_send_box.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QMessageBox>

#include "app/app_title.h"
#include "app/modal_dialog.h"
#include "session/audio_choices.h"

namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

std::string InformativeText(const AudioSendFacts& facts) {
  std::string text = "Yes makes a voice at the rate chosen below";
  if (facts.channels == 2)
    text += ", from the channel chosen";
  text += ". No sends the file as it is";
  if (!facts.asItIs.empty())
    text += ": it then " + facts.asItIs;
  return text + ".";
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

AudioSendAnswer AskAudioSend(QWidget* owner, const AudioSendFacts& facts) {
  QMessageBox box(owner);
  box.setObjectName(QStringLiteral("AudioSendQuestion"));
  box.setWindowTitle(QString::fromUtf8(kAppTitle));
  box.setIcon(QMessageBox::Question);
  box.setTextFormat(Qt::PlainText);
  box.setText(Text(facts.question));
  box.setInformativeText(Text(InformativeText(facts)));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);

  auto* choices = new QWidget(&box);
  auto* form = new QFormLayout(choices);
  form->setContentsMargins(0, 0, 0, 0);
  auto* rate = new QComboBox(choices);
  rate->setObjectName(QStringLiteral("AudioSendRate"));
  for (const int32_t samplerRate : kSamplerRates)
    rate->addItem(Text(RateChoiceText(RateChoiceFor(samplerRate, facts.sampleRate, facts.frames))),
                  samplerRate);
  form->addRow(QStringLiteral("Rate:"), rate);
  QComboBox* channel = nullptr;
  if (facts.channels == 2) {
    channel = new QComboBox(choices);
    channel->setObjectName(QStringLiteral("AudioSendChannel"));
    channel->addItem(QStringLiteral("Both, mixed"), static_cast<int>(ChannelChoice::kMix));
    channel->addItem(QStringLiteral("Left"), static_cast<int>(ChannelChoice::kLeft));
    channel->addItem(QStringLiteral("Right"), static_cast<int>(ChannelChoice::kRight));
    form->addRow(QStringLiteral("Channel:"), channel);
  }
  PlaceAboveButtons(box, choices);

  AudioSendAnswer answer;
  const int result = RunModal(box);
  if (result == QMessageBox::No) {
    answer.action = AudioSendAction::kAsItIs;
  } else if (result == QMessageBox::Yes) {
    answer.action = AudioSendAction::kConvert;
    answer.options.targetRate = rate->currentData().toInt();
    if (channel)
      answer.options.channel = static_cast<ChannelChoice>(channel->currentData().toInt());
  }
  return answer;
}
