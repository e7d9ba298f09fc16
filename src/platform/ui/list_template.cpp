#include "platform/ui/list_template.h"

#include "platform/providers/provider_container.h"
#include "platform/ui/card_view.h"
#include "platform/ui/color_math.h"
#include "platform/ui/data_table.h"
#include "platform/ui/empty_state.h"
#include "platform/ui/error_state.h"
#include "platform/ui/failed_reload_notice.h"
#include "platform/ui/load_more.h"
#include "platform/ui/page_bar.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/server_returns.h"
#include "platform/ui/shimmer.h"
#include "platform/ui/skeleton_box.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza::ui {

namespace {

constexpr int kListProgressHeight = 2;
constexpr int kTrackAlpha = 40;
constexpr qreal kSegment = 0.3; // of the width

// A header widget with the gap under it; hidden while the widget is.
class HeaderHolder : public QWidget
{
public:
    HeaderHolder(QWidget *child, int gapBelow, QWidget *parent)
        : QWidget(parent)
        , m_child(child)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, gapBelow);
        layout->setSpacing(0);
        layout->addWidget(child);
        child->installEventFilter(this);
        setVisible(!child->isHidden());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_child && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
            setVisible(!m_child->isHidden());
        return QWidget::eventFilter(watched, event);
    }

private:
    QWidget *m_child;
};

// The thin line that runs while a refresh runs over the rows on screen. It lies over the top
// edge of the records, in no layout: showing and hiding it moves no row and repaints nothing
// but itself.
class ProgressLine : public QWidget
{
public:
    explicit ProgressLine(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("listProgress"));
        setFixedHeight(kListProgressHeight);
        connect(&ShimmerClock::instance(), &ShimmerClock::phaseChanged, this, qOverload<>(&QWidget::update));
    }
    ~ProgressLine() override
    {
        if (m_running)
            ShimmerClock::instance().release();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QColor primary = currentTheme().colorScheme.primary;
        QPainter painter(this);
        painter.fillRect(rect(), withAlpha(primary, kTrackAlpha));
        const qreal span = width() * (1 + kSegment);
        const qreal left = ShimmerClock::instance().phase() * span - width() * kSegment;
        painter.fillRect(QRectF(left, 0, width() * kSegment, height()), primary);
    }
    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        if (!m_running) {
            m_running = true;
            ShimmerClock::instance().retain();
        }
    }
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        if (m_running) {
            m_running = false;
            ShimmerClock::instance().release();
        }
    }

private:
    bool m_running = false;
};

QWidget *skeletonOf(int count, int height, int gap)
{
    auto *skeleton = new QWidget;
    skeleton->setObjectName(QStringLiteral("listSkeleton"));
    auto *layout = new QVBoxLayout(skeleton);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (int i = 0; i < count; ++i)
        layout->addWidget(new SkeletonBox(std::nullopt, height, AppRadius::lg, skeleton));
    return skeleton;
}

} // namespace

ListTemplate::ListTemplate(QWidget *parent)
    : QWidget(parent)
    , m_headers(new QVBoxLayout)
    , m_failedReload(new FailedReloadNotice(this))
    , m_progress(new ProgressLine(this))
    , m_data(new QWidget(this))
    , m_dataLayout(new QVBoxLayout(m_data))
    , m_footer(new QWidget(this))
    , m_pageBar(new PageBar(m_footer))
    , m_loadMore(new LoadMore(m_footer))
    , m_faces(new QVBoxLayout)
    , m_refreshAction(new RefreshAction(this, [this] { refresh(); }))
    , m_layout(new QVBoxLayout(this))
{
    m_headers->setContentsMargins(0, 0, 0, 0);
    m_headers->setSpacing(0);
    m_dataLayout->setContentsMargins(0, 0, 0, 0);
    m_dataLayout->setSpacing(0);
    m_data->setObjectName(QStringLiteral("listData"));
    // Neither paints: rows added below those on screen repaint nothing on screen.
    setAttribute(Qt::WA_StaticContents);
    m_data->setAttribute(Qt::WA_StaticContents);
    m_data->installEventFilter(this);
    m_faces->setContentsMargins(0, 0, 0, 0);
    m_faces->setSpacing(0);
    m_progress->hide();
    m_failedReload->hide();
    connect(m_failedReload, &FailedReloadNotice::retryRequested, this, &ListTemplate::refresh);

    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addLayout(m_headers);
    m_layout->addWidget(m_failedReload);
    m_layout->addLayout(m_faces);
    m_layout->addWidget(m_footer);
    auto *footer = new QVBoxLayout(m_footer);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->addWidget(m_loadMore);
    footer->addWidget(m_pageBar);

    m_skeleton = skeletonOf(4, 120, AppSpacing::sm);
    m_faces->addWidget(m_skeleton);
    m_faces->addWidget(m_data);
    setEmptyState(QStringLiteral("inbox"), QStringLiteral("Rien à afficher"));
    setFace(Face::Loading);
}

ListTemplate::~ListTemplate() = default;

void ListTemplate::addHeader(QWidget *widget, int gapBelow)
{
    m_headers->addWidget(new HeaderHolder(widget, gapBelow, this));
}

void ListTemplate::setSkeleton(int count, int height, int gap)
{
    QWidget *skeleton = skeletonOf(count, height, gap);
    delete m_faces->replaceWidget(m_skeleton, skeleton);
    delete m_skeleton;
    m_skeleton = skeleton;
    setFace(m_face);
}

