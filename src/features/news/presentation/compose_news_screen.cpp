#include "features/news/presentation/compose_news_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/news/application/news_compose_text.h"
#include "features/news/application/news_providers.h"
#include "features/news/data/news_repository.h"
#include "features/news/presentation/news_html_style.h"
#include "features/news/presentation/widgets/news_address_dialog.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sideways_scroll.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/safe_html_view.h"
#include "shared/widgets/surface_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextCursor>

namespace kelza {

namespace {

constexpr int kComposeMaxWidth = 760; // kit: allow the editor's column, wider than a one-card page
constexpr int kComposeEditorLines = 14;

// One button of the toolbar: what it puts around the selection.
struct ToolbarTag
{
    QString tooltip;
    QString icon;
    QString opening;
    QString closing;
    QString placeholder;
};

const QList<ToolbarTag> &toolbarTags()
{
    static const QList<ToolbarTag> tags = {
        {QStringLiteral("Gras"), QStringLiteral("format_bold"), QStringLiteral("<strong>"), QStringLiteral("</strong>"),
         QStringLiteral("texte")},
        {QStringLiteral("Italique"), QStringLiteral("format_italic"), QStringLiteral("<em>"), QStringLiteral("</em>"),
         QStringLiteral("texte")},
        {QStringLiteral("Titre"), QStringLiteral("title"), QStringLiteral("<h2>"), QStringLiteral("</h2>"),
         QStringLiteral("Titre")},
        {QStringLiteral("Liste"), QStringLiteral("format_list_bulleted"), QStringLiteral("<ul><li>"),
         QStringLiteral("</li></ul>"), QStringLiteral("élément")},
        {QStringLiteral("Paragraphe"), QStringLiteral("format_quote"), QStringLiteral("<p>"), QStringLiteral("</p>"),
         QStringLiteral("texte")},
    };
    return tags;
}

ui::Button *toolbarButton(const QString &icon, const QString &tooltip)
{
    ui::Button *button = ui::Button::icon(icon, tooltip);
    button->setToolTip(tooltip);
    return button;
}

} // namespace

ComposeNewsScreen::ComposeNewsScreen(ProviderContainer &container, std::optional<News> post, QWidget *parent)
    : ui::Page(container, parent)
    , m_post(std::move(post))
    , m_initialText(m_post ? m_post->contenu : QString())
    , m_editor(new MultiLineField(QString(), kComposeEditorLines))
    , m_preview(new SafeHtmlView(container.read(networkImageLoaderProvider).get(), &newsHtmlStyle,
                                 SafeHtmlView::Sizing::Scrolls))
    , m_area(new QStackedWidget)
    , m_toolbarRow(new QWidget)
    , m_previewButton(toolbarButton(QStringLiteral("visibility"), QStringLiteral("Aperçu")))
    , m_error(new ui::Label(
          QString(),
          [](const ui::ThemeData &theme) { return theme.textTheme.bodySmall.withColor(theme.colorScheme.error); }))
    , m_cancel(new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Annuler")))
    , m_send(new ui::Button(ui::Button::Kind::Filled,
                            isEditing() ? QStringLiteral("Enregistrer") : QStringLiteral("Publier")))
    , m_sending(this,
                {.setBusy = [this](bool busy) { setBusy(busy); },
                 .showError = [this](const QString &error) { setError(error); }})
    , m_dialogs(this, {.showError = [this](const QString &error) { setError(error); }})
{
    setTitle(isEditing() ? QStringLiteral("Modifier l'actualité") : QStringLiteral("Rédigez votre publication"));
    setMaxWidth(kComposeMaxWidth);

    m_previewButton->setObjectName(QStringLiteral("newsPreviewToggle"));
    connect(m_previewButton, &QAbstractButton::clicked, this, &ComposeNewsScreen::togglePreview);
    addAction(m_previewButton);

    auto *toolbar = new QWidget;
    auto *tools = new QHBoxLayout(toolbar);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(AppSpacing::xs);
    for (const ToolbarTag &tag : toolbarTags()) {
        ui::Button *button = toolbarButton(tag.icon, tag.tooltip);
        connect(button, &QAbstractButton::clicked, this,
                [this, tag] { wrap(tag.opening, tag.closing, tag.placeholder); });
        m_toolbar.append(button);
    }
    ui::Button *link = toolbarButton(QStringLiteral("link"), QStringLiteral("Lien"));
    connect(link, &QAbstractButton::clicked, this, [this] { askAddress(AddressKind::Link); });
    m_toolbar.append(link);
    ui::Button *picture = toolbarButton(QStringLiteral("image"), QStringLiteral("Image (URL)"));
    connect(picture, &QAbstractButton::clicked, this, [this] { askAddress(AddressKind::Picture); });
    m_toolbar.append(picture);
    for (ui::Button *button : std::as_const(m_toolbar))
        tools->addWidget(button);
    tools->addStretch(1);
    auto *toolbarRowLayout = new QHBoxLayout(m_toolbarRow);
    toolbarRowLayout->setContentsMargins(0, 0, 0, 0);
    toolbarRowLayout->addWidget(new ui::SidewaysScroll(toolbar));

    m_editor->setObjectName(QStringLiteral("newsEditor"));
    m_editor->setHint(QStringLiteral("Rédigez votre publication…"));
    // Counted on what is sent: plain text grows by the tags of its paragraphs and line breaks.
    m_editor->setMaxLength(text_limits::content,
                           [](const QString &text) { return news_compose_text::toHtml(text).size(); });
    m_editor->setFillsHeight(true);
    m_editor->setText(m_initialText);
    m_editor->editor()->installEventFilter(this);
    m_preview->setObjectName(QStringLiteral("newsPreview"));
    m_area->addWidget(m_editor);
    auto *previewBox = new SurfaceCard(m_preview);
    m_area->addWidget(previewBox);
    m_area->setCurrentWidget(m_editor);

    m_error->setObjectName(QStringLiteral("newsComposeError"));
    m_error->setWordWrap(true);
    m_error->setTextFormat(Qt::PlainText);
    m_error->hide();

    m_cancel->setObjectName(QStringLiteral("newsComposeCancel"));
    m_cancel->setIconName(QStringLiteral("close"));
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { Navigation(this->container()).pop(); });
    m_send->setObjectName(QStringLiteral("newsComposeSend"));
    m_send->setIconName(QStringLiteral("send"));
    connect(m_send, &QAbstractButton::clicked, this, &ComposeNewsScreen::submit);
    auto *buttons = new QWidget;
    auto *buttonsLayout = new QHBoxLayout(buttons);
    buttonsLayout->setContentsMargins(0, 0, 0, 0);
    buttonsLayout->setSpacing(AppSpacing::sm);
    buttonsLayout->addWidget(m_cancel, 1);
    buttonsLayout->addWidget(m_send, 1);

    addSection(m_toolbarRow, AppSpacing::sm);
    addFillingSection(m_area);
    addSection(m_error);
    addSection(buttons);
    setSectionSpacing(AppSpacing::sm);

    askBeforeLeaving([this] { return m_editor->text() != m_initialText; });
}

QPlainTextEdit *ComposeNewsScreen::editor() const
{
    return m_editor->editor();
}

bool ComposeNewsScreen::isPreviewing() const
{
    return m_area->currentWidget() != m_editor;
}

QString ComposeNewsScreen::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void ComposeNewsScreen::showEvent(QShowEvent *event)
{
    ui::Page::showEvent(event);
    // The page is there to write: the editor takes the keyboard, its caret after the text.
    if (!m_everFocused) {
        editor()->moveCursor(QTextCursor::End);
        editor()->setFocus(Qt::OtherFocusReason);
    }
}

bool ComposeNewsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor() && event->type() == QEvent::FocusIn)
        m_everFocused = true;
    return ui::Page::eventFilter(watched, event);
}

