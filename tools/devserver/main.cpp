// kelza_devserver: the local platform server that the client runs against on one machine.
#include "demo_data.h"
#include "dev_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTextStream>

using kelza::devserver::DevServer;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelza-devserver"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Serveur local de la plateforme KELZA (données de démonstration)."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port d'écoute (0 : un port libre)."),
                                        QStringLiteral("port"), QStringLiteral("8787"));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Adresse d'écoute (boucle locale uniquement)."),
                                        QStringLiteral("host"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Dossier des données et des médias."),
                                        QStringLiteral("dir"),
                                        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                            .filePath(QStringLiteral("kelza-devserver")));
    const QCommandLineOption resetOption(QStringLiteral("reset"),
                                         QStringLiteral("Repartir des données de démonstration."));
    const QCommandLineOption delayOption(QStringLiteral("delay"),
                                         QStringLiteral("Délai avant chaque réponse, en millisecondes."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption writeLimitOption(
        QStringLiteral("write-limit"),
        QStringLiteral("Ajouts de chaque sorte (équipes, activités, messages...) permis à un compte par minute ; "
                       "autant d'inscriptions pour tous, un tiers par adresse."),
        QStringLiteral("count"), QString::number(DevServer::Options().writeLimit.count));
    parser.addOptions({portOption, hostOption, dataOption, resetOption, delayOption, writeLimitOption});
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "Port invalide : " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    const QHostAddress host(parser.value(hostOption));
    if (!host.isLoopback()) {
        err << "Seule une adresse de boucle locale est acceptée (127.0.0.1 ou ::1)." << Qt::endl;
        return 2;
    }
    const int delay = parser.value(delayOption).toInt(&ok);
    if (!ok || delay < 0) {
        err << "Délai invalide : " << parser.value(delayOption) << Qt::endl;
        return 2;
    }

    const int writeLimit = parser.value(writeLimitOption).toInt(&ok);
    if (!ok || writeLimit < 1) {
        err << "Limite d'envois invalide : " << parser.value(writeLimitOption) << Qt::endl;
        return 2;
    }

    DevServer::Options options;
    options.dataDir = QDir(parser.value(dataOption)).absolutePath();
    options.reset = parser.isSet(resetOption);
    options.writeLimit = {writeLimit, 60};
    DevServer server(options);
    server.setDelay(delay);
    if (!server.start(host, quint16(port))) {
        err << "Démarrage impossible : " << server.errorString() << Qt::endl;
        return 1;
    }
    out << "Données : " << options.dataDir << Qt::endl;
    out << "Comptes de démonstration :" << Qt::endl;
    for (const auto &account : kelza::devserver::demo_data::accounts()) {
        out << "  " << account.role << " (" << account.name << ") : " << account.email << " ou " << account.telephone
            << " / mot de passe " << account.password << Qt::endl;
    }
    // Machine-readable: scripts and tests wait for this line.
    out << "KELZA devserver listening on http://" << host.toString() << ':' << server.port() << "/api" << Qt::endl;
    return app.exec();
}
