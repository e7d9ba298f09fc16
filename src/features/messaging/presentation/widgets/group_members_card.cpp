/*
 * Builds the card around one record list: the title row and the empty notice are its headers, the
 * member rows its cards. The constructor lays out the fixed parts once; setMembers then brings the
 * title, the button, the notice and the list to a new state, and the list calls back into row for
 * the widgets of its lines. Presses leave as signals carrying the member's id and name, so the
 * card changes no membership itself.
 */
#include "features/messaging/presentation/widgets/group_members_card.h"

#include "core/constants/app_theme.h"
#include "platform/media/network_image_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "shared/widgets/app_avatar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kMemberAvatarSize = 46; // kit: allow a member's picture in the list

// The style comes in as a function of the theme, not as a finished style. Wrapping lets a long
// name or role run over several lines instead of widening the card.
ui::Label *memberText(const QString &text, ui::TextStylePicker style, const QString &name)
{
    auto *label = new ui::Label(text, std::move(style));
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The base class takes the content widget as a constructor argument, so the widget must exist
// before the base is built. Delegating creates it first and gives the private constructor a name
// for it, which its body needs to put the layout inside.
GroupMembersCard::GroupMembersCard(std::shared_ptr<media::NetworkImageLoader> imageLoader, QWidget *parent)
    : GroupMembersCard(std::move(imageLoader), new QWidget, parent)
{ }

GroupMembersCard::GroupMembersCard(std::shared_ptr<media::NetworkImageLoader> imageLoader, QWidget *content,
                                   QWidget *parent)
    : SurfaceCard(content, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md), {}, parent)
    , m_imageLoader(std::move(imageLoader))
    , m_title(memberText(
          QString(), [](const ui::ThemeData &t) { return t.textTheme.titleLarge; }, QStringLiteral("membersTitle")))
    , m_add(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Ajouter un participant")))
    , m_none(memberText(
          QStringLiteral("Aucun membre"),
          [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant); },
          QStringLiteral("noMember")))
    , m_list(new ui::RecordList<GroupMemberLine>([](const GroupMemberLine &line) { return line.member.id; }))
{
    setObjectName(QStringLiteral("groupMembers"));
    auto *titleRow = new QWidget;
    auto *titleLayout = new QHBoxLayout(titleRow);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->addWidget(m_title, 1);
    m_add->setObjectName(QStringLiteral("addParticipant"));
    m_add->setIconName(QStringLiteral("person_add"));
    // Until setMembers has run, neither the button nor the empty notice shows, so the card doesn't
    // claim "no member" or offer an addition before the members are known.
    m_add->hide();
    connect(m_add, &QPushButton::clicked, this, &GroupMembersCard::addRequested);
    titleLayout->addWidget(m_add);
    m_none->setAlignment(Qt::AlignCenter);
    m_none->hide();

    m_list->setObjectName(QStringLiteral("memberRows"));
    m_list->addHeader(titleRow, AppSpacing::sm);
    m_list->addHeader(m_none, 0);
    m_list->showCards([this](const GroupMemberLine &line) { return row(line); }, ui::singleColumn())
        ->setSpacing(AppSpacing::sm);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_list);
    // Beside a taller header, the extra height goes under the rows.
    column->addStretch(1);
}

// Title, button, notice and list all follow from the same call, which keeps them in agreement.
// Three lines with `mayAdd` false give "Membres (3)" without button or notice; no lines give
// "Membres (0)" with the notice.
void GroupMembersCard::setMembers(const QList<GroupMemberLine> &lines, bool mayAdd)
{
    m_title->setText(QStringLiteral("Membres (%1)").arg(lines.size()));
    m_add->setVisible(mayAdd);
    m_none->setVisible(lines.isEmpty());
    // The list takes an async value; wrapping the lines as data means this card only ever hands it
    // a loaded state.
    m_list->setValue(AsyncValue<QList<GroupMemberLine>>::data(lines));
}

QWidget *GroupMembersCard::row(const GroupMemberLine &line)
{
    const ConversationMember &member = line.member;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("memberRow"));
    // Every row has the same object name, so the id property is what tells one member's row from
    // another.
    row->setProperty("memberId", member.id);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(new AppAvatar(m_imageLoader.get(), member.avatar, member.fullName(), kMemberAvatarSize, true));
    auto *names = new QVBoxLayout;
    names->setSpacing(AppSpacing::hair);
    // The suffix goes into the shown text only. The signals below take the name from fullName()
    // again, so receivers get it without " (créateur)".
    const QString name = member.fullName() + (line.creator ? QStringLiteral(" (créateur)") : QString());
    names->addWidget(memberText(
        name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall; }, QStringLiteral("memberName")));
    names->addWidget(memberText(
        line.role,
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); },
        QStringLiteral("memberRole")));
    layout->addLayout(names, 1);
    // The two permissions are tested separately: a row can carry both buttons, one or none.
    if (line.mayNameAdministrator) {
        auto *promote = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Nommer Admin"));
        promote->setObjectName(QStringLiteral("nameAdministrator"));
        // `member` refers into the line passed for this call, while the click comes later, so the
        // lambda holds its own copies of the id and the name.
        connect(promote, &QPushButton::clicked, this,
                [this, id = member.id, name = member.fullName()] { Q_EMIT nameAdministratorRequested(id, name); });
        layout->addWidget(promote);
    }
    if (line.mayRemove) {
        auto *remove = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Retirer"));
        remove->setObjectName(QStringLiteral("removeMember"));
        remove->setDanger(true);
        connect(remove, &QPushButton::clicked, this,
                [this, id = member.id, name = member.fullName()] { Q_EMIT removeRequested(id, name); });
        layout->addWidget(remove);
    }
    return row;
}

} // namespace kelza
