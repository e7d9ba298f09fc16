#include "features/fields/presentation/widgets/field_card.h"

#include "core/constants/app_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kFieldCoverHeight = 140; // kit: allow the picture band of a field card
constexpr int kFieldOwnerAvatar = AppAvatarSize::xs;

// The name on one line over the cover, "Par défaut" at its right for the default field.
QWidget *coverOverlay(const Field &field, bool isDefault)
{
    auto *overlay = new QWidget;
    auto *row = new QHBoxLayout(overlay);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    auto *name = new ElidedLabel(field.nomTerrain, [](const ui::ThemeData &t) {
        return t.textTheme.titleMedium.withWeight(800).withColor(t.brand.onGradient);
    });
    name->setObjectName(QStringLiteral("fieldName"));
    row->addWidget(name, 1);
    if (isDefault) {
        auto *badge = new StatusBadge(
            QStringLiteral("Par défaut"), [](const ui::ThemeData &t) { return t.status.warning; },
            QStringLiteral("star"), true);
        badge->setObjectName(QStringLiteral("defaultBadge"));
        row->addWidget(badge, 0, Qt::AlignBottom);
    }
    return overlay;
}

QWidget *ownerLine(media::NetworkImageLoader *loader, const QString &owner)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    row->addWidget(new AppAvatar(loader, std::nullopt, owner, kFieldOwnerAvatar));
    auto *label = new ElidedLabel(QStringLiteral("Ajouté par ") + owner, [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    });
    label->setObjectName(QStringLiteral("fieldOwner"));
    row->addWidget(label, 1);
    return line;
}

} // namespace

FieldCard::FieldCard(media::NetworkImageLoader *loader, const Field &field, bool isDefault, FieldCardActions actions,
                     QWidget *parent)
    : SurfaceCard(content(loader, field, isDefault, actions), QMargins(0, 0, 0, 0), {}, parent)
{
    setObjectName(QStringLiteral("fieldCard"));
    setProperty("fieldId", field.id);
}

QString FieldCard::distanceText(double distanceKm)
{
    return QString::number(distanceKm, 'f', 1) + QStringLiteral(" km");
}

QWidget *FieldCard::content(media::NetworkImageLoader *loader, const Field &field, bool isDefault,
                            const FieldCardActions &actions)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const qreal radius = AppRadius::lg;
    column->addWidget(new AppCover(loader, field.photo, kFieldCoverHeight, coverOverlay(field, isDefault),
                                   CornerRadii{radius, radius, 0, 0}));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(AppSpacing::md, AppSpacing::sm, AppSpacing::md, AppSpacing::xs);
    body->setSpacing(AppSpacing::xs);
    if (field.lieu)
        body->addWidget(iconTextLine(QStringLiteral("place"), *field.lieu, QStringLiteral("fieldPlace")));
    if (field.distanceKm) {
        auto *distance = new StatusBadge(
            distanceText(*field.distanceKm), [](const ui::ThemeData &t) { return t.status.info; },
            QStringLiteral("near_me"));
        distance->setObjectName(QStringLiteral("fieldDistance"));
        body->addWidget(distance, 0, Qt::AlignLeft);
    }
    if (field.owner && !field.owner->fullName().isEmpty())
        body->addWidget(ownerLine(loader, field.owner->fullName()));
    // A card taller than its content (beside a taller one) keeps its lines together.
    body->addStretch();

    auto *footer = new QHBoxLayout;
    footer->setSpacing(AppSpacing::xs);
    auto *locate = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Localiser le terrain"));
    locate->setObjectName(QStringLiteral("locateField"));
    locate->setIconName(QStringLiteral("map"));
    QObject::connect(locate, &QPushButton::clicked, locate, [run = actions.locate] { run(); });
    footer->addWidget(locate);
    footer->addStretch();
    if (actions.edit) {
        auto *edit = ui::Button::icon(QStringLiteral("edit"), QStringLiteral("Modifier"));
        edit->setObjectName(QStringLiteral("editField"));
        edit->setToolTip(QStringLiteral("Modifier"));
        QObject::connect(edit, &QPushButton::clicked, edit, [run = actions.edit] { run(); });
        footer->addWidget(edit);
    }
    body->addLayout(footer);
    column->addLayout(body);
    return inner;
}

} // namespace kelza
