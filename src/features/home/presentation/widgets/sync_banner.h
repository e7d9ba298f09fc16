#pragma once

#include "core/sync/sync_status.h"

#include <QWidget>

class QLabel;

namespace kelza {

// The strip above the page while the sync service is busy, offline or failed: the
// status text in the status colour (deepened towards the text colour where it would not
// read) on that colour at alpha 30. Idle shows nothing and takes no space.
class SyncBanner : public QWidget
{
    Q_OBJECT

public:
    explicit SyncBanner(QWidget *parent = nullptr);

    void setStatus(SyncStatus status);
    SyncStatus status() const { return m_status; }
    QString text() const;
    // The status colour; invalid while idle.
    QColor color() const { return m_color; }
    // The strip's colour over the page, as it is shown.
    QColor background() const;

Q_SIGNALS:
    // A click on the banner: the shell starts a sync at once.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SyncStatus m_status = SyncStatus::idle;
    QColor m_color;
    QLabel *m_label;
};

} // namespace kelza
