// The anchors of the start-up benchmark: bare Qt windows that do the least a start must
// do, then show themselves, print "janela exibida" and quit.
//
//     janela_nua <farm database> <general database>
//         opens both databases and reads one row (the general database's settings row);
//     janela_nua --copia <folder> <general> <template> <bull library>
//         copies the three databases into the folder under the names the program gives
//         them, makes each copy and the folder durable (fsync), and opens the copied
//         template.

#include "core/db/Conexao.h"
#include "core/db/FusoHorario.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool Sincroniza(const QString& caminho, bool pasta = false)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), pasta ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool Copia(const QString& origem, const QString& destino)
{
    QFile::remove(destino);
    return QFile::copy(origem, destino) && Sincroniza(destino);
}

} // namespace

int main(int argc, char* argv[])
{
    FixaFusoHorarioDoSistema();
    QApplication app(argc, argv);
    const QStringList argumentos = app.arguments().mid(1);
    Conexao fazenda(QStringLiteral("Nua"));
    Conexao geral(QStringLiteral("NuaGeral"));
    QString lido;
    if (argumentos.size() == 5 && argumentos.first() == QLatin1String("--copia")) {
        const QDir pasta(argumentos.at(1));
        const QString modelo = pasta.filePath(QStringLiteral("BOVITRAK.FDB"));
        if (!QDir().mkpath(pasta.path()) || !Copia(argumentos.at(2), pasta.filePath(QStringLiteral("BOVITRAK_GERAL.FDB")))
            || !Copia(argumentos.at(3), modelo) || !Copia(argumentos.at(4), pasta.filePath(QStringLiteral("REPRODUTOR.fdb")))
            || !Sincroniza(pasta.path(), true))
            return 1;
        fazenda.DefineBanco(modelo);
        fazenda.Abre();
        lido = QStringLiteral("template opened");
    } else if (argumentos.size() == 2) {
        fazenda.DefineBanco(argumentos.at(0));
        fazenda.Abre();
        geral.DefineBanco(argumentos.at(1));
        geral.Abre();
        QSqlQuery q = geral.Consulta(QStringLiteral("SELECT CDFAZENDAATUAL FROM PARAMETRO"));
        lido = QStringLiteral("current farm %1").arg(q.next() ? q.value(0).toInt() : 0);
    } else {
        return 2;
    }
    QWidget janela;
    janela.resize(1024, 768);
    janela.show();
    QTimer::singleShot(0, &app, [&] {
        std::printf("janela exibida (%s)\n", qPrintable(lido));
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
