#pragma once

#include "features/news/data/models/news.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <QList>
#include <QPointer>

#include <optional>

class QPlainTextEdit;
class QStackedWidget;

namespace kelza {

class MultiLineField;
class SafeHtmlView;

namespace ui {
class Button;
class Label;
} // namespace ui

// Writes a news post, or edits the post it is given: a toolbar that puts HTML tags around
// the selection, a plain-text editor, a preview of the HTML that will be sent, and the
// buttons that leave or send.
class ComposeNewsScreen final : public ui::Page
{
    Q_OBJECT

public:
    static inline const QString emptyMessage = QStringLiteral("Rédigez votre publication avant de publier.");

    ComposeNewsScreen(ProviderContainer &container, std::optional<News> post, QWidget *parent = nullptr);

    bool isEditing() const { return m_post.has_value(); }
    QPlainTextEdit *editor() const;
    SafeHtmlView *preview() const { return m_preview; }
    bool isPreviewing() const;
    ui::Button *previewButton() const { return m_previewButton; }
    // The seven buttons of the toolbar, in their order.
    const QList<ui::Button *> &toolbarButtons() const { return m_toolbar; }
    ui::Button *cancelButton() const { return m_cancel; }
    ui::Button *sendButton() const { return m_send; }
    QString errorText() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    enum class AddressKind { Link, Picture };

    void togglePreview();
    // Puts the tags around the selection (the end of the text when the editor was never
    // focused), or around the placeholder.
    void wrap(const QString &opening, const QString &closing, const QString &placeholder);
    void askAddress(AddressKind kind);
    static QCoro::Task<> insertAddress(QPointer<ComposeNewsScreen> self, AddressKind kind);
    void submit();
    static QCoro::Task<> send(ProviderContainer *container, std::optional<qint64> editedId, QString html);
    void setBusy(bool busy);
    void setError(const QString &error);
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::optional<News> m_post;
    QString m_initialText;
    bool m_everFocused = false;
    MultiLineField *m_editor;
    SafeHtmlView *m_preview;
    QStackedWidget *m_area;
    QWidget *m_toolbarRow;
    QList<ui::Button *> m_toolbar;
    ui::Button *m_previewButton;
    ui::Label *m_error;
    ui::Button *m_cancel;
    ui::Button *m_send;
    ui::ScreenAction m_sending;
    ui::ScreenAction m_dialogs;
};

} // namespace kelza
