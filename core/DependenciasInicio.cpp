#include "DependenciasInicio.h"

#include "core/db/Excecoes.h"

#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QObject>
#include <QWidget>
#include <exception>

namespace DependenciasInicio {

namespace {
int g_idioma = 0;
InterceptadorMensagens g_interceptador = nullptr;
}

void DefineInterceptadorMensagens(InterceptadorMensagens interceptador) { g_interceptador = interceptador; }

QString Mensagem(const QString& chave) { return chave; }

void Aviso(const QString& texto)
{
    if (g_interceptador) {
        g_interceptador(QStringLiteral("aviso"), texto);
        return;
    }
    QMessageBox::critical(nullptr, QString(), texto, QMessageBox::Abort);
}

void Informacao(const QString& texto)
{
    if (g_interceptador) {
        g_interceptador(QStringLiteral("informacao"), texto);
        return;
    }
    QMessageBox::information(nullptr, QString(), texto);
}

int PerguntaBotoes(const QString& texto, const QStringList& titulos)
{
    if (g_interceptador)
        return g_interceptador(QStringLiteral("pergunta"), texto);
    QMessageBox caixa(QMessageBox::Question, QString(), texto);
    QList<QAbstractButton*> botoes;
    for (const QString& titulo : titulos)
        botoes << caixa.addButton(titulo, QMessageBox::AcceptRole);
    caixa.addButton(QMessageBox::Cancel);
    caixa.exec();
    const int i = static_cast<int>(botoes.indexOf(caixa.clickedButton()));
    return i < 0 ? 0 : i + 1;
}

void Traduz(QWidget*) {}

bool PodeTraduzir(const QObject* componente)
{
    if (!componente || componente->property("AutoTranslate") == QVariant(false))
        return false;
    return componente->inherits("QLabel") || componente->inherits("QAbstractButton")
           || componente->inherits("QGroupBox");
}

void CarregaTextos() {}
void LiberaTextos() {}
int Idioma() { return g_idioma; }
void DefineIdioma(int idioma) { g_idioma = idioma; }
void GravaIdioma(int) {}

void MostraFalhaAtual() noexcept
{
    try {
        throw;
    } catch (const ExcecaoSistema& falha) {
        if (dynamic_cast<const AbortoSilencioso*>(&falha))
            return;
        Aviso(falha.Mensagem());
    } catch (const std::exception& falha) {
        Aviso(QString::fromLocal8Bit(falha.what()));
    } catch (...) {
    }
}

void AtualizaBanco(Conexao&, TipoBanco) {}

void CriaBanco(const QString& caminho, TipoBanco)
{
    throw ExcecaoSistema(QStringLiteral("Não foi possível criar o banco de dados %1").arg(caminho));
}

QString TextoProcedureListagemDG() { return {}; }
QString TextoProcedureDiagnosticoAnterior() { return {}; }

void CarregaMapaObrigatorios(Conexao*) {}
void LiberaMapaObrigatorios() {}
void CarregaCamposPorManejo() {}

void MontaUrls(const QString&) {}
QString HostPadrao() { return QStringLiteral("https://www.harvoli.com.br/harvoli"); }

} // namespace DependenciasInicio
