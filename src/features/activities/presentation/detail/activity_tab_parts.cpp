#include "features/activities/presentation/detail/activity_tab_parts.h"

#include "core/constants/app_theme.h"
#include "features/activities/application/activities_providers.h"
#include "features/activities/data/activities_repository.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "shared/widgets/app_avatar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace kelza {

ActivityTabInputs ActivityTabInputs::of(ProviderContainer &container, ActivityRun run)
{
    return {Activity(), -1, std::move(run), container.read(activitiesRepositoryProvider),
            container.read(networkImageLoaderProvider)};
}

bool ActivityTabInputs::take(const Activity &shown, qint64 user)
{
    const bool changed = shown.id != activity.id || shown.idUtilisateur != activity.idUtilisateur || user != userId;
    activity = shown;
    userId = user;
    return changed;
}

namespace activity_tab_parts {

QWidget *header(const QString &title, QWidget *end)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    auto *label = new ui::Label(title, [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    label->setObjectName(QStringLiteral("tabTitle"));
    row->addWidget(label, 1);
    if (end)
        row->addWidget(end);
    return header;
}

QVBoxLayout *cardColumn(QWidget *content)
{
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    return column;
}

AppAvatar *personAvatar(media::NetworkImageLoader *loader, const std::optional<PersonRef> &person, int size)
{
    return new AppAvatar(loader, person ? person->avatar : std::nullopt,
                         person ? person->fullName() : QStringLiteral("?"), size);
}

void fill(QWidget *tab, QWidget *list)
{
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    // Extra height stays under the list.
    layout->addStretch(1);
}

namespace {

// The first control of `root` that takes the focus from the keyboard, or null.
QWidget *firstControl(QWidget *root, const QString &name)
{
    const auto takesFocus = [root](const QWidget *w) {
        return (w->focusPolicy() & Qt::TabFocus) && !w->isHidden() && w->isEnabledTo(root);
    };
    if (!name.isEmpty())
        if (QWidget *named = root->findChild<QWidget *>(name); named && takesFocus(named))
            return named;
    const QList<QWidget *> children = root->findChildren<QWidget *>();
    const auto found = std::find_if(children.cbegin(), children.cend(), takesFocus);
    return found == children.cend() ? nullptr : *found;
}

// The widget with the keyboard focus in `widget`'s window, when it is inside `widget`.
QWidget *focusInside(const QWidget *widget)
{
    QWidget *focus = widget->window()->focusWidget();
    return focus && widget->isAncestorOf(focus) ? focus : nullptr;
}

} // namespace

void replacePart(QLayout *layout, QWidget *&part, QWidget *next)
{
    QWidget *old = std::exchange(part, next);
    const bool focused = old && focusInside(old);
    if (old)
        delete layout->replaceWidget(old, next);
    else
        layout->addWidget(next);
    // Shown now rather than on the next turn of the event loop, so that the layout that places
    // it runs with it shown.
    next->show();
    if (!old)
        return;
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
    if (focused)
        if (QWidget *control = firstControl(next, {}))
            control->setFocus(Qt::OtherFocusReason);
}

void keepCardFocus(ui::CardView *cards, const std::function<void()> &change)
{
    const QWidget *focus = cards ? focusInside(cards) : nullptr;
    std::optional<ui::CardView::Key> key;
    for (const ui::CardView::Key each : focus ? cards->keys() : QVector<ui::CardView::Key>()) {
        if (const QWidget *card = cards->cardOf(each); card && card->isAncestorOf(focus)) {
            key = each;
            break;
        }
    }
    const QString name = focus ? focus->objectName() : QString();
    change();
    QWidget *card = key ? cards->cardOf(*key) : nullptr;
    if (!card || focusInside(card))
        return;
    if (QWidget *control = firstControl(card, name))
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace activity_tab_parts
} // namespace kelza
