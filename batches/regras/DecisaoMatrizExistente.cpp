/*
 * Decides what to do with a typed cow number by looking the animal up and, where the answer is not
 * plain, asking the user up to two questions. Control leaves at the first settled case: no animal
 * found, no conflict with the row's cow, the user accepts the registered cow, or the user refuses
 * her and chooses between retiring her and dropping the number. The choice comes back as the
 * return value, and the consent to update category and calving as a flag beside it.
 */
#include "DecisaoMatrizExistente.h"

#include "batches/regras/validacoes/ValidacoesLoteAnimal.h"
#include "core/dataset/FormatoBR.h"
#include "core/db/FuncoesBanco.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasHistorico.h"
#include "core/dominio/FuncoesDominio.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

using Acao = TEnumTipoAcaoCadastroAnimal;

TEnumTipoAcaoCadastroAnimal DecideMatrizExistente(Conexao& conexao, int cdEstacao, const QDate& dataIatf,
                                                  const QString& numero, bool& alteraCategoriaAnterior,
                                                  const QDate& dataUltimoParto, int cdAnimalMatriz)
{
    auto vaca = RetornaAnimal(conexao, numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, cdEstacao);
    if (!vaca)
        return Acao::tpCadastrar;
    // A key of 0 skips the questions just as a match does; only a row that already holds a
    // different cow reaches the dialogs below.
    if (cdAnimalMatriz == 0 || cdAnimalMatriz == vaca->CdAnimal)
        return Acao::tpUsarExistente;

    auto nome = [&](const char* tabela, const char* chave, int codigo) {
        return ConsultaValor(conexao, QLatin1String(tabela), QStringLiteral("NOME"),
                             QLatin1String(chave) + QStringLiteral(" = :C"), {{QStringLiteral("C"), codigo}})
            .toString();
    };
    const QString raca = nome("COMPOSICAORACIAL", "CDCOMPOSICAORACIAL", vaca->CdComposicaoRacial);
    const QString categoria = nome("TIPOANIMAL", "CDTIPOANIMAL", vaca->CdTipoAnimal);
    const QString situacao = nome("SITUACAOANIMAL", "CDSITUACAOANIMAL", vaca->CdSituacaoAnimal);
    QString texto = MontaMensagemMatrizExistente(vaca->Numero, vaca->IdentificacaoEletronica, raca, categoria, situacao,
                                                 vaca->DtNascimento);
    // Worked out before the first question because its text must announce the second one, and
    // reused afterwards to decide whether that one is asked.
    const bool avanca = AvancaCategoriaAnimal(conexao, vaca->CdAnimal, cdEstacao, dataIatf);
    if (avanca)
        texto += QString::fromUtf8("\r\r*Se a opção for SIM, utilizar a matriz, será mostrada uma próxima tela, com a "
                                   "opção de atualizar a categoria e a data do último parto, em função das informações "
                                   "da estação de monta anterior.");
    const auto simNao = TBotaoMensagem::Sim | TBotaoMensagem::Nao;
    if (ExibeMensagem(texto, simNao, TBotaoMensagem::Nao) == TBotaoMensagem::Sim) {
        if (avanca) {
            const TRecDiagnostico dg =
                RetornaDGAnterior(conexao, vaca->CdAnimal, cdEstacao, 0, dataIatf, 0);
            // The calving date comes from the cow's row in the phase of the diagnosis just found;
            // without such a row it is an invalid date.
            const QDate partoAnterior =
                ConsultaValor(conexao, QStringLiteral("LOTEANIMAL"), QStringLiteral("DTULTIMOPARTO"),
                              QStringLiteral("CDLOTEITEM = :F AND CDANIMAL = :A"),
                              {{QStringLiteral("F"), dg.CdLoteItem}, {QStringLiteral("A"), vaca->CdAnimal}})
                    .toDate();
            // A category absent from the map falls back to itself, so the question would then show
            // the same name on both sides.
            const int proxima = MapaOrdemCronologicaCategAnimal().value(vaca->CdTipoAnimal, vaca->CdTipoAnimal);
            const QString de = categoria;
            const QString para = nome("TIPOANIMAL", "CDTIPOANIMAL", proxima);
            auto data = [](const QDate& d) { return d.isValid() ? FormatoBR::Data(d) : QStringLiteral("Vazio"); };
            // Equal dates, two empty ones included, leave the calving line out of the question.
            // Otherwise the stored date is shown as the old value and the caller's as the new one.
            const QString pergunta =
                partoAnterior == dataUltimoParto
                    ? QString::fromUtf8("Deseja atualizar as informações da matriz, em função dos registros "
                                        "reprodutivos da estação de monta anterior?\rCategoria - De: %1 - Para: %2\rA "
                                        "situação (Parida ou Solteira) poderá ser atualizada no grid.")
                          .arg(de, para)
                    : QString::fromUtf8("Deseja atualizar as informações da matriz, em função dos registros "
                                        "reprodutivos da estação de monta anterior?\r\rCategoria - De: %1 - Para: "
                                        "%2\rData do último parto - De: %3 - Para: %4\rA situação (Parida ou "
                                        "Solteira) poderá ser atualizada no grid.")
                          .arg(de, para, data(partoAnterior), data(dataUltimoParto));
            // The flag is only ever raised here, so the caller must set it to false beforehand.
            // Declining the update still uses the registered cow.
            if (ExibeMensagem(pergunta, simNao, TBotaoMensagem::Nao) == TBotaoMensagem::Sim)
                alteraCategoriaAnterior = true;
        }
        return Acao::tpUsarExistente;
    }
    // Reached only after the user declined the registered cow; any answer but Sim drops the
    // number.
    if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG107")), simNao, TBotaoMensagem::Nao) == TBotaoMensagem::Sim)
        return Acao::tpBaixarERecadastrar;
    return Acao::tpNaoUsar;
}
