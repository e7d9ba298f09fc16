#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/text_field.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace kelza;
using namespace kelza::ui;

namespace {

QString required(const QString &text)
{
    return text.trimmed().isEmpty() ? QStringLiteral("Champ requis") : QString();
}

// A form of two required fields and a submit button, shown.
struct Fixture
{
    Fixture()
    {
        form.addField(first, &required);
        form.addField(second, &required);
        form.setSubmitButton(submit);
        form.resize(400, form.sizeHint().height());
        form.show();
    }

    QList<QRect> geometries() const { return {first->geometry(), second->geometry(), submit->geometry()}; }

    Form form;
    TextField *first = new TextField(QStringLiteral("Premier"));
    TextField *second = new TextField(QStringLiteral("Second"));
    Button *submit = new Button(Button::Kind::Filled, QStringLiteral("Envoyer"));
};

} // namespace

class TestForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstFieldTakesTheFocusWhenShown()
    {
        Fixture f;
        QCOMPARE(f.form.window()->focusWidget(), f.first->lineEdit());
    }

    void enterInAnyFieldSubmitsAValidForm_data()
    {
        QTest::addColumn<int>("field");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
    }

    void enterInAnyFieldSubmitsAValidForm()
    {
        QFETCH(int, field);
        Fixture f;
        QSignalSpy submitted(&f.form, &Form::submitted);
        f.first->setText(QStringLiteral("a"));
        f.second->setText(QStringLiteral("b"));
        QTest::keyClick(f.form.fields().at(field)->lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
    }

    void invalidFieldsShowTheirMessageAndNothingIsSubmitted()
    {
        Fixture f;
        QSignalSpy submitted(&f.form, &Form::submitted);
        f.second->setText(QStringLiteral("b"));
        f.submit->click();
        QCOMPARE(submitted.size(), 0);
        QCOMPARE(f.first->errorText(), QStringLiteral("Champ requis"));
        QCOMPARE(f.second->errorText(), QString());

        f.first->setText(QStringLiteral("a"));
        f.submit->click();
        QCOMPARE(submitted.size(), 1);
        QVERIFY(!f.first->hasError());
    }

    // An error is about the text it was given for: the field the user changes loses it at
    // once, the others keep theirs until the next submit.
    void correctedFieldLosesItsError()
    {
        Fixture f;
        f.submit->click();
        QVERIFY(f.first->hasError() && f.second->hasError());

        QTest::keyClicks(f.first->lineEdit(), QStringLiteral("a"));
        QVERIFY(!f.first->hasError());
        QCOMPARE(f.second->errorText(), QStringLiteral("Champ requis"));

        // A refusal of the server shown under its field goes the same way.
        f.first->setErrorText(QStringLiteral("Ce champ ne doit pas dépasser 100 caractères."));
        QTest::keyClick(f.first->lineEdit(), Qt::Key_Backspace);
        QVERIFY(!f.first->hasError());
    }

    void busyFormRefusesASecondSubmit()
    {
        Fixture f;
        QSignalSpy submitted(&f.form, &Form::submitted);
        f.first->setText(QStringLiteral("a"));
        f.second->setText(QStringLiteral("b"));
        f.form.setBusy(true);
        QVERIFY(f.submit->isBusy());
        QTest::keyClick(f.first->lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 0);
        f.form.setBusy(false);
        QVERIFY(!f.submit->isBusy());
        QTest::keyClick(f.first->lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
    }

    void lockedFieldIsKeptButNotChecked()
    {
        Fixture f;
        QSignalSpy submitted(&f.form, &Form::submitted);
        f.second->setText(QStringLiteral("b"));
        Form::setLocked(f.first, true);
        QVERIFY(!f.first->isEnabled());
        f.submit->click();
        QCOMPARE(submitted.size(), 1);
    }

    // Field errors and the form's error take space kept for them.
    void messagesMoveNothing()
    {
        Fixture f;
        const QList<QRect> before = f.geometries();
        const int height = f.form.sizeHint().height();
        f.submit->click();
        f.form.setError(QStringLiteral("Le serveur a refusé."));
        QVERIFY(f.first->hasError());
        QCoreApplication::processEvents();
        QCOMPARE(f.geometries(), before);
        QCOMPARE(f.form.sizeHint().height(), height);
        QCOMPARE(f.form.error(), QStringLiteral("Le serveur a refusé."));
    }
};

QTEST_MAIN(TestForm)
#include "tst_form.moc"
