// The anchor of the start-up benchmark: a bare Qt window that opens a farm database,
// reads its herd size and shows itself, then prints "janela exibida" and quits.
//
//     janela_nua <farm database>

#include "core/db/Conexao.h"
#include "core/db/FusoHorario.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTimer>
#include <QWidget>
#include <cstdio>

int main(int argc, char* argv[])
{
    FixaFusoHorarioDoSistema();
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Conexao conexao(QStringLiteral("Nua"));
    conexao.DefineBanco(QString::fromLocal8Bit(argv[1]));
    conexao.Abre();
    int animais = 0;
    {
        QSqlQuery q = conexao.Consulta(QStringLiteral("SELECT COUNT(*) FROM ANIMAL"));
        if (q.next())
            animais = q.value(0).toInt();
    }
    QWidget janela;
    janela.resize(1024, 768);
    janela.show();
    QTimer::singleShot(0, &app, [&] {
        std::printf("janela exibida (%d animals)\n", animais);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
