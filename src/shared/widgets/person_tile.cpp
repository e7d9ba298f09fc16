#include "shared/widgets/person_tile.h"

#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/match_palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStringList>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPersonTileAvatarSize = AppAvatarSize::xl;

} // namespace

std::optional<QString> postAndAgeLine(const std::optional<QString> &poste, const std::optional<qint64> &age)
{
    QStringList parts;
    if (poste)
        parts.append(*poste);
    if (age)
        parts.append(QString::number(*age) + QStringLiteral(" ans"));
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" | "));
}

PersonTile::PersonTile(media::NetworkImageLoader *loader, const QString &name, const std::optional<QString> &avatar,
                       const std::optional<QString> &subtitle, QWidget *trailing, ui::ColorRole background,
                       QWidget *parent)
    : QWidget(parent)
    , m_background(std::move(background))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpacing::sm, AppSpacing::xs, AppSpacing::sm, AppSpacing::xs);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new AppAvatar(loader, avatar, name, kPersonTileAvatarSize));

    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *nameLabel =
        new ui::Label(name, [](const ui::ThemeData &theme) { return theme.textTheme.titleSmall.withWeight(700); });
    nameLabel->setObjectName(QStringLiteral("name"));
    nameLabel->setElided(true);
    texts->addWidget(nameLabel);
    if (subtitle && !subtitle->isEmpty()) {
        // In the secondary text colour, which also reads on a tinted background.
        auto *subtitleLabel = new ui::Label(*subtitle, [](const ui::ThemeData &theme) {
            return theme.textTheme.bodySmall.withColor(theme.textTheme.bodyMedium.color);
        });
        subtitleLabel->setObjectName(QStringLiteral("subtitle"));
        subtitleLabel->setElided(true);
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    if (trailing)
        row->addWidget(trailing);
}

void PersonTile::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(match_palette::line(theme), 1));
    painter.setBrush(m_background.isNull() ? theme.colorScheme.surface : m_background(theme));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), AppRadius::md, AppRadius::md);
}

} // namespace kelza
