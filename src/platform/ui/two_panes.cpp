#include "platform/ui/two_panes.h"

#include "platform/ui/theme_manager.h"

#include <QBoxLayout>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>

namespace kelza::ui {

namespace {

// The one-pixel rule between the panes, in the theme's outline colour.
class PaneDivider : public QWidget
{
public:
    explicit PaneDivider(QWidget *parent)
        : QWidget(parent)
    {
        setFixedWidth(1);
        onThemeChanged(this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), currentTheme().divider.color); }
};

} // namespace

TwoPanes::TwoPanes(QWidget *primary, QWidget *secondary, Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(options)
    , m_host(new QWidget(this))
    , m_row(new QBoxLayout(QBoxLayout::TopToBottom, m_host))
    , m_divider(new PaneDivider(m_host))
    , m_outer(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    m_host->setObjectName(QStringLiteral("panes"));
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_outer->setContentsMargins(0, 0, 0, 0);
    m_outer->setSpacing(0);
    m_outer->addWidget(m_host);
    if (m_options.stackScrolls) {
        m_scroll = new QScrollArea(this);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->hide();
        m_outer->addWidget(m_scroll);
    }
    m_wide = wideAt(width(), m_options.from);
    setPanes(primary, secondary);
}

void TwoPanes::setPanes(QWidget *primary, QWidget *secondary)
{
    delete m_primary;
    delete m_secondary;
    m_primary = primary;
    m_secondary = secondary;
    arrange();
}

void TwoPanes::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = wideAt(event->size().width(), m_options.from);
    if (wide == m_wide)
        return;
    m_wide = wide;
    arrange();
    Q_EMIT wideChanged(wide);
}

void TwoPanes::arrange()
{
    while (m_row->count() > 0)
        delete m_row->takeAt(0);
    m_row->setDirection(m_wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    const bool secondaryShown = m_secondary && (m_wide || m_options.narrow == Narrow::Stacked);
    const auto place = [this](QWidget *pane, int fixedWidth) {
        if (!pane)
            return;
        if (fixedWidth > 0 && m_wide) {
            pane->setFixedWidth(fixedWidth);
        } else if (fixedWidth > 0) {
            pane->setMinimumWidth(0);
            pane->setMaximumWidth(QWIDGETSIZE_MAX);
        }
        const bool shares = m_wide && fixedWidth == 0;
        m_row->addWidget(pane, shares ? 1 : 0);
    };
    place(m_primary, m_options.primaryWidth);
    const bool divided = m_wide && m_options.divider && secondaryShown;
    if (m_primary && secondaryShown)
        m_row->addSpacing(m_options.spacing);
    if (divided) {
        m_row->addWidget(m_divider);
        m_row->addSpacing(m_options.spacing);
    }
    m_divider->setVisible(divided);
    if (secondaryShown) {
        place(m_secondary, m_options.secondaryWidth);
        m_secondary->show();
    } else if (m_secondary) {
        // Left out, still the piece's.
        m_secondary->setParent(m_host);
        m_secondary->hide();
    }
    if (!m_wide && m_options.narrow == Narrow::Stacked && m_options.stackScrolls)
        m_row->addStretch(1);

    // Stacked panes that scroll live in the scroll; otherwise straight in the piece.
    const bool scrolls = m_scroll && !m_wide;
    if (scrolls && m_scroll->widget() != m_host) {
        m_outer->removeWidget(m_host);
        m_scroll->setWidget(m_host);
        m_scroll->show();
    } else if (!scrolls && m_scroll && m_scroll->widget() == m_host) {
        m_scroll->takeWidget();
        m_scroll->hide();
        m_host->setParent(this);
        m_outer->insertWidget(0, m_host);
        m_host->show();
    }
    updateGeometry();
}

bool TwoPanes::hasHeightForWidth() const
{
    return !m_scroll && m_outer->hasHeightForWidth();
}

int TwoPanes::heightForWidth(int width) const
{
    return m_outer->heightForWidth(width);
}

} // namespace kelza::ui
