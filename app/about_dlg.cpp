#include "app/about_dlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/app_art.h"
#include "app/dialog_units.h"

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ok(new QPushButton(QStringLiteral("OK"), this)) {
  setObjectName(QStringLiteral("IDD_ABOUTBOX"));
  setWindowTitle(QStringLiteral("About tamblo"));
  const DialogBaseUnits units = BaseUnitsOf(font());
  setFixedSize(DialogSize(217, 63, units));

  auto* icon = new QLabel(this);
  icon->setObjectName(QStringLiteral("icon"));
  icon->setPixmap(AppIconPixmap());
  // An icon control takes the icon's own size at the place given.
  icon->setGeometry(QRect(DialogRect(7, 10, 18, 20, units).topLeft(), AppIconPixmap().size()));

  struct Line {
    const char* name;
    QString text;
    QRect rect;
  };
  const Line lines[] = {
      {"version", QStringLiteral("tamblo Version ") + QStringLiteral(TAMBLO_VERSION),
       DialogRect(40, 10, 119, 8, units)},
      {"purpose", QStringLiteral("Samples to and from the FZ-1"),
       DialogRect(40, 25, 119, 8, units)},
      {"toolkit", QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
       DialogRect(40, 40, 64, 8, units)},
  };
  for (const Line& line : lines) {
    auto* label = new QLabel(line.text, this);
    label->setObjectName(QString::fromLatin1(line.name));
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(line.rect);
  }

  m_ok->setObjectName(QStringLiteral("IDOK"));
  m_ok->setGeometry(DialogRect(178, 7, 32, 14, units));
  m_ok->setDefault(true);
  m_ok->setFocus();
  connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}
