#pragma once

// A diagnosis round of a phase loaded as the diagnosis screen holds it, for the tests of
// the diagnosis rules: the listing, the grid's rows, the check list and the contexts the
// rules take (header only: the tests that use it link diagnosis/regras).

#include "core/dataset/TCheck.h"
#include "core/dataset/TCheckList.h"
#include "diagnosis/regras/ContextoEntradaDG.h"
#include "diagnosis/regras/ListagemDG.h"
#include "diagnosis/regras/TLinhasDG.h"

#include <memory>

struct TRodadaDGTeste {
    TListagemDG listagem;
    TLinhasDG linhas;
    TCheckList checkList{QStringLiteral("CDLOTEITEMDIAGNOSTICOANIMAL")};
    TContextoEntradaDG ctx;

    static std::unique_ptr<TRodadaDGTeste> Carrega(Conexao& c, int fase, TEnumOrdemDiagnostico rodada)
    {
        auto r = std::make_unique<TRodadaDGTeste>();
        r->Le(c, fase, rodada);
        return r;
    }
    void Le(Conexao& c, int fase, TEnumOrdemDiagnostico rodada)
    {
        TRodadaDGTeste* r = this;
        r->listagem = ListagemDG::Carrega(c, fase, rodada);
        r->linhas.Carrega(r->listagem.Linhas);
        for (const TLinhaDG& l : r->linhas.Linhas())
            r->checkList.InsereItem(QString::number(l.CdLoteItemDiagnosticoAnimal));
        TContextoEntradaDG& e = r->ctx;
        e.CdLoteItem = fase;
        e.CdLote = r->listagem.Lote.CdLote;
        e.CdEstacao = r->listagem.Lote.CdEstacao;
        e.Rodada = rodada;
        e.DataRodada = r->listagem.Cabecalho.DtDiagnostico;
        e.PossuiCabecalho = r->listagem.Cabecalho.Existe;
        e.CdLoteItemDiagnostico = r->listagem.Cabecalho.CdLoteItemDiagnostico;
        e.DataCabecalho = r->listagem.Cabecalho.DtDiagnostico;
        e.CabecalhoGravado = r->listagem.Cabecalho.Gravado;
    }
    // The row of the cow with that number; -1 when none.
    int Linha(const QString& numero) const
    {
        for (int i = 0; i < linhas.Quantidade(); ++i)
            if (linhas.Linha(i).Numero == numero)
                return i;
        return -1;
    }
    int Linha(int numero) const { return Linha(QString::number(numero)); }
    // Ticks the rows of those cows.
    void Marca(const QList<int>& numeros)
    {
        for (int n : numeros)
            checkList.GetItem(QString::number(linhas.Linha(Linha(n)).CdLoteItemDiagnosticoAnimal))->SetChecked(true);
    }
};
