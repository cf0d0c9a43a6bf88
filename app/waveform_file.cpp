#include "app/waveform_file.h"

#include <QFile>
#include <QImageWriter>

#include "app/waveform_painter.h"

bool SaveWaveformPicture(const std::vector<int16_t>& samples, const std::string& path,
                         std::string& error) {
  // Drawn into an image in memory with plain fills, no text: no application object, no display
  // and no window system are needed.
  const QImage picture = WaveformPicture(samples, QSize(kPictureWidth, kPictureHeight));
  QImageWriter writer(QFile::decodeName(QByteArray::fromStdString(path)), "png");
  if (!writer.write(picture)) {
    error = writer.errorString().toStdString();
    return false;
  }
  return true;
}
