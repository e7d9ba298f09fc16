#include "features/messaging/presentation/group_directory_screen.h"

#include "core/constants/app_theme.h"
#include "features/messaging/application/contact_rows.h"
#include "features/messaging/application/messaging_providers.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/segmented_choice.h"
#include "shared/paths/messaging_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kDirectorySkeletonCount = 4;
constexpr int kDirectorySkeletonHeight = 200; // kit: allow the height of a placeholder card
constexpr int kDirectoryCardHeight = 300; // kit: allow the directory's cards are this tall
constexpr int kDirectoryCoverHeight = 120; // kit: allow the cover of a directory card
constexpr int kDirectoryColumnWidth = 300; // kit: allow one column of the grid per this width
constexpr int kDirectoryMaxColumns = 5;
constexpr int kDirectoryFloatingRoom = 96; // kit: allow the room the floating button needs under the cards

} // namespace

GroupDirectoryScreen::GroupDirectoryScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_create(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Créer un groupe")))
    , m_list(new ui::RecordList<Conversation>([](const Conversation &group) { return group.id; }))
{
    setTitle(QStringLiteral("Groupes de discussion"));
    m_create->setObjectName(QStringLiteral("createGroup"));
    m_create->setIconName(QStringLiteral("group_add"));
    connect(m_create, &QPushButton::clicked, this,
            [this] { Navigation(m_container).open(messaging_paths::createGroup()); });
    setFloatingAction(m_create);

    m_list->setObjectName(QStringLiteral("groupDirectory"));
    m_list->addHeader(header(), AppSpacing::md);
    m_list->setSkeleton(kDirectorySkeletonCount, kDirectorySkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("groups"), QStringLiteral("Aucun groupe trouvé"));
    ui::CardView *cards =
        m_list->showCards([this](const Conversation &group) { return card(group); }, &GroupDirectoryScreen::columnsAt);
    cards->setSpacing(AppSpacing::sm);
    cards->setEstimatedHeight(kDirectoryCardHeight);
    m_list->watch(container, groupDirectoryProvider);
    // Room under the last row, so that the floating button covers no card.
    addSection(m_list, kDirectoryFloatingRoom);
    setRefresh([this] { m_list->refresh(); });
}

int GroupDirectoryScreen::columnsAt(int width)
{
    return std::clamp(width / kDirectoryColumnWidth, 1, kDirectoryMaxColumns);
}

QWidget *GroupDirectoryScreen::header()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::sm);
    m_search = new ui::SearchField(
        {.mode = ui::SearchField::Mode::OnEnter, .hint = QStringLiteral("Rechercher ici"), .clearButton = false});
    m_search->setObjectName(QStringLiteral("directorySearch"));
    connect(m_search, &ui::SearchField::searched, this, &GroupDirectoryScreen::setSearch);
    layout->addWidget(m_search, 1);
    m_order = new ui::SegmentedChoice;
    m_order->setObjectName(QStringLiteral("directoryOrder"));
    m_order->addSegment(QStringLiteral("Croissant"), false, QStringLiteral("arrow_upward"));
    m_order->addSegment(QStringLiteral("Décroissant"), true, QStringLiteral("arrow_downward"));
    connect(m_order, &ui::SegmentedChoice::selectionChanged, this,
            [this] { setDescending(m_order->selectedValue().toBool()); });
    layout->addWidget(m_order);
    return row;
}

void GroupDirectoryScreen::setSearch(const QString &search)
{
    const GroupDirectoryQuery query = m_container.read(groupDirectoryQueryProvider);
    m_container.read(groupDirectoryQueryProvider.notifier())->setState(query.copyWith(search));
}

void GroupDirectoryScreen::setDescending(bool descending)
{
    const GroupDirectoryQuery query = m_container.read(groupDirectoryQueryProvider);
    m_container.read(groupDirectoryQueryProvider.notifier())->setState(query.copyWith(std::nullopt, descending));
}

QWidget *GroupDirectoryScreen::card(const Conversation &group)
{
    auto *inner = new QWidget;
    auto *outer = new QVBoxLayout(inner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new AppCover(m_imageLoader.get(), group.photo, kDirectoryCoverHeight, nullptr,
                                  CornerRadii{AppRadius::lg, AppRadius::lg, 0, 0}));
    auto *column = new QVBoxLayout;
    column->setContentsMargins(AppSpacing::md, AppSpacing::sm, AppSpacing::md, AppSpacing::md);
    column->setSpacing(AppSpacing::xs);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(AppSpacing::xs);
    auto *subject = new ElidedLabel(contact_rows::groupTitle(group),
                                    [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    subject->setObjectName(QStringLiteral("directorySubject"));
    titleRow->addWidget(subject, 1);
    if (group.myStatut.value_or(0) >= 1) {
        auto *member = new StatusBadge(QStringLiteral("Membre"), ui::ColorRole::status(&ui::StatusColors::success));
        member->setObjectName(QStringLiteral("memberBadge"));
        titleRow->addWidget(member);
    }
    column->addLayout(titleRow);
    auto *description = new ui::Label(group.description.value_or(QString()), [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    });
    description->setObjectName(QStringLiteral("directoryDescription"));
    description->setWordWrap(true);
    description->setMaxLines(2);
    column->addWidget(description);
    column->addStretch(1);

    auto *ownerRow = new QHBoxLayout;
    ownerRow->setSpacing(AppSpacing::xs);
    if (group.owner) {
        ownerRow->addWidget(
            new AppAvatar(m_imageLoader.get(), group.owner->avatar, group.owner->fullName(), AppAvatarSize::xxs));
    }
    const QString owner = group.owner ? group.owner->fullName() : QStringLiteral("—");
    auto *line = new ElidedLabel(
        QStringLiteral("Créé par ") + owner + QStringLiteral(" • ") +
            QString::number(contact_rows::memberCount(group)) + QStringLiteral(" membre(s)"),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); });
    line->setObjectName(QStringLiteral("directoryOwner"));
    ownerRow->addWidget(line, 1);
    column->addLayout(ownerRow);
    outer->addLayout(column, 1);

    auto *card = new SurfaceCard(
        inner, QMargins(), [this, id = group.id] { Navigation(m_container).open(messaging_paths::groupDetails(id)); });
    card->setObjectName(QStringLiteral("directoryCard"));
    card->setProperty("groupId", group.id);
    card->setFixedHeight(kDirectoryCardHeight);
    return card;
}

} // namespace kelza
