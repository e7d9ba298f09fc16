#include "features/messaging/presentation/group_detail_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/messaging/application/contact_rows.h"
#include "features/messaging/application/group_rights.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/data/conversations_repository.h"
#include "features/messaging/presentation/widgets/user_picker_sheet.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/two_panes.h"
#include "shared/paths/messaging_paths.h"
#include "shared/utils/social_utils.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/pill_text.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kDetailSkeletonCount = 3;
constexpr int kDetailSkeletonHeight = 160; // kit: allow the height of a group's card
constexpr int kGroupCoverHeight = 170; // kit: allow the cover of a group's card
constexpr int kHeaderCardWidth = 380; // kit: allow the header card's column
constexpr int kGroupButtonHeight = 46; // kit: allow the group's buttons are this tall
constexpr int kMemberAvatarSize = 46; // kit: allow a member's picture in the list
constexpr qsizetype kHeaderAvatars = 5;

// Opens the group's form, then reloads once it closes while the page is there.
QCoro::Task<> editThenReload(QPointer<GroupDetailScreen> screen, ProviderContainer *container, Conversation group,
                             std::function<void()> reload)
{
    co_await Navigation(*container).push(messaging_paths::editGroup(group.id), std::any(group));
    if (screen)
        reload();
}

ui::Label *textLine(const QString &text, ui::TextStylePicker style, const QString &name)
{
    auto *label = new ui::Label(text, std::move(style));
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

ui::Button *groupWideButton(ui::Button::Kind kind, const QString &text, const QString &icon, const QString &name)
{
    auto *button = new ui::Button(kind, text);
    button->setIconName(icon);
    button->setObjectName(name);
    button->setFixedHeight(kGroupButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

GroupDetailScreen::GroupDetailScreen(ProviderContainer &container, qint64 conversationId, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_id(conversationId)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_repository(container.read(conversationsRepositoryProvider))
    , m_body(new ui::AsyncView)
    , m_change(this,
               {.showError =
                    [this](const QString &error) {
                        if (!error.isEmpty())
                            ui::showSnack(this, error, true);
                    },
                .showUnexpected = true})
{
    setTitle(QStringLiteral("Groupe de discussion"));
    setRefresh([this] { reload(); });
    m_body->setObjectName(QStringLiteral("groupDetail"));
    m_body->setStandardStates(kDetailSkeletonCount, kDetailSkeletonHeight, [this] { reload(); });
    addSection(m_body);
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { render(m_group.read()); });
    m_group = container.listen(this, conversationDetailProvider(m_id),
                               [this](const AsyncValue<Conversation> &group) { render(group); });
    render(m_group.read());
}

void GroupDetailScreen::reload()
{
    m_container.invalidate(conversationDetailProvider(m_id));
    m_container.invalidate(myConversationsProvider);
    m_container.invalidate(groupDirectoryProvider);
}

qint64 GroupDetailScreen::currentUserId() const
{
    const AppUser *user = signedInUser(m_auth.read());
    return user ? user->id : -1;
}

void GroupDetailScreen::render(const AsyncValue<Conversation> &group)
{
    m_body->showValue(
        group, [this](const Conversation &value) { m_body->setDataView(content(value)); },
        [](const Conversation &) { return false; });
}

QWidget *GroupDetailScreen::content(const Conversation &group)
{
    return new ui::TwoPanes(headerCard(group), membersCard(group),
                            {.primaryWidth = kHeaderCardWidth, .spacing = AppSpacing::md});
}

QWidget *GroupDetailScreen::headerCard(const Conversation &group)
{
    auto *inner = new QWidget;
    auto *outer = new QVBoxLayout(inner);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new AppCover(m_imageLoader.get(), group.photo, kGroupCoverHeight, nullptr,
                                  CornerRadii{AppRadius::lg, AppRadius::lg, 0, 0}));
    auto *column = new QVBoxLayout;
    column->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    column->setSpacing(AppSpacing::sm);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(AppSpacing::xs);
    titleRow->addWidget(textLine(
                            contact_rows::groupTitle(group),
                            [](const ui::ThemeData &t) { return t.textTheme.titleLarge; },
                            QStringLiteral("groupSubject")),
                        1);
    if (const QString type = group_rights::typeLabel(group); !type.isEmpty()) {
        const bool isPublic = group.isPublic();
        auto *badge = new StatusBadge(
            type, ui::ColorRole::status(isPublic ? &ui::StatusColors::success : &ui::StatusColors::warning),
            isPublic ? QStringLiteral("public") : QStringLiteral("lock"));
        badge->setObjectName(QStringLiteral("groupType"));
        titleRow->addWidget(badge, 0, Qt::AlignTop);
    }
    column->addLayout(titleRow);
    column->addWidget(avatarsRow(group_rights::shownMembers(group)));
    if (!group.description.value_or(QString()).isEmpty()) {
        column->addWidget(textLine(
            *group.description, [](const ui::ThemeData &t) { return t.textTheme.bodyLarge; },
            QStringLiteral("groupDescription")));
    }
    QString created = QStringLiteral("Créé ") + social_utils::timeAgo(group.createdAt.value_or(QString()));
    if (group.owner)
        created += QStringLiteral(" par ") + group.owner->fullName();
    column->addWidget(textLine(
        created, [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); },
        QStringLiteral("groupCreated")));
    column->addWidget(actionsOf(group));
    outer->addLayout(column);
    auto *card = new SurfaceCard(inner, QMargins());
    card->setObjectName(QStringLiteral("groupHeader"));
    return card;
}

QWidget *GroupDetailScreen::avatarsRow(const QList<ConversationMember> &members)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("groupAvatars"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xxs);
    for (qsizetype i = 0; i < members.size() && i < kHeaderAvatars; ++i) {
        const ConversationMember &member = members.at(i);
        auto *avatar = new AppAvatar(m_imageLoader.get(), member.avatar, member.fullName(), AppAvatarSize::md);
        avatar->setObjectName(QStringLiteral("groupAvatar"));
        layout->addWidget(avatar);
    }
    if (members.size() > kHeaderAvatars) {
        auto *more = new PillText(
            QStringLiteral("+%1").arg(members.size() - kHeaderAvatars),
            ui::ColorRole([](const ui::ThemeData &t) { return t.divider.color; }),
            [](const ui::ThemeData &t) { return t.textTheme.labelMedium.withColor(t.textTheme.bodyMedium.color); },
            AppAvatarSize::md / 2.0);
        more->setObjectName(QStringLiteral("moreMembers"));
        more->setFixedSize(AppAvatarSize::md, AppAvatarSize::md);
        layout->addWidget(more);
    }
    layout->addStretch(1);
    return row;
}

