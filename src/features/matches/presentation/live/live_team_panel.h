#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}
namespace ui {
class Button;
class ExpandableSection;
} // namespace ui

// The events one team records on the live console: its logo and name, the nine team events
// (each with its short label), and the eleven game statistics (full text) in the closed
// section "Statistiques de jeu". Each button is outlined in its event's colour and calls
// `onEvent` with the full type.
class LiveTeamPanel : public QWidget
{
    Q_OBJECT

public:
    LiveTeamPanel(media::NetworkImageLoader *loader, const QString &name, const std::optional<QString> &logo,
                  std::function<void(const QString &type)> onEvent, QWidget *parent = nullptr);

    // The event buttons, off while an action runs (the section still opens).
    void setButtonsEnabled(bool enabled);
    ui::ExpandableSection *statistics() const { return m_statistics; }

private:
    ui::Button *button(const QString &type, const QString &text);
    QWidget *wrapOf(const QStringList &types, bool shortLabels);

    std::function<void(const QString &)> m_onEvent;
    QList<ui::Button *> m_buttons;
    ui::ExpandableSection *m_statistics;
};

} // namespace kelza
