#include "platform/ui/server_field_errors.h"

#include "platform/ui/input_decorator.h"
#include "platform/ui/tokens.h"

#include <QScrollArea>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace kelza::ui {

namespace {

// The space kept between a field brought into view and the edge of its scroll area.
constexpr int kScrollMargin = AppSpacing::lg;

QScrollArea *enclosingScrollArea(QWidget *widget)
{
    for (QWidget *parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(parent))
            return area;
    }
    return nullptr;
}

} // namespace

ServerFieldErrors::ServerFieldErrors(QWidget *form)
    : m_form(form)
{ }

void ServerFieldErrors::add(const QString &name, InputDecorator *field)
{
    m_fields.insert(name, field);
}

void ServerFieldErrors::clear()
{
    for (const QPointer<InputDecorator> &field : std::as_const(m_fields)) {
        if (field)
            field->setErrorText({});
    }
}

QString ServerFieldErrors::show(const QString &message, const FieldErrors &errors)
{
    clear();
    QList<InputDecorator *> placed;
    QStringList unplaced;
    for (const FieldError &error : errors) {
        InputDecorator *field = m_fields.value(error.field);
        if (field && field->isVisibleTo(m_form) && field->isEnabled()) {
            // A field shows the first message given for it.
            if (placed.contains(field))
                continue;
            field->setErrorText(error.message);
            placed.append(field);
        } else if (!unplaced.contains(error.message)) {
            unplaced.append(error.message);
        }
    }
    if (placed.isEmpty())
        return message;
    // The first field on the page, top to bottom then left to right.
    const auto position = [this](const QWidget *field) {
        const QPoint at = field->mapTo(m_form, QPoint());
        return std::pair(at.y(), at.x());
    };
    InputDecorator *first =
        *std::min_element(placed.cbegin(), placed.cend(), [&](auto *a, auto *b) { return position(a) < position(b); });
    if (QScrollArea *area = enclosingScrollArea(first))
        area->ensureWidgetVisible(first, kScrollMargin, kScrollMargin);
    first->setFocus(Qt::OtherFocusReason);
    return unplaced.join(u'\n');
}

} // namespace kelza::ui
