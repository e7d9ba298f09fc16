#include "still_shown_widget.h"

#include "platform/system/sleeper.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace kelza {

StillShownWidget::StillShownWidget(Sleeper &sleeper, QWidget *parent)
    : QWidget(parent)
    , m_sleeper(sleeper)
    , m_label(new QLabel(this))
    , m_load(this,
             {.setBusy = [this](bool busy) { m_busy = busy; },
              .showError = [this](const QString &text) { m_error = text; }})
{
    m_label->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
}

void StillShownWidget::load(QString failWith)
{
    m_load.run(loadTask(std::move(failWith)));
}

QString StillShownWidget::text() const
{
    return m_label->text();
}

QCoro::Task<> StillShownWidget::loadTask(QString failWith)
{
    const QPointer<StillShownWidget> self(this);
    co_await m_sleeper.sleep(std::chrono::milliseconds(350));
    if (!self)
        co_return; // closed while waiting: touch nothing
    if (!failWith.isEmpty())
        throw std::runtime_error(failWith.toStdString());
    m_label->setText(QStringLiteral("Chargé"));
}

} // namespace kelza
