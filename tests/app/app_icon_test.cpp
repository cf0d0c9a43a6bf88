// The windows' icon: the installed one when the desktop's icon theme holds it, else the drawing
// built into the program.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <filesystem>
#include <string>

#include "app/app_art.h"
#include "tests/support/temp_dir.h"

namespace {

// Qt looks for icon themes in the given folder while this lives, and where it looked before
// afterwards.
class IconThemeScope {
 public:
  explicit IconThemeScope(const std::filesystem::path& folder)
      : m_paths(QIcon::themeSearchPaths()), m_name(QIcon::themeName()) {
    QIcon::setThemeSearchPaths({QString::fromStdString(folder.string())});
    QIcon::setThemeName(QStringLiteral("hicolor"));
  }
  ~IconThemeScope() {
    QIcon::setThemeSearchPaths(m_paths);
    QIcon::setThemeName(m_name);
  }
  IconThemeScope(const IconThemeScope&) = delete;
  IconThemeScope& operator=(const IconThemeScope&) = delete;

 private:
  QStringList m_paths;
  QString m_name;
};

QImage Rendered(const QIcon& icon) {
  return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(AppIconTest, IsTheInstalledIconWhenTheThemeHoldsIt) {
  // The 32 x 32 PNG the build renders for installing, laid out as an installed theme has it.
  const std::string name = TAMBLO_APP_ID;
  const std::filesystem::path png =
      std::filesystem::path(TAMBLO_TEST_BINARY_DIR) / "dist/icons/32x32" / (name + ".png");
  ASSERT_TRUE(std::filesystem::exists(png)) << png;
  TempDir icons;
  std::filesystem::create_directories(icons.Path() / "hicolor/32x32/apps");
  std::filesystem::copy_file(png, icons.Path() / "hicolor/32x32/apps" / (name + ".png"));
  const std::string index =
      "[Icon Theme]\nName=hicolor\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\nType=Fixed\n";
  WriteWholeFile(icons.File("hicolor/index.theme"), {index.begin(), index.end()});

  IconThemeScope theme(icons.Path());
  const QIcon icon = AppIcon();
  EXPECT_EQ(icon.name().toStdString(), name);
  EXPECT_EQ(Rendered(icon),
            QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_ARGB32));
}

TEST(AppIconTest, IsTheBuiltInDrawingWithoutTheInstalledIcon) {
  TempDir empty;
  IconThemeScope theme(empty.Path());
  const QIcon icon = AppIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(Rendered(icon), AppIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32));
}

}  // namespace
