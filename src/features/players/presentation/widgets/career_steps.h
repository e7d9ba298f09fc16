#pragma once

#include "features/players/data/models/game_event_item.h"
#include "shared/models/player_position.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
}

// A row of a career list: a leading view, a title, a subtitle and an optional trailing
// view. When pressable it reacts to the pointer and to Enter or Space and emits pressed().
class CareerStepRow : public QWidget
{
    Q_OBJECT

public:
    CareerStepRow(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing, bool pressable,
                  QWidget *parent = nullptr);

    bool isPressable() const { return m_pressable; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }

Q_SIGNALS:
    void pressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_title;
    QString m_subtitle;
    bool m_pressable;
};

// One membership of a career: the team's logo and name ("Équipe" without one), the post,
// category and start date, and "Inactif" unless the membership is active. Pressing it
// opens the team; a membership without a team id cannot be pressed.
class TeamStep : public CareerStepRow
{
    Q_OBJECT

public:
    TeamStep(const PlayerPosition &position, media::NetworkImageLoader *imageLoader,
             std::function<void(qint64 teamId)> openTeam, QWidget *parent = nullptr);

    // "Attaquant · Senior · depuis le 5 mars 2024", with only the parts given.
    static QString subtitleOf(const PlayerPosition &position);
    bool showsInactive() const { return m_inactive; }

private:
    bool m_inactive;
};

// One match event of a career: a tile tinted with the event's colour holding its glyph,
// the event's label, the team, minute and date, and "Voir le match" when the match is
// known.
class EventStep : public CareerStepRow
{
    Q_OBJECT

public:
    EventStep(const GameEventItem &event, std::function<void(qint64 matchId)> openMatch, QWidget *parent = nullptr);

    // "AS Lagune · 45' · 5 mars 2024", with only the parts given.
    static QString subtitleOf(const GameEventItem &event);
    // The "Voir le match" button, or null without a match.
    ui::Button *matchButton() const { return m_matchButton; }

private:
    ui::Button *m_matchButton = nullptr;
};

} // namespace kelza
