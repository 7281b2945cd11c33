#pragma once

class Campo;
class ConjuntoDados;

// What a control (a model, a field binding) hears from the data set it follows.
// Row positions are positions among the rows the data set shows (the row being
// inserted included). Nothing is sent while the data set's controls are disabled; when
// they are enabled again DadosAlterados() is sent.
class LigacaoDados {
public:
    virtual ~LigacaoDados() = default;

    // Anything may have changed: open, close, filter, index, clone changes, enable.
    virtual void DadosAlterados() {}
    // The current row is another one, or its values were restored.
    virtual void RegistroAtualMudou() {}
    virtual void EstadoMudou() {}
    // A field of the current row took a new value.
    virtual void CampoMudou(Campo& /*campo*/) {}
    // The values of the row at a position changed.
    virtual void LinhaAlterada(int /*posicao*/) {}

    virtual void AntesDeInserirLinha(int /*posicao*/) {}
    virtual void AposInserirLinha() {}
    virtual void AntesDeRemoverLinha(int /*posicao*/) {}
    virtual void AposRemoverLinha() {}
    // The row at `de` goes to `para` (its position once moved).
    virtual void AntesDeMoverLinha(int /*de*/, int /*para*/) {}
    virtual void AposMoverLinha() {}

    // Before a post: a control writes into its field what the user typed into it.
    virtual void AtualizaRegistro() {}
    // The data set is going away; the link must forget it.
    virtual void ConjuntoDestruido() {}
};
