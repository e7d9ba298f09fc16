#include "features/home/presentation/widgets/sync_banner.h"

#include "core/constants/app_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelza {

namespace {

constexpr int backgroundAlpha = 30;

struct BannerLook
{
    QString text;
    QColor color;
};

BannerLook lookOf(SyncStatus status)
{
    switch (status) {
    case SyncStatus::syncing:
        return {QStringLiteral("Synchronisation en cours..."), AppColors::info};
    case SyncStatus::offline:
        return {QStringLiteral("Mode hors-ligne : les modifications seront synchronisées plus tard."),
                AppColors::warning};
    case SyncStatus::error:
        return {QStringLiteral("Erreur de synchronisation."), AppColors::danger};
    case SyncStatus::idle:
        break;
    }
    return {};
}

} // namespace

SyncBanner::SyncBanner(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel)
{
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    QFont font = m_label->font();
    font.setPixelSize(12);
    m_label->setFont(font);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->addWidget(m_label);
    setStatus(SyncStatus::idle);
}

void SyncBanner::setStatus(SyncStatus status)
{
    m_status = status;
    const BannerLook look = lookOf(status);
    m_color = look.color;
    m_label->setText(look.text);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, look.color);
    m_label->setPalette(palette);
    setVisible(status != SyncStatus::idle);
    update();
}

QString SyncBanner::text() const
{
    return m_label->text();
}

void SyncBanner::paintEvent(QPaintEvent *)
{
    QColor background = m_color;
    background.setAlpha(backgroundAlpha);
    QPainter(this).fillRect(rect(), background);
}

} // namespace kelza
