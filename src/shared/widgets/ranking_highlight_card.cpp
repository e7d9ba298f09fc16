#include "shared/widgets/ranking_highlight_card.h"

#include "core/constants/app_theme.h"
#include "platform/ui/color_math.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kHighlightTileSize = AppAvatarSize::xxl;
constexpr int kGlyphSize = AppIconSize::mark;
constexpr qreal kTileRadius = AppRadius::tile;
constexpr int kHighlightTileAlpha = 28;
constexpr int kHighlightAvatarSize = AppAvatarSize::xl;

// The highlight's glyph in its colour on a rounded tile of the same colour at low alpha.
class HighlightIconTile : public QWidget
{
public:
    HighlightIconTile(const QString &icon, const ui::ColorRole &color, QWidget *parent)
        : QWidget(parent)
        , m_color(color)
    {
        setFixedSize(kHighlightTileSize, kHighlightTileSize);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new ui::GlyphIcon(
                              icon, kGlyphSize, [color](const ui::ThemeData &t, auto &&...) { return color(t); }, this),
                          0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(m_color.resolve(), kHighlightTileAlpha));
        painter.drawRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
    }

private:
    ui::ColorRole m_color;
};

QWidget *highlightContent(media::NetworkImageLoader *loader, const RankingHighlight &highlight,
                          const std::optional<RankedPlayer> &best)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    row->addWidget(new HighlightIconTile(highlight.icon, highlight.color, content), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    texts->addWidget(new ElidedLabel(
        highlight.title, [](const ui::ThemeData &t) { return t.textTheme.labelMedium; }, content));
    auto *name = new ElidedLabel(
        best ? best->name : QStringLiteral("—"),
        [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withWeight(800); }, content);
    name->setObjectName(QStringLiteral("highlightPlayer"));
    texts->addWidget(name);
    if (best) {
        auto *value = new ElidedLabel(
            QString::number((*best).*highlight.value) + highlight.unit,
            [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, content);
        value->setObjectName(QStringLiteral("highlightValue"));
        texts->addWidget(value);
    }
    row->addLayout(texts, 1);
    if (best)
        row->addWidget(new AppAvatar(loader, best->avatar, best->name, kHighlightAvatarSize, false, {}, content), 0,
                       Qt::AlignVCenter);
    return content;
}

} // namespace

QList<RankingHighlight> rankingHighlights(const QString &scorerTitle)
{
    return {
        {scorerTitle, QStringLiteral("sports_soccer"), ui::ColorRole::status(&ui::StatusColors::success),
         &RankedPlayer::buts, QStringLiteral(" buts")},
        {QStringLiteral("Meilleur passeur"), QStringLiteral("compare_arrows"),
         ui::ColorRole::status(&ui::StatusColors::info), &RankedPlayer::passes, QStringLiteral(" passes décisives")},
        {QStringLiteral("Carton jaune"), QStringLiteral("style"), ui::ColorRole::status(&ui::StatusColors::warning),
         &RankedPlayer::CJ, QStringLiteral(" cartons jaunes")},
        {QStringLiteral("Carton rouge"), QStringLiteral("style"), ui::ColorRole::status(&ui::StatusColors::danger),
         &RankedPlayer::CR, QStringLiteral(" cartons rouges")},
    };
}

RankingHighlightCard::RankingHighlightCard(media::NetworkImageLoader *loader, const RankingHighlight &highlight,
                                           const std::optional<RankedPlayer> &best, QWidget *parent)
    : SurfaceCard(highlightContent(loader, highlight, best),
                  QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md), {}, parent)
{
    setObjectName(highlight.title);
}

} // namespace kelza
