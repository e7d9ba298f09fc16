#include "features/home/presentation/widgets/sync_banner.h"

#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace kelza {

namespace {

constexpr int backgroundAlpha = 30;
constexpr int textPixels = 12;
// Body text contrast, with a margin for the rounding of the strip's blend on screen.
constexpr qreal minContrast = 4.7;

// When the sync is tried again, and that a click does it now.
QString retryText(const std::optional<QDateTime> &retryAt)
{
    const QString now = QStringLiteral("Cliquez pour réessayer maintenant.");
    if (!retryAt)
        return now;
    return QStringLiteral("Nouvel essai à ") + retryAt->toLocalTime().toString(QStringLiteral("HH:mm:ss")) +
        QStringLiteral(". ") + now;
}

QString textOf(SyncStatus status, const QString &reason, const std::optional<QDateTime> &retryAt)
{
    switch (status) {
    case SyncStatus::syncing:
        return QStringLiteral("Synchronisation en cours...");
    case SyncStatus::offline:
        return QStringLiteral("Mode hors-ligne : les modifications seront synchronisées plus tard. ") +
            retryText(retryAt);
    case SyncStatus::error: {
        QString text = QStringLiteral("Erreur de synchronisation");
        if (!reason.isEmpty())
            text += QStringLiteral(" : ") + reason;
        if (!text.endsWith(u'.'))
            text += u'.';
        return text + u' ' + retryText(retryAt);
    }
    case SyncStatus::idle:
        break;
    }
    return {};
}

} // namespace

SyncBanner::SyncBanner(QWidget *parent)
    : QWidget(parent)
    // The status colour, deepened towards the main text colour where the pale strip would
    // leave it unreadable (amber on a light page).
    , m_label(new ui::Label({}, [this](const ui::ThemeData &t) {
        const QColor status = colorIn(t);
        return t.textTheme.bodyMedium.withSize(textPixels)
            .withColor(status.isValid()
                           ? ui::readableOn(status, backgroundIn(t), t.textTheme.bodyLarge.color, minContrast)
                           : t.textTheme.bodyLarge.color);
    }))
{
    m_label->setWordWrap(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(AppSpacing::md, AppSpacing::xs, AppSpacing::md, AppSpacing::xs);
    layout->addWidget(m_label);
    setStatus(SyncStatus::idle);
}

QColor SyncBanner::colorIn(const ui::ThemeData &theme) const
{
    switch (m_status) {
    case SyncStatus::syncing:
        return theme.status.info;
    case SyncStatus::offline:
        return theme.status.warning;
    case SyncStatus::error:
        return theme.colorScheme.error;
    case SyncStatus::idle:
        break;
    }
    return {};
}

QColor SyncBanner::backgroundIn(const ui::ThemeData &theme) const
{
    return ui::blend(theme.scaffoldBackground, ui::withAlpha(colorIn(theme), backgroundAlpha));
}

QColor SyncBanner::color() const
{
    return colorIn(ui::currentTheme());
}

QColor SyncBanner::background() const
{
    return backgroundIn(ui::currentTheme());
}

void SyncBanner::setStatus(SyncStatus status, const QString &reason, const std::optional<QDateTime> &retryAt)
{
    m_status = status;
    m_label->setText(textOf(status, reason, retryAt));
    setVisible(status != SyncStatus::idle);
    update();
}

QString SyncBanner::text() const
{
    return m_label->text();
}

void SyncBanner::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ui::withAlpha(color(), backgroundAlpha));
}

void SyncBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace kelza
