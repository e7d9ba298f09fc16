// A second reference: the plainest sign-in page stock Qt Widgets can paint (a title, two
// fields and a button, in the client's text font and the default style), ending once its
// first frame is painted. Each argument "family:pixels:weight:italic:text" adds that text in
// that face, so that it draws the same faces as the client's first frame (bench_startup
// passes those the client's sign-in page draws).

#include "first_frame_probe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setFont(clientTextFont());
    FirstFrameProbe probe;
    QWidget window;
    likeTheClientWindow(window);
    auto *form = new QVBoxLayout(&window);
    form->addStretch();
    form->addWidget(new QLabel(QStringLiteral("Connectez-vous à votre compte")));
    auto *identifier = new QLineEdit;
    identifier->setPlaceholderText(QStringLiteral("Email ou téléphone"));
    form->addWidget(identifier);
    auto *password = new QLineEdit;
    password->setPlaceholderText(QStringLiteral("Mot de passe"));
    password->setEchoMode(QLineEdit::Password);
    form->addWidget(password);
    form->addWidget(new QPushButton(QStringLiteral("Se connecter")));
    for (const QString &face : application.arguments().mid(1)) {
        const QStringList parts = face.split(u':');
        if (parts.size() < 5)
            continue;
        QFont font(parts.at(0));
        font.setPixelSize(std::max(1, parts.at(1).toInt()));
        font.setWeight(QFont::Weight(parts.at(2).toInt()));
        font.setItalic(parts.at(3) == u"1");
        auto *line = new QLabel(parts.mid(4).join(u':'));
        line->setFont(font);
        form->addWidget(line);
    }
    form->addStretch();
    window.show();
    return application.exec();
}
