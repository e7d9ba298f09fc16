#pragma once

#include "features/teams/data/models/team.h"
#include "features/teams/presentation/team_detail/team_page_support.h"
#include "features/teams/presentation/team_detail/team_tab.h"
#include "platform/ui/screen_action.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>

namespace kelza {

class ProviderContainer;
class TeamsRepository;

namespace ui {
class Button;
}

// The owner's camera button over the team's logo: picks an image and uploads it as the
// logo. Does nothing while an upload runs; a cancelled choice changes nothing.
class LogoUploadButton : public QWidget
{
    Q_OBJECT

public:
    LogoUploadButton(ProviderContainer &container, qint64 teamId, QWidget *parent = nullptr);

    ui::Button *button() const { return m_button; }
    bool isBusy() const { return m_upload.isRunning(); }
    void pickAndUpload();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QCoro::Task<> upload(std::shared_ptr<TeamsRepository> repository, ProviderContainer *container,
                                qint64 teamId, QString sourcePath);

    ProviderContainer &m_container;
    qint64 m_teamId;
    ui::Button *m_button;
    ui::ScreenAction m_upload;
};

// The team's identity on the brand gradient: the logo, name, place and manager; the
// member, points and competition counters; the owner's logo and edit buttons, or the
// follow button for another signed-in user.
class TeamHeader : public QWidget
{
    Q_OBJECT

public:
    TeamHeader(ProviderContainer &container, const Team &team, const TeamRelation &relation, QWidget *parent = nullptr);

    // The counter badges' texts, in order.
    QStringList badgeTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelza
