#include "features/matches/presentation/schedule/choice_selector.h"

namespace kelza {

ChoiceSelector::ChoiceSelector(const QString &label, bool unassigned, std::function<void(qint64 id)> onChosen,
                               QWidget *parent)
    : ui::DropDown(label, parent)
    , m_unassigned(unassigned)
{
    setAccessibleName(label);
    connect(this, &ui::DropDown::currentIndexChanged, this, [this, onChosen = std::move(onChosen)] {
        const QVariant value = currentValue();
        if (!m_showing && value.isValid())
            onChosen(value.toLongLong());
    });
}

void ChoiceSelector::show(const QList<NamedChoice> &choices, std::optional<qint64> stored)
{
    m_showing = true;
    if (choices != m_choices || count() == 0) {
        m_choices = choices;
        clear();
        if (m_unassigned)
            addItem(unassignedText, qint64(0));
        for (const NamedChoice &choice : m_choices)
            addItem(choice.name, choice.id);
    }
    const bool offered = stored &&
        std::any_of(m_choices.cbegin(), m_choices.cend(),
                    [id = *stored](const NamedChoice &choice) { return choice.id == id; });
    if (offered)
        setCurrentValue(*stored);
    else
        setCurrentValue(m_unassigned ? QVariant(qint64(0)) : QVariant());
    m_showing = false;
}

} // namespace kelza
