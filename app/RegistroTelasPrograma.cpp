#include "RegistroTelasPrograma.h"

#include "TfrmConfiguracoes.h"
#include "batches/TfrmCadastroLoteComSemIATF.h"
#include "batches/TfrmIATFIndividual.h"
#include "core/db/ConexoesAtuais.h"
#include "core/inicio/ConfiguracaoPortaSerial.h"
#include "core/inicio/TComunicaComPortaSerial.h"
#include "core/forms/RegistroTelas.h"
#include "core/forms/TfrmBackupFazenda.h"
#include "core/forms/TfrmRestaureFazenda.h"
#include "diagnosis/TfrmListagemLoteSimplificada.h"
#include "registers/RegistroCadastros.h"
#include "websync/TfrmLoginSincronizacaoWeb.h"
#include "websync/TfrmSincronizarDadosWeb.h"

#include <QWidget>

namespace {

// A screen class made with its default constructor.
template <class T>
FabricaTela Fabrica()
{
    return []() -> QWidget* { return new T(); };
}

} // namespace

void RegistraTelasDoPrograma()
{
    // Screens created by class name (RegistraClasseTela), each added here with its
    // subsystem: TfrmLoginSincronizacaoWeb, TfrmSincronizarDadosWeb, TfrmConfiguracoes,
    // TfrmCadastroLoteComSemIATF, TfrmVisualizadorRelatorio, TfrmCadastroTouros,
    // TfrmCadastroAnimal, TfrmComposicaoRacial, TfrmRestaureFazenda, TfrmBackupFazenda,
    // TfrmCadastroPessoa, TfrmCadastroSetor, TfrmListagemLoteSimplificada,
    // TfrmCadastroPartidaSemen, TfrmModeloManejo, TfrmCadastroDGs. For example:
    //     RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), Fabrica<TfrmConfiguracoes>());
    //
    // Screens only the menu opens (RegistraTelaMenu): TfrmIAConvencional,
    // TfrmIATFIndividual, TfrmFiltroResumoAtividades, TfrmFiltroRelatorioDGs,
    // TfrmCadastroEntradasEstoque; and the data-collection sheets
    // (RegistraAcaoMenu "ColetaDadosImplante" and "ColetaDadosIATF").

    RegistraClasseTela(QStringLiteral("TfrmConfiguracoes"), Fabrica<TfrmConfiguracoes>());
    RegistraClasseTela(QStringLiteral("TfrmBackupFazenda"), Fabrica<TfrmBackupFazenda>());
    RegistraClasseTela(QStringLiteral("TfrmRestaureFazenda"), Fabrica<TfrmRestaureFazenda>());
    RegistraClasseTela(QStringLiteral("TfrmLoginSincronizacaoWeb"), Fabrica<TfrmLoginSincronizacaoWeb>());
    RegistraClasseTela(QStringLiteral("TfrmSincronizarDadosWeb"), Fabrica<TfrmSincronizarDadosWeb>());

    RegistraCadastros();
    RegistraClasseTela(QStringLiteral("TfrmCadastroLoteComSemIATF"), Fabrica<TfrmCadastroLoteComSemIATF>());
    RegistraClasseTela(QStringLiteral("TfrmListagemLoteSimplificada"), Fabrica<TfrmListagemLoteSimplificada>());
    // "Manejos por matriz" on the farm's connection, with a stick reader port of its own.
    RegistraTelaMenu(QStringLiteral("TfrmIATFIndividual"), []() -> QWidget* {
        auto* tela = new TfrmIATFIndividual(ConexaoFazendaAtual());
        TComunicaComPortaSerial* porta = nullptr;
        CopiaConfiguracaoPortaSerial(porta);
        porta->setParent(tela);
        tela->DefinePorta(porta);
        porta->Open();
        return tela;
    });
}
