#pragma once

#include "core/sync/sync_status.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

namespace kelza {

namespace ui {
class Label;
struct ThemeData;
} // namespace ui

// The strip above the page while the sync service is busy, offline or failed: the
// status text in the status colour (deepened towards the text colour where it would not
// read) on that colour at alpha 30. Idle shows nothing and takes no space. Offline and
// error say why (the reason of the failure), when the sync is tried again, and that a
// click tries it at once.
class SyncBanner : public QWidget
{
    Q_OBJECT

public:
    explicit SyncBanner(QWidget *parent = nullptr);

    // `reason` completes the error text; `retryAt` is when the next try starts by itself.
    void setStatus(SyncStatus status, const QString &reason = {}, const std::optional<QDateTime> &retryAt = {});
    SyncStatus status() const { return m_status; }
    QString text() const;
    // The status colour in the current theme; invalid while idle.
    QColor color() const;
    // The strip's colour over the page, as it is shown.
    QColor background() const;

Q_SIGNALS:
    // A click on the banner: the shell starts a sync at once.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QColor colorIn(const ui::ThemeData &theme) const;
    QColor backgroundIn(const ui::ThemeData &theme) const;

    SyncStatus m_status = SyncStatus::idle;
    ui::Label *m_label;
};

} // namespace kelza
