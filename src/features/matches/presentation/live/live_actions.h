#pragma once

#include <QList>
#include <QWidget>

#include <QtGlobal>

namespace kelza {

namespace ui {
class Button;
}

// The buttons that move a match, centred, by its status and its clock: to come, "Démarrer le
// match"; in progress, "Stopper le match" (amber) while the clock runs or "Reprendre le
// match" while it is stopped, then "Terminer le match" (red); finished, the green "Match
// terminé" badge; cancelled, nothing.
class LiveActions : public QWidget
{
    Q_OBJECT

public:
    LiveActions(qint64 statut, bool running, QWidget *parent = nullptr);

    // Every button disabled while an action runs.
    void setBusy(bool busy);
    // Gives the focus to the first button (the one that starts, stops or resumes the match).
    void focusFirst();

Q_SIGNALS:
    void startRequested();
    void pauseRequested();
    void resumeRequested();
    void endRequested();

private:
    ui::Button *addButton(const QString &text, const QString &icon, void (LiveActions::*requested)());

    QList<ui::Button *> m_buttons;
};

} // namespace kelza
