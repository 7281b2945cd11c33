#pragma once

#include "core/dominio/TiposDominio.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>

class TDadoIatf;
class TMotorGradeLoteAnimal;
class TfraInclusaoMatriz;

// Adding a cow through the inclusion line into the cow grid's rows: "Próxima" checks the
// line, decides what to do with the animal register, writes the cow's row through the row
// engine (a blank row of the grid is reused) with the defaults of the steps ticked for her,
// and empties the line for the next cow at once (no pause). User-interface thread only.
class TInclusaoIndividual : public QObject {
    Q_OBJECT
public:
    TInclusaoIndividual(TfraInclusaoMatriz& linha, TMotorGradeLoteAnimal& motor, QObject* parent = nullptr);

    // The header's values, by default key (products, doses, hours, people of the steps);
    // only those of the steps ticked for the cow are used.
    std::function<QHash<QString, QString>()> ValoresCabecalho;
    // The header checks of the editor; false stops the inclusion (its message was shown).
    std::function<bool()> ValidaCabecalho;
    // The editor's mandatory fields of a group of the field catalogue (6 to 8: the header
    // and the line), its message shown when false; and whether a field of the editor is
    // mandatory in a group. Unset: nothing is mandatory.
    std::function<bool(int grupo)> ValidaCamposObrigatorios;
    std::function<bool(const QString& campo, int grupo)> CampoObrigatorio;
    // "MSG112" once when the header was changed after cows were entered.
    std::function<void()> AvisaCabecalhoAlterado;
    // For a cow already in the phase: the header's mandatory fields of the steps and the
    // steps done before on her row `cdLoteAnimal`; false stops (its message was shown).
    std::function<bool(TTipoManejoSet manejos, int cdLoteAnimal)> ValidaEtapasObrigatorias;
    // The reference quantity typed in the header (0 when not a number).
    std::function<int()> QtdeReferencia;
    // The reference quantity raised by one and the header saved; false when not saved.
    std::function<bool()> AumentaQtdeReferencia;
    // The line refilled from the header's values for the next cow (after each cow, once
    // the user asked for it).
    std::function<void()> AtualizaPadraoInclusao;
    // After every press of "Próxima", whatever the outcome: the editor's groups that
    // depend on the phase's cows.
    std::function<void()> AposTentativa;
    // After a cow was written: her row's key (the grid is already refreshed).
    std::function<void(int cdLoteAnimal)> AposIncluir;
    // The grid's rows read again from the database, after a cow shown in the grid was
    // rolled back with her transaction (the reference quantity's save failed, or the
    // commit). Unset: the row engine's stored rows.
    std::function<void()> RecarregaGrade;

    // Picks another batch's phase for the cow (the selection popup): its key, 0 when none.
    std::function<int(TTipoManejoSet manejos)> AbreSelecaoLote;

    // "Próxima". True when the cow was written.
    bool btnProximaClick();

    // The checks of the line before anything is looked up: the editor's mandatory groups 7
    // and 6, the number, the header, group 8, and with "IATF" the inseminator and the
    // insemination fields. The first failure is told and false returned.
    bool ValidaLinhaInclusao();
    // The details of the steps ticked: with "IATF" the line's counterparts of the header's
    // mandatory insemination fields (group 16), with "Retirada" the implant's status.
    bool ValidaDetalhesInclusao(TTipoManejoSet manejos);
    // The line holds what an insemination needs: number, bull, semen batch, composition,
    // category and situation, in this order; the first missing is told ("MSG42") and
    // focused.
    bool CamposIATFPreenchidos();

    // Per opening: "MSG108" is asked until the first cow past the reference quantity,
    // "MSG222" after the first cow.
    bool PerguntaProximaMatriz = true;
    bool BoPerguntaAtualizaPadraoInclusao = true;

    // The cow's row written through the row engine: `parametros` as "NOME=valor" lines (only
    // NUMERO is read). Returns the scratch row; its ErroGravacao is empty when it was saved.
    std::unique_ptr<TDadoIatf> InclusaoIndividualMatrizGrid(TEnumTipoAcaoCadastroAnimal acao,
                                                            const QStringList& parametros, bool alteraTipoAnimal,
                                                            bool animalJaNoGrid, int cdAnimal);
    // The defaults of the cow of the line for the steps; `cdLoteAnimal` is her stored row, if
    // any (the hours it holds are kept).
    QStringList CamposPadroes(TTipoManejoSet manejos, int cdLoteAnimal = 0) const;

    // The cow of the line written into another phase `cdLoteItem` (her row there updated when
    // she has one, else a new row), with that phase's header values of the steps.
    void IncluiMatrizOutroLote(TTipoManejoSet manejos, const QString& numero, TEnumTipoAcaoCadastroAnimal acao,
                               int cdLoteItem);
    // The columns of that writing: the line's cow values and the phase's header values.
    TArrayOfParametroGravacao MontaParametrosInclusao(TTipoManejoSet manejos, int cdLoteItem) const;

private:
    // `aumentaQtde`: the cow goes past the reference quantity (raised once she is written).
    bool Inclui(bool& aumentaQtde);
    void AcoesFinais();
    void RecarregaGradeDoBanco();
    // The caption of a label of the line.
    QString Rotulo(const char* nome) const;
    // From the second phase on: the cow already in another batch of the season, or the user
    // asked where she goes. True to write her into this phase; false when she was written
    // into another one or the inclusion stops (`gravouOutro` tells which).
    bool DecideOutrosLotes(const QString& numero, TEnumTipoAcaoCadastroAnimal acao, TTipoManejoSet manejos,
                           bool& gravouOutro);

    TfraInclusaoMatriz& m_linha;
    int m_ultimaChave = 0;
    TMotorGradeLoteAnimal& m_motor;
};
