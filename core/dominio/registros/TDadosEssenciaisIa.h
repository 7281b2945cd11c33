#pragma once

#include <QDate>
#include <QString>

// What every insemination has.
class TDadosEssenciaisIa {
public:
    virtual ~TDadosEssenciaisIa() = default;

    int CdAnimal = 0;
    int CdReprodutor = 0;
    int CdPartidaSemen = 0;
    int CdTecnico = 0;
    int CdInseminador = 0;
    double TemperaturaRetal = 0;
    double Escore = 0;
    QDate DataIA;
    QString Obs;
};

// A conventional insemination (IACONVENCIONAL).
class TIaConvencional : public TDadosEssenciaisIa {
public:
    int CdIAConvencional = 0;
    int CdEstacao = 0;
    QString Hora;
};

// One cow's insemination in a protocol phase (a LOTEANIMAL row). Fase and Ordem both
// hold the phase number (LOTEITEM.ORDEM); each look-up says which one it fills. The
// cow's body score of the row is the inherited Escore.
class TIatf : public TDadosEssenciaisIa {
public:
    int CdLote = 0;
    int CdLoteItem = 0;
    int CdLoteAnimal = 0;
    int CdEstacao = 0;
    int CdSituacao = 0;
    int Ordem = 0;
    bool SuplementoP4 = false;
    bool SuplementoGordura = false;
    bool SuplementoVitaminico = false;
    bool Descongelador = false;
    bool VacinaReprodutiva = false;
    QString StatusImplante;
    QString Ciclicidade;
    QString NomeLote;
    int Fase = 0;
    int CdModeloImplantePrecoce = 0;
    QDate DataImplantePrecoce;
    QString UsoImplantePrecoce;
    int CdResponsavelImplantePrecoce = 0;
};
