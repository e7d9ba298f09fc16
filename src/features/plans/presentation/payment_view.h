#pragma once

#include "features/plans/data/plan_info.h"

#include "platform/ui/card.h"

#include <QList>

namespace kelza {

namespace ui {
class Button;
class Label;
class TabBar;
class TextField;
} // namespace ui

// How to pay for a chosen plan by mobile money (Sank Money, Orange Money, Moov Money), one
// tab each. Online payment is not active: the buttons only say so; nothing typed is checked,
// sent or kept beyond the view.
class PaymentView : public ui::Card
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 520;

    explicit PaymentView(const PlanInfo &plan, QWidget *parent = nullptr);

    // The sentence naming the plan and its price in bold, as rich text with both escaped; the
    // price is kept on one line.
    static QString choiceSentence(const PlanInfo &plan);
    // The Orange Money code to dial, with the price rounded in plain digits.
    static QString orangeMoneyText(const PlanInfo &plan);

    ui::TabBar *tabs() const { return m_tabs; }
    // The content of the selected tab.
    QWidget *currentTabView() const;
    ui::Label *sentence() const { return m_sentence; }
    ui::TextField *numberField() const { return m_number; }
    ui::TextField *codeField() const { return m_code; }
    ui::Button *otpButton() const { return m_otp; }
    ui::Button *payButton() const { return m_pay; }

private:
    QWidget *sankMoney();
    QWidget *comingSoon(const QString &objectName, const QString &text);
    void showTab(int index);
    void explainUnavailable();

    ui::TabBar *m_tabs;
    QList<QWidget *> m_views;
    ui::Label *m_sentence;
    ui::TextField *m_number = nullptr;
    ui::TextField *m_code = nullptr;
    ui::Button *m_otp = nullptr;
    ui::Button *m_pay = nullptr;
};

} // namespace kelza
