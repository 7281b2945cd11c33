/*
 * Builds one line of the phase list, fills it from a phase record and decides which of its buttons
 * can be used. The cells double as the line's state: PossuiFase and AplicaRegras read the
 * displayed text back instead of keeping the record. The order of calls is therefore Limpa, then
 * Preenche if there is a phase, then AplicaRegras. Clicks are handed to the AoAbrir callbacks
 * together with the line itself, so the owner can read its codes.
 */
#include "TFrameIatfsItens.h"

#include "core/dataset/FormatoBR.h"
#include "gui/services/RegistroTelas.h"
#include "core/mensagens/Traducoes.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Cells only display, hence disabled. Padding and minimum width are zeroed so that a style set
// elsewhere does not crowd the narrow cells, some just 30 pixels wide.
QLineEdit* Celula(QWidget* pai, QHBoxLayout* linha, const QString& nome, int largura)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setEnabled(false);
    e->setFixedWidth(largura);
    e->setAlignment(Qt::AlignCenter);
    e->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; min-width: 0px; }"));
    linha->addWidget(e);
    return e;
}

// A button starts disabled and stays so until AplicaRegras enables it.
QToolButton* Botao(QWidget* pai, QHBoxLayout* linha, const QString& nome, const QString& texto, const QString& dica)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setFixedSize(22, 22);
    b->setEnabled(false);
    linha->addWidget(b);
    return b;
}

// An empty cell counts as zero too: "" and "0" give true, "12" gives false. This lets a blank line
// pass the test for running a phase.
bool Zero(const QLineEdit* e)
{
    bool ok = false;
    return e->text().toInt(&ok) == 0 || !ok;
}

} // namespace

// Widgets are added from left to right, and their widths have to match the titles that TFrameIatfs
// lays out above them.
TFrameIatfsItens::TFrameIatfsItens(QWidget* parent) : Frame(parent)
{
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(1, 0, 1, 0);
    linha->setSpacing(2);
    static const char* const romanos[] = {"I", "II", "III"};
    btnAlterar = Botao(this, linha, QStringLiteral("btnAlterar"), QStringLiteral("✎"),
                       RetornaMensagem(QStringLiteral("Consultar/Alterar IATF")));
    btnExecutar = Botao(this, linha, QStringLiteral("btnExecutar"), QStringLiteral("▶"),
                        RetornaMensagem(QStringLiteral("Executar IATF")));
    edtOrd = Celula(this, linha, QStringLiteral("edtOrd"), 34);
    edtMat = Celula(this, linha, QStringLiteral("edtMat"), 44);
    edtIATF = Celula(this, linha, QStringLiteral("edtIATF"), 92);
    edtNIATF = Celula(this, linha, QStringLiteral("edtNIATF"), 40);
    edtDtLibT = Celula(this, linha, QStringLiteral("edtDtLibT"), 92);
    edtOUIATF = Celula(this, linha, QStringLiteral("edtOUIATF"), 34);
    btnRelIatf = Botao(this, linha, QStringLiteral("btnRelIatf"), QStringLiteral("▤"),
                       RetornaMensagem(QStringLiteral("Visualizar relatório de resumo da IATF")));
    for (int r = 0; r < 3; ++r) {
        const QString n = QLatin1String(romanos[r]);
        linha->addSpacing(6);
        btnAlteraDG[size_t(r)] = Botao(this, linha, QStringLiteral("btnAlteraDG") + n, QStringLiteral("✎"),
                                       RetornaMensagem(QStringLiteral("Consultar/Alterar DG") + n));
        btnExecutaDG[size_t(r)] = Botao(this, linha, QStringLiteral("btnExecutaDG") + n, QStringLiteral("▶"),
                                        RetornaMensagem(QStringLiteral("Executar DG") + n));
        edtDG[size_t(r)] = Celula(this, linha, QStringLiteral("edtDG") + n, 92);
        edtNDG[size_t(r)] = Celula(this, linha, QStringLiteral("edtNDG") + n, 36);
        edtSemOrigemDG[size_t(r)] = Celula(this, linha, QStringLiteral("edtSemOrigemDG") + n, 30);
        edtOutrosLotesDG[size_t(r)] = Celula(this, linha, QStringLiteral("edtOutrosLotesDG") + n, 30);
    }
    linha->addStretch();
    connect(btnAlterar, &QToolButton::clicked, this, [this] {
        // The callback is tested at click time, so it can be assigned after construction, as
        // CriaLinhas does.
        if (AoAbrirFase)
            AoAbrirFase(*this, true);
    });
    connect(btnExecutar, &QToolButton::clicked, this, [this] {
        if (AoAbrirFase)
            AoAbrirFase(*this, false);
    });
    connect(btnRelIatf, &QToolButton::clicked, this, [this] {
        if (AoAbrirRelatorio)
            AoAbrirRelatorio(*this);
    });
    for (int r = 0; r < 3; ++r) {
        // Both buttons of a round make the same call with the round's index, 0 to 2; whether the
        // round is new or being altered is not passed on.
        const auto abre = [this, r] {
            if (AoAbrirDiagnostico)
                AoAbrirDiagnostico(*this, r);
        };
        connect(btnAlteraDG[size_t(r)], &QToolButton::clicked, this, abre);
        connect(btnExecutaDG[size_t(r)], &QToolButton::clicked, this, abre);
    }
}

