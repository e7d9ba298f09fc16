#include "platform/ui/change_tracker.h"

#include <utility>

namespace kelza::ui {

void ChangeTracker::track(Value value)
{
    if (m_marked)
        m_unchanged.append(value());
    m_values.append(std::move(value));
}

void ChangeTracker::markUnchanged()
{
    m_unchanged.clear();
    for (const Value &value : std::as_const(m_values))
        m_unchanged.append(value());
    m_marked = true;
}

bool ChangeTracker::isChanged() const
{
    if (!m_marked)
        return false;
    for (qsizetype i = 0; i < m_values.size(); ++i) {
        if (m_values[i]() != m_unchanged[i])
            return true;
    }
    return false;
}

Confirmation discardChangesQuestion()
{
    return {.title = QStringLiteral("Abandonner les modifications ?"),
            .message = QStringLiteral("Les modifications non enregistrées seront perdues."),
            .confirmText = QStringLiteral("Abandonner"),
            .danger = true};
}

} // namespace kelza::ui
