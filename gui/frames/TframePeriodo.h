#pragma once

#include "core/dominio/FormatosEntrada.h"
#include "gui/services/Frame.h"
#include "core/dominio/TiposDominio.h"

#include <QDate>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QWidget;
class TImagemBotao;

// A period: a start and an end date, each typed (typed-edit kind date) or picked from one
// drop-down calendar that both edits share, under the period's caption. The frame offers
// the period contract, so that ValidaPeriodosFormulario checks it with every other period
// of its screen. The typed-date rule is the date frame's (TframeData).
class TframePeriodo : public Frame, public IPeriodo {
    Q_OBJECT
public:
    explicit TframePeriodo(QWidget* parent = nullptr);

    // The dates of the edits; a null date when empty or not a valid date.
    QDate DataInicial() const;
    QDate DataFinal() const;

    // When set, the period check refuses a period without dates (false after creation).
    bool ValidaPeriodoEmBranco = false;

    QDate DataInicialPeriodo() const override { return DataInicial(); }
    QDate DataFinalPeriodo() const override { return DataFinal(); }
    bool PeriodoObrigatorio() const override { return ValidaPeriodoEmBranco; }
    QString RotuloPeriodo() const override;

    // A picture's click: the calendar opens for its edit, or closes when it was open for
    // that same edit.
    void AbreCalendario(QLineEdit* edit);
    void FechaCalendario();
    bool CalendarioAberto() const;
    // The edit the calendar serves (or last served).
    QLineEdit* UltimoEditAtivo = nullptr;

    TEnumAlinhamento AlignVerticalCalendarioDtInicial = TEnumAlinhamento::eaBottom;
    TEnumAlinhamento AlignHorizontalCalendarioDtInicial = TEnumAlinhamento::eaLeft;
    TEnumAlinhamento AlignVerticalCalendarioDtFinal = TEnumAlinhamento::eaBottom;
    TEnumAlinhamento AlignHorizontalCalendarioDtFinal = TEnumAlinhamento::eaLeft;

    QWidget* panControleVisualizacaoCalendario = nullptr;
    QLabel* lblPeriodo = nullptr;
    QLineEdit* edtDataIni = nullptr;
    TImagemBotao* imgDataIni = nullptr;
    QLabel* a = nullptr;
    QLineEdit* edtDataFim = nullptr;
    TImagemBotao* imgDataFim = nullptr;
    QCalendarWidget* Calendario = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void Posiciona();
    void DataEscolhida(const QDate& data);

    int m_largura = 550;
};
