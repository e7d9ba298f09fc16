#pragma once

#include "features/plans/data/plan_info.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;

namespace kelza {

class PlanCard;

namespace media {
class NetworkImageLoader;
}

// The offered plans as cards in the server's order, in as many columns as the width allows,
// 16 apart across and down; the middle plan of three or more is the popular one. Given the
// plans again, it keeps the cards of the plans shown as before.
class PlanGrid : public QWidget
{
    Q_OBJECT

public:
    using Subscribe = std::function<void(const PlanInfo &plan)>;

    PlanGrid(media::NetworkImageLoader *loader, Subscribe subscribe, QWidget *parent = nullptr);

    // 3 columns from 900 of width, 2 from 600, else 1.
    static int columnsFor(int width);
    // The id of the plan at position count ÷ 2 when there are three plans or more.
    static std::optional<qint64> popularId(const QList<PlanInfo> &plans);

    void setPlans(const QList<PlanInfo> &plans);
    QList<PlanCard *> cards() const { return m_cards; }
    int columns() const { return m_columns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // A plan shown, as its card shows it.
    struct Shown
    {
        PlanInfo plan;
        bool popular = false;
        PlanCard *card = nullptr;
    };

    void place();

    media::NetworkImageLoader *m_loader;
    Subscribe m_subscribe;
    QGridLayout *m_layout;
    QList<Shown> m_shown;
    QList<PlanCard *> m_cards;
    int m_columns = 1;
};

} // namespace kelza
