#include "shared/widgets/person_card.h"

#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/status_badge.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPersonCardAvatarSize = AppAvatarSize::card;

ui::Label *centredLabel(const QString &text, ui::TextStylePicker style, QWidget *parent)
{
    auto *label = new ui::Label(text, std::move(style), parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

// A figure in large heavy digits above its label, both in the figure's colour role.
QWidget *counter(qint64 value, const QString &label, std::function<QColor(const ui::ThemeData &)> color,
                 QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("counter"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::hair);
    auto *figure = centredLabel(
        QString::number(value),
        [color](const ui::ThemeData &theme) {
            return theme.textTheme.headlineSmall.withWeight(800).withColor(color(theme));
        },
        box);
    figure->setObjectName(QStringLiteral("counterValue"));
    column->addWidget(figure);
    column->addWidget(centredLabel(
        label, [](const ui::ThemeData &theme) { return theme.textTheme.bodySmall; }, box));
    return box;
}

// The avatar with the badge over its bottom right corner.
QWidget *avatarWithBadge(const PersonCardData &data, QWidget *parent)
{
    auto *holder = new QWidget(parent);
    const auto ring = [](const ui::ThemeData &t) { return ui::BorderSide{t.divider.color, 3}; };
    auto *avatar = new AppAvatar(data.imageLoader, data.avatar, data.name, kPersonCardAvatarSize, false, ring, holder);
    if (!data.badge) {
        holder->setFixedSize(kPersonCardAvatarSize, kPersonCardAvatarSize);
        return holder;
    }
    auto *badge = new StatusBadge(
        *data.badge, [](const ui::ThemeData &t) { return t.colorScheme.primary; }, {}, true, holder);
    const QSize badgeSize = badge->sizeHint();
    // The avatar stays centred; the badge ends at the holder's right edge, past the avatar's.
    const int overhang = badgeSize.width() / 2;
    holder->setFixedSize(kPersonCardAvatarSize + overhang, kPersonCardAvatarSize);
    avatar->move(overhang / 2, 0);
    badge->setGeometry(holder->width() - badgeSize.width(), kPersonCardAvatarSize - badgeSize.height(),
                       badgeSize.width(), badgeSize.height());
    badge->raise();
    return holder;
}

// The card's column of centred lines.
QWidget *personCardContent(const PersonCardData &data, UrlOpener opener)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::chip);
    column->addWidget(avatarWithBadge(data, content), 0, Qt::AlignHCenter);

    auto *name = centredLabel(
        data.name, [](const ui::ThemeData &theme) { return theme.textTheme.titleMedium.withWeight(700); }, content);
    name->setObjectName(QStringLiteral("name"));
    name->setMaxLines(2);
    column->addWidget(name);

    QStringList info;
    for (const std::optional<QString> &part : {data.poste, data.categorie})
        if (part)
            info.append(*part);
    if (!info.isEmpty()) {
        auto *line = centredLabel(
            PersonCard::joinedLine(info), [](const ui::ThemeData &theme) { return theme.textTheme.bodyMedium; },
            content);
        line->setObjectName(QStringLiteral("info"));
        column->addWidget(line);
    }

    QStringList ageLine;
    if (data.age)
        ageLine.append(QString::number(*data.age) + QStringLiteral(" ans"));
    if (data.genre)
        ageLine.append(*data.genre);
    if (!ageLine.isEmpty()) {
        auto *line = centredLabel(
            PersonCard::joinedLine(ageLine), [](const ui::ThemeData &theme) { return theme.textTheme.bodySmall; },
            content);
        line->setObjectName(QStringLiteral("age"));
        column->addWidget(line);
    }

    if (data.user.hasSocials())
        column->addWidget(new SocialLinks(data.user, std::move(opener), content));

    if (!data.actions.isEmpty()) {
        column->addSpacing(AppSpacing::grid);
        auto *actions = new QWidget(content);
        auto *wrap = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, actions);
        wrap->setContentsMargins(0, 0, 0, 0);
        for (QWidget *action : std::as_const(data.actions))
            wrap->addWidget(action);
        column->addWidget(actions, 0, Qt::AlignHCenter);
    }

    if (data.goals || data.assists || data.cards) {
        column->addSpacing(AppSpacing::sm);
        auto *divider = new QFrame(content);
        divider->setFrameShape(QFrame::HLine);
        divider->setObjectName(QStringLiteral("divider"));
        column->addWidget(divider);
        column->addSpacing(AppSpacing::sm);
        auto *counters = new QHBoxLayout;
        counters->setSpacing(0);
        counters->addWidget(counter(
            data.goals.value_or(0), QStringLiteral("Buts"), [](const ui::ThemeData &t) { return t.status.success; },
            content));
        counters->addWidget(counter(
            data.assists.value_or(0), QStringLiteral("Passes"), [](const ui::ThemeData &t) { return t.status.info; },
            content));
        counters->addWidget(counter(
            data.cards.value_or(0), QStringLiteral("Cartons"), [](const ui::ThemeData &t) { return t.status.warning; },
            content));
        column->addLayout(counters);
    }
    column->addStretch();
    return content;
}

} // namespace

QString PersonCard::joinedLine(const QStringList &parts)
{
    return parts.join(QStringLiteral("  |  "));
}

PersonCard::PersonCard(PersonCardData data, UrlOpener opener, QWidget *parent)
    : SurfaceCard(personCardContent(data, std::move(opener)),
                  QMargins(AppSpacing::md, AppSpacing::lg, AppSpacing::md, AppSpacing::md), data.onTap, parent)
{ }

} // namespace kelza
