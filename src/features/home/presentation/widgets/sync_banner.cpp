#include "features/home/presentation/widgets/sync_banner.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace kelza {

namespace {

constexpr int backgroundAlpha = 30;
// Body text contrast, with a margin for the rounding of the strip's blend on screen.
constexpr qreal minContrast = 4.7;

struct BannerLook
{
    QString text;
    QColor color;
};

BannerLook lookOf(SyncStatus status, const ui::ThemeData &theme)
{
    switch (status) {
    case SyncStatus::syncing:
        return {QStringLiteral("Synchronisation en cours..."), theme.status.info};
    case SyncStatus::offline:
        return {QStringLiteral("Mode hors-ligne : les modifications seront synchronisées plus tard."),
                theme.status.warning};
    case SyncStatus::error:
        return {QStringLiteral("Erreur de synchronisation."), theme.colorScheme.error};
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
    ui::onThemeChanged(this, [this] { setStatus(m_status); });
}

QColor SyncBanner::background() const
{
    return ui::blend(ui::currentTheme().scaffoldBackground, ui::withAlpha(m_color, backgroundAlpha));
}

void SyncBanner::setStatus(SyncStatus status)
{
    m_status = status;
    const ui::ThemeData &theme = ui::currentTheme();
    const BannerLook look = lookOf(status, theme);
    m_color = look.color;
    m_label->setText(look.text);
    QPalette palette = m_label->palette();
    // The status colour, deepened towards the main text colour where the pale strip would
    // leave it unreadable (amber on a light page).
    palette.setColor(QPalette::WindowText,
                     look.color.isValid()
                         ? ui::readableOn(look.color, background(), theme.textTheme.bodyLarge.color, minContrast)
                         : look.color);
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
    QPainter(this).fillRect(rect(), ui::withAlpha(m_color, backgroundAlpha));
}

void SyncBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace kelza
