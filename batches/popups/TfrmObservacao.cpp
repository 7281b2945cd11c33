#include "TfrmObservacao.h"

#include "gui/services/AberturaTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/TListaImagens.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmObservacao::TfrmObservacao(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("frmObservacao"));
    setWindowTitle(QStringLiteral("Observação"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    StatusBar1 = new TCabecalhoPadrao(this);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &QDialog::reject);
    coluna->addWidget(StatusBar1);
    memObs = new QPlainTextEdit(this);
    memObs->setObjectName(QStringLiteral("memObs"));
    memObs->setTabChangesFocus(true);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 4, 8, 4);
    corpo->addWidget(memObs, 1);
    coluna->addLayout(corpo, 1);
    auto* botoes = new QHBoxLayout;
    botoes->setContentsMargins(8, 0, 8, 0);
    botoes->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnOK->setAutoDefault(false);
    btnCancelar->setAutoDefault(false);
    botoes->addWidget(btnOK);
    botoes->addWidget(btnCancelar);
    coluna->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(751, 298);
}

QString TfrmObservacao::AbrePopupObservacao(const QString& AObs)
{
    memObs->setPlainText(AObs);
    return exec() == QDialog::Accepted ? memObs->toPlainText() : AObs;
}

void TfrmObservacao::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle());
    PadronizaFontes(this);
    if (parentWidget()) {
        const QRect dono = parentWidget()->window()->geometry();
        move(dono.center() - rect().center());
    }
    memObs->setFocus();
}