void ListTemplate::setEmptyState(const QString &icon, const QString &title, const std::optional<QString> &message,
                                 QWidget *action)
{
    QWidget *empty = new EmptyState(icon, title, message, action, this);
    if (m_empty) {
        delete m_faces->replaceWidget(m_empty, empty);
        delete m_empty;
    } else {
        m_faces->addWidget(empty);
    }
    m_empty = empty;
    setFace(m_face);
}

void ListTemplate::setTableFrom(int width)
{
    m_tableFrom = width;
    m_tableFromWindow = false;
    updateDataViews();
}

void ListTemplate::setTableFromWindow(int width)
{
    m_tableFrom = width;
    m_tableFromWindow = true;
    updateDataViews();
}

void ListTemplate::setFillsHeight(bool fills)
{
    m_fillsHeight = fills;
    m_layout->setStretchFactor(m_faces, fills ? 1 : 0);
    if (m_table) {
        m_table->setFitsRows(!fills);
        m_dataLayout->setStretchFactor(m_table, fills ? 1 : 0);
    }
}

void ListTemplate::setPageBarWhenEmpty(bool shows)
{
    m_pageBarWhenEmpty = shows;
    setFace(m_face);
}

QWidget *ListTemplate::faceWidget() const
{
    switch (m_face) {
    case Face::Loading:
        return m_skeleton;
    case Face::Error:
        return m_error;
    case Face::Empty:
        return m_empty;
    case Face::Data:
        return m_data;
    }
    return nullptr;
}

void ListTemplate::setRefresh(std::function<void()> refresh)
{
    m_refresh = std::move(refresh);
}

void ListTemplate::refresh()
{
    if (m_refresh)
        m_refresh();
}

bool ListTemplate::isRefreshing() const
{
    return !m_progress->isHidden();
}

void ListTemplate::followServerReturns(ProviderContainer &container)
{
    if (m_serverReturns)
        return;
    if (auto *panel = qobject_cast<ErrorState *>(m_error))
        panel->setFollowsPage(false);
    m_serverReturns =
        std::make_shared<ProviderSubscription<int>>(container.listen(this, serverReturnsProvider, [this](int) {
            if (m_face == Face::Error || m_failedReloadShown)
                refresh();
        }));
}

void ListTemplate::showFailedReload(const std::exception_ptr &error)
{
    m_failedReload->setFailure(error);
    m_failedReloadShown = true;
    setFace(m_face);
}

void ListTemplate::forgetFailedReload()
{
    if (!m_failedReloadShown)
        return;
    m_failedReloadShown = false;
    setFace(m_face);
}

void ListTemplate::showLoading()
{
    m_progress->hide();
    m_failedReloadShown = false;
    if (m_keepsError && m_face == Face::Error) {
        setFace(m_face);
        return;
    }
    setFace(Face::Loading);
}

void ListTemplate::showError(std::exception_ptr error)
{
    std::function<void()> retry;
    if (m_retryOffered)
        retry = [this] { refresh(); };
    auto *panel = new ErrorState(std::move(error), std::move(retry), this);
    // A list that follows the server's returns refreshes itself: its panel leaves them to it.
    panel->setFollowsPage(!m_serverReturns);
    if (m_error) {
        delete m_faces->replaceWidget(m_error, panel);
        m_error->deleteLater();
    } else {
        m_faces->addWidget(panel);
    }
    m_error = panel;
    m_progress->hide();
    m_failedReloadShown = false;
    setFace(Face::Error);
}

void ListTemplate::showRecords(bool empty, bool refreshing)
{
    if (refreshing && !empty)
        placeProgress();
    m_progress->setVisible(refreshing && !empty);
    setFace(empty ? Face::Empty : Face::Data);
}

void ListTemplate::placeProgress()
{
    const QRect records = m_data->geometry();
    m_progress->setGeometry(records.left(), qMax(0, records.top() - m_progress->height()), records.width(),
                            m_progress->height());
    m_progress->raise();
}

void ListTemplate::setCardView(CardView *cards)
{
    delete m_cards;
    m_cards = cards;
    m_dataLayout->addWidget(cards);
    updateDataViews();
}

void ListTemplate::setDataTable(DataTable *table)
{
    delete m_table;
    m_table = table;
    m_dataLayout->insertWidget(0, table);
    if (m_fillsHeight)
        setFillsHeight(true);
    updateDataViews();
}

void ListTemplate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateDataViews();
}

void ListTemplate::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is known once shown; it may have changed since.
    if (window() != this && window() != m_watchedWindow) {
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    updateDataViews();
}

bool ListTemplate::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        updateDataViews();
    if (watched == m_data && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeProgress();
    return QWidget::eventFilter(watched, event);
}

void ListTemplate::setFace(Face face)
{
    m_face = face;
    QWidget *shownFace = faceWidget();
    for (QWidget *widget : {m_skeleton, m_error, m_empty, m_data})
        if (widget)
            widget->setVisible(widget == shownFace);
    // The page bar goes with the records, and so does the notice of a failed load that kept them.
    m_footer->setVisible(face == Face::Data || (face == Face::Empty && m_pageBarWhenEmpty));
    m_failedReload->setVisible(m_failedReloadShown && (face == Face::Data || face == Face::Empty));
    Q_EMIT shown();
}

void ListTemplate::updateDataViews()
{
    bool wide = m_table && !m_cards;
    if (m_table && m_cards)
        wide = m_tableFrom && (m_tableFromWindow ? window()->width() : width()) >= *m_tableFrom;
    if (m_table)
        m_table->setVisible(wide);
    if (m_cards)
        m_cards->setVisible(!wide);
    if (wide != m_wide) {
        m_wide = wide;
        wideChangedEvent();
        Q_EMIT wideChanged(wide);
    }
}

} // namespace kelza::ui