QString TFrameIatfsItens::NomeCampoFrame() const { return objectName(); }

// Ordem, CodLote, Estacao and the buttons keep their state; the caller sets them afterwards.
void TFrameIatfsItens::Limpa()
{
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    CodLoteItem = 0;
}

// Expects a line just emptied by Limpa: an invalid bull release or round date leaves its cells
// untouched, so old text would otherwise remain.
void TFrameIatfsItens::Preenche(int ordem, const TDadosIATFListagem& d)
{
    edtOrd->setText(QString::number(ordem));
    edtMat->setText(QString::number(d.QtdeAnimais));
    edtNIATF->setText(QString::number(d.QtdeMatrizesComIATF));
    CodLoteItem = d.CdLoteItem;
    edtOUIATF->setText(QString::number(d.QtdeMatrizesOriundasOutrosLotes));
    edtIATF->setText(d.DataIATF.isValid() ? FormatoBR::Data(d.DataIATF) : QString());
    if (d.DataLiberacaoTouro.isValid())
        edtDtLibT->setText(FormatoBR::Data(d.DataLiberacaoTouro));
    const QDate datas[] = {d.DataDGI, d.DataDGII, d.DataDGIII};
    const int qtdes[] = {d.QtdeAnimaisDGI, d.QtdeAnimaisDGII, d.QtdeAnimaisDGIII};
    const int sem[] = {d.QtdeSemOrigemDGI, d.QtdeSemOrigemDGII, d.QtdeSemOrigemDGIII};
    const int outros[] = {d.QtdeOriundoOutrosLotesDGI, d.QtdeOriundoOutrosLotesDGII, d.QtdeOriundoOutrosLotesDGIII};
    for (int r = 0; r < 3; ++r) {
        // Skips only this round, so a later one with a date is still shown. The counts of an
        // undated round are left out, and its blank date marks it as not done for AplicaRegras.
        if (!datas[r].isValid())
            continue;
        edtDG[size_t(r)]->setText(FormatoBR::Data(datas[r]));
        edtNDG[size_t(r)]->setText(QString::number(qtdes[r]));
        edtSemOrigemDG[size_t(r)]->setText(QString::number(sem[r]));
        edtOutrosLotesDG[size_t(r)]->setText(QString::number(outros[r]));
    }
}

// Goes by the date cell, not by CodLoteItem: a phase loaded without a valid DataIATF has a code
// but counts as no phase here.
bool TFrameIatfsItens::PossuiFase() const { return !edtIATF->text().isEmpty(); }

void TFrameIatfsItens::AplicaRegras(bool primeira, bool anteriorComFase)
{
    const bool fase = PossuiFase();
    btnAlterar->setEnabled(fase);
    btnExecutar->setEnabled(primeira ? fase && Zero(edtNIATF) : Zero(edtNIATF) && (fase || anteriorComFase));
    btnRelIatf->setEnabled(fase);
    // The diagnosis screen comes with its own screen.
    const bool diagnosticos = ClasseTelaRegistrada(QStringLiteral("TfrmCadastroDGs"));
    const bool dg[] = {!edtDG[0]->text().isEmpty(), !edtDG[1]->text().isEmpty(), !edtDG[2]->text().isEmpty()};
    const bool podeExecutar[] = {fase, dg[0], dg[0] && dg[1]};
    for (int r = 0; r < 3; ++r) {
        btnAlteraDG[size_t(r)]->setEnabled(diagnosticos && dg[r]);
        btnExecutaDG[size_t(r)]->setEnabled(diagnosticos && !dg[r] && podeExecutar[r]);
    }
}
