#pragma once

#include "core/constants/api_constants.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
struct ThemeData;
}

// The look of the text of one kind of element.
struct HtmlTextStyle
{
    qreal pixelSize = 15;
    int weight = 400; // as in CSS
    qreal bottomMargin = 0;
};

// How a document of HTML looks, element by element: applied to the document once it is
// built, as Qt's rich text applies a style sheet's sizes, colours and line heights only in
// part.
struct HtmlDocumentStyle
{
    QColor text; // body, headings and strong text
    HtmlTextStyle body;
    qreal lineHeightPercent = 100; // of every block, a percentage of the font's
    qreal paragraphBottomMargin = 0; // of the blocks that are no heading and no list item
    QHash<int, HtmlTextStyle> headings; // by level, 1 to 6; a level without entry is body text
    int strongWeight = 700; // of strong and bold text
    QColor link;
    bool linkUnderlined = true;
};
// The document style for a theme, asked again whenever the theme changes.
using HtmlStyleOf = std::function<HtmlDocumentStyle(const ui::ThemeData &theme)>;

// The one view of HTML written by users (news posts): the HTML is reduced to its safe
// subset first (sanitizeHtml), so no script, style, frame or form reaches the document.
// Pictures load only from the media host, through the network image loader, scaled down to
// the column; the document reads no other resource (no local file, no bundled resource, no
// style sheet). Links keep their look and do nothing when clicked. Read-only; its text can
// be selected. What changes after the post is shown (a picture that arrives, a new theme, a
// new width) renders the document again on the next turn of the event loop, once for all
// that came in one turn: never from inside the document's own layout or resource loading.
class SafeHtmlView final : public QTextBrowser
{
    Q_OBJECT

public:
    enum class Sizing {
        FitsContent, // as high as its content, no scroll bar: in a page column
        Scrolls, // scrolls its content: in a box of its own
    };

    // `loader` null: no picture loads (their place stays empty).
    SafeHtmlView(media::NetworkImageLoader *loader, HtmlStyleOf style, Sizing sizing, QWidget *parent = nullptr,
                 const QString &mediaBaseUrl = ApiConstants::mediaBaseUrl());

    // Shows `html` once reduced to its safe subset.
    void setPostHtml(const QString &html);
    // The HTML shown: what the sanitiser kept.
    const QString &shownHtml() const { return m_shown; }
    // The pictures asked of the loader so far.
    const QSet<QUrl> &requestedPictures() const { return m_requested; }

    // Gives a picture that has been loaded, scaled to the column; nothing else.
    QVariant loadResource(int type, const QUrl &name) override;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCoro::Task<> loadPicture(QPointer<SafeHtmlView> self, media::NetworkImageLoader *loader, QUrl address);
    // What a change asks of the shown post.
    enum class Redo {
        Layout, // a picture came: the document lays itself out again and asks for it
        Render, // a new theme or width: the document is built and styled again
    };

    void render();
    // Does `redo` on the next turn, once however often it is asked in this one (a render
    // covers a layout).
    void redoSoon(Redo redo);
    void redoPending();
    // Gives the built document the look of `style`.
    void applyStyle(const HtmlDocumentStyle &style);
    int columnWidth() const;
    QImage fittedToTheColumn(const QImage &picture) const;

    media::NetworkImageLoader *m_loader;
    HtmlStyleOf m_style;
    Sizing m_sizing;
    QString m_mediaBaseUrl;
    QString m_shown;
    QSet<QUrl> m_allowed;
    QSet<QUrl> m_requested;
    QHash<QUrl, QImage> m_pictures;
    int m_renderedWidth = -1;
    QTimer m_redoTimer;
    Redo m_pending = Redo::Layout;
};

} // namespace kelza
