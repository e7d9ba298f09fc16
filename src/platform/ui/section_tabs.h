#pragma once

#include "platform/ui/pressable_button.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace kelza::ui {

class SidewaysScroll;

// One section of a sectioned area: its tab's label and glyph, and the path of its page.
struct SectionTab
{
    QString label;
    QString icon;
    QString path;
};

// One tab of a SectionTabs row: the glyph, the label beside it and, on the current tab, an
// underline in the primary colour. It takes the focus and acts on Enter or Space.
class SectionTabButton : public PressableButton
{
    Q_OBJECT

public:
    SectionTabButton(const QString &icon, const QString &label, bool current, QWidget *parent = nullptr);

    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    bool m_current;
};

// The row of section tabs under a page's title bar: one tab per section, in order, the
// current one marked. The row scrolls sideways when it is wider than the bar. Choosing a
// tab other than the current one emits `chosen`; the current tab does nothing.
class SectionTabs : public QWidget
{
    Q_OBJECT

public:
    SectionTabs(const QList<SectionTab> &sections, int current, QWidget *parent = nullptr);

    int count() const { return int(m_buttons.size()); }
    SectionTabButton *tab(int index) const { return m_buttons.value(index); }
    int currentIndex() const { return m_current; }
    SidewaysScroll *scroll() const { return m_scroll; }

Q_SIGNALS:
    void chosen(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    // The current tab is brought into view when the row scrolls.
    void showEvent(QShowEvent *event) override;

private:
    QList<SectionTabButton *> m_buttons;
    SidewaysScroll *m_scroll;
    int m_current;
};

} // namespace kelza::ui