QWidget *GroupDetailScreen::actionsOf(const Conversation &group)
{
    const group_rights::Viewer viewer = group_rights::viewerOf(group, currentUserId());
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, AppSpacing::xs, 0, 0);
    column->setSpacing(AppSpacing::xs);
    if (viewer.owner) {
        ui::Button *edit = groupWideButton(ui::Button::Kind::Outlined, QStringLiteral("Mettre à jour"),
                                           QStringLiteral("edit"), QStringLiteral("editGroup"));
        connect(edit, &QPushButton::clicked, this, [this, group] {
            ui::ScreenAction::detached(this, editThenReload(this, &m_container, group, [this] { reload(); }));
        });
        column->addWidget(edit);
    }
    if (viewer.member) {
        ui::Button *messages = groupWideButton(ui::Button::Kind::Filled, QStringLiteral("Messages"),
                                               QStringLiteral("chat_bubble"), QStringLiteral("groupMessages"));
        connect(messages, &QPushButton::clicked, this,
                [this] { Navigation(m_container).open(messaging_paths::group(m_id)); });
        column->addWidget(messages);
    }
    if (!viewer.owner && viewer.member) {
        ui::Button *quit = groupWideButton(ui::Button::Kind::Outlined, QStringLiteral("Quitter ce groupe"),
                                           QStringLiteral("logout"), QStringLiteral("leaveGroup"));
        quit->setDanger(true);
        connect(quit, &QPushButton::clicked, this, &GroupDetailScreen::leave);
        column->addWidget(quit);
    } else if (!viewer.owner) {
        ui::Button *join = groupWideButton(ui::Button::Kind::Filled, QStringLiteral("Intégrer ce groupe"),
                                           QStringLiteral("login"), QStringLiteral("joinGroup"));
        connect(join, &QPushButton::clicked, this, [this] {
            if (!m_change.isRunning())
                change(m_repository->join(m_id), QStringLiteral("Vous avez rejoint le groupe"));
        });
        column->addWidget(join);
    }
    return box;
}

