#pragma once

#include <QScrollArea>

namespace kelza::ui {

// A window that scrolls its content sideways only. The content is as wide as the window, or
// as its minimum width when that is larger, and the window is as tall as the content at
// that width, plus the scroll bar while the content overflows. Takes ownership of `content`.
class SidewaysScroll : public QScrollArea
{
    Q_OBJECT

public:
    explicit SidewaysScroll(QWidget *content, QWidget *parent = nullptr);

    // Whether the content needs more width than the window has.
    bool overflows() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int contentWidthFor(int width) const;
    int contentHeightFor(int contentWidth) const;
};

} // namespace kelza::ui
