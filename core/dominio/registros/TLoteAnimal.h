#pragma once

#include <QDate>
#include <QString>

// The values of one cow row of a phase (LOTEANIMAL). A plain record: every field starts
// at 0, empty or false. Numbers the grid edits as text (doses, score, temperature) are held
// as text in the program's number format and converted when saved; empty means NULL.
// Keys read as 0 from NULL; flags are true when the stored column is not 0.
struct TLoteAnimal {
    int CdLoteItem = 0;
    int CdLoteAnimal = 0;
    int CdAnimal = 0;  // 0: a blank row
    int CdTipoAnimal = 0;
    int CdSituacaoAnimal = 0;
    QString DoseEstrogenio;
    int CdProdutoImplante = 0;
    int CdEstrogenioImplante = 0;
    QString HoraImplante;
    QString HoraIATF;
    QString UsoImplante;
    int CdResponsavelImplante = 0;
    QString Escore;
    QString DoseLuteolise1;
    int CdProdutoLuteolise1 = 0;
    QString DoseLuteolise2;
    int CdProdutoLuteolise2 = 0;
    QString DoseEdff;
    int CdProdutoEdff = 0;
    QString DoseEov;
    int CdProdutoEov = 0;
    bool Rbe = false;
    bool Ecg = false;
    QString HoraRetirada;
    int CdResponsavelRetirada = 0;
    QString StatusImplanteRetirada;
    QString Ciclicidade;
    int CdReprodutorIATF = 0;
    int CdPartidaSemenIATF = 0;
    int CdTecnicoIATF = 0;
    int CdInseminadorIATF = 0;
    bool VacaRefugo = false;
    bool SuplementoP4 = false;
    bool VacinaReprodutiva = false;
    bool SuplementoVitaminico = false;
    bool DescongeladorIATF = false;
    bool SuplementoGordura = false;
    QString Observacao;
    QDate DtUltimoParto;
    QDate DtLiberacaoTouroIATF;
    QString TipoNascimento;
    QString TemperaturaRetal;
    int Ordem = 0;
};
