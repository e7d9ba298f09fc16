#include "features/teams/presentation/team_detail/team_logo_picker.h"

#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace kelza {

namespace {

constexpr int kMaxLogoWidth = 800;

} // namespace

std::optional<QString> imageAtMostWide(const QString &path, int maxWidth)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || image.width() <= maxWidth)
        return path;
    const QImage scaled = image.scaledToWidth(maxWidth, Qt::SmoothTransformation);
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kelza_logo_XXXXXX.png"));
    file.setAutoRemove(false);
    if (!file.open() || !scaled.save(&file, "PNG"))
        return path;
    return file.fileName();
}

std::optional<QString> pickTeamLogo(QWidget *parent)
{
    const QString start = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString path = QFileDialog::getOpenFileName(parent, QStringLiteral("Choisir un logo"), start,
                                                      QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.webp)"));
    if (path.isEmpty())
        return std::nullopt;
    return imageAtMostWide(path, kMaxLogoWidth);
}

} // namespace kelza
