#include "features/calendar/presentation/widgets/month_header.h"

#include "core/constants/app_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "shared/utils/french_dates.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza::calendar {

namespace {

constexpr int kLoadingWidth = 120; // kit: allow the loading bar's fixed width

ui::Button *button(ui::Button *made, const QString &name, std::function<void()> action)
{
    made->setObjectName(name);
    QObject::connect(made, &QPushButton::clicked, made, std::move(action));
    return made;
}

} // namespace

MonthHeader::MonthHeader(std::function<void()> previous, std::function<void()> next, std::function<void()> today,
                         QWidget *parent)
    : QWidget(parent)
    , m_title(new ui::Label(QString(), [](const ui::ThemeData &t) { return t.textTheme.titleLarge; }))
    , m_loading(new ui::ProgressBar)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    row->addWidget(button(ui::Button::icon(QStringLiteral("chevron_left"), QStringLiteral("Mois précédent")),
                          QStringLiteral("previousMonth"), std::move(previous)));
    auto *middle = new QVBoxLayout;
    middle->setSpacing(AppSpacing::xxs);
    m_title->setObjectName(QStringLiteral("monthTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    middle->addWidget(m_title);
    m_loading->setObjectName(QStringLiteral("monthLoading"));
    m_loading->setRange(0, 0);
    m_loading->setTextVisible(false);
    m_loading->setFixedSize(kLoadingWidth, AppSpacing::xxs);
    m_loading->hide();
    middle->addWidget(m_loading, 0, Qt::AlignHCenter);
    row->addLayout(middle, 1);
    row->addWidget(button(new ui::Button(ui::Button::Kind::Text, QStringLiteral("Aujourd'hui")),
                          QStringLiteral("currentMonth"), std::move(today)));
    row->addWidget(button(ui::Button::icon(QStringLiteral("chevron_right"), QStringLiteral("Mois suivant")),
                          QStringLiteral("nextMonth"), std::move(next)));
}

void MonthHeader::showMonth(const QDate &month, bool loading)
{
    m_title->setText(french_dates::capitalised(french_dates::monthTitle(month)));
    m_loading->setVisible(loading);
}

QString MonthHeader::title() const
{
    return m_title->text();
}

bool MonthHeader::isLoading() const
{
    return !m_loading->isHidden();
}

} // namespace kelza::calendar
