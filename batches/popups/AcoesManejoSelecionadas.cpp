/*
 * Carries out the batch editor's actions on a phase's cows: executing or erasing steps on the
 * ticked rows, resetting the entry order and finding the animal for the summary. The two step
 * actions check the ticks first, then run the header routine, and only then ask for steps or
 * write, so a refused header leaves the cows untouched. The summary looks in the grid's rows
 * before it turns to the database.
 */
#include "AcoesManejoSelecionadas.h"
#include "batches/regras/consultas/ConsultasCadastroLote.h"

#include "batches/regras/gravacao/ManejosLoteAnimal.h"
#include "TfrmPopupExecutaManejos.h"
#include "core/db/Conexao.h"
#include "core/db/TransacaoGuard.h"
#include "core/dominio/ConsultasAnimal.h"
#include "core/dominio/ConsultasFase.h"
#include "core/mensagens/Mensagens.h"
#include "core/mensagens/Traducoes.h"

#include <QDateTime>

using M = TEnumTipoManejo;

bool ExecutaManejoSelecionadas(Conexao& conexao, const QVariantMap& fase, const TListaChaves& marcadas,
                               const std::function<bool()>& validaEGravaCabecalho, QWidget* pai)
{
    if (marcadas.isEmpty()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG3")));
        return false;
    }
    // An empty routine skips the header check instead of refusing the action.
    if (validaEGravaCabecalho && !validaEGravaCabecalho())
        return false;
    TfrmPopupExecutaManejos popup(conexao, fase, marcadas, pai);
    return popup.AbrePopup() == QDialog::Accepted;
}

TTipoManejoSet ManejosOferecidosParaLimpeza(const QVariantMap& fase)
{
    TTipoManejoSet oferecidos;
    // The loop needs the enum to run without gaps from 0 to tmImplantePrecoce. A step added after
    // that one would be missed here and in the loops of LimpaManejoSelecionadas.
    for (int m = 0; m <= static_cast<int>(M::tmImplantePrecoce); ++m) {
        const QVariant data = fase.value(ColunaDataManejo(static_cast<M>(m)));
        // A column absent from the phase gives an invalid variant, hence an invalid date, and its
        // step is not offered.
        const bool preenchida = data.typeId() == QMetaType::QDateTime ? data.toDateTime().isValid() : data.toDate().isValid();
        if (preenchida)
            oferecidos.Inclui(static_cast<M>(m));
    }
    return oferecidos;
}

bool LimpaManejoSelecionadas(Conexao& conexao, const QVariantMap& fase, const TListaChaves& marcadas,
                             const std::function<bool()>& validaEGravaCabecalho, const TEscolhaManejos& escolhe)
{
    if (marcadas.isEmpty()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG3")));
        return false;
    }
    if (validaEGravaCabecalho && !validaEGravaCabecalho())
        return false;
    const TTipoManejoSet oferecidos = ManejosOferecidosParaLimpeza(fase);
    // Without a choice routine the action ends as if the user had not confirmed.
    const std::optional<TTipoManejoSet> escolhidos = escolhe ? escolhe(oferecidos) : std::nullopt;
    if (!escolhidos || escolhidos->Vazio())
        return false;
    TTipoManejoSet manejos;
    // Only steps both chosen and offered are kept: with implant and removal chosen but only
    // implant offered, just the implant is erased.
    for (int m = 0; m <= static_cast<int>(M::tmImplantePrecoce); ++m)
        if (escolhidos->Contem(static_cast<M>(m)) && oferecidos.Contem(static_cast<M>(m)))
            manejos.Inclui(static_cast<M>(m));
    if (manejos.Vazio())
        return false;
    if (manejos.Contem(M::tmImplante)) {
        // This set holds every step that would remain, including those not offered because the
        // phase has no date for them, so a record of such a step also blocks erasing the implant.
        TTipoManejoSet restantes;
        for (int m = 0; m <= static_cast<int>(M::tmImplantePrecoce); ++m)
            if (!manejos.Contem(static_cast<M>(m)))
                restantes.Inclui(static_cast<M>(m));
        if (PossuiManejoRegistrado(conexao, restantes, marcadas)) {
            ExibeMensagem(RetornaMensagem(QStringLiteral("MSG195")));
            return false;
        }
    }
    LimpaManejos(conexao, manejos, marcadas);
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG206")));
    return true;
}

bool ResetaOrdenacao(Conexao& conexao, int cdLoteItem)
{
    if (ExibeMensagem(RetornaMensagem(QStringLiteral("MSG190")), TBotaoMensagem::Sim | TBotaoMensagem::Nao,
                      TBotaoMensagem::Nao) != TBotaoMensagem::Sim)
        return false;
    TransacaoGuard transacao(conexao);
    ConsultasCadastroLote::ZeraOrdemDaFase(conexao, cdLoteItem);
    // An exception in the update leaves the function before this confirmation.
    transacao.Confirma();
    return true;
}

std::optional<TAlvoResumoAnimal> AlvoResumoAnimal(Conexao& conexao, const QString& texto,
                                                  const QList<QPair<QString, int>>& linhasGrade, int linhaAtual,
                                                  int cdEstacaoLote)
{
    const QString numero = texto.trimmed();
    if (numero.isEmpty()) {
        ExibeMensagem(RetornaMensagem(QStringLiteral("MSG182")));
        return std::nullopt;
    }
    const QString procurado = numero.toUpper();
    // The range test lets the caller pass -1 for no current row, and rows whose animal key is not
    // above 0 do not match. Typing " ab12 " finds a row numbered "AB12".
    auto naGrade = [&](int i) {
        return i >= 0 && i < linhasGrade.size() && linhasGrade.at(i).second > 0
               && linhasGrade.at(i).first.toUpper() == procurado;
    };
    // When a number appears on several rows, the current one decides which animal is meant.
    if (naGrade(linhaAtual))
        return TAlvoResumoAnimal{cdEstacaoLote, linhasGrade.at(linhaAtual).second};
    for (int i = 0; i < linhasGrade.size(); ++i)
        if (naGrade(i))
            return TAlvoResumoAnimal{cdEstacaoLote, linhasGrade.at(i).second};
    // The database search gets the trimmed text in the case it was typed.
    if (const auto animal = RetornaAnimal(conexao, numero, TEnumTipoBuscaAnimal::tpaBuscaPeloNumero, 0))
        return TAlvoResumoAnimal{0, animal->CdAnimal};
    ExibeMensagem(RetornaMensagem(QStringLiteral("MSG183")));
    return std::nullopt;
}
