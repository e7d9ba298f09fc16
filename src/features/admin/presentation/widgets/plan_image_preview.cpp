#include "features/admin/presentation/widgets/plan_image_preview.h"

#include "core/constants/app_theme.h"
#include "shared/widgets/app_avatar.h"

#include <QPainter>
#include <QPainterPath>

namespace kelza {

PlanImagePreview::PlanImagePreview(media::NetworkImageLoader *loader, QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
{
    setObjectName(QStringLiteral("planImagePreview"));
    setFixedSize(kSide, kSide);
    showStored(std::nullopt, {});
}

void PlanImagePreview::showStored(const std::optional<QString> &url, const QString &typedName)
{
    const QString name = typedName.trimmed().isEmpty() ? QStringLiteral("Plan") : typedName.trimmed();
    if (!m_picked.isNull() || (m_avatar && m_storedUrl == url && m_name == name))
        return;
    m_storedUrl = url;
    m_name = name;
    delete m_avatar;
    m_avatar = new AppAvatar(m_loader, url, name, kSide, true, {}, this);
    m_avatar->setObjectName(QStringLiteral("planAvatar"));
    m_avatar->show();
}

void PlanImagePreview::showPicked(const QString &filePath)
{
    m_picked = QPixmap(filePath);
    delete m_avatar;
    m_avatar = nullptr;
    update();
}

QString PlanImagePreview::initials() const
{
    return m_avatar ? m_avatar->initials() : QString();
}

QSize PlanImagePreview::sizeHint() const
{
    return {kSide, kSide};
}

void PlanImagePreview::paintEvent(QPaintEvent *)
{
    if (m_picked.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), AppRadius::lg, AppRadius::lg);
    painter.setClipPath(clip);
    const QPixmap scaled = m_picked.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}

} // namespace kelza
