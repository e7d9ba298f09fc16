#pragma once

#include "platform/ui/pressable_row.h"

#include <QString>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace kelza {

class ElidedLabel;

namespace ui {
class Label;
}

namespace media {
class NetworkImageLoader;
}

// What one row of the messaging home shows.
struct ContactTileContent
{
    std::optional<QString> avatar; // picture path or address
    QString avatarName; // whose initials stand in for the picture
    bool roundedAvatar = false; // a group's rounded square, else a person's circle
    QString title;
    QString subtitle;
    QString time;
    qint64 unread = 0;
};

// One private thread or group in the contacts list: the picture, the name with the time at its
// end, the last message with the green unread count. Unread rows stand out (heavier name,
// accent time, dark message); the selected row is tinted with the accent. The whole row is
// pressed as one. Every text is plain text.
class ContactTile : public ui::PressableRow
{
    Q_OBJECT

public:
    ContactTile(media::NetworkImageLoader *loader, const ContactTileContent &content, QWidget *parent = nullptr);

    // Tints the row (over a short fade unless `animated` is false).
    void setSelected(bool selected, bool animated = true);
    bool isSelected() const { return m_selected; }
    // The tint's strength now, 0 to 1.
    qreal tint() const { return m_tint; }

    ElidedLabel *titleLabel() const { return m_title; }
    ElidedLabel *subtitleLabel() const { return m_subtitle; }
    QString timeText() const;
    // The unread count the pill shows; 0 without a pill.
    qint64 unreadShown() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ElidedLabel *m_title;
    ElidedLabel *m_subtitle;
    ui::Label *m_time;
    QWidget *m_pill = nullptr;
    qint64 m_unread;
    QVariantAnimation *m_fade;
    bool m_selected = false;
    qreal m_tint = 0;
};

} // namespace kelza
