/*
 * Builds a small modal editor for one text, where AbrePopupObservacao loads the memo, waits for
 * the answer and returns the text to keep.
 */
#include "TfrmObservacao.h"

#include "gui/services/AberturaTelas.h"
#include "gui/controls/TCabecalhoPadrao.h"
#include "gui/services/TListaImagens.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmObservacao::TfrmObservacao(QWidget* parent) : TfrmPopup(parent, TPosicaoPopup::CentroDoDono)
{
    setObjectName(QStringLiteral("frmObservacao"));
    setWindowTitle(QStringLiteral("Observação"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    StatusBar1 = new TCabecalhoPadrao(this);
    connect(StatusBar1, &TCabecalhoPadrao::voltar, this, &TfrmPopup::reject);
    coluna->addWidget(StatusBar1);
    memObs = new QPlainTextEdit(this);
    memObs->setObjectName(QStringLiteral("memObs"));
    // Tab moves on to the buttons instead of putting a tab character in the text.
    memObs->setTabChangesFocus(true);
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 4, 8, 4);
    corpo->addWidget(memObs, 1);
    coluna->addLayout(corpo, 1);
    coluna->addLayout(CriaBarraOkCancelar(btnOK, btnCancelar));
    resize(751, 298);
}

QString TfrmObservacao::AbrePopupObservacao(const QString& AObs)
{
    memObs->setPlainText(AObs);
    // The caller cannot tell a cancel from an OK without edits, since both return the same text.
    return exec() == QDialog::Accepted ? memObs->toPlainText() : AObs;
}

void TfrmObservacao::showEvent(QShowEvent* evento)
{
    TfrmPopup::showEvent(evento);
    StatusBar1->ConfiguraStatusBar(windowTitle());
    PadronizaFontes(this);
    // Lets the user type at once, without clicking the memo first.
    memObs->setFocus();
}
