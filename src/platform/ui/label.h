#pragma once

#include "platform/ui/theme_data.h"

#include <QLabel>
#include <QStringList>

#include <functional>
#include <optional>

namespace kelza::ui {

// Picks a text style of the theme ("the large title style", "the body style at weight 600").
using TextStylePicker = std::function<TextStyle(const ThemeData &theme)>;

// A plain-text label in a text style of the theme ("the large title style", "the body style in
// white at weight 600"). Its colour is read from the theme the application paints with each
// time it paints, so a theme change is a repaint; its font is set again only when a new theme
// changes it.
class Label : public QLabel
{
    Q_OBJECT

public:
    Label(const QString &text, TextStylePicker style, QWidget *parent = nullptr);

    // The style in the current theme.
    TextStyle shownStyle() const;

    // Hides QLabel::setText, so that the tool tip of a cut label follows its text.
    void setText(const QString &text);

    // One line cut with an ellipsis when it does not fit; the tool tip shows the whole text,
    // now and after every change of it.
    void setElided(bool elided);
    // Word-wrapped on at most `lines` lines, the last one cut with an ellipsis when the text
    // needs more; the tool tip then shows the whole text, as for an elided label. A word too
    // long for a line is broken anywhere, so the label fits any width. 0: no limit.
    void setMaxLines(int lines);
    // The lines shown at the current width, as drawn (word-wrapped labels only).
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    // The tool tip is shown as plain text.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyFont();
    // Whether the text may be cut (elided, or on a limited number of lines).
    bool isCut() const { return m_elided || m_maxLines > 1; }

    TextStylePicker m_style;
    // The lines of the text wrapped within `width`, at most `m_maxLines` of them.
    QStringList wrappedLines(int width) const;

    // The size of the text on one line, as QLabel gives it, from one measure of the text
    // (QLabel measures it three times for its two hints); none for a word-wrapped label.
    std::optional<QSize> oneLineSize() const;
    bool m_elided = false;
    int m_maxLines = 0;
    struct MeasuredText
    {
        QString text;
        QFont font;
        QSize size;
    };
    mutable std::optional<MeasuredText> m_measured;
};

} // namespace kelza::ui