void ComposeNewsScreen::togglePreview()
{
    const bool previewing = !isPreviewing();
    if (previewing)
        m_preview->setPostHtml(news_compose_text::toHtml(m_editor->text()));
    m_area->setCurrentIndex(previewing ? 1 : 0);
    m_toolbarRow->setVisible(!previewing);
    m_previewButton->setIconName(previewing ? QStringLiteral("edit_note") : QStringLiteral("visibility"));
    const QString tip = previewing ? QStringLiteral("Éditer") : QStringLiteral("Aperçu");
    m_previewButton->setToolTip(tip);
    m_previewButton->setAccessibleName(tip);
}

void ComposeNewsScreen::wrap(const QString &opening, const QString &closing, const QString &placeholder)
{
    QPlainTextEdit *edit = editor();
    const QTextCursor current = edit->textCursor();
    // Until the editor has had the focus, its caret (at 0 once the text is set) is no choice
    // of the user's: the insertion goes at the end.
    const int start = m_everFocused ? current.selectionStart() : -1;
    const int end = m_everFocused ? current.selectionEnd() : -1;
    const news_compose_text::Insertion insertion =
        news_compose_text::wrap(edit->toPlainText(), start, end, opening, closing, placeholder);
    QTextCursor change(edit->document());
    change.setPosition(insertion.start);
    change.setPosition(insertion.end, QTextCursor::KeepAnchor);
    change.insertText(insertion.replacement);
    change.setPosition(insertion.caret);
    edit->setTextCursor(change);
    edit->setFocus(Qt::OtherFocusReason);
    m_everFocused = true;
}

