#include "kit_theme_fixture.h"

#include "platform/ui/color_math.h"
#include "platform/ui/text_field.h"
#include "support/test_main.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza::ui;

namespace {

bool nearInTextField(const QColor &a, const QColor &b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
        qAbs(a.blue() - b.blue()) <= tolerance;
}

QString describe(const QColor &a, const QColor &b)
{
    return a.name() + QStringLiteral(" expected ") + b.name();
}

} // namespace

class TestTextField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    // The left edge of the field, half-way down its box: pixel 0 is covered by any outline
    // over one pixel wide, pixel 1 by the part of the width beyond one pixel.
    void outlineByState_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QColor>("edge");
        QTest::addColumn<qreal>("width");
        const QColor fill(0xF0F2F5);
        QTest::newRow("at rest: only the fill") << false << QString() << fill << 0.0;
        QTest::newRow("focused: green 1.8") << true << QString() << QColor(0x16A34A) << 1.8;
        QTest::newRow("error: red 1.4") << false << QStringLiteral("Champ requis") << QColor(0xE53E4D) << 1.4;
        QTest::newRow("error while focused: red 1.8")
            << true << QStringLiteral("Champ requis") << QColor(0xE53E4D) << 1.8;
    }

    void outlineByState()
    {
        QFETCH(bool, focused);
        QFETCH(QString, error);
        QFETCH(QColor, edge);
        QFETCH(qreal, width);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new TextField(QStringLiteral("E-mail"));
        auto *other = new QLineEdit;
        layout->addWidget(field);
        layout->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        (focused ? field->lineEdit() : other)->setFocus();
        QTRY_COMPARE(field->lineEdit()->hasFocus(), focused);
        field->setErrorText(error);

        const QColor fill(0xF0F2F5);
        QCOMPARE(field->currentBorder().width, width);
        const QImage image = field->grab().toImage();
        const int y = image.height() / 2;
        const QColor first = image.pixelColor(0, y);
        QVERIFY2(nearInTextField(first, edge, 12), qPrintable(describe(first, edge)));
        // The fraction of the second pixel column covered tells the line width.
        const QColor second = image.pixelColor(1, y);
        const QColor expectedSecond = width > 1 ? blend(fill, withAlpha(edge, int((width - 1) * 255))) : fill;
        QVERIFY2(nearInTextField(second, expectedSecond, 40), qPrintable(describe(second, expectedSecond)));
        // The inside of the box stays the fill.
        QVERIFY(nearInTextField(image.pixelColor(8, y), fill, 3));
    }

    void errorTextShowsInRedBelowTheBox()
    {
        TextField field(QStringLiteral("E-mail"));
        field.resize(300, field.sizeHint().height());
        const int restHeight = field.sizeHint().height();
        field.setErrorText(QStringLiteral("Adresse e-mail invalide"));
        QVERIFY(field.sizeHint().height() > restHeight);
        field.resize(300, field.sizeHint().height());
        const QImage image = field.grab().toImage();
        int red = 0;
        for (int y = restHeight; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += nearInTextField(image.pixelColor(x, y), QColor(0xE53E4D), 30);
        QVERIFY(red > 20);
        field.setErrorText({});
        QCOMPARE(field.sizeHint().height(), restHeight);
    }

    // A form's field keeps one line for its error; a longer message wraps under a narrow field
    // (half of a row of two) instead of being cut, and the field grows in its layout to show it.
    void longErrorWrapsUnderANarrowField_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wraps");
        QTest::newRow("narrow") << 220 << true;
        QTest::newRow("wide") << 900 << false;
    }

    void longErrorWrapsUnderANarrowField()
    {
        QFETCH(int, width);
        QFETCH(bool, wraps);
        QWidget page;
        auto *column = new QVBoxLayout(&page);
        column->setContentsMargins(0, 0, 0, 0);
        auto *latitude = new TextField(QStringLiteral("Latitude"));
        latitude->setReservesErrorSpace(true);
        column->addWidget(latitude);
        column->addStretch(1);
        page.resize(width, 400);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const int reserved = latitude->height();
        QCOMPARE(latitude->heightForWidth(width), reserved);

        latitude->setErrorText(QStringLiteral("La latitude doit être un nombre entre -90 et 90."));
        QTRY_COMPARE(latitude->height(), latitude->heightForWidth(width));
        QCOMPARE(latitude->height() > reserved, wraps);
        // Red ink on the lines below the first one exactly when the message wraps.
        const QImage image = latitude->grab().toImage();
        int lowerRed = 0;
        for (int y = reserved; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lowerRed += nearInTextField(image.pixelColor(x, y), QColor(0xE53E4D), 40);
        QCOMPARE(lowerRed > 10, wraps);

        latitude->setErrorText({});
        QTRY_COMPARE(latitude->height(), reserved);
    }

    // A dense field is shorter and its input stays inside its box, centred.
    void denseFieldIsShorter()
    {
        TextField regular;
        TextField dense;
        dense.setDense(true);
        QVERIFY(dense.isDense() && !regular.isDense());
        QVERIFY(dense.sizeHint().height() < regular.sizeHint().height());
        dense.resize(300, dense.sizeHint().height());
        dense.show();
        const QRect input = dense.lineEdit()->geometry();
        QVERIFY(dense.rect().contains(input));
        QVERIFY(qAbs(input.top() - (dense.height() - input.bottom() - 1)) <= 1);
    }

    void labelFloatsAndHintShowsWhenFocusedOrFilled()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new TextField(QStringLiteral("Nom"));
        field->setHint(QStringLiteral("Votre nom"));
        auto *other = new QLineEdit;
        layout->addWidget(other);
        layout->addWidget(field);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other->setFocus();
        QVERIFY(!field->labelFloats());
        QCOMPARE(field->lineEdit()->placeholderText(), QString());
        field->lineEdit()->setFocus();
        QTRY_VERIFY(field->labelFloats());
        QCOMPARE(field->lineEdit()->placeholderText(), QStringLiteral("Votre nom"));
        QTest::keyClicks(field->lineEdit(), QStringLiteral("Zoe"));
        other->setFocus();
        QTRY_VERIFY(!field->lineEdit()->hasFocus());
        QVERIFY(field->labelFloats());
        QCOMPARE(field->text(), QStringLiteral("Zoe"));
    }

    // Nothing typed or pasted past the limit is cut: near the limit a counter says what is
    // left, past it the field says by how much the text is too long, until it fits again.
    void limitKeepsTheTextAndSaysWhatIsLeft_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("error");
        QTest::newRow("far from the limit") << QString(17, u'a') << QString() << QString();
        QTest::newRow("nine tenths used") << QString(18, u'a') << u"2 caractères restants"_qs << QString();
        QTest::newRow("one left") << QString(19, u'a') << u"1 caractère restant"_qs << QString();
        QTest::newRow("at the limit") << QString(20, u'a') << u"0 caractère restant"_qs << QString();
        QTest::newRow("one too many") << QString(21, u'a') << QString() << u"20 caractères maximum : 1 de trop"_qs;
        QTest::newRow("a long paste") << u"mot "_qs.repeated(400) << QString()
                                      << u"20 caractères maximum : 1\u202F580 de trop"_qs;
    }

    void limitKeepsTheTextAndSaysWhatIsLeft()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, counter);
        QFETCH(QString, error);
        TextField field(QStringLiteral("Nom"));
        field.setMaxLength(20);
        field.resize(300, field.sizeHint().height());
        field.show();
        field.lineEdit()->setFocus();
        field.lineEdit()->insert(pasted);
        QCOMPARE(field.text(), pasted);
        QCOMPARE(field.counterText(), counter);
        QCOMPARE(field.errorText(), error);
        QCOMPARE(field.lengthError(), error);
        QCOMPARE(field.checkLength(), error.isEmpty());

        // Typing on keeps every key; shortened within the limit, the message goes.
        QTest::keyClicks(field.lineEdit(), QStringLiteral("wxyz"));
        QCOMPARE(field.text(), pasted + QStringLiteral("wxyz"));
        QVERIFY(field.errorText().startsWith(QStringLiteral("20 caractères maximum : ")));
        field.lineEdit()->selectAll();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("court"));
        QCOMPARE(field.errorText(), QString());
        QCOMPARE(field.counterText(), QString());
        QVERIFY(field.checkLength());
    }

    // A text given by the program past the limit says so too; the limit takes back only its own
    // message, never one about something else.
    void limitSpeaksOfGivenTextsAndOnlyOfItsOwnMessage()
    {
        TextField field(QStringLiteral("Nom"));
        field.setText(QString(8, u'a'));
        field.setMaxLength(5);
        QCOMPARE(field.text(), QString(8, u'a'));
        QCOMPARE(field.errorText(), QStringLiteral("5 caractères maximum : 3 de trop"));
        field.setText(QStringLiteral("abc"));
        QCOMPARE(field.errorText(), QString());
        field.setErrorText(QStringLiteral("Ce nom est déjà pris."));
        field.setText(QStringLiteral("abcde"));
        QCOMPARE(field.errorText(), QStringLiteral("Ce nom est déjà pris."));
        QCOMPARE(field.counterText(), QStringLiteral("0 caractère restant"));
    }

    // A field that keeps no space for a message under it (a composer) grows to show the counter.
    void counterTakesItsLine()
    {
        TextField field(QStringLiteral("Message"));
        field.setMaxLength(10);
        const int bare = field.sizeHint().height();
        field.setText(QString(9, u'a'));
        QVERIFY(field.sizeHint().height() > bare);
        field.setText(QString(3, u'a'));
        QCOMPARE(field.sizeHint().height(), bare);
    }

    void passwordEyeRevealsAndHides()
    {
        PasswordField field(QStringLiteral("Mot de passe"));
        field.setText(QStringLiteral("s3cret"));
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        auto *eye = field.findChild<QPushButton *>();
        QVERIFY(eye);
        QCOMPARE(eye->toolTip(), QStringLiteral("Afficher le mot de passe"));
        QCOMPARE(eye->icon().name(), QStringLiteral("visibility_off"));
        eye->click();
        QVERIFY(field.isRevealed());
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Normal);
        QCOMPARE(eye->toolTip(), QStringLiteral("Masquer le mot de passe"));
        QCOMPARE(eye->icon().name(), QStringLiteral("visibility"));
        eye->click();
        QCOMPARE(field.lineEdit()->echoMode(), QLineEdit::Password);
        QCOMPARE(eye->icon().name(), QStringLiteral("visibility_off"));
    }

    // A picker field takes no typing; a click and the keys that open a picker ask for it,
    // Enter submits.
    void pickerFieldAsksForItsPicker()
    {
        PickerField field(QStringLiteral("Date de début"));
        field.setText(QStringLiteral("Choisir"));
        field.resize(300, field.sizeHint().height());
        field.show();
        QSignalSpy asked(&field, &PickerField::pickRequested);
        QSignalSpy submitted(&field, &TextField::submitted);
        field.lineEdit()->setFocus();
        QTest::keyClicks(field.lineEdit(), QStringLiteral("abc"));
        QCOMPARE(field.text(), QStringLiteral("Choisir"));
        QCOMPARE(asked.size(), 0);
        QTest::mouseClick(field.lineEdit(), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QTest::keyClick(field.lineEdit(), Qt::Key_Space);
        QTest::keyClick(field.lineEdit(), Qt::Key_F4);
        QTest::keyClick(field.lineEdit(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(asked.size(), 4);
        QTest::keyClick(field.lineEdit(), Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(asked.size(), 4);
    }
};

KELZA_TEST_MAIN(TestTextField)
#include "tst_text_field.moc"
