#pragma once

#include "platform/ui/text_field.h"

namespace kelza {

namespace ui {
class Button;
}

// The search field of a list the server filters: typing alone changes nothing; submitting
// (Enter) applies the text, trimmed. A cross at its end, shown while the applied search is
// not empty, empties the field and applies the empty search.
class AppliedSearchField : public ui::TextField
{
    Q_OBJECT

public:
    explicit AppliedSearchField(const QString &hint, QWidget *parent = nullptr);

    ui::Button *clearButton() const { return m_clear; }

Q_SIGNALS:
    void applied(const QString &search);

private:
    void apply(const QString &search);

    ui::Button *m_clear;
};

} // namespace kelza