void ComposeNewsScreen::askAddress(AddressKind kind)
{
    ui::ScreenAction::detached(this, insertAddress(QPointer<ComposeNewsScreen>(this), kind));
}

QCoro::Task<> ComposeNewsScreen::insertAddress(QPointer<ComposeNewsScreen> self, AddressKind kind)
{
    const bool link = kind == AddressKind::Link;
    QPointer<NewsAddressDialog> dialog =
        new NewsAddressDialog(self, link ? QStringLiteral("Insérer un lien") : QStringLiteral("Insérer une image"),
                              link ? QStringLiteral("Adresse du lien") : QStringLiteral("Adresse de l'image"));
    const int answer = co_await ui::openAndWait(dialog);
    if (!self || !dialog)
        co_return;
    const QString address = dialog->address();
    dialog->deleteLater();
    if (answer != QDialog::Accepted || address.isEmpty())
        co_return;
    if (link) {
        self->wrap(QStringLiteral("<a href=\"") + address + QStringLiteral("\">"), QStringLiteral("</a>"),
                   QStringLiteral("lien"));
    } else {
        self->wrap(QStringLiteral("<img src=\"") + address + QStringLiteral("\" alt=\"\">"), QString(), QString());
    }
}

void ComposeNewsScreen::submit()
{
    if (m_sending.isRunning())
        return;
    const QString text = m_editor->text().trimmed();
    if (text.isEmpty()) {
        setError(emptyMessage);
        return;
    }
    if (!m_editor->checkLength())
        return;
    const std::optional<qint64> editedId = m_post ? std::optional<qint64>(m_post->id) : std::nullopt;
    m_sending.run(send(&container(), editedId, news_compose_text::toHtml(text)),
                  [this] { Navigation(container()).pop(); });
}

QCoro::Task<> ComposeNewsScreen::send(ProviderContainer *container, std::optional<qint64> editedId, QString html)
{
    const std::shared_ptr<NewsRepository> repository = container->read(newsRepositoryProvider);
    if (editedId) {
        co_await repository->update(*editedId, html);
        container->invalidate(newsDetailProvider(*editedId));
    } else {
        co_await repository->create(html);
    }
}

void ComposeNewsScreen::setBusy(bool busy)
{
    m_send->setBusy(busy);
    m_cancel->setEnabled(!busy);
}

void ComposeNewsScreen::setError(const QString &error)
{
    m_error->setText(error);
    m_error->setVisible(!error.isEmpty());
}

} // namespace kelza
