#include "shared/widgets/safe_html_view.h"

#include "platform/media/network_image_loader.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/html_sanitizer.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>

#include <utility>

namespace kelza {

namespace {

// The document of a post: it reads no resource of its own (no file, no bundled resource,
// no data address); the view alone gives the pictures it has loaded.
class PostDocument final : public QTextDocument
{
public:
    explicit PostDocument(SafeHtmlView *view)
        : QTextDocument(view)
        , m_view(view)
    { }

protected:
    QVariant loadResource(int type, const QUrl &name) override { return m_view->loadResource(type, name); }

private:
    SafeHtmlView *m_view;
};

bool holdsPicture(const QTextBlock &block)
{
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            return true;
    }
    return false;
}

} // namespace

SafeHtmlView::SafeHtmlView(media::NetworkImageLoader *loader, HtmlStyleOf style, Sizing sizing, QWidget *parent,
                           const QString &mediaBaseUrl)
    : QTextBrowser(parent)
    , m_loader(loader)
    , m_style(std::move(style))
    , m_sizing(sizing)
    , m_mediaBaseUrl(mediaBaseUrl)
{
    // A click on a link is no navigation: neither inside the view nor in the system browser.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    m_redoTimer.setSingleShot(true);
    m_redoTimer.setInterval(0);
    connect(&m_redoTimer, &QTimer::timeout, this, &SafeHtmlView::redoPending);
    setDocument(new PostDocument(this));
    document()->setDocumentMargin(0);
    if (m_sizing == Sizing::FitsContent) {
        // As high as the laid-out document, whatever the width the column gives.
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](const QSizeF &size) {
                    setFixedHeight(qCeil(size.height()) + 2 * frameWidth()); // kit: allow as high as its text
                });
    }
}

void SafeHtmlView::setPostHtml(const QString &html)
{
    QSet<QUrl> allowed;
    const PictureAddress onMediaHost = mediaHostPictures(m_mediaBaseUrl);
    m_shown = sanitizeHtml(html, [&allowed, &onMediaHost](const QString &src) {
        std::optional<QUrl> address = onMediaHost(src);
        if (address)
            allowed.insert(*address);
        return address;
    });
    m_allowed = std::move(allowed);
    render();
}

void SafeHtmlView::redoSoon(Redo redo)
{
    if (!m_redoTimer.isActive()) {
        m_pending = redo;
        m_redoTimer.start();
    } else if (redo == Redo::Render) {
        m_pending = Redo::Render;
    }
}

void SafeHtmlView::redoPending()
{
    if (m_pending == Redo::Render) {
        render();
        return;
    }
    // The pictures that had not come are asked for again (the document keeps only those it
    // was given); the text and its style stay as they are.
    document()->markContentsDirty(0, document()->characterCount());
}

void SafeHtmlView::render()
{
    m_redoTimer.stop();
    const HtmlDocumentStyle style = m_style ? m_style(ui::currentTheme()) : HtmlDocumentStyle();
    m_renderedWidth = columnWidth();
    setHtml(m_shown);
    applyStyle(style);
}

void SafeHtmlView::applyStyle(const HtmlDocumentStyle &style)
{
    struct Run
    {
        int start;
        int end;
        QTextCharFormat format;
    };
    QList<Run> runs;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat blockFormat = block.blockFormat();
        const auto heading = style.headings.constFind(blockFormat.headingLevel());
        const bool isHeading = heading != style.headings.cend();
        const HtmlTextStyle &text = isHeading ? *heading : style.body;
        if (holdsPicture(block)) {
            // A line's proportional height is a share of its tallest item: under a picture it
            // would leave half the picture's height blank. Its lines get the leading that a
            // line of text gets instead.
            QFont font = document()->defaultFont();
            font.setPixelSize(int(text.pixelSize));
            const qreal leading = QFontMetricsF(font).height() * (style.lineHeightPercent - 100) / 100;
            blockFormat.setLineHeight(qMax<qreal>(0, leading), QTextBlockFormat::LineDistanceHeight);
        } else {
            blockFormat.setLineHeight(style.lineHeightPercent, QTextBlockFormat::ProportionalHeight);
        }
        if (isHeading)
            blockFormat.setBottomMargin(heading->bottomMargin);
        else if (!block.textList())
            blockFormat.setBottomMargin(style.paragraphBottomMargin);
        cursor.setPosition(block.position());
        cursor.setBlockFormat(blockFormat);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat written = fragment.charFormat();
            // The size given here replaces the heading's own size and size step.
            QTextCharFormat format = written;
            format.clearProperty(QTextFormat::FontPointSize);
            format.clearProperty(QTextFormat::FontSizeAdjustment);
            format.setProperty(QTextFormat::FontPixelSize, int(text.pixelSize));
            const bool strong = !isHeading && written.fontWeight() >= QFont::Bold;
            format.setFontWeight(strong ? style.strongWeight : text.weight);
            if (written.isAnchor()) {
                format.setForeground(style.link);
                format.setFontUnderline(style.linkUnderlined);
            } else {
                format.setForeground(style.text);
            }
            runs.append({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    for (const Run &run : std::as_const(runs)) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    cursor.endEditBlock();
}

QImage SafeHtmlView::fittedToTheColumn(const QImage &picture) const
{
    const int width = columnWidth();
    return picture.width() > width ? picture.scaledToWidth(width, Qt::SmoothTransformation) : picture;
}

int SafeHtmlView::columnWidth() const
{
    return qMax(1, viewport()->width() - 2 * int(document()->documentMargin()));
}

QVariant SafeHtmlView::loadResource(int type, const QUrl &name)
{
    if (type != QTextDocument::ImageResource || !m_allowed.contains(name))
        return {};
    const auto picture = m_pictures.constFind(name);
    if (picture != m_pictures.cend())
        return fittedToTheColumn(*picture);
    if (!m_loader)
        return {};
    // A picture the loader holds in memory is laid out at once, without a second render.
    if (const QImage cached = m_loader->cachedImage(name); !cached.isNull()) {
        m_pictures.insert(name, cached);
        return fittedToTheColumn(cached);
    }
    if (!m_requested.contains(name)) {
        m_requested.insert(name);
        ui::ScreenAction::detached(this, loadPicture(QPointer<SafeHtmlView>(this), m_loader, name));
    }
    return {};
}

QCoro::Task<> SafeHtmlView::loadPicture(QPointer<SafeHtmlView> self, media::NetworkImageLoader *loader, QUrl address)
{
    const QImage image = co_await loader->load(address);
    if (!self || image.isNull())
        co_return;
    self->m_pictures.insert(address, image);
    // The load may end at once, inside the layout that asked for the picture.
    self->redoSoon(Redo::Layout);
}

void SafeHtmlView::changeEvent(QEvent *event)
{
    // A new theme comes with a new palette: the document takes its colours again.
    if (event->type() == QEvent::PaletteChange && !m_shown.isNull())
        redoSoon(Redo::Render);
    QTextBrowser::changeEvent(event);
}

void SafeHtmlView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    // Pictures follow the column's width.
    if (!m_pictures.isEmpty() && columnWidth() != m_renderedWidth)
        redoSoon(Redo::Render);
}

} // namespace kelza