QWidget *GroupDetailScreen::membersCard(const Conversation &group)
{
    const group_rights::Viewer viewer = group_rights::viewerOf(group, currentUserId());
    const QList<ConversationMember> members = group_rights::shownMembers(group);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(textLine(
                            QStringLiteral("Membres (%1)").arg(members.size()),
                            [](const ui::ThemeData &t) { return t.textTheme.titleLarge; },
                            QStringLiteral("membersTitle")),
                        1);
    if (viewer.manager) {
        auto *add = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Ajouter un participant"));
        add->setObjectName(QStringLiteral("addParticipant"));
        add->setIconName(QStringLiteral("person_add"));
        connect(add, &QPushButton::clicked, this, &GroupDetailScreen::addParticipant);
        titleRow->addWidget(add);
    }
    column->addLayout(titleRow);
    if (members.isEmpty()) {
        auto *none = textLine(
            QStringLiteral("Aucun membre"),
            [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant); },
            QStringLiteral("noMember"));
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none);
    }
    for (const ConversationMember &member : members)
        column->addWidget(memberRow(group, member));
    auto *card = new SurfaceCard(inner);
    card->setObjectName(QStringLiteral("groupMembers"));
    return card;
}

QWidget *GroupDetailScreen::memberRow(const Conversation &group, const ConversationMember &member)
{
    const group_rights::Viewer viewer = group_rights::viewerOf(group, currentUserId());
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("memberRow"));
    row->setProperty("memberId", member.id);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(new AppAvatar(m_imageLoader.get(), member.avatar, member.fullName(), kMemberAvatarSize, true));
    auto *names = new QVBoxLayout;
    names->setSpacing(AppSpacing::hair);
    const QString name =
        member.fullName() + (member.id == group.idUtilisateur ? QStringLiteral(" (créateur)") : QString());
    names->addWidget(textLine(
        name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall; }, QStringLiteral("memberName")));
    names->addWidget(textLine(
        group_rights::memberLabel(group, member),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); },
        QStringLiteral("memberRole")));
    layout->addLayout(names, 1);
    if (group_rights::mayNameAdministrator(viewer, group, member)) {
        auto *promote = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Nommer Admin"));
        promote->setObjectName(QStringLiteral("nameAdministrator"));
        connect(promote, &QPushButton::clicked, this, [this, id = member.id, name = member.fullName()] {
            if (!m_change.isRunning())
                change(m_repository->setMemberStatus(m_id, id, 2), name + QStringLiteral(" est administrateur"));
        });
        layout->addWidget(promote);
    }
    if (group_rights::mayManage(viewer, group, member)) {
        auto *remove = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Retirer"));
        remove->setObjectName(QStringLiteral("removeMember"));
        remove->setDanger(true);
        connect(remove, &QPushButton::clicked, this, [this, id = member.id, name = member.fullName()] {
            if (!m_change.isRunning())
                change(m_repository->setMemberStatus(m_id, id, 0), name + QStringLiteral(" a été retiré"));
        });
        layout->addWidget(remove);
    }
    return row;
}

void GroupDetailScreen::change(QCoro::Task<> action, const QString &done)
{
    m_change.run(std::move(action), [this, done] {
        reload();
        ui::showSnack(this, done);
    });
}

void GroupDetailScreen::addParticipant()
{
    QPointer<GroupDetailScreen> screen(this);
    UserPickerSheet::choose(this, m_container, [screen](const MessageParticipant &person) {
        if (screen && !screen->m_change.isRunning())
            screen->change(screen->m_repository->addUser(screen->m_id, person.id),
                           QStringLiteral("Participant ajouté"));
    });
}

void GroupDetailScreen::leave()
{
    m_change.confirmThenRun(
        {QStringLiteral("Quitter ce groupe ?"), QString(), QStringLiteral("Quitter"), true},
        [repository = m_repository, id = m_id] { return repository->leave(id); },
        [this] {
            reload();
            ui::showSnack(this, QStringLiteral("Vous avez quitté le groupe"));
        });
}

} // namespace kelza
