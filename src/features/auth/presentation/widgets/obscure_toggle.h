#pragma once

#include <QList>
#include <QObject>

namespace kelza {

namespace ui {
class Button;
class TextField;
} // namespace ui

// Hides or shows the text of one or more password fields together. Its eye button (placed
// at the end of the first field) toggles them; it shows the crossed eye while the text is
// hidden and the open eye otherwise. Starts hidden.
class ObscureToggle : public QObject
{
    Q_OBJECT

public:
    explicit ObscureToggle(QList<ui::TextField *> fields, QObject *parent = nullptr);

    bool isObscured() const { return m_obscured; }
    void setObscured(bool obscured);
    ui::Button *button() const { return m_eye; }

private:
    QList<ui::TextField *> m_fields;
    ui::Button *m_eye;
    bool m_obscured = true;
};

} // namespace kelza
