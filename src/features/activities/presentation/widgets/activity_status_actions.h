#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace kelza {

struct Activity;

namespace ui {
class Button;
}

// The buttons that move an activity to its next status, each filled in the colour of the
// status it leads to and calling `onChange` with that status at once: "Commencer" (1) and
// "Annuler" (2) for an activity to come, "Terminer" (3) for one in progress; none (an empty
// box of no size) otherwise. Compact: side by side in equal shares; else one under another,
// as wide as the view.
class ActivityStatusActions : public QWidget
{
    Q_OBJECT

public:
    ActivityStatusActions(const Activity &activity, std::function<void(qint64 statut)> onChange, bool compact,
                          QWidget *parent = nullptr);

    QList<ui::Button *> buttons() const { return m_buttons; }

private:
    QList<ui::Button *> m_buttons;
};

} // namespace kelza
