#pragma once

#include <QDate>
#include <QString>

// The values of one cow row of a phase (a LOTEANIMAL row), named after the column each
// mirrors. Numbers that the grid edits as text (doses, score, temperature) are held as
// text in the local number format; an empty text means no value (NULL). Keys read as 0
// and flags as false from NULL. CdAnimal 0 is a blank row.
class TLoteAnimal {
public:
    int CdLoteItem = 0;                 // CDLOTEITEM
    int CdLoteAnimal = 0;               // CDLOTEANIMAL
    int CdAnimal = 0;                   // CDANIMAL
    int CdTipoAnimal = 0;               // CDTIPOANIMAL
    int CdSituacaoAnimal = 0;           // CDSITUACAOANIMAL
    QString DoseEstrogenio;             // DOSEESTROGENIO
    int CdProdutoImplante = 0;          // CDPRODUTOIMPLANTE
    int CdEstrogenioImplante = 0;       // CDESTROGENIOIMPLANTE
    QString HoraImplante;               // HRIMPLANTE
    QString HoraIATF;                   // HRIATF
    QString UsoImplante;                // USOIMPLANTE
    int CdResponsavelImplante = 0;      // CDRESPONSAVELIMPLANTE
    QString Escore;                     // ESCORE
    QString DoseLuteolise1;             // DOSELUTEOLISE1
    int CdProdutoLuteolise1 = 0;        // CDPRODUTOLUTEOLISE1
    QString DoseLuteolise2;             // DOSELUTEOLISE2
    int CdProdutoLuteolise2 = 0;        // CDPRODUTOLUTEOLISE2
    QString DoseEdff;                   // DOSEESTIMULODESENVOLVIMENTO
    int CdProdutoEdff = 0;              // CDPRODUTOESTIMULODES
    QString DoseEov;                    // DOSEESTIMULOOVULATORIO
    int CdProdutoEov = 0;               // CDPRODUTOESTIMULOOVULATORIO
    bool Rbe = false;                   // RBESTIMULODESENVOLVIMENTO
    bool Ecg = false;                   // ECGESTIMULODESENVOLVIMENTO
    QString HoraRetirada;               // HRRETIRADA
    int CdResponsavelRetirada = 0;      // CDRESPONSAVELRETIRADA
    QString StatusImplanteRetirada;     // STATUSIMPLANTERETIRADA
    QString Ciclicidade;                // CICLICIDADE
    int CdReprodutorIATF = 0;           // CDREPRODUTORIATF
    int CdPartidaSemenIATF = 0;         // CDPARTIDASEMENIATF
    int CdTecnicoIATF = 0;              // CDTECNICOIATF
    int CdInseminadorIATF = 0;          // CDINSEMINADORIATF
    bool VacaRefugo = false;            // VACAREFUGO
    bool SuplementoP4 = false;          // SUPLEMENTOP4
    bool VacinaReprodutiva = false;     // VACINAREPRODUTIVAIATF
    bool SuplementoVitaminico = false;  // SUPLEMENTOVITAMINICO
    bool DescongeladorIATF = false;     // DESCONGELADORIATF
    bool SuplementoGordura = false;     // SUPLEMENTOGORDURAIATF
    QString Observacao;                 // OBSERVACAO
    QDate DtUltimoParto;                // DTULTIMOPARTO
    QDate DtLiberacaoTouroIATF;         // DTLIBERACAOTOUROIATF
    QString TipoNascimento;             // TIPONASCIMENTO
    QString TemperaturaRetal;           // TEMPERATURARETALIATF
    int Ordem = 0;                      // ORDEM (inclusion order in the phase)
};
