#pragma once

#include <QCheckBox>
#include <QRadioButton>

namespace kelza::ui {

// A check box row: the box at the start, then its title and an optional subtitle.
// The whole row toggles it.
class CheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit CheckBox(const QString &title = {}, QWidget *parent = nullptr);
    void setSubtitle(const QString &subtitle);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_subtitle;
};

// A radio row: the round indicator at the start, then its title and an optional
// subtitle. Radio rows under one parent (or in one QButtonGroup) exclude each other.
class RadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit RadioButton(const QString &title = {}, QWidget *parent = nullptr);
    void setSubtitle(const QString &subtitle);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    QString m_subtitle;
};

} // namespace kelza::ui
