#pragma once

#include <QWidget>

namespace kelza::ui {

class Button;

// A titled section whose body shows only once opened: a full-width header button with the
// title and an arrow (down while closed, up while open) over the body. Closed when built.
// Takes ownership of `body`.
class ExpandableSection : public QWidget
{
    Q_OBJECT

public:
    ExpandableSection(const QString &title, QWidget *body, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    Button *header() const { return m_header; }
    QWidget *body() const { return m_body; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    Button *m_header;
    QWidget *m_body;
    bool m_expanded = false;
};

} // namespace kelza::ui
