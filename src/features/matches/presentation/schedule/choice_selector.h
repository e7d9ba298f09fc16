#pragma once

#include "features/matches/application/match_competitions_link.h"
#include "platform/ui/drop_down.h"

#include <QList>

#include <functional>
#include <optional>

namespace kelza {

// A selector of the match form: its choices in order under its label, showing the stored
// value when they offer it and no value otherwise (the stored value stays what it is). With
// `unassigned`, "Non assigné" (0) comes first and stands for a stored id not offered. Only
// the user's choice calls `onChosen`.
class ChoiceSelector : public ui::DropDown
{
    Q_OBJECT

public:
    static inline const QString unassignedText = QStringLiteral("Non assigné");

    ChoiceSelector(const QString &label, bool unassigned, std::function<void(qint64 id)> onChosen,
                   QWidget *parent = nullptr);

    void show(const QList<NamedChoice> &choices, std::optional<qint64> stored);

private:
    bool m_unassigned;
    QList<NamedChoice> m_choices;
    bool m_showing = false;
};

} // namespace kelza
