#pragma once

#include <QList>
#include <QScrollArea>

#include <functional>

class QVBoxLayout;

namespace kelza {

namespace ui {
class RefreshAction;
}

// The scrolling column of a people page: its children stretched to a centred box at most
// `maxWidth` wide, padded 16 around and 32 below. With `onRefresh`, F5 inside the page runs
// it (the desktop's pull-to-refresh).
class PageBody : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kDefaultMaxWidth = 1180;

    explicit PageBody(const QList<QWidget *> &children, std::function<void()> onRefresh = {},
                      int maxWidth = kDefaultMaxWidth, QWidget *parent = nullptr);

    // The column the children are in; the page may add or replace children later.
    QVBoxLayout *column() const { return m_column; }
    QWidget *columnWidget() const { return m_columnWidget; }
    ui::RefreshAction *refreshAction() const { return m_refresh; }

private:
    QWidget *m_columnWidget;
    QVBoxLayout *m_column;
    ui::RefreshAction *m_refresh = nullptr;
};

} // namespace kelza
