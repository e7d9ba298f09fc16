#pragma once

#include <QWidget>

// The heading of an administration list: on the left, taking the free width, the title over
// a one-sentence subtitle; on the right, when given, an action (a create button) that may
// shrink. AdminListPage::setHeading makes it.
namespace kelza {

namespace ui {
class Label;
}

class AdminListHeading : public QWidget
{
    Q_OBJECT

public:
    AdminListHeading(const QString &title, const QString &subtitle, QWidget *action = nullptr,
                     QWidget *parent = nullptr);

    ui::Label *titleLabel() const { return m_title; }
    ui::Label *subtitleLabel() const { return m_subtitle; }

private:
    ui::Label *m_title;
    ui::Label *m_subtitle;
};

} // namespace kelza
