/*
 * Builds the card of one venue: a cover with the status laid over it, then the name, place, owner
 * and two buttons. Free functions make the content inside the base class initialiser, and the
 * constructor then sets the card's name, id and height. That height is fixed, so the body takes
 * what the cover leaves and the buttons sit at its bottom, whatever the texts above them. The row
 * is read only during construction, while the buttons keep copies of their actions.
 */
#include "features/admin/presentation/widgets/admin_field_card.h"

#include "features/admin/data/admin_config.h"
#include "platform/ui/button.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kFieldCardCoverHeight = 150; // kit: allow the venue cover's fixed height
constexpr int kFieldCardBadgeInset = 10; // kit: allow the status badge's distance from the cover's edges
constexpr int kFieldCardBodyBottom = 14; // kit: allow the space under the buttons
constexpr int kFieldCardOwnerGap = 6; // kit: allow the space above the owner's line

// The cover, its top corners rounded, with the venue's status at its top right.
QWidget *adminFieldCover(media::NetworkImageLoader *loader, const AdminFieldRow &row)
{
    auto *cover = new QWidget;
    auto *stack = new QGridLayout(cover);
    stack->setContentsMargins(0, 0, 0, 0);
    const qreal radius = AppRadius::lg;
    // The cover and the badge's holder share cell 0, 0, which makes them overlap. The cover must
    // be added first: the widget added later is drawn above it.
    stack->addWidget(new AppCover(loader, row.photo, kFieldCardCoverHeight, nullptr, CornerRadii{radius, radius, 0, 0}),
                     0, 0);
    const StatusOption status = AdminStatus::optionFor(AdminEntity::terrains, row.statut);
    auto *badge = new StatusBadge(status.label, status.color, status.icon, true);
    badge->setObjectName(QStringLiteral("fieldStatus"));
    auto *corner = new QWidget;
    auto *place = new QHBoxLayout(corner);
    // Insets the badge from the top and right edges only; the stretch that follows pushes it to
    // the right.
    place->setContentsMargins(0, kFieldCardBadgeInset, kFieldCardBadgeInset, 0);
    place->addStretch();
    place->addWidget(badge, 0, Qt::AlignTop);
    // The holder spans the cover's whole width, so without this it would take the mouse events
    // meant for the cover below. The badge inside lets them through as well.
    corner->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(corner, 0, 0, Qt::AlignTop);
    return cover;
}

// The action is copied into the connection and must be set, since calling an empty std::function
// throws.
ui::Button *adminFieldButton(ui::Button::Kind kind, const QString &text, const QString &name,
                             const std::function<void()> &run)
{
    auto *button = new ui::Button(kind, text);
    button->setObjectName(name);
    // Equal halves of the row, whatever the labels.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, button, [run] { run(); });
    return button;
}

QWidget *adminFieldBody(const AdminFieldRow &row, const AdminFieldCardActions &actions)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(AppSpacing::md, AppSpacing::sm, AppSpacing::md, kFieldCardBodyBottom);
    column->setSpacing(0);
    auto *name = new ElidedLabel(row.nomTerrain, [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    name->setObjectName(QStringLiteral("fieldName"));
    column->addWidget(name);
    column->addSpacing(AppSpacing::hair);
    // Only a missing place gives the dash; an empty text is passed on as it is.
    column->addWidget(
        iconTextLine(QStringLiteral("place"), row.lieu.value_or(QStringLiteral("—")), QStringLiteral("fieldPlace")));
    column->addSpacing(kFieldCardOwnerGap);
    auto *owner = new ElidedLabel(AdminFieldCard::ownerText(row.owner), [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    });
    owner->setObjectName(QStringLiteral("fieldOwner"));
    column->addWidget(owner);
    // Absorbs the free height of the body, which keeps the buttons at the bottom.
    column->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(AppSpacing::grid);
    ui::Button *locate = adminFieldButton(ui::Button::Kind::Outlined, QStringLiteral("Localiser"),
                                          QStringLiteral("locateField"), actions.locate);
    locate->setIconName(QStringLiteral("map"));
    // Both buttons have the same stretch, which together with their ignored width hint gives equal
    // halves.
    buttons->addWidget(locate, 1);
    buttons->addWidget(adminFieldButton(ui::Button::Kind::Filled, QStringLiteral("Gérer"),
                                        QStringLiteral("manageField"), actions.manage),
                       1);
    column->addLayout(buttons);
    return body;
}

QWidget *adminFieldContent(media::NetworkImageLoader *loader, const AdminFieldRow &row,
                           const AdminFieldCardActions &actions)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(adminFieldCover(loader, row));
    // The stretch hands the body all the height below the cover.
    column->addWidget(adminFieldBody(row, actions), 1);
    return content;
}

} // namespace

AdminFieldCard::AdminFieldCard(media::NetworkImageLoader *loader, const AdminFieldRow &row,
                               AdminFieldCardActions actions, QWidget *parent)
    : SurfaceCard(adminFieldContent(loader, row, actions), QMargins(0, 0, 0, 0), {}, parent)
{
    setObjectName(QStringLiteral("adminFieldCard"));
    setProperty("fieldId", row.id);
    // The cover's height and the body's gaps are all taken out of this one height: enlarging any
    // of them leaves less room for the texts unless cardHeight grows too.
    setFixedHeight(cardHeight);
}

// Static because it is called while the base class is being constructed. Without an owner the line
// stays, as "Ajouté par —".
QString AdminFieldCard::ownerText(const std::optional<AdminOwnerRef> &owner)
{
    return QStringLiteral("Ajouté par ") + (owner ? owner->fullName() : QStringLiteral("—"));
}

} // namespace kelza
