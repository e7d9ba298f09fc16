#pragma once

#include "features/messaging/data/models/conversation.h"
#include "shared/widgets/surface_card.h"

#include <QList>
#include <QString>

#include <memory>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class Label;
template<typename Row>
class RecordList;
} // namespace ui

// One member's row as the signed-in user sees it.
struct GroupMemberLine
{
    ConversationMember member;
    bool creator = false; // " (créateur)" after the name
    QString role; // the line under the name
    bool mayNameAdministrator = false;
    bool mayRemove = false;

    bool operator==(const GroupMemberLine &) const = default;
};

// The members' card of a group's page: "Membres (n)" with "Ajouter un participant" for who may
// add, then a row per member (picture, name, role, "Nommer Admin" and "Retirer" where allowed),
// or "Aucun membre". Shown again, it builds again only the rows whose line changed.
class GroupMembersCard : public SurfaceCard
{
    Q_OBJECT

public:
    explicit GroupMembersCard(std::shared_ptr<media::NetworkImageLoader> imageLoader, QWidget *parent = nullptr);

    void setMembers(const QList<GroupMemberLine> &lines, bool mayAdd);

    ui::RecordList<GroupMemberLine> *list() const { return m_list; }

Q_SIGNALS:
    void addRequested();
    void nameAdministratorRequested(qint64 memberId, const QString &name);
    void removeRequested(qint64 memberId, const QString &name);

private:
    GroupMembersCard(std::shared_ptr<media::NetworkImageLoader> imageLoader, QWidget *content, QWidget *parent);

    QWidget *row(const GroupMemberLine &line);

    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    ui::Label *m_title;
    ui::Button *m_add;
    ui::Label *m_none;
    ui::RecordList<GroupMemberLine> *m_list;
};

} // namespace kelza
