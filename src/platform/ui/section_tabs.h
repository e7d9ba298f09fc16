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
    // The label alone, with less space around it, so that a row of tabs fits a narrower bar.
    void setCompact(bool compact);
    bool isCompact() const { return m_compact; }
    // Its width when it is not compact.
    int roomyWidth() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int padding() const;
    // The glyph and the space after it; none when compact.
    int glyphWidth() const;

    QString m_icon;
    bool m_current;
    bool m_compact = false;
};

// The row of section tabs under a page's title bar: one tab per section, in order, the
// current one marked. Where the row is wider than the bar its tabs drop their glyphs and draw
// closer together, and only when it still does not fit does it scroll sideways. Choosing a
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
    void resizeEvent(QResizeEvent *event) override;

private:
    // Compact tabs when the roomy ones do not fit the width.
    void fitTabs();

    QList<SectionTabButton *> m_buttons;
    SidewaysScroll *m_scroll;
    int m_current;
};

} // namespace kelza::ui
