#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;

namespace kelza {

class ProviderContainer;

namespace ui {
class Button;
class Label;
} // namespace ui

// The bar above a chat: the back arrow (on a page of its own), the picture, the title on one
// line above the subtitle, "Infos du groupe" for a group, and "Actualiser".
class ChatHeader : public QWidget
{
    Q_OBJECT

public:
    ChatHeader(ProviderContainer &container, bool embedded, bool isGroup, QWidget *parent = nullptr);

    // What the bar shows; no subtitle line without one.
    void setContent(const QString &title, const std::optional<QString> &subtitle,
                    const std::optional<QString> &picture);

    QString title() const;
    std::optional<QString> subtitle() const;

Q_SIGNALS:
    void refreshRequested();
    void groupInfoRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProviderContainer &m_container;
    bool m_isGroup;
    QHBoxLayout *m_avatarSlot;
    QWidget *m_avatar = nullptr;
    std::optional<std::pair<std::optional<QString>, QString>> m_avatarShown;
    ui::Label *m_title;
    ui::Label *m_subtitle;
};

} // namespace kelza
